// The comparison as every report shows it: one model, built from the
// comparisons of one reference with one or more customers, that each
// output format renders (TextReport, CsvReport, JsonReport, HtmlReport).
// Adding a format adds a renderer over this model and touches nothing of
// the reading or the comparing.
//
// Each difference is held once, with the customers that have it: two
// customers share a difference when it is of the same group, the same item
// of the reference (or, where the reference lacks it, the same place and
// name, in any ASCII letter case) and the customer's side holds the same
// (size and digest, data, number of values): what differs between them is
// only where their files and keys lie and on which line, kept per customer.
// Within a group the most widespread come first, then in the order the
// customers were given. Differences an ignore pattern matches are left out
// and counted, per customer and per pattern.
#pragma once

#include "compare/Comparison.h"
#include "compare/IgnoreList.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The groups, in the order the reports give them: most telling first.
struct ReportGroup {
    bool registry;
    DiffClass kind;
    DiffItem item;
    const char* title;
};
constexpr int kReportGroupCount = 13;
extern const ReportGroup kReportGroups[kReportGroupCount];

// Names the records and the JSON document use.
extern const char* const kClassNames[];  // changed, moved, missing, extra, not-comparable, unreadable
extern const char* const kItemNames[];   // file, tree, key, value, record
extern const char* const kTreeNames[];   // shared, install, components (the "where" of a file or tree)
extern const char* const kTreeTitles[];  // shared-files tree, install tree, system components

// What one side holds of a difference, as the files write it.
struct ReportSide {
    bool present = false;
    uint32_t line = 0;
    uint32_t values = 0;  // a key's
    std::string path;     // the full path of the file, the tree's root or the key
    std::string size;     // a file's, as written
    std::string md5;      // a file's digest; empty when it could not be read
    std::string data;     // a value's data on one line, or an unreadable record's comment
};

// A customer that has a difference, and where its files show it.
struct Sighting {
    uint32_t customer = 0;
    uint32_t line = 0;
    std::string path;
};

struct ReportDifference {
    DiffClass kind = DiffClass::kChanged;
    DiffItem item = DiffItem::kFile;
    uint32_t group = 0;  // into kReportGroups
    std::string where;   // shared, install, components or registry
    std::string path;    // below the tree's root or the branch's key
    std::string name;    // a value's, as written
    ReportSide reference;
    // What the customers that have it hold; line and path are each one's,
    // in sightings.
    ReportSide customer;
    std::vector<Sighting> sightings;  // in the order the customers were given

    // The customer side as the sighting's customer has it.
    ReportSide CustomerSide(size_t sighting) const;
};

// The folder trees' roots and the registry branch one side's files show.
struct ReportPlaces {
    std::array<std::string, kTreeKindCount> roots;  // empty: no such tree
    std::string branch;                             // empty: a script without a key
};

struct ReportCustomer {
    std::string name;  // as given
    ReportPlaces places;
    // The reference's trees as settled against this customer's (a lone
    // tree's kind may depend on the other side).
    ReportPlaces referencePlaces;
    // What is the same, and what the files could not read.
    uint32_t filesSame = 0, keysInBoth = 0, valuesSame = 0;
    uint32_t unreadableReference = 0, unreadableCustomer = 0;
    uint32_t groupCounts[kReportGroupCount] = {};  // differences, ignored ones not counted
    uint32_t differences = 0;
    uint32_t ignored = 0;
    uint32_t cluster = 0;  // into ReportModel::clusters
};

struct ReportModel {
    std::string referenceName;
    bool logs = false;             // the logs were compared
    bool scripts = false;          // the scripts were compared
    ReportPlaces referencePlaces;  // as compared with the first customer
    std::vector<ReportCustomer> customers;
    std::vector<ReportDifference> differences;
    uint32_t groupCounts[kReportGroupCount] = {};  // distinct differences per group
    // Customers with exactly the same differences, each in the order given;
    // the clusters in the order of their first customer.
    std::vector<std::vector<uint32_t>> clusters;
    std::vector<IgnorePattern> patterns;
    std::vector<uint32_t> patternIgnored;  // per pattern, over every customer
    uint32_t ignored = 0;

    bool Fleet() const { return customers.size() > 1; }
};

// One customer's comparison with the reference. Logs and scripts are
// either both given with their comparison or all null.
struct ReportInput {
    std::string referenceName;
    std::string customerName;
    const InventoryLog* referenceLog = nullptr;
    const InventoryLog* customerLog = nullptr;
    const InventoryComparison* files = nullptr;
    const RegScript* referenceScript = nullptr;
    const RegScript* customerScript = nullptr;
    const RegistryComparison* registry = nullptr;
};

// Builds the model one customer at a time: what it keeps of a customer
// holds no view into that customer's files, which may go once Add returns.
class CReportBuilder {
public:
    explicit CReportBuilder(const CIgnoreList& ignore);

    void Add(const ReportInput& input);
    // Orders the differences and groups the customers; the builder is of no
    // further use.
    ReportModel Finish();

private:
    uint32_t Keep(const ReportDifference& difference);

    const CIgnoreList& m_ignore;
    ReportModel m_model;
    std::unordered_map<std::string, uint32_t> m_index;  // a difference's identity -> into differences
    std::vector<std::vector<uint32_t>> m_customerDifferences;
};

// The model of a single comparison, nothing ignored.
ReportModel BuildReport(const ReportInput& input);

// The differences of a report: 0 when no customer differs.
size_t DifferenceCount(const ReportModel& model);
