#!/usr/bin/env python3
"""Writes a reference installation's files and CUSTOMERS customers' for
bench/compare.sh --fleet, as Scrivlo writes them:

    make_fleet_files.py OUT CUSTOMERS FILES KEYS

OUT/reference holds a log of FILES files and a script of KEYS keys
(bench/make_compare_files.py makes them); OUT/customers/cNNNN each hold
copies with edits of their own: about a tenth are the same as the
reference; the others take each of 40 edits a support desk sees again and
again (a file changed the same way, a file gone, a value changed, a key
gone) with a chance of 1 in 8, and 4 edits of their own. Fixed pseudo-random
choices."""
import hashlib
import os
import random
import sys

import make_compare_files


def edits_of(log_lines, script_lines, rng, count, tag):
    """count edits, each a (file, line index, replacement lines or None)."""
    def is_file(i):
        return len(log_lines[i]) > 40 and log_lines[i][0] in "0123456789abcdef"
    files = [i for i in range(len(log_lines)) if is_file(i)]
    # A file gone only from among others: a section keeps a file line.
    inner = [i for i in files if is_file(i - 1) and is_file(i + 1)]
    values = [i for i, line in enumerate(script_lines) if line.startswith('"Count"=')]
    keys = [i for i, line in enumerate(script_lines) if line.startswith("[") and "Key" in line]
    edits = []
    for n in range(count):
        kind = rng.randrange(4)
        if kind == 0:
            i = rng.choice(files)
            digest = hashlib.md5(("%s-%d" % (tag, n)).encode()).hexdigest()
            edits.append(("log", i, [digest + log_lines[i][32:]]))
        elif kind == 1:
            edits.append(("log", rng.choice(inner), []))
        elif kind == 2:
            i = rng.choice(values)
            edits.append(("script", i, ['"Count"=dword:%08x' % rng.randrange(1 << 32)]))
        else:
            i = rng.choice(keys)
            end = script_lines.index("", i)
            edits.append(("script", i, None, end + 1))
    return edits


def apply(lines, edits):
    out = list(lines)
    # From the end, so that earlier indexes stay good; each line edited once.
    done = set()
    for edit in sorted(edits, key=lambda e: e[1], reverse=True):
        if edit[1] in done:
            continue
        done.add(edit[1])
        if edit[2] is None:
            del out[edit[1]:edit[3]]
        else:
            out[edit[1]:edit[1] + 1] = edit[2]
    return out


def main():
    out, customers, files, keys = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    for side in ("reference", "customer"):
        os.makedirs(os.path.join(out, side), exist_ok=True)
    make_compare_files.make_logs(out, files, random.Random(1))
    make_compare_files.make_scripts(out, keys, random.Random(2))
    with open(os.path.join(out, "reference", "QZScrivlo.log"), newline="") as f:
        log_lines = f.read().split("\r\n")
    with open(os.path.join(out, "reference", "QZRegNode.reg"), newline="") as f:
        script_lines = f.read().split("\r\n")
    rng = random.Random(3)
    common = edits_of(log_lines, script_lines, rng, 40, "common")
    for c in range(customers):
        folder = os.path.join(out, "customers", "c%04d" % c)
        os.makedirs(folder, exist_ok=True)
        edits = []
        if rng.random() >= 0.1:
            edits = [e for e in common if rng.random() < 1 / 8] + edits_of(log_lines, script_lines, rng, 4, "c%d" % c)
        for name, lines, kind in (("QZScrivlo.log", log_lines, "log"), ("QZRegNode.reg", script_lines, "script")):
            with open(os.path.join(folder, name), "w", newline="") as f:
                f.write("\r\n".join(apply(lines, [e for e in edits if e[0] == kind])))


if __name__ == "__main__":
    main()
