// The script read back: every form of value line, continuation lines, the
// records the export could not read, and the lines that refuse a script.
#include "compare/RegScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/compare/CompareTestText.h"

namespace {

using compare_test::Script;

const std::string kBranch = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin]\r\n";

TEST(RegScriptTest, ValuesAndUnreadableRecordsAreReadBack) {
    const std::string text = Script(kBranch +
                                    "@=\"C:\\\\x\"\r\n"
                                    "\"Count\"=dword:0000000a\r\n"
                                    "\"Bin\"=hex:01,0a,ff\r\n"
                                    "\"Long\"=hex(2):25,00,41,00,\\\r\n"
                                    "  42,00,\\\r\n"
                                    "  00,00\r\n"
                                    "\"a\\\"=\\\"b\"=\"c\"\r\n"  // the name a"="b
                                    "\"Q\"=hex(b):\r\n"
                                    "; a value that could not be read\r\n"
                                    "\r\n"
                                    "\r\n\r\n"  // a subkey that could not be opened
                                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\\Sub]x]\r\n"
                                    "\"Big\"=dword:12345678\r\n"
                                    "\"None\"=hex(0):\\\r\n"  // the list begins on the next line
                                    "  01,02\r\n"
                                    "\"Odd\"=hex(ffffffff):00\r\n"
                                    "\r\n");
    // Read into after another script: nothing of that one stays.
    RegScript script;
    ParseError error;
    // This first script has its own key, value and comment, so the second read must clear all
    // three kinds.
    ASSERT_TRUE(ParseRegScript(Script("[HKLM\\Old]\r\n\"Old\"=\"x\"\r\n; old\r\n\r\n"), script, error));
    ASSERT_TRUE(ParseRegScript(text, script, error)) << error.line << ": " << error.expected;
    ASSERT_EQ(2u, script.keys.size());
    // The branch key itself has an empty relative path; only the last ] closes a key line, so
    // Sub]x keeps its inner bracket.
    EXPECT_EQ("", script.keys[0].relative);
    EXPECT_EQ("Sub]x", script.keys[1].relative);
    EXPECT_EQ(16u, script.keys[1].line);

    struct Expected {
        const char* name;
        const char* data;  // as written on one line
        uint32_t type, line, key;
    };
    // Types follow the registry's numbering: a quoted string is 1, dword 4, hex 3, and hex(n)
    // gives n read as hexadecimal, as in hex(b) = 11 and hex(ffffffff). Names keep their quotes
    // and escapes as written. The data is rendered with continuation lines joined, so no
    // backslashes or line breaks remain.
    const Expected values[] = {
        {"@", "\"C:\\\\x\"", 1, 4, 0},
        {"\"Count\"", "dword:0000000a", 4, 5, 0},
        {"\"Bin\"", "hex:01,0a,ff", 3, 6, 0},
        {"\"Long\"", "hex(2):25,00,41,00,42,00,00,00", 2, 7, 0},
        {"\"a\\\"=\\\"b\"", "\"c\"", 1, 10, 0},
        {"\"Q\"", "hex(b):", 11, 11, 0},
        {"\"Big\"", "dword:12345678", 4, 17, 1},
        {"\"None\"", "hex(0):01,02", 0, 18, 1},
        {"\"Odd\"", "hex(ffffffff):00", 0xffffffff, 20, 1},
    };
    ASSERT_EQ(std::size(values), script.values.size());
    // Each key's valueCount counts the values that follow it, 6 before Sub]x and 3 after.
    EXPECT_EQ(6u, script.keys[0].valueCount);
    EXPECT_EQ(3u, script.keys[1].valueCount);
    for (size_t i = 0; i < script.values.size(); ++i) {
        SCOPED_TRACE(values[i].name);
        EXPECT_EQ(values[i].name, script.values[i].name);
        EXPECT_EQ(values[i].data, RenderRegData(script, script.values[i]));
        EXPECT_EQ(values[i].type, script.values[i].type);
        EXPECT_EQ(values[i].line, script.values[i].line);
        EXPECT_EQ(values[i].key, script.values[i].key);
    }
    // Dword data is stored as its four bytes in little-endian order, so 12345678 becomes 78 56 34
    // 12; hex lists are the listed bytes, here UTF-16LE "%AB" and a two-byte terminator.
    EXPECT_EQ(std::string("\x78\x56\x34\x12", 4), ValueData(script, script.values[6]));
    EXPECT_EQ(std::string("%\0A\0B\0\0\0", 8), ValueData(script, script.values[3]));

    // Both kinds of unreadable record belong to the key above them: the comment line keeps its
    // text, while the empty-line pair has none and is placed at its first line, 14.
    ASSERT_EQ(2u, script.unreadable.size());
    EXPECT_EQ("; a value that could not be read", script.unreadable[0].comment);
    EXPECT_EQ(12u, script.unreadable[0].line);
    EXPECT_EQ(0, script.unreadable[0].key);
    EXPECT_EQ("", script.unreadable[1].comment);
    EXPECT_EQ(14u, script.unreadable[1].line);
    EXPECT_EQ(0, script.unreadable[1].key);
}

