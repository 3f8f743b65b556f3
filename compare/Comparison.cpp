/*
 * Compares two installations. CompareInventories pairs the files of two folder-tree logs by tree
 * kind and path below the root, and sorts each pair into same, changed or not comparable. It then
 * re-pairs leftover files whose digest and low size bits agree as moved, and reports the rest as
 * missing or extra; trees found on one side only are reported before any file. CompareScripts
 * pairs registry keys by relative path, values by name within each paired key, and unreadable
 * records by their key and kind. Both use PairByKey to fill two index maps, with -1 for an
 * unpaired entry, and append Difference records while counting. SettleLoneTree must run on both
 * logs before any pairing, because it may change a tree's kind and so every FileKey in that tree.
 */
#include "compare/Comparison.h"

#include "compare/Pairing.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace {

// --- inventory ---

// A file's key: its folder below its tree's root, its name and its tree.
MatchKey FileKey(const InventoryLog& log, uint32_t index) {
    const LogFile& file = log.files[index];
    const LogSection& section = log.sections[file.section];
    const LogTree& tree = log.trees[log.sectionTree[file.section]];
    MatchKey key;
    // substr drops as many characters as the root holds, so this relies on each section's folder
    // starting with its tree's root; std::string::substr throws std::out_of_range if the folder is
    // shorter than the root.
    key.first = section.folder.substr(tree.root.size());
    key.second = file.name;
    // The tree kind goes into number, so equal paths in different trees never pair.
    key.number = static_cast<uint64_t>(tree.kind);
    return key;
}

// The same below the root, in whichever tree.
std::string RelativeKey(const InventoryLog& log, uint32_t index) {
    // The tree kind is left out so that the same relative path can be looked up across trees; both
    // parts are folded into one string.
    const MatchKey key = FileKey(log, index);
    std::string text;
    AppendFolded(text, key.first);
    AppendFolded(text, key.second);
    return text;
}

// Returns the index of the first tree of this kind, or -1; every caller treats a negative result
// as the tree being absent.
int TreeOf(const InventoryLog& log, TreeKind kind) {
    for (size_t i = 0; i < log.trees.size(); ++i) {
        if (log.trees[i].kind == kind) return static_cast<int>(i);
    }
    return -1;
}

void SettleLoneTree(InventoryLog& lone, const InventoryLog& other) {
    const int shared = TreeOf(lone, TreeKind::kShared);
    // Acts only on a shared-files tree marked guessed; a tree taken from the log as it stands is
    // never changed.
    if (shared < 0 || !lone.trees[shared].guessed) return;
    const int otherShared = TreeOf(other, TreeKind::kShared);
    const int otherInstall = TreeOf(other, TreeKind::kInstall);
    // Without both trees on the other side there is nothing to weigh, and lone stays as it is.
    if (otherShared < 0 || otherInstall < 0) return;
    // pathsOf[0] holds the other side's shared-tree keys and pathsOf[1] its install-tree keys; the
    // bool tree == otherInstall picks the set.
    std::unordered_set<std::string> pathsOf[2];
    for (uint32_t f = 0; f < other.files.size(); ++f) {
        const int tree = static_cast<int>(other.sectionTree[other.files[f].section]);
        if (tree == otherShared || tree == otherInstall) pathsOf[tree == otherInstall].insert(RelativeKey(other, f));
    }
    size_t found[2] = {0, 0};
    for (uint32_t f = 0; f < lone.files.size(); ++f) {
        if (static_cast<int>(lone.sectionTree[lone.files[f].section]) != shared) continue;
        const std::string key = RelativeKey(lone, f);
        // A key found in both sets counts for both, so found[0] and found[1] may overlap.
        for (int k = 0; k < 2; ++k) found[k] += pathsOf[k].count(key);
    }
    // Strictly more install hits are needed: 3 against 3 keeps the tree shared. The new kind feeds
    // FileKey, so it decides which tree these files pair against.
    if (found[1] > found[0]) lone.trees[shared].kind = TreeKind::kInstall;
}

