/*
 * Builds the one model every report renders from comparisons of a reference with one or more
 * customers, merging equal differences across customers. CReportBuilder::Add describes a
 * customer's differences in group order and drops those an ignore pattern matches, counting them.
 * It moves each kept difference's line and path into a Sighting and joins it, through m_index, to
 * a difference with the same identity. Finish then groups customers with identical difference sets
 * into clusters and orders the differences by group and by how widespread they are. Calls run
 * constructor, Add for each customer, then Finish once.
 */
#include "compare/ReportModel.h"

#include "compare/TextCase.h"

#include <algorithm>
#include <map>
#include <utility>

// GroupOf returns an index into this table, and Finish sorts the differences by that index, so
// this order is the reports' order.
const ReportGroup kReportGroups[kReportGroupCount] = {
    {false, DiffClass::kMissing, DiffItem::kTree, "Folder trees in the reference's log only"},
    {false, DiffClass::kChanged, DiffItem::kFile, "Changed files"},
    {false, DiffClass::kMissing, DiffItem::kFile, "Missing files: in the reference only"},
    {true, DiffClass::kChanged, DiffItem::kValue, "Changed registry values"},
    {true, DiffClass::kMissing, DiffItem::kKey, "Missing registry keys: in the reference only"},
    {true, DiffClass::kMissing, DiffItem::kValue, "Missing registry values: in the reference only"},
    {false, DiffClass::kExtra, DiffItem::kTree, "Folder trees in the customer's log only"},
    {false, DiffClass::kExtra, DiffItem::kFile, "Extra files: in the customer's only"},
    {true, DiffClass::kExtra, DiffItem::kKey, "Extra registry keys: in the customer's only"},
    {true, DiffClass::kExtra, DiffItem::kValue, "Extra registry values: in the customer's only"},
    {false, DiffClass::kMoved, DiffItem::kFile, "Moved files: the same digest and size at another path"},
    {false, DiffClass::kNotComparable, DiffItem::kFile, "Files not comparable: read on one side only"},
    {true, DiffClass::kUnreadable, DiffItem::kRecord,
     "Registry records the export could not read, without a match on the other side"},
};

// Indexed by casting DiffClass, DiffItem and the tree kind to int, so each array's order has to
// follow its enum's values.
const char* const kClassNames[] = {"changed", "moved", "missing", "extra", "not-comparable", "unreadable"};
const char* const kItemNames[] = {"file", "tree", "key", "value", "record"};
const char* const kTreeNames[] = {"shared", "install", "components"};
const char* const kTreeTitles[] = {"shared-files tree", "install tree", "system components"};

