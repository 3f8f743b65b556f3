// The records (columns in Report.h).
#include "compare/Report.h"

#include <string_view>

namespace {

// A field is quoted only when it holds a comma, quote, CR or LF, and each quote inside is doubled:
// a"b becomes "a""b". last ends the record with a newline instead of a comma.
void AppendField(std::string& out, std::string_view field, bool last = false) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
    } else {
        out += '"';
        for (char c : field) {
            out += c;
            if (c == '"') out += '"';
        }
        out += '"';
    }
    out += last ? '\n' : ',';
}

// Writes five shared columns, then line, path, size, md5 and data for the reference and then for
// the given customer side; the customer's data field ends the line. An absent side gets an empty
// line field, not 0.
void AppendRecord(const ReportDifference& difference, const ReportSide& customer, std::string& out) {
    AppendField(out, kClassNames[static_cast<int>(difference.kind)]);
    AppendField(out, kItemNames[static_cast<int>(difference.item)]);
    AppendField(out, difference.where);
    AppendField(out, difference.path);
    AppendField(out, difference.name);
    const ReportSide* sides[2] = {&difference.reference, &customer};
    for (int s = 0; s < 2; ++s) {
        const ReportSide& side = *sides[s];
        AppendField(out, side.present ? std::to_string(side.line) : std::string());
        AppendField(out, side.path);
        AppendField(out, side.size);
        AppendField(out, side.md5);
        AppendField(out, side.data, s == 1);
    }
}

}  // namespace

void WriteCsvReport(const ReportModel& model, std::string& out) {
    const bool fleet = model.Fleet();
    // When Fleet() holds, every record starts with the customer's name and the number of
    // sightings, so the header needs the same two leading columns.
    if (fleet) out += "customer,customers,";
    out +=
        "class,item,where,path,name,ref_line,ref_path,ref_size,ref_md5,ref_data,"
        "cust_line,cust_path,cust_size,cust_md5,cust_data\n";
    for (const ReportDifference& difference : model.differences) {
        // One record is written per sighting, so a difference seen at three customers appears
        // three times, each time with that customer's side.
        for (size_t s = 0; s < difference.sightings.size(); ++s) {
            if (fleet) {
                AppendField(out, model.customers[difference.sightings[s].customer].name);
                AppendField(out, std::to_string(difference.sightings.size()));
            }
            AppendRecord(difference, difference.CustomerSide(s), out);
        }
    }
}