// Sizes as two logs give them. An earlier writer's negative number holds
// only the low 32 bits of the size: against a whole size, those are what
// can be compared.
bool SameSize(const LogFile& reference, const LogFile& customer) {
    // With one side in the negative form, only each side's SizeLow32 is compared; when both sides
    // use the same form, the whole sizes must be equal.
    if (reference.negativeSize != customer.negativeSize) return SizeLow32(reference) == SizeLow32(customer);
    return reference.size == customer.size;
}

// The key a file left without a partner may move by: its digest and size,
// and its name too when byName. The size's low 32 bits, which logs of every
// writer agree on; the digest tells the rest.
MatchKey MoveKey(const LogFile& file, bool byName) {
    MatchKey key;
    key.first = file.digest;
    // In the second pass byName is false and second stays empty for every file, so names no longer
    // matter.
    if (byName) key.second = file.name;
    // The low 32 bits are used even when both sizes are whole, so two files with equal digests
    // pair as moved even if their sizes differ above bit 31.
    key.number = SizeLow32(file);
    return key;
}

// reference and customer are indexes into whatever the item names (trees, files, keys, values or
// records), and -1 marks the side without one.
void Add(std::vector<Difference>& differences, DiffClass kind, DiffItem item, int32_t reference, int32_t customer) {
    Difference difference;
    difference.kind = kind;
    difference.item = item;
    difference.reference = reference;
    difference.customer = customer;
    differences.push_back(difference);
}

}  // namespace

InventoryComparison CompareInventories(InventoryLog& reference, InventoryLog& customer) {
    // Both directions run before any key is built. The second call sees the reference as the first
    // call may have changed it.
    SettleLoneTree(reference, customer);
    SettleLoneTree(customer, reference);

    InventoryComparison result;
    InventoryCounts& counts = result.counts;
    std::vector<Difference>& out = result.differences;

    // Tree differences store tree indexes, not file indexes. A kind present on both sides, or on
    // neither, adds nothing.
    for (int kind = 0; kind < kTreeKindCount; ++kind) {
        const int inReference = TreeOf(reference, static_cast<TreeKind>(kind));
        const int inCustomer = TreeOf(customer, static_cast<TreeKind>(kind));
        if (inReference >= 0 && inCustomer < 0) {
            Add(out, DiffClass::kMissing, DiffItem::kTree, inReference, -1);
            ++counts.treesMissing;
        } else if (inReference < 0 && inCustomer >= 0) {
            Add(out, DiffClass::kExtra, DiffItem::kTree, -1, inCustomer);
            ++counts.treesExtra;
        }
    }

    std::vector<int32_t> referenceToCustomer;
    std::vector<int32_t> customerToReference;
    // Afterwards referenceToCustomer[i] is the customer file paired with reference file i, or -1,
    // and customerToReference is its inverse.
    PairByKey(
        reference.files.size(), [&](size_t i) { return FileKey(reference, static_cast<uint32_t>(i)); },
        customer.files.size(), [&](size_t j) { return FileKey(customer, static_cast<uint32_t>(j)); },
        referenceToCustomer, customerToReference);
    for (size_t i = 0; i < reference.files.size(); ++i) {
        const int32_t j = referenceToCustomer[i];
        if (j < 0) continue;
        const LogFile& r = reference.files[i];
        const LogFile& c = customer.files[j];
        DiffClass kind = DiffClass::kChanged;
        // A digest on one side only makes the pair not comparable, whatever the sizes. When both
        // digests are empty they compare equal, so the size alone decides.
        if (r.digest.empty() != c.digest.empty()) {
            kind = DiffClass::kNotComparable;
            ++counts.notComparable;
        } else if (r.digest == c.digest && SameSize(r, c)) {
            ++counts.same;
            continue;
        } else {
            ++counts.changed;
        }
        // Changed and not-comparable pairs stay paired, so the moved, missing and extra passes
        // below never see them.
        Add(out, kind, DiffItem::kFile, static_cast<int32_t>(i), j);
    }

    // Files without a partner: moved where a file of the same content is
    // left on the other side, first among files of the same name.
    for (bool byName : {true, false}) {
        // The leftover lists are rebuilt for each pass, so a file moved in the name pass is not
        // offered again in the second pass.
        std::vector<int32_t> left[2];
        for (size_t i = 0; i < reference.files.size(); ++i) {
            // Files without a digest never move and end up missing or extra.
            if (referenceToCustomer[i] < 0 && !reference.files[i].digest.empty()) {
                left[0].push_back(static_cast<int32_t>(i));
            }
        }
        for (size_t j = 0; j < customer.files.size(); ++j) {
            if (customerToReference[j] < 0 && !customer.files[j].digest.empty()) {
                left[1].push_back(static_cast<int32_t>(j));
            }
        }
        std::vector<int32_t> pairs;
        std::vector<int32_t> unused;
        PairByKey(
            left[0].size(), [&](size_t k) { return MoveKey(reference.files[left[0][k]], byName); }, left[1].size(),
            [&](size_t k) { return MoveKey(customer.files[left[1][k]], byName); }, pairs, unused);
        // pairs maps a position in left[0] to a position in left[1]. For example, an unpaired
        // reference a/x.dll and an unpaired customer b/x.dll with the same digest and size pair in
        // the first pass and count as one move.
        for (size_t k = 0; k < pairs.size(); ++k) {
            if (pairs[k] < 0) continue;
            const int32_t i = left[0][k];
            const int32_t j = left[1][pairs[k]];
            // Both maps are written so that they stay inverse to each other and the pair drops out
            // of the next pass's lists.
            referenceToCustomer[i] = j;
            customerToReference[j] = i;
            Add(out, DiffClass::kMoved, DiffItem::kFile, i, j);
            ++counts.moved;
        }
    }
    // Whatever is still -1 after both passes is missing (reference only) or extra (customer only).
    for (size_t i = 0; i < reference.files.size(); ++i) {
        if (referenceToCustomer[i] >= 0) continue;
        Add(out, DiffClass::kMissing, DiffItem::kFile, static_cast<int32_t>(i), -1);
        ++counts.missing;
    }
    for (size_t j = 0; j < customer.files.size(); ++j) {
        if (customerToReference[j] >= 0) continue;
        Add(out, DiffClass::kExtra, DiffItem::kFile, -1, static_cast<int32_t>(j));
        ++counts.extra;
    }
    return result;
}