namespace {

// Add calls this only for a difference that matched a table entry, and each kind and item pair
// appears once, so it returns that entry's index; 0 is the fallback for an unlisted pair.
uint32_t GroupOf(const Difference& difference) {
    for (uint32_t g = 0; g < kReportGroupCount; ++g) {
        if (kReportGroups[g].kind == difference.kind && kReportGroups[g].item == difference.item) return g;
    }
    return 0;
}

// Fills both sides, where and path of a file or tree difference; where the
// reference has the item, its path below the root names it.
void DescribeFile(const ReportInput& input, const Difference& difference, ReportDifference& out) {
    const InventoryLog* logs[2] = {input.referenceLog, input.customerLog};
    const int32_t indexes[2] = {difference.reference, difference.customer};
    ReportSide* sides[2] = {&out.reference, &out.customer};
    // Customer first, so when both sides have the item the reference's tree kind and relative path
    // are the ones left in out.
    for (int s = 1; s >= 0; --s) {
        if (indexes[s] < 0) continue;
        const InventoryLog& log = *logs[s];
        ReportSide& side = *sides[s];
        side.present = true;
        if (difference.item == DiffItem::kTree) {
            const LogTree& tree = log.trees[indexes[s]];
            side.line = log.sections[tree.firstSection].line;
            side.path.assign(tree.root);
            out.where = kTreeNames[static_cast<int>(tree.kind)];
            continue;
        }
        const LogFile& file = log.files[indexes[s]];
        const LogSection& section = log.sections[file.section];
        const LogTree& tree = log.trees[log.sectionTree[file.section]];
        side.line = file.line;
        side.path.assign(section.folder).append(file.name);
        side.size = (file.negativeSize ? "-" : "") + std::to_string(file.size);
        side.md5.assign(file.digest);
        out.where = kTreeNames[static_cast<int>(tree.kind)];
        // The folder must be at least as long as the tree root, else substr throws; a root of
        // length 7 and folder "C:\App\bin\" with "a.dll" give "bin\a.dll".
        out.path.assign(section.folder.substr(tree.root.size())).append(file.name);
    }
}

// Works like DescribeFile: the reference is described last, so its key path and value name stay in
// out.
void DescribeRegistry(const ReportInput& input, const Difference& difference, ReportDifference& out) {
    const RegScript* scripts[2] = {input.referenceScript, input.customerScript};
    const int32_t indexes[2] = {difference.reference, difference.customer};
    ReportSide* sides[2] = {&out.reference, &out.customer};
    out.where = "registry";
    for (int s = 1; s >= 0; --s) {
        if (indexes[s] < 0) continue;
        const RegScript& script = *scripts[s];
        ReportSide& side = *sides[s];
        side.present = true;
        int32_t key = -1;
        switch (difference.item) {
        case DiffItem::kKey:
            key = indexes[s];
            side.line = script.keys[key].line;
            side.values = script.keys[key].valueCount;
            break;
        case DiffItem::kValue: {
            const RegValue& value = script.values[indexes[s]];
            key = static_cast<int32_t>(value.key);
            side.line = value.line;
            side.data = RenderRegData(script, value);
            out.name.assign(value.name);
            break;
        }
        default: {
            const RegUnreadable& record = script.unreadable[indexes[s]];
            key = record.key;
            side.line = record.line;
            side.data.assign(record.comment);
            break;
        }
        }
        // With no key (an unreadable record outside any key) the shared path is cleared.
        if (key >= 0) {
            side.path.assign(script.keys[key].path);
            out.path.assign(script.keys[key].relative);
        } else {
            out.path.clear();
        }
    }
}

// Several trees of one kind leave the last one's root; a null log or script leaves roots or branch
// empty.
ReportPlaces PlacesOf(const InventoryLog* log, const RegScript* script) {
    ReportPlaces places;
    if (log != nullptr) {
        for (const LogTree& tree : log->trees) places.roots[static_cast<int>(tree.kind)].assign(tree.root);
    }
    if (script != nullptr) places.branch.assign(script->branch);
    return places;
}

// The pattern that leaves a difference out, or -1. A value matches by its
// key's path too.
int IgnoredBy(const CIgnoreList& ignore, const ReportDifference& difference) {
    // An empty list matches nothing.
    if (ignore.Patterns().empty()) return -1;
    const int byPath = ignore.Match(difference.where, difference.path);
    if (byPath >= 0 || difference.item != DiffItem::kValue) return byPath;
    std::string name = difference.name;
    // A quoted name loses its first and last characters, while @ stays as written: path
    // "Software\Tool" and name "Version" in quotes are tried as "Software\Tool\Version".
    if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
    return ignore.Match(difference.where, difference.path.empty() ? name : difference.path + "\\" + name);
}

// What makes two customers' differences one: everything but where the
// customer's files lie and the line.
std::string Identity(const ReportDifference& d, int32_t referenceIndex) {
    // The reference's index makes two customers' differences over the same reference item match;
    // where the reference lacks the item, the index is negative and the place and name decide.
    std::string key = std::to_string(d.group) + ":" + std::to_string(referenceIndex) + ":" +
                      std::to_string(d.customer.present) + ":" + std::to_string(d.customer.values) + ":" + d.where;
    for (const std::string* text : {&d.path, &d.name}) {
        // A zero byte between texts keeps path "ab" with name "c" apart from path "a" with name
        // "bc".
        key += '\0';
        AppendFolded(key, *text);
    }
    // Size, digest and data must match exactly, with no folding.
    for (const std::string* text : {&d.customer.size, &d.customer.md5, &d.customer.data}) {
        key += '\0';
        key += *text;
    }
    return key;
}

}  // namespace

// The sighting must be below sightings.size(); everything but line and path is shared by all
// customers that have the difference.
ReportSide ReportDifference::CustomerSide(size_t sighting) const {
    ReportSide side = customer;
    side.line = sightings[sighting].line;
    side.path = sightings[sighting].path;
    return side;
}

// One zero counter per pattern; m_ignore is held by reference, so the ignore list must outlive the
// builder.
CReportBuilder::CReportBuilder(const CIgnoreList& ignore) : m_ignore(ignore) {
    m_model.patterns = ignore.Patterns();
    m_model.patternIgnored.assign(m_model.patterns.size(), 0);
}

