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

using compare_test::Script;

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
    const ReportModel model = BuildReport(input);
    struct Case {
        uint32_t codePage;
        const char* data;
    };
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
        EXPECT_EQ(0u, out.find("{\"format\":\"scrivlo-compare\",\n\"version\":1,\n\"codepage\":" +
                               std::to_string(c.codePage) + ","))
            << out;
        EXPECT_EQ(c.data, document["differences"][0]["customer"]["data"]);
        EXPECT_EQ("\"N\"", document["differences"][0]["name"]);
    }
}

TEST(ReportFormatsTest, PatternsMatchWholePathsWhereTheirPrefixSays) {
    CIgnoreList ignore;
    uint32_t line = 0;
    std::string why;
    ASSERT_TRUE(
        ignore.AddLines("# left out\r\ninstall:logs\\*\r\n\r\n  cache\\*.t?p \n*.bak\nregistry:A\\*\\B*\n", line, why))
        << why;
    struct Case {
        const char* where;
        const char* path;
        int pattern;  // the first that matches, or -1
    };
    const Case cases[] = {
        {"install", "LOGS\\x.log", 0},    {"shared", "logs\\x.log", -1},         // another tree
        {"install", "logs", -1},                                                 // matched whole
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
    EXPECT_EQ(std::vector<uint32_t>({1, 1, 0}), model.patternIgnored);
}

}  // namespace
