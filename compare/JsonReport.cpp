// The JSON document: UTF-8 (the files' text converted from their code
// page), its format's name and version first, one difference a line.
//
// {"format":"scrivlo-compare","version":1,"codepage":1252,
//  "reference":{"name":...,"trees":{"shared":...,"install":...,"components":...},"branch":...},
//  "customers":[{"name":...,"trees":{...},"branch":...,"differences":N,"ignored":N,"same_as":K,
//                "same":{"files":N,"registry_keys":N,"registry_values":N},
//                "unreadable_records":{"reference":N,"customer":N}},...],
//  "summary":{"customers":N,"customers_with_differences":N,"differences":N,
//             "groups":[{"class":...,"item":...,"title":...,"differences":N},...],
//             "same_differences":[[customer indexes],...],
//             "ignored":N,"ignore_patterns":[{"pattern":...,"ignored":N},...]},
//  "differences":[
//  {"class":...,"item":...,"where":...,"path":...,"name":...,
//   "reference":{side}|null,"customer":{side}|null,
//   "customers":[{"customer":index,"name":...,"line":N,"path":...},...]},...]}
//
// A side holds what its item has: "line" and "path" (the reference's; a
// customer's are in "customers"), a file's "size" (a number, as written:
// negative from an earlier writer) and "md5" (null when not read), a key's
// "values", a value's "data" as written, an unreadable record's "comment".
// A tree a side lacks, or a script without a key, is null. "same_as" is an
// index into "same_differences".
#include "compare/Report.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {

using Json = nlohmann::ordered_json;

// Turns the model's strings into JSON values, each converted to UTF-8 by the given converter. The
// converter is held by reference and must outlive the writer.
class CJsonWriter {
public:
    explicit CJsonWriter(const CUtf8Converter& converter) : m_converter(converter) {}

    Json Text(const std::string& text) const { return Json(m_converter.Convert(text)); }
    // An empty string stands for an absent root, branch or comment and becomes null.
    Json TextOrNull(const std::string& text) const { return text.empty() ? Json(nullptr) : Text(text); }

    // Adds "trees" only when the model holds logs and "branch" only when it holds scripts, so a
    // comparison of one kind shows no members of the other.
    Json Places(const ReportModel& model, const ReportPlaces& places) const {
        Json json = Json::object();
        if (model.logs) {
            Json trees = Json::object();
            // One member per tree kind, named by kTreeNames in kind order, null where the root is
            // empty.
            for (int kind = 0; kind < kTreeKindCount; ++kind) trees[kTreeNames[kind]] = TextOrNull(places.roots[kind]);
            json["trees"] = trees;
        }
        if (model.scripts) json["branch"] = TextOrNull(places.branch);
        return json;
    }

    // What a side holds; line and path only where given (the reference's).
    Json Side(const ReportDifference& difference, const ReportSide& side, bool where) const {
        if (!side.present) return nullptr;
        Json json = Json::object();
        if (where) {
            json["line"] = side.line;
            json["path"] = Text(side.path);
        }
        switch (difference.item) {
        case DiffItem::kFile:
            // The size is kept as text. A leading '-' (an earlier writer's signed size) is read as
            // signed; any other size is read as unsigned, so sizes above 2^63 - 1 still fit.
            if (!side.size.empty() && side.size[0] == '-') {
                json["size"] = std::strtoll(side.size.c_str(), nullptr, 10);
            } else {
                json["size"] = std::strtoull(side.size.c_str(), nullptr, 10);
            }
            // The digest is hexadecimal and goes in without conversion.
            json["md5"] = side.md5.empty() ? Json(nullptr) : Json(side.md5);
            break;
        case DiffItem::kKey: json["values"] = side.values; break;
        case DiffItem::kValue: json["data"] = Text(side.data); break;
        case DiffItem::kRecord: json["comment"] = TextOrNull(side.data); break;
        case DiffItem::kTree: break;
        }
        return json;
    }

private:
    const CUtf8Converter& m_converter;
};

// Compact output (-1: no indentation) with non-ASCII bytes left as they are. Bytes that are not
// valid UTF-8 are replaced instead of making dump throw.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Writes "name":value into the hand-built top level, followed by a comma and newline unless it is
// last.
void Member(const char* name, const Json& value, std::string& out, bool last = false) {
    out += Dump(Json(name)) + ":" + Dump(value) + (last ? "" : ",\n");
}

}  // namespace