void CReportBuilder::Add(const ReportInput& input) {
    // The index this customer gets in customers when it is pushed at the end of Add.
    const uint32_t number = static_cast<uint32_t>(m_model.customers.size());
    // Only the first customer sets the model-wide fields; later inputs leave them unchanged.
    if (number == 0) {
        m_model.referenceName = input.referenceName;
        m_model.logs = input.files != nullptr;
        m_model.scripts = input.registry != nullptr;
        m_model.referencePlaces = PlacesOf(input.referenceLog, input.referenceScript);
    }
    ReportCustomer customer;
    customer.name = input.customerName;
    customer.places = PlacesOf(input.customerLog, input.customerScript);
    customer.referencePlaces = PlacesOf(input.referenceLog, input.referenceScript);
    if (input.files != nullptr) customer.filesSame = input.files->counts.same;
    if (input.registry != nullptr) {
        const RegistryCounts& counts = input.registry->counts;
        customer.keysInBoth = counts.keysSame;
        customer.valuesSame = counts.valuesSame;
        customer.unreadableReference = counts.unreadableReference;
        customer.unreadableCustomer = counts.unreadableCustomer;
    }

    // Indexes into differences of what this customer has, used by Finish to cluster customers.
    std::vector<uint32_t> kept;
    for (uint32_t g = 0; g < kReportGroupCount; ++g) {
        const ReportGroup& group = kReportGroups[g];
        const std::vector<Difference>* differences = nullptr;
        if (group.registry && input.registry != nullptr) differences = &input.registry->differences;
        if (!group.registry && input.files != nullptr) differences = &input.files->differences;
        if (differences == nullptr) continue;
        for (const Difference& difference : *differences) {
            if (difference.kind != group.kind || difference.item != group.item) continue;
            ReportDifference described;
            described.kind = difference.kind;
            described.item = difference.item;
            described.group = GroupOf(difference);
            if (group.registry) {
                DescribeRegistry(input, difference, described);
            } else {
                DescribeFile(input, difference, described);
            }
            const int pattern = IgnoredBy(m_ignore, described);
            // An ignored difference is counted for the customer, the pattern and the model, and
            // gets no sighting.
            if (pattern >= 0) {
                ++customer.ignored;
                ++m_model.patternIgnored[pattern];
                ++m_model.ignored;
                continue;
            }
            Sighting sighting;
            sighting.customer = number;
            sighting.line = described.customer.line;
            sighting.path = described.customer.path;
            // The customer's own line and path go to the sighting and are cleared, so the shared
            // customer side holds neither.
            described.customer.line = 0;
            described.customer.path.clear();
            // A customer that holds the same twice (names its code page
            // could not hold look alike) has two differences.
            const std::string identity = Identity(described, difference.reference);
            uint32_t index = 0;
            // A key whose difference's last sighting already belongs to this customer means a
            // second equal difference from it, so "#1", "#2" and so on are tried. If a customer
            // holds one twice, its second copy goes to "identity#1", and a later customer's second
            // copy joins that entry. Every stored difference gets a sighting at once, so back()
            // always has one.
            for (uint32_t repeat = 0;; ++repeat) {
                const std::string key = repeat == 0 ? identity : identity + "#" + std::to_string(repeat);
                const auto found = m_index.find(key);
                if (found == m_index.end()) {
                    index = static_cast<uint32_t>(m_model.differences.size());
                    m_index.emplace(key, index);
                    m_model.differences.push_back(std::move(described));
                    break;
                }
                index = found->second;
                if (m_model.differences[index].sightings.back().customer != number) break;
            }
            // Whether new or found, the difference gains this customer's sighting; the moved-from
            // described is dropped when an existing entry was found.
            m_model.differences[index].sightings.push_back(std::move(sighting));
            kept.push_back(index);
            ++customer.groupCounts[g];
            ++customer.differences;
        }
    }
    m_model.customers.push_back(std::move(customer));
    m_customerDifferences.push_back(std::move(kept));
}

ReportModel CReportBuilder::Finish() {
    std::map<std::vector<uint32_t>, uint32_t> clusterOf;
    for (size_t c = 0; c < m_customerDifferences.size(); ++c) {
        std::vector<uint32_t>& differences = m_customerDifferences[c];
        // Sorting makes the order of a customer's differences irrelevant, and the map keyed by the
        // whole vector gives identical sets one cluster; customers with no differences share one
        // too. Clusters are numbered in the order of their first customer.
        std::sort(differences.begin(), differences.end());
        const auto inserted = clusterOf.emplace(std::move(differences), static_cast<uint32_t>(m_model.clusters.size()));
        if (inserted.second) m_model.clusters.emplace_back();
        m_model.clusters[inserted.first->second].push_back(static_cast<uint32_t>(c));
        m_model.customers[c].cluster = inserted.first->second;
    }
    // stable_sort keeps insertion order among equally widespread differences of a group, which is
    // the order the customers were given.
    std::stable_sort(m_model.differences.begin(), m_model.differences.end(),
                     [](const ReportDifference& a, const ReportDifference& b) {
                         if (a.group != b.group) return a.group < b.group;
                         return a.sightings.size() > b.sightings.size();
                     });
    // One count per distinct difference, however many customers have it.
    for (const ReportDifference& difference : m_model.differences) ++m_model.groupCounts[difference.group];
    m_index.clear();
    m_customerDifferences.clear();
    // The model is moved out, so the builder is of no further use.
    return std::move(m_model);
}

ReportModel BuildReport(const ReportInput& input) {
    // The empty ignore list lives until Finish has returned, which CReportBuilder's reference to
    // it needs.
    const CIgnoreList none;
    CReportBuilder builder(none);
    builder.Add(input);
    return builder.Finish();
}

size_t DifferenceCount(const ReportModel& model) {
    size_t count = 0;
    // Sums each customer's kept differences, so one difference shared by three customers counts 3;
    // ignored ones are not counted.
    for (const ReportCustomer& customer : model.customers) count += customer.differences;
    return count;
}
