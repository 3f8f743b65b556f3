// What the formats for programs and the ignore patterns add to the model:
// text in the JSON document as UTF-8 from the files' code page (never
// invalid), the patterns' matching, and items left out by them counted.
#include "compare/IgnoreList.h"
#include "compare/Report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "tests/compare/CompareTestText.h"

namespace {

using compare_test::Line;
using compare_test::Log;
using compare_test::Script;
using compare_test::Section;

// Checks the report layer over parsed logs and scripts. BuildReport, or CReportBuilder with an
// ignore list, turns the results of CompareInventories and CompareScripts into a ReportModel, and
// WriteJsonReport and WriteHtmlReport write that model out through a CUtf8Converter chosen by code
// page. CIgnoreList patterns keep matching items out of the differences and count them per
// customer and per pattern. kBranch is a branch key, its empty line, and then its Corvalin Desktop
// subkey, so values appended to it belong to the subkey.
const char kBranch[] =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin]\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\\Corvalin Desktop]\r\n";

TEST(ReportFormatsTest, JsonHoldsTheFilesTextAsUtf8FromTheirCodePage) {
    // é in 1252, a byte 1252 leaves undefined, and é in UTF-8.
    const std::string scripts[2] = {Script(std::string(kBranch) + "\"N\"=\"x\"\r\n\r\n"),
                                    Script(std::string(kBranch) + "\"N\"=\"caf\xE9\x81 \xC3\xA9\"\r\n\r\n")};
    RegScript parsed[2];
    ParseError error;
    for (int s = 0; s < 2; ++s) ASSERT_TRUE(ParseRegScript(scripts[s], parsed[s], error)) << error.expected;
    const RegistryComparison registry = CompareScripts(parsed[0], parsed[1]);
    ReportInput input;
    input.referenceName = "r";
    input.customerName = "c";
    input.referenceScript = &parsed[0];
    input.customerScript = &parsed[1];
    input.registry = &registry;
    // The model is built once and only the converter changes per case, so each case's output
    // differs only in how the bytes are decoded.
    const ReportModel model = BuildReport(input);
    struct Case {
        uint32_t codePage;
        const char* data;
    };
    // In 1252, E9 is é, 81 is undefined and becomes U+FFFD, and C3 A9 stay two characters. In
    // 65001, E9 opens a three-byte sequence that 81 continues but the space breaks, so both become
    // U+FFFD, while C3 A9 decode to é.
    const Case cases[] = {
        {1252, "\"caf\u00e9\ufffd \u00c3\u00a9\""},
        {1251, "\"caf\u0439\u0403 \u0413\u00a9\""},
        {437, "\"caf\u0398\u00fc \u251c\u2310\""},
        // A lead byte whose sequence breaks off, a continuation byte alone.
        {65001, "\"caf\ufffd\ufffd \u00e9\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        CUtf8Converter converter;
        ASSERT_TRUE(converter.Select(c.codePage));
        std::string out;
        WriteJsonReport(model, converter, out);
        const nlohmann::json document = nlohmann::json::parse(out, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << out;
        // The document must open with format, version and the selected code page in exactly this
        // order and spacing.
        EXPECT_EQ(0u, out.find("{\"format\":\"scrivlo-compare\",\n\"version\":1,\n\"codepage\":" +
                               std::to_string(c.codePage) + ","))
            << out;
        EXPECT_EQ(c.data, document["differences"][0]["customer"]["data"]);
        EXPECT_EQ("\"N\"", document["differences"][0]["name"]);
    }
}

// Bytes of the upper half as UTF-8: two and three bytes from a code page;
// well-formed UTF-8 kept, and each byte of what is not well formed (an
// overlong form, a surrogate, past U+10FFFF, cut short) one U+FFFD.
TEST(ReportFormatsTest, TextBecomesWellFormedUtf8) {
    struct Case {
        uint32_t codePage;
        const char* text;
        const char* utf8;
    };
    // 1252 maps 80 to the euro sign and FF to ÿ. In UTF-8, the overlong E0 80 80, the surrogate ED
    // A0 80 and F4 90 80 80 past U+10FFFF each give one U+FFFD per byte. So do C1, a byte that
    // never starts a valid sequence, and a trailing C3 or E2 82 that is cut short.
    const Case cases[] = {
        {1252, "\x80\xFF\x7F", "\u20ac\u00ff\x7F"},
        {65001, "\xE0\xBF\xBF\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", "\u0fff\U0001f600\U0010ffff"},
        {65001, "\xE0\x80\x80", "\ufffd\ufffd\ufffd"},
        {65001, "\xED\xA0\x80", "\ufffd\ufffd\ufffd"},
        {65001, "\xF4\x90\x80\x80", "\ufffd\ufffd\ufffd\ufffd"},
        {65001, "\xC1\xBF\xC3", "\ufffd\ufffd\ufffd"},
        {65001, "a\xE2\x82", "a\ufffd\ufffd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        CUtf8Converter converter;
        ASSERT_TRUE(converter.Select(c.codePage));
        EXPECT_EQ(c.utf8, converter.Convert(c.text));
    }
}

// One comparison's whole document: both sides' places, the counts, and a
// side of each kind of item it holds.
TEST(ReportFormatsTest, JsonDocumentHoldsEverySide) {
    // The reference has a shared and an install tree, and the customer only an install tree on
    // another drive. a.dll differs in digest and size, while n.dat, with no digest, is counted the
    // same.
    const std::string logs[2] = {
        Log(Section("C:\\CF\\Corvalin\\") + Line(std::string(32, '1'), "s.dll", 5) + Section("C:\\P\\") +
            Line(std::string(32, '2'), "a.dll", -2) + Line("", "n.dat", 7)),
        Log(Section("D:\\P\\") + Line(std::string(32, '3'), "a.dll", 4294967294) + Line("", "n.dat", 7))};
    const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin]\r\n\"V\"=\"1\"\r\n";
    // Only the customer's script has a comment for an unreadable value, and it becomes the fourth
    // difference.
    const std::string scripts[2] = {Script(key + "\r\n"), Script(key + "; value 2 could not be read\r\n\r\n")};
    InventoryLog inventories[2];
    RegScript registries[2];
    ParseError error;
    for (int s = 0; s < 2; ++s) {
        ASSERT_TRUE(ParseInventoryLog(logs[s], inventories[s], error)) << error.expected;
        ASSERT_TRUE(ParseRegScript(scripts[s], registries[s], error)) << error.expected;
    }
    const InventoryComparison files = CompareInventories(inventories[0], inventories[1]);
    const RegistryComparison registry = CompareScripts(registries[0], registries[1]);
    ReportInput input;
    input.referenceName = "r";
    input.customerName = "c";
    input.referenceLog = &inventories[0];
    input.customerLog = &inventories[1];
    input.files = &files;
    input.referenceScript = &registries[0];
    input.customerScript = &registries[1];
    input.registry = &registry;
    std::string out;
    // A default-constructed converter writes code page 1252, as the expected document shows.
    WriteJsonReport(BuildReport(input), CUtf8Converter(), out);
    nlohmann::json document = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << out;
    // Each summary group counts the differences of one kind; four groups hold one each here.
    std::vector<int> groups;
    for (const nlohmann::json& group : document["summary"]["groups"]) groups.push_back(group["differences"]);
    EXPECT_EQ(std::vector<int>({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), groups);
    // The group counts are checked above, so they are removed before the rest of the document is
    // compared with one literal.
    document["summary"].erase("groups");
    // The missing tree comes first, then the two files, then the unreadable record. A side that is
    // absent is null, and each customer's sighting carries its own line and full path.
    const nlohmann::json expected = nlohmann::json::parse(R"({"format":"scrivlo-compare","version":1,"codepage":1252,
"reference":{"name":"r","trees":{"shared":"C:\\CF\\Corvalin\\","install":"C:\\P\\","components":null},
 "branch":"HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin"},
"customers":[{"name":"c","trees":{"shared":null,"install":"D:\\P\\","components":null},
 "branch":"HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin","differences":4,"ignored":0,"same_as":0,
 "same":{"files":1,"registry_keys":1,"registry_values":1},"unreadable_records":{"reference":0,"customer":1}}],
"summary":{"customers":1,"customers_with_differences":1,"differences":4,"same_differences":[[0]],"ignored":0,
 "ignore_patterns":[]},
"differences":[
{"class":"missing","item":"tree","where":"shared","path":"","name":"","reference":{"line":6,"path":"C:\\CF\\Corvalin\\"},
 "customer":null,"customers":[{"customer":0,"name":"c"}]},
{"class":"changed","item":"file","where":"install","path":"a.dll","name":"",
 "reference":{"line":14,"path":"C:\\P\\a.dll","size":-2,"md5":"22222222222222222222222222222222"},
 "customer":{"size":4294967294,"md5":"33333333333333333333333333333333"},
 "customers":[{"customer":0,"name":"c","line":8,"path":"D:\\P\\a.dll"}]},
{"class":"missing","item":"file","where":"shared","path":"s.dll","name":"",
 "reference":{"line":8,"path":"C:\\CF\\Corvalin\\s.dll","size":5,"md5":"11111111111111111111111111111111"},
 "customer":null,"customers":[{"customer":0,"name":"c"}]},
{"class":"unreadable","item":"record","where":"registry","path":"","name":"","reference":null,
 "customer":{"comment":"; value 2 could not be read"},
 "customers":[{"customer":0,"name":"c","line":5,"path":"HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin"}]}]})");
    EXPECT_EQ(expected, document);
}

TEST(ReportFormatsTest, PatternsMatchWholePathsWhereTheirPrefixSays) {
    CIgnoreList ignore;
    uint32_t line = 0;
    std::string why;
    // AddLines skips # comments and blank lines and trims spaces around each pattern, so the four
    // patterns are numbered 0 to 3; a pattern without a prefix applies in every place.
    ASSERT_TRUE(
        ignore.AddLines("# left out\r\ninstall:logs\\*\r\n\r\n  cache\\*.t?p \n*.bak\nregistry:A\\*\\B*\n", line, why))
        << why;
    struct Case {
        const char* where;
        const char* path;
        int pattern;  // the first that matches, or -1
    };
    // Matching ignores case and must cover the whole path. A * takes any run, backslashes
    // included, or nothing, and ? takes exactly one character. registry:A\*\B* fails on A\B
    // because both backslashes around the star must be present.
    const Case cases[] = {
        {"install", "LOGS\\x.log", 0},    {"shared", "logs\\x.log", -1},         // another tree
        {"install", "logs", -1},                                                 // matched whole
        {"install", "logs\\", 0},                                                // a trailing star takes nothing
        {"shared", "Cache\\a.tmp", 1},    {"registry", "cache\\sub\\b.tXp", 1},  // * takes backslashes
        {"install", "cache\\a.tp", -1},                                          // ? takes one character
        {"install", "cache\\a.tmpx", -1}, {"install", "a.bak.bak", 2},
        {"install", "a.bak.dll", -1},     {"registry", "A\\x\\y\\Bz", 3},  // the first star gives way to the second
        {"registry", "A\\B", -1},         {"components", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + ":" + c.path);
        EXPECT_EQ(c.pattern, ignore.Match(c.where, c.path));
    }
    // A prefix with nothing after it is refused, and line then holds the number of the failing
    // line, 2 here.
    EXPECT_FALSE(ignore.AddLines("a\n registry: \n", line, why));
    EXPECT_EQ(2u, line);
}

// A value matches by its key's path and its name; what a pattern leaves out
// is counted for the customer and the pattern.
TEST(ReportFormatsTest, IgnoredValuesAreCountedNotReported) {
    const std::string scripts[2] = {
        Script(std::string(kBranch) + "\"Version\"=\"1\"\r\n\"Build\"=dword:00000001\r\n@=\"a\"\r\n\r\n"),
        Script(std::string(kBranch) + "\"Version\"=\"2\"\r\n\"Build\"=dword:00000002\r\n@=\"b\"\r\n\r\n")};
    RegScript parsed[2];
    ParseError error;
    for (int s = 0; s < 2; ++s) ASSERT_TRUE(ParseRegScript(scripts[s], parsed[s], error)) << error.expected;
    const RegistryComparison registry = CompareScripts(parsed[0], parsed[1]);
    ReportInput input;
    input.referenceScript = &parsed[0];
    input.customerScript = &parsed[1];
    input.registry = &registry;
    CIgnoreList ignore;
    std::string why;
    // A value's path is its key's path below the branch, a backslash and the unquoted name, so
    // vers* catches Version and the unprefixed pattern catches the default value @.
    ASSERT_TRUE(ignore.Add("registry:corvalin desktop\\vers*", why));
    ASSERT_TRUE(ignore.Add("Corvalin Desktop\\@", why));
    ASSERT_TRUE(ignore.Add("install:*", why));
    CReportBuilder builder(ignore);
    builder.Add(input);
    const ReportModel model = builder.Finish();
    ASSERT_EQ(1u, model.differences.size());
    EXPECT_EQ("\"Build\"", model.differences[0].name);
    EXPECT_EQ(1u, model.customers[0].differences);
    EXPECT_EQ(2u, model.customers[0].ignored);
    // patternIgnored counts per pattern in the order added: one value each for the first two, and
    // none for install:*, as no file comparison was given.
    EXPECT_EQ(std::vector<uint32_t>({1, 1, 0}), model.patternIgnored);
}

}  // namespace

namespace {

// Restarts one character past each match, so overlapping matches count too; an empty what counts
// every position, text.size() + 1 in all.
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// A comparison too large for a page: each part shows its first items and
// says what it left out and where the rest is.
TEST(ReportFormatsTest, HtmlPageSaysWhatItLeavesOut) {
    // Built by hand with no parsing: 120 customers in one cluster and 501 install differences in
    // group 1, the first seen by every customer and the rest by customer 0 alone.
    ReportModel model;
    model.referenceName = "r";
    model.logs = true;
    model.clusters.emplace_back();
    for (uint32_t c = 0; c < 120; ++c) {
        ReportCustomer customer;
        customer.name = "c" + std::to_string(c);
        model.customers.push_back(customer);
        model.clusters[0].push_back(c);
    }
    for (int d = 0; d < 501; ++d) {
        ReportDifference difference;
        difference.group = 1;
        difference.where = "install";
        difference.path = "f" + std::to_string(d);
        difference.reference.present = difference.customer.present = true;
        for (uint32_t c = 0; c < (d == 0 ? 120u : 1u); ++c) difference.sightings.push_back({c, 8, "D:\\f"});
        model.differences.push_back(difference);
    }
    model.groupCounts[1] = 501;
    std::string page;
    WriteHtmlReport(model, CUtf8Converter(), page);
    // The page caps each group at 500 items and its table at 100 differences by 50 customers, and
    // each cap must be announced in a note below.
    EXPECT_EQ(500u, Occurrences(page, "<div class=\"item\""));
    EXPECT_EQ(100u, Occurrences(page, "<tr data-class="));
    EXPECT_EQ(50u, Occurrences(page, "<th class=\"c mono\">"));
    for (const char* note : {
             "This page leaves out 1 difference of 501: each group shows its first 500. The CSV and JSON forms",
             "The first 500 of 501 are shown here; the CSV and JSON forms",
             "The table shows the 100 most widespread of 501 differences against the first 50 of 120 customers",
             "c98, c99, and 20 more</span>",
             "<td colspan=\"5\">and 100 more customers (the CSV and JSON forms give each one's path and line)",
             "c99, c100, and 19 more</td>",
         }) {
        EXPECT_NE(std::string::npos, page.find(note)) << note;
    }
}

}  // namespace
