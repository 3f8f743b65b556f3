// The report a person reads at a console. One customer: both sides of each
// difference, labelled reference and customer. Several: each difference
// once, the customers that have it named and counted, each with its own
// side where it has one; then per customer its count, and the customers
// whose differences are the same.
#include "compare/Report.h"

#include <cstdio>
#include <string_view>

namespace {

// Both labels are nine characters wide, so the details that follow them line up from one row to
// the next.
const char* const kSideNames[] = {"reference", "customer "};

// Longer data is cut short in the report a person reads (the records keep
// it whole).
constexpr size_t kShownDataLength = 200;

// Data of up to kShownDataLength characters is shown whole. For example, 250 characters show as
// the first 200, then "... (250 characters)".
std::string ShownData(const std::string& data) {
    if (data.size() <= kShownDataLength) return data;
    return data.substr(0, kShownDataLength) + "... (" + std::to_string(data.size()) + " characters)";
}

std::string Line(uint32_t line) { return "line " + std::to_string(line); }

// The count goes before the word, and only a count of exactly 1 takes the singular: 1 gives "1
// value", while 0 and 3 give "0 values" and "3 values".
std::string Plural(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What one side holds, after its label, on one line.
std::string SideDetails(const ReportDifference& difference, const ReportSide& side) {
    // Trees, files, keys and values each return from inside the switch. Only records fall through
    // to the text after it.
    switch (difference.item) {
    case DiffItem::kTree: return side.path + "  " + Line(side.line);
    case DiffItem::kFile:
        return side.path + "  size " + side.size + "  " +
               (side.md5.empty() ? std::string("no digest (not read)") : "md5 " + side.md5) + "  " + Line(side.line);
    case DiffItem::kKey:
        return "[" + side.path + "]  " + Plural(side.values, "value", "values") + "  " + Line(side.line);
    case DiffItem::kValue: return ShownData(side.data) + "  " + Line(side.line);
    case DiffItem::kRecord: break;
    }
    std::string text = Line(side.line);
    if (!side.data.empty()) {
        if (!side.path.empty()) text += " in [" + side.path + "]";
        return text + ": " + side.data;
    }
    text += ": a key that could not be read";
    if (!side.path.empty()) text += ", after [" + side.path + "]";
    return text;
}

// --- one customer ---

void WriteSingleDifference(const ReportDifference& difference, std::string& out) {
    // The reference side comes first and the first customer side second, so index s also picks the
    // matching label in kSideNames.
    const ReportSide sides[2] = {difference.reference, difference.CustomerSide(0)};
    // Trees and keys print each present side on one line with no label. Files and values print a
    // title line and then labelled sides indented four spaces, in the loop after the switch.
    // Records print labelled sides indented two spaces, with no title.
    switch (difference.item) {
    case DiffItem::kTree:
        for (const ReportSide& side : sides) {
            if (side.present) out += "  " + difference.where + ": " + SideDetails(difference, side) + "\n";
        }
        return;
    case DiffItem::kKey:
        for (const ReportSide& side : sides) {
            if (side.present) out += "  " + SideDetails(difference, side) + "\n";
        }
        return;
    case DiffItem::kFile: out += "  " + difference.where + ": " + difference.path + "\n"; break;
    case DiffItem::kValue:
        // The title takes the key path from the reference side when that side is present, and from
        // the customer side otherwise.
        out += "  [" + (sides[0].present ? sides[0] : sides[1]).path + "] " + difference.name + "\n";
        break;
    case DiffItem::kRecord:
        for (int s = 0; s < 2; ++s) {
            if (sides[s].present)
                out += std::string("  ") + kSideNames[s] + "  " + SideDetails(difference, sides[s]) + "\n";
        }
        return;
    }
    for (int s = 0; s < 2; ++s) {
        if (sides[s].present)
            out += std::string("    ") + kSideNames[s] + "  " + SideDetails(difference, sides[s]) + "\n";
    }
}

void WriteTreeRoots(const ReportPlaces& reference, const ReportPlaces& customer, std::string& out) {
    out += "Folder trees (QZScrivlo.log)\n";
    const ReportPlaces* places[2] = {&reference, &customer};
    for (int kind = 0; kind < kTreeKindCount; ++kind) {
        for (int s = 0; s < 2; ++s) {
            const std::string& root = places[s]->roots[kind];
            char label[24];
            // The title sits in a column padded to 19 characters, and only on the reference row,
            // so the customer row's root lines up beneath it. Two spaces, 19 characters and the
            // terminator fit in the 24-byte label.
            std::snprintf(label, sizeof label, "  %-19s", s == 0 ? kTreeTitles[kind] : "");
            out += label;
            out += kSideNames[s];
            out += "  " + (root.empty() ? std::string("(none)") : root) + "\n";
        }
    }
}

void WriteBranches(const ReportPlaces& reference, const ReportPlaces& customer, std::string& out) {
    out += "Registry branch (QZRegNode.reg)\n";
    const ReportPlaces* places[2] = {&reference, &customer};
    for (int s = 0; s < 2; ++s) {
        // The 21 spaces match the two-space indent plus the 19-character title column of the tree
        // rows.
        out += "                     ";
        out += kSideNames[s];
        out += "  ";
        out += places[s]->branch.empty() ? std::string("(no key)") : places[s]->branch;
        out += "\n";
    }
}

void WriteIgnored(const ReportModel& model, std::string& out) {
    // Without patterns the line is left out entirely. With patterns, the total ignored is followed
    // by each pattern's text and the count it ignored.
    if (model.patterns.empty()) return;
    out += "  ignored: " + Plural(model.ignored, "difference", "differences") + " (";
    for (size_t p = 0; p < model.patterns.size(); ++p) {
        if (p > 0) out += ", ";
        out += model.patterns[p].text + " " + std::to_string(model.patternIgnored[p]);
    }
    out += ")\n";
}

// The heading of a difference's group with its count, ahead of the group's
// first difference (the differences come group by group).
void WriteGroupHeadingOnce(const ReportModel& model, const ReportDifference& difference, uint32_t& group,
                           std::string& out) {
    // Consecutive differences of one group share one heading. If a group came back after another
    // group, its heading would print again.
    if (difference.group == group) return;
    group = difference.group;
    out += std::string("\n") + kReportGroups[group].title + " (" + std::to_string(model.groupCounts[group]) + ")\n";
}

void WriteSingleReport(const ReportModel& model, std::string& out) {
    const ReportCustomer& customer = model.customers[0];
    out += "Reference: " + model.referenceName + "\n";
    out += "Customer:  " + customer.name + "\n\n";
    if (model.logs) WriteTreeRoots(customer.referencePlaces, customer.places, out);
    if (model.scripts) WriteBranches(customer.referencePlaces, customer.places, out);

    // kReportGroupCount is no group a difference carries, so the first difference always prints
    // its heading.
    uint32_t group = kReportGroupCount;
    for (const ReportDifference& difference : model.differences) {
        WriteGroupHeadingOnce(model, difference, group, out);
        WriteSingleDifference(difference, out);
    }

    // The customer's counts are picked here by group index. Each index must therefore be the group
    // its label names, in the order of kReportGroups.
    const uint32_t* n = customer.groupCounts;
    out += "\nSummary\n";
    if (model.logs) {
        out += "  files: " + std::to_string(customer.filesSame) + " same, " + std::to_string(n[1]) + " changed, " +
               std::to_string(n[2]) + " missing, " + std::to_string(n[7]) + " extra, " + std::to_string(n[10]) +
               " moved, " + std::to_string(n[11]) + " not comparable\n";
        out += "  folder trees: " + std::to_string(n[0]) + " missing, " + std::to_string(n[6]) + " extra\n";
    }
    if (model.scripts) {
        out += "  registry keys: " + std::to_string(customer.keysInBoth) + " in both, " + std::to_string(n[4]) +
               " missing, " + std::to_string(n[8]) + " extra\n";
        out += "  registry values: " + std::to_string(customer.valuesSame) + " same, " + std::to_string(n[3]) +
               " changed, " + std::to_string(n[5]) + " missing, " + std::to_string(n[9]) +
               " extra (values of missing and extra keys not counted)\n";
        out += "  registry records not read: " + std::to_string(customer.unreadableReference) + " in the reference, " +
               std::to_string(customer.unreadableCustomer) + " in the customer's, " + std::to_string(n[12]) +
               " without a match\n";
    }
    WriteIgnored(model, out);
    // Here the newline is part of the word that Plural appends, so both branches end the line.
    out += customer.differences == 0 ? std::string("  no differences\n")
                                     : "  " + Plural(customer.differences, "difference\n", "differences\n");
}

// --- several customers ---

void WritePlaces(const std::string& label, const ReportModel& model, const ReportPlaces& places, std::string& out) {
    out += "  " + label + "\n";
    if (model.logs) {
        for (int kind = 0; kind < kTreeKindCount; ++kind) {
            char title[24];
            // Each tree title is padded to the same 19-character column as the registry branch
            // line below it.
            std::snprintf(title, sizeof title, "    %-19s", kTreeTitles[kind]);
            out += title + (places.roots[kind].empty() ? std::string("(none)") : places.roots[kind]) + "\n";
        }
    }
    if (model.scripts) {
        out += "    registry branch    " + (places.branch.empty() ? std::string("(no key)") : places.branch) + "\n";
    }
}

// The line that names a difference, before its sides.
std::string Title(const ReportDifference& difference) {
    // Without a reference side, the customer side gives the record text and the first sighting
    // gives the path. Such a difference needs at least one sighting.
    const ReportSide& side = difference.reference.present ? difference.reference : difference.customer;
    const std::string& path =
        difference.reference.present ? difference.reference.path : difference.sightings.front().path;
    switch (difference.item) {
    case DiffItem::kTree: return difference.where;
    case DiffItem::kFile: return difference.where + ": " + difference.path;
    case DiffItem::kKey: return "[" + path + "]";
    case DiffItem::kValue: return "[" + path + "] " + difference.name;
    case DiffItem::kRecord: break;
    }
    return side.data.empty() ? "a key that could not be read" : side.data;
}

void WriteFleetDifference(const ReportModel& model, const ReportDifference& difference, std::string& out) {
    out += "  " + Title(difference) + "\n";
    if (difference.reference.present) out += "    reference  " + SideDetails(difference, difference.reference) + "\n";
    // The count is the number of sightings, each one a customer that has the difference, out of
    // all customers in the model.
    out += "    " + std::to_string(difference.sightings.size()) + " of " + std::to_string(model.customers.size()) +
           " customers:";
    for (size_t s = 0; s < difference.sightings.size(); ++s) {
        out += (s == 0 ? " " : ", ") + model.customers[difference.sightings[s].customer].name;
    }
    out += "\n";
    // When the difference has no customer side, such as a file missing from the customers, only
    // the names are listed.
    if (!difference.customer.present) return;
    for (size_t s = 0; s < difference.sightings.size(); ++s) {
        out += "    " + model.customers[difference.sightings[s].customer].name + "  " +
               SideDetails(difference, difference.CustomerSide(s)) + "\n";
    }
}

void WriteFleetReport(const ReportModel& model, std::string& out) {
    out += "Reference: " + model.referenceName + "\n";
    out += "Customers: " + std::to_string(model.customers.size()) + "\n\n";
    out += "Compared";
    out += model.logs ? (model.scripts ? ": folder trees (QZScrivlo.log), registry branch (QZRegNode.reg)\n"
                                       : ": folder trees (QZScrivlo.log)\n")
                      : ": registry branch (QZRegNode.reg)\n";
    WritePlaces("reference " + model.referenceName, model, model.referencePlaces, out);
    for (const ReportCustomer& customer : model.customers) WritePlaces(customer.name, model, customer.places, out);

    uint32_t group = kReportGroupCount;
    for (const ReportDifference& difference : model.differences) {
        WriteGroupHeadingOnce(model, difference, group, out);
        WriteFleetDifference(model, difference, out);
    }

    size_t differing = 0;
    // Adding the bool counts each customer with at least one difference once, however many
    // differences it has.
    for (const ReportCustomer& customer : model.customers) differing += customer.differences > 0;
    out += "\nSummary\n";
    out += "  customers: " + std::to_string(model.customers.size()) + ", " + std::to_string(differing) +
           " with differences, " + std::to_string(model.customers.size() - differing) + " without\n";
    out += "  differences, each counted once: " + std::to_string(model.differences.size()) + "\n";
    // Groups with no differences are left out of the breakdown.
    for (int g = 0; g < kReportGroupCount; ++g) {
        if (model.groupCounts[g] > 0) {
            out += "    " + std::to_string(model.groupCounts[g]) + "  " + kReportGroups[g].title + "\n";
        }
    }
    out += "  per customer:\n";
    for (const ReportCustomer& customer : model.customers) {
        out += "    " + customer.name + "  " +
               (customer.differences == 0 ? std::string("no differences")
                                          : Plural(customer.differences, "difference", "differences"));
        if (customer.ignored > 0) out += ", " + std::to_string(customer.ignored) + " ignored";
        out += "\n";
    }
    // Customers alone with their differences are counted, not listed again.
    out += "  customers with the same differences:\n";
    size_t alone = 0;
    for (const std::vector<uint32_t>& cluster : model.clusters) {
        if (cluster.size() == 1) {
            ++alone;
            continue;
        }
        out += "   ";
        for (size_t c = 0; c < cluster.size(); ++c) out += (c == 0 ? " " : ", ") + model.customers[cluster[c]].name;
        // Customers in one cluster have the same differences, so the count of the first member
        // stands for all of them.
        const uint32_t count = model.customers[cluster.front()].differences;
        out +=
            "  (" + (count == 0 ? std::string("no differences") : Plural(count, "difference", "differences")) + ")\n";
    }
    if (alone > 0) out += "    " + Plural(alone, "customer", "customers") + " alone with their differences\n";
    WriteIgnored(model, out);
    out += "  " + Plural(DifferenceCount(model), "difference", "differences") + " over all customers\n";
}

}  // namespace

void WriteTextReport(const ReportModel& model, std::string& out) {
    // Fleet() decides between the two layouts. The single report reads only customers[0].
    if (model.Fleet()) {
        WriteFleetReport(model, out);
    } else {
        WriteSingleReport(model, out);
    }
}