// The top level is assembled by hand so each customer and each difference dumps onto a line of its
// own. Members come in a fixed order, format and version first.
void WriteJsonReport(const ReportModel& model, const CUtf8Converter& converter, std::string& out) {
    const CJsonWriter writer(converter);
    out += "{";
    Member("format", "scrivlo-compare", out);
    Member("version", 1, out);
    Member("codepage", converter.CodePage(), out);

    Json reference = Json::object();
    reference["name"] = writer.Text(model.referenceName);
    // update adds the trees and branch members after name.
    reference.update(writer.Places(model, model.referencePlaces));
    Member("reference", reference, out);

    out += "\"customers\":[";
    size_t differing = 0;
    for (size_t c = 0; c < model.customers.size(); ++c) {
        const ReportCustomer& customer = model.customers[c];
        // The bool adds 0 or 1, counting customers with at least one difference.
        differing += customer.differences > 0;
        Json json = Json::object();
        json["name"] = writer.Text(customer.name);
        json.update(writer.Places(model, customer.places));
        json["differences"] = customer.differences;
        json["ignored"] = customer.ignored;
        // An index into the same_differences array written in the summary.
        json["same_as"] = customer.cluster;
        Json same = Json::object();
        if (model.logs) same["files"] = customer.filesSame;
        if (model.scripts) {
            same["registry_keys"] = customer.keysInBoth;
            same["registry_values"] = customer.valuesSame;
        }
        json["same"] = same;
        if (model.scripts) {
            json["unreadable_records"] = {{"reference", customer.unreadableReference},
                                          {"customer", customer.unreadableCustomer}};
        }
        // A newline comes before each element and a comma before all but the first, so an empty
        // list gives "[]".
        out += (c == 0 ? "\n" : ",\n") + Dump(json);
    }
    out += "],\n";

    Json summary = Json::object();
    summary["customers"] = model.customers.size();
    summary["customers_with_differences"] = differing;
    summary["differences"] = model.differences.size();
    Json groups = Json::array();
    // groupCounts is indexed by position in kReportGroups, so skipping a group leaves the others'
    // counts aligned.
    for (int g = 0; g < kReportGroupCount; ++g) {
        const ReportGroup& group = kReportGroups[g];
        // Registry groups need scripts; the others need logs.
        if ((group.registry && !model.scripts) || (!group.registry && !model.logs)) continue;
        groups.push_back({{"class", kClassNames[static_cast<int>(group.kind)]},
                          {"item", kItemNames[static_cast<int>(group.item)]},
                          {"title", group.title},
                          {"differences", model.groupCounts[g]}});
    }
    summary["groups"] = groups;
    summary["same_differences"] = model.clusters;
    summary["ignored"] = model.ignored;
    Json patterns = Json::array();
    for (size_t p = 0; p < model.patterns.size(); ++p) {
        // patternIgnored runs parallel to patterns, with one count per pattern.
        patterns.push_back({{"pattern", writer.Text(model.patterns[p].text)}, {"ignored", model.patternIgnored[p]}});
    }
    summary["ignore_patterns"] = patterns;
    Member("summary", summary, out);

    out += "\"differences\":[";
    for (size_t d = 0; d < model.differences.size(); ++d) {
        const ReportDifference& difference = model.differences[d];
        Json json = Json::object();
        json["class"] = kClassNames[static_cast<int>(difference.kind)];
        json["item"] = kItemNames[static_cast<int>(difference.item)];
        json["where"] = difference.where;
        json["path"] = writer.Text(difference.path);
        json["name"] = writer.Text(difference.name);
        // Only the reference side carries line and path; each customer's are in its sighting.
        json["reference"] = writer.Side(difference, difference.reference, true);
        json["customer"] = writer.Side(difference, difference.customer, false);
        Json customers = Json::array();
        for (const Sighting& sighting : difference.sightings) {
            Json entry = Json::object();
            entry["customer"] = sighting.customer;
            entry["name"] = writer.Text(model.customers[sighting.customer].name);
            // A customer's line and path are written only when the customer side is present;
            // otherwise each entry gives just the index and name.
            if (difference.customer.present) {
                entry["line"] = sighting.line;
                entry["path"] = writer.Text(sighting.path);
            }
            customers.push_back(entry);
        }
        json["customers"] = customers;
        out += (d == 0 ? "\n" : ",\n") + Dump(json);
    }
    // Closes the differences array and the document; the summary's Member already wrote the comma
    // before "differences".
    out += "]}\n";
}
