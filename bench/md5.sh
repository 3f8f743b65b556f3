#!/usr/bin/env bash
# MD5 figures:
#   - natively, one core: Md5Update over 32 KiB blocks beside OpenSSL's MD5;
#     then many streams at once (4, 8, 16 and 64 streams of 4 KiB, 64 KiB and
#     1 MiB): the lanes at every width this machine runs, the scalar digest
#     and OpenSSL one stream after the other, all in the same run, with each
#     figure's ratio to the scalar digest;
#   - the same lanes inside the Windows program under Wine (md5_lanes_bench);
#   - ComputeFileMd5 under Wine against md5sum on the same file.
#   bench/md5.sh [size-in-MiB]        (the file's size; default 1024)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
size_mib=${1:-1024}

tools/bootstrap
. tools/wine-arch -
scrivlo_wine_pick "$(basename "$0")" || exit 1
cross=build/bench-$scrivlo_preset
cmake --preset bench-host >/dev/null && cmake --build --preset bench-host -j2 --target md5_bench >/dev/null
cmake --preset "bench-$scrivlo_preset" >/dev/null &&
  cmake --build --preset "bench-$scrivlo_preset" -j2 --target md5_file_bench md5_lanes_bench >/dev/null

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), load now: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "vector units: $(grep -m1 '^flags' /proc/cpuinfo | tr ' ' '\n' | grep -xE 'sse2|avx2|avx512f' | xargs)"
echo
echo "== Md5Update, 32 KiB blocks, and many streams at once, native, one core =="
json=build/bench-host/md5-bench.json
build/bench-host/bench/md5_bench --benchmark_out="$json" --benchmark_out_format=json >/dev/null
python3 - "$json" <<'PY'
import json, re, sys
rates = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    rates[b["name"].split("/min_time")[0]] = b["bytes_per_second"] / 1e6
print("Md5Update %.0f MB/s, OpenSSL %.0f MB/s: %.0f%%" % (
    rates["Md5Update32KiB"], rates["OpenSslMd5Update32KiB"],
    100 * rates["Md5Update32KiB"] / rates["OpenSslMd5Update32KiB"]))
widths = [w for w in (4, 8, 16) if any(k.startswith("Lanes%d/" % w) for k in rates)]
print("%7s %8s %8s %8s" % ("streams", "bytes", "scalar", "OpenSSL") +
      "".join("%16s" % ("lanes%d" % w) for w in widths) + "   (MB/s; lanes: times scalar)")
for key in [k for k in rates if k.startswith("Scalar/")]:
    args = key.split("/", 1)[1]
    streams, size = re.findall(r"\d+", args)
    scalar = rates[key]
    line = "%7s %8s %8.0f %8.0f" % (streams, size, scalar, rates["OpenSsl/" + args])
    for w in widths:
        lanes = rates["Lanes%d/%s" % (w, args)]
        line += "%10.0f %4.1fx" % (lanes, lanes / scalar)
    print(line)
PY

echo
echo "== the lanes in the Windows program ($scrivlo_arch) under Wine, one thread, MB/s =="
tools/wine-run --prefix "$cross/wineprefix" "$cross/bench/md5_lanes_bench.exe"

file=$cross/md5-bench-${size_mib}MiB.bin
if [ ! -f "$file" ]; then
  head -c $((size_mib * 1024 * 1024)) /dev/urandom > "$file"
fi
cat "$file" > /dev/null   # both readers start from the page cache

tools/wine-run --prefix "$cross/wineprefix" "$cross/bench/md5_file_bench.exe" "$file" >/dev/null
start=$(date +%s.%N)
reference=$(md5sum "$file" | cut -d' ' -f1)
end=$(date +%s.%N)
md5sum_seconds=$(echo "$end - $start" | bc -l)
read -r digest wine_seconds < <(tools/wine-run --prefix "$cross/wineprefix" \
  "$cross/bench/md5_file_bench.exe" "$file")

echo
echo "== ComputeFileMd5 under Wine vs md5sum, ${size_mib} MiB =="
[ "$digest" = "$reference" ] || { echo "digest mismatch: $digest vs $reference"; exit 1; }
printf 'ComputeFileMd5 (Wine): %.3f s\nmd5sum (native):        %.3f s\nratio:                  %.2f\n' \
  "$wine_seconds" "$md5sum_seconds" "$(echo "$wine_seconds / $md5sum_seconds" | bc -l)"