namespace {

MatchKey KeyKey(const RegScript& script, size_t index) {
    MatchKey key;
    // Keys match only by their path below the branch; second and number keep their defaults.
    key.first = script.keys[index].relative;
    return key;
}

MatchKey ValueKey(const RegScript& script, const RegKey& key, size_t index) {
    MatchKey match;
    // index counts from the key's firstValue, so each key's values sit together in script.values.
    match.first = script.values[key.firstValue + index].name;
    return match;
}

// An unreadable record's key: the key it belongs to or follows, and its
// kind (an empty record or a comment).
MatchKey UnreadableKey(const RegScript& script, size_t index) {
    const RegUnreadable& record = script.unreadable[index];
    MatchKey key;
    if (record.key >= 0) key.first = script.keys[record.key].relative;
    // Bit 0 is set for a comment and bit 1 when the record has a key: a comment under a key gives
    // 3, and an empty record with no key gives 0. Keyless records all have an empty first part and
    // match only by these bits.
    key.number = (record.comment.empty() ? 0u : 1u) | (record.key >= 0 ? 2u : 0u);
    return key;
}

}  // namespace

RegistryComparison CompareScripts(const RegScript& reference, const RegScript& customer) {
    RegistryComparison result;
    RegistryCounts& counts = result.counts;
    std::vector<Difference>& out = result.differences;

    std::vector<int32_t> referenceToCustomer;
    std::vector<int32_t> customerToReference;
    PairByKey(
        reference.keys.size(), [&](size_t i) { return KeyKey(reference, i); }, customer.keys.size(),
        [&](size_t j) { return KeyKey(customer, j); }, referenceToCustomer, customerToReference);
    // These are filled again by PairByKey for each key pair, so they only ever describe the
    // current pair's values.
    std::vector<int32_t> valueToCustomer;
    std::vector<int32_t> valueToReference;
    for (size_t i = 0; i < reference.keys.size(); ++i) {
        const int32_t j = referenceToCustomer[i];
        // A missing key adds one difference; its values are neither compared nor listed.
        if (j < 0) {
            Add(out, DiffClass::kMissing, DiffItem::kKey, static_cast<int32_t>(i), -1);
            ++counts.keysMissing;
            continue;
        }
        // keysSame counts keys found on both sides, whatever their values.
        ++counts.keysSame;
        const RegKey& r = reference.keys[i];
        const RegKey& c = customer.keys[j];
        PairByKey(
            r.valueCount, [&](size_t v) { return ValueKey(reference, r, v); }, c.valueCount,
            [&](size_t v) { return ValueKey(customer, c, v); }, valueToCustomer, valueToReference);
        for (uint32_t v = 0; v < r.valueCount; ++v) {
            const int32_t ri = static_cast<int32_t>(r.firstValue + v);
            if (valueToCustomer[v] < 0) {
                Add(out, DiffClass::kMissing, DiffItem::kValue, ri, -1);
                ++counts.valuesMissing;
                continue;
            }
            // valueToCustomer gives a position within c's values; adding c.firstValue turns it
            // into an index into customer.values.
            const int32_t ci = static_cast<int32_t>(c.firstValue) + valueToCustomer[v];
            const RegValue& a = reference.values[ri];
            const RegValue& b = customer.values[ci];
            // A value counts as the same only when type, form and the data ValueData gives are all
            // equal.
            if (a.type == b.type && a.form == b.form && ValueData(reference, a) == ValueData(customer, b)) {
                ++counts.valuesSame;
            } else {
                Add(out, DiffClass::kChanged, DiffItem::kValue, ri, ci);
                ++counts.valuesChanged;
            }
        }
        // Values of a customer-only key are not listed here; that key shows up once as extra
        // below.
        for (uint32_t v = 0; v < c.valueCount; ++v) {
            if (valueToReference[v] >= 0) continue;
            Add(out, DiffClass::kExtra, DiffItem::kValue, -1, static_cast<int32_t>(c.firstValue + v));
            ++counts.valuesExtra;
        }
    }
    for (size_t j = 0; j < customer.keys.size(); ++j) {
        if (customerToReference[j] >= 0) continue;
        Add(out, DiffClass::kExtra, DiffItem::kKey, -1, static_cast<int32_t>(j));
        ++counts.keysExtra;
    }

    // The totals are taken before matching, so they include matched records as well.
    counts.unreadableReference = static_cast<uint32_t>(reference.unreadable.size());
    counts.unreadableCustomer = static_cast<uint32_t>(customer.unreadable.size());
    // The key maps are reused for unreadable records, which replaces their contents.
    PairByKey(
        reference.unreadable.size(), [&](size_t i) { return UnreadableKey(reference, i); }, customer.unreadable.size(),
        [&](size_t j) { return UnreadableKey(customer, j); }, referenceToCustomer, customerToReference);
    // Unmatched records from both sides share one counter: 2 reference records and 1 customer
    // record with one match between them give 1.
    for (size_t i = 0; i < referenceToCustomer.size(); ++i) {
        if (referenceToCustomer[i] >= 0) continue;
        Add(out, DiffClass::kUnreadable, DiffItem::kRecord, static_cast<int32_t>(i), -1);
        ++counts.unreadableUnmatched;
    }
    for (size_t j = 0; j < customerToReference.size(); ++j) {
        if (customerToReference[j] >= 0) continue;
        Add(out, DiffClass::kUnreadable, DiffItem::kRecord, -1, static_cast<int32_t>(j));
        ++counts.unreadableUnmatched;
    }
    return result;
}