TEST(RegScriptTest, MalformedLinesNameTheLineAndWhatWasExpected) {
    struct Case {
        std::string text;
        uint32_t line;
        const char* expected;  // a part of what the error says
    };
    // A dword needs exactly eight digits, hex bytes must be lower-case, and a hex(n) type needs
    // both parentheses, no leading zero and a fit in 32 bits. A continuation must be indented,
    // must follow a comma before the backslash, and must not be missing at the end. A lone extra
    // empty line before a key fails, since extra empty lines only come as the subkey pair. The
    // branch key needs both a root and a path.
    const Case cases[] = {
        {"REGEDIT4\r\n\r\n", 1, "title line"},
        {Script("").substr(0, 38) + "x\r\n", 2, "empty line after the title"},
        {Script(kBranch + "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\r\n"), 5, "a key below"},
        {Script(kBranch + "\"A\"=dword:0000000\r\n\r\n"), 4, "a value line"},
        {Script(kBranch + "\"A\"=hex:0A\r\n\r\n"), 4, "a value line"},
        {Script(kBranch + "\"A\"=hex(02):00\r\n\r\n"), 4, "a value line"},
        {Script(kBranch + "\"A\"=hex(2:00\r\n\r\n"), 4, "a value line"},
        {Script(kBranch + "\"A\"=hex(100000000):00\r\n\r\n"), 4, "a value line"},
        {Script(kBranch + "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\\]\r\n\r\n"), 5, "a key below"},
        {Script(kBranch + "\"A=\"x\"\r\n\r\n"), 4, "a value line"},
        {Script(kBranch + "\"A\"=hex:01,\\\r\n02\r\n\r\n"), 5, "next bytes"},
        {Script(kBranch + "\"A\"=hex:01,\\\r\n"), 5, "next bytes"},
        {Script(kBranch + "\"A\"=hex:01\\\r\n  02\r\n\r\n"), 4, "a value line"},
        {Script(kBranch + "\"A\"=\"x\"\r\n"), 5, "an empty line after the key's values"},
        {Script(kBranch + "\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\\B]\r\n\r\n"), 6, "a second empty line"},
        {Script("[x]\r\n\r\n"), 3, "the branch's key line: [root\\path]"},
        {Script("[\\Corvalin]\r\n\r\n"), 3, "the branch's key line: [root\\path]"},
        {Script("[HKEY_LOCAL_MACHINE\\]\r\n\r\n"), 3, "the branch's key line: [root\\path]"},
        {Script("[]\r\n\r\n"), 3, "a key line: [root\\path]"},
    };
    // One script and one error read into again and again: each read starts
    // afresh.
    RegScript script;
    ParseError error;
    // The same script and error are reused across cases, so each case's line and message must come
    // from its own failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(ParseRegScript(c.text, script, error));
        EXPECT_EQ(c.line, error.line);
        EXPECT_NE(std::string::npos, error.expected.find(c.expected)) << error.expected;
    }
}

}  // namespace
