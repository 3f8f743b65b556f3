// The window-free half of the registry export: renderings, script lines and
// the root-key table.
#include "diagnostics/RegValueFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Shift-JIS lead bytes, for the double-byte cases.
bool ShiftJisLead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// UTF-16 bytes of an ASCII text, with its terminator unless told otherwise.
Bytes Utf16(const std::string& text, bool withZero = true) {
    // Each char is pushed as its own byte followed by a zero high byte, so only ASCII text comes
    // out right; "ab" gives 61,00,62,00, and then 00,00 when withZero is set.
    Bytes bytes;
    for (char c : text) {
        bytes.push_back(static_cast<unsigned char>(c));
        bytes.push_back(0);
    }
    if (withZero) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// A DWORD is written as dword: with eight hex digits read little-endian only when it has exactly
// four bytes; any other size falls back to hex(4). REG_BINARY uses a bare hex:, and every other
// type uses hex(n), with n the type in lowercase hex and no padding: type 11 gives hex(b) and
// 0x4242 gives hex(4242). Bytes are two lowercase digits joined by commas. Empty data leaves
// nothing after the colon. An expandable string keeps its stored UTF-16 bytes, terminator
// included.
TEST(RegValueFormat, DataOfEveryTypeKeepsItsTypeAndEveryByte) {
    const struct {
        const char* label;
        uint32_t type;
        Bytes data;
        const char* text;
    } cases[] = {
        {"REG_DWORD 0x12", kRegTypeDword, Bytes{0x12, 0, 0, 0}, "dword:00000012"},
        {"REG_DWORD little-endian", kRegTypeDword, Bytes{0x78, 0x56, 0x34, 0x12}, "dword:12345678"},
        {"REG_DWORD of two bytes", kRegTypeDword, Bytes{0x34, 0x12}, "hex(4):34,12"},
        {"REG_DWORD of no bytes", kRegTypeDword, Bytes{}, "hex(4):"},
        {"REG_DWORD of six bytes", kRegTypeDword, Bytes{1, 2, 3, 4, 5, 6}, "hex(4):01,02,03,04,05,06"},
        {"REG_BINARY 01 0A FF", kRegTypeBinary, Bytes{0x01, 0x0A, 0xFF}, "hex:01,0a,ff"},
        {"REG_BINARY 01 23 and 12 03 differ", kRegTypeBinary, Bytes{0x12, 0x03}, "hex:12,03"},
        {"empty REG_BINARY", kRegTypeBinary, Bytes{}, "hex:"},
        {"REG_EXPAND_SZ as stored", kRegTypeExpandSz, Utf16("%A%"), "hex(2):25,00,41,00,25,00,00,00"},
        {"REG_MULTI_SZ with an empty entry", kRegTypeMultiSz, Bytes{'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0},
         "hex(7):61,00,00,00,62,00,00,00,00,00"},
        {"REG_SZ that is no plain string", kRegTypeSz, Bytes{'a', 0, 0, 0, 'b', 0}, "hex(1):61,00,00,00,62,00"},
        {"REG_DWORD_BIG_ENDIAN", kRegTypeDwordBigEndian, Bytes{0, 0, 0, 1}, "hex(5):00,00,00,01"},
        {"REG_LINK", kRegTypeLink, Bytes{'\\', 0}, "hex(6):5c,00"},
        {"REG_NONE", kRegTypeNone, Bytes{1, 2}, "hex(0):01,02"},
        {"REG_QWORD", 11, Bytes{1, 0, 0, 0, 0, 0, 0, 0x80}, "hex(b):01,00,00,00,00,00,00,80"},
        {"a type of the caller's own", 0x4242u, Bytes{3}, "hex(4242):03"},
    };
    // The label is streamed into each failure so that a failing row names itself.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatRegData(c.type, c.data.data(), c.data.size()), c.text) << c.label;
    }
}

// Text form is allowed only for an even-sized UTF-16 buffer that ends in exactly one zero unit,
// has no zero unit before it, and holds no CR or LF. Units above 0xFF are accepted, as 0x043A
// shows. So two zero bytes alone are plain, while no bytes at all are not.
TEST(RegValueFormat, OnlyOneStringWithOneTerminatorIsWrittenAsText) {
    const struct {
        const char* label;
        Bytes data;
        bool plain;
    } cases[] = {
        {"a string", Utf16("C:\\x"), true},
        {"the empty string", Utf16(""), true},
        {"no data at all", Bytes{}, false},
        {"no terminator", Utf16("abc", false), false},
        {"odd size", Bytes{'a', 0, 0, 0, 0}, false},
        {"a zero inside", Bytes{'a', 0, 0, 0, 'b', 0, 0, 0}, false},
        {"two terminators", Bytes{'a', 0, 0, 0, 0, 0}, false},
        {"a line feed", Utf16("a\nb"), false},
        {"a carriage return", Utf16("a\rb"), false},
        {"a character above 0xFF", Bytes{0x3A, 0x04, 0, 0}, true},
    };
    // Each case is checked on its own, with its label attached to any failure.
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainRegString(c.data.data(), c.data.size()), c.plain) << c.label;
    }
}

// An empty name becomes @. Any other name is quoted, with each backslash and quote escaped, so
// a\b"c becomes "a\\b\"c". The data text is appended after = unchanged, and the line ends with a
// single \n. QuoteRegText does the same escaping for string data, which lets the cases build their
// expected text with it.
TEST(RegValueFormat, ValueLinesQuoteNamesAndTexts) {
    const struct {
        const char* label;
        std::string name;
        std::string data;
        const char* line;
    } cases[] = {
        {"default value", "", QuoteRegText("C:\\x", NoLeadBytes), "@=\"C:\\\\x\"\n"},
        {"quotes and backslashes in name and text", "a\\b\"c", QuoteRegText("say \"\\\\srv\"", NoLeadBytes),
         "\"a\\\\b\\\"c\"=\"say \\\"\\\\\\\\srv\\\"\"\n"},
        {"a name that is only a quote", "\"", "dword:00000001", "\"\\\"\"=dword:00000001\n"},
        {"short hex stays on its line", "b", "hex:01,0a,ff", "\"b\"=hex:01,0a,ff\n"},
    };
    for (const auto& c : cases) {
        // NoLeadBytes treats every byte as single, so each 0x5C byte here counts as a backslash.
        EXPECT_EQ(FormatRegValueLine(c.name, c.data, NoLeadBytes), c.line) << c.label;
    }
    // In a double-byte code page a trail byte 0x5C is no backslash.
    EXPECT_EQ(QuoteRegText("\x81\x5C\"", ShiftJisLead), "\"\x81\x5C\\\"\"");
}

// Long lists of bytes are continued over lines of at most 80 characters, and
// joining the lines back gives the list unbroken.
TEST(RegValueFormat, LongHexDataContinuesOverLines) {
    // 3000 bytes render as "ab" followed by 2999 ",ab", about 9000 characters, far more than one
    // 80-character line can hold.
    const Bytes data(3000, 0xAB);
    const std::string text = FormatRegData(kRegTypeBinary, data.data(), data.size());
    // The 100-character name can't fit within 80 characters even alone, so it tests the first line
    // when the limit can't be kept.
    for (const std::string& name : {std::string("n"), std::string(100, 'm')}) {
        const std::string line = FormatRegValueLine(name, text, NoLeadBytes);
        std::string joined;
        size_t begin = 0;
        size_t lines = 0;
        // The loop splits the output at each \n and requires every line, the last one included, to
        // end with one.
        while (begin < line.size()) {
            const size_t end = line.find('\n', begin);
            ASSERT_NE(end, std::string::npos);
            std::string part = line.substr(begin, end - begin);
            // Every continuation line must start with two spaces, which are stripped before
            // joining.
            if (lines > 0) {
                ASSERT_EQ(part.compare(0, 2, "  "), 0) << "continuation line " << lines;
                part.erase(0, 2);
            }
            // With the 100-character name, the first line is the quote, the name, the quote, "=",
            // "hex:", "ab," and a backslash: 1+100+1+1+4+3+1 = 111 characters, inside the name+12
            // bound.
            if (lines == 0 && name.size() > 80) {
                EXPECT_LE(part.size(), name.size() + 12) << "the first line holds the name and one byte";
            } else {
                // Otherwise the whole line, its two-space indent included, is at most 80
                // characters.
                EXPECT_LE(part.size() + (lines > 0 ? 2 : 0), 80u) << "line " << lines;
            }
            // Every line but the last ends in ",\". Dropping only the backslash keeps the comma,
            // so joining the lines gives back the unbroken list.
            if (end + 1 < line.size()) {
                ASSERT_EQ(part.substr(part.size() - 2), ",\\") << "line " << lines;
                part.pop_back();
            }
            joined += part;
            begin = end + 1;
            ++lines;
        }
        // The rebuilt text is the quoted name, "=" and the rendering itself, with no line ending.
        std::string expected = "\"" + name;
        expected += "\"=";
        expected += text;
        EXPECT_EQ(joined, expected) << name.size();
        // About 9000 characters at no more than 80 per line need more than 100 lines.
        EXPECT_GT(lines, 100u);
    }
}

// A backslash byte is doubled unless it is the trail byte of a lead byte, which is copied along
// with it. A lead byte at the very end has no trail byte and stands alone. 0xB1 is outside both
// lead ranges, so the backslash after it is doubled.
TEST(RegValueFormat, EscapeBackslashesInDoubleByteText) {
    const struct {
        const char* label;
        std::string text;
        std::string expected;
    } cases[] = {
        {"trail byte 0x5C stays single", "\x81\x5C", "\x81\x5C"},
        {"trail byte then a real backslash", "\x83\x5C\\a", "\x83\x5C\\\\a"},
        {"backslash then a character ending in 0x5C", "\\\x95\x5C", "\\\\\x95\x5C"},
        {"lead byte at the very end stands alone", "a\\\x81", "a\\\\\x81"},
        {"single-byte katakana is no lead byte", "\xB1\\", "\xB1\\\\"},
        {"no backslash", "plain", "plain"},
        {"empty", "", ""},
    };
    // ShiftJisLead decides which bytes begin a two-byte character.
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeBackslashesWith(c.text, ShiftJisLead), c.expected) << c.label;
    }
    // Without a double-byte code page the same bytes are all single.
    EXPECT_EQ(EscapeBackslashesWith("\x81\x5C", NoLeadBytes), "\x81\x5C\\");
}

// The key line is the root name, a backslash and the path, in brackets, with no length limit: the
// 600-character path is kept whole.
TEST(RegValueFormat, KeyLinesAndRecords) {
    EXPECT_EQ(FormatRegKeyLine("HKEY_LOCAL_MACHINE", "SOFTWARE\\Corvalin"), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin]");
    const std::string longPath(600, 'k');
    EXPECT_EQ(FormatRegKeyLine("HKEY_USERS", longPath), "[HKEY_USERS\\" + longPath + "]");

    // A default RegNode has an empty key line and no values, so its record is just that empty line
    // and the blank line that ends every record.
    RegNode empty;
    EXPECT_EQ(FormatRegRecord(empty, NoLeadBytes), "\n\n") << "a key that could not be opened";

    // A record is the key line, one line per value made as FormatRegValueLine makes it, one "; "
    // line per skipped note, and then a blank line.
    RegNode node;
    node.keyLine = "[HKEY_CURRENT_USER\\K]";
    node.valueNames = {"", "n"};
    node.valueTexts = {"\"C:\\\\x\"", "dword:00000012"};
    node.valueTypes = {kRegTypeSz, kRegTypeDword};
    node.valueCount = 2;
    node.skippedNotes = {"value 2 of this key could not be read (error 5)"};
    const char expected[] =
        "[HKEY_CURRENT_USER\\K]\n@=\"C:\\\\x\"\n\"n\"=dword:00000012\n"
        "; value 2 of this key could not be read (error 5)\n\n";
    EXPECT_EQ(FormatRegRecord(node, NoLeadBytes), expected);

    node.valueCount = 5;  // a count beyond the arrays writes what they hold
    EXPECT_EQ(FormatRegRecord(node, NoLeadBytes), expected);
}

// Index 2 is the HKEY_LOCAL_MACHINE row and index 1 the HKEY_CURRENT_USER row, as the table case
// below checks. Wow6432Node is inserted after the first component only under HKEY_LOCAL_MACHINE,
// only with underWow64 set, and only when that component is SOFTWARE in any letter case. It is not
// inserted when the next component is already wow6432node in any case.
TEST(RegValueFormat, KeyPathsAsTheNativeRegistryToolsNameThem) {
    const RegRootKey& machine = *FindRegRootKey(2);
    const RegRootKey& user = *FindRegRootKey(1);
    const struct {
        const char* label;
        const RegRootKey& root;
        const char* path;
        bool underWow64;
        const char* expected;
    } cases[] = {
        {"the branch under WoW64", machine, "SOFTWARE\\Corvalin", true, "SOFTWARE\\Wow6432Node\\Corvalin"},
        {"letter case of SOFTWARE kept", machine, "Software\\Corvalin\\x", true, "Software\\Wow6432Node\\Corvalin\\x"},
        {"SOFTWARE itself", machine, "SOFTWARE", true, "SOFTWARE\\Wow6432Node"},
        {"already the 32-bit view", machine, "SOFTWARE\\wow6432node\\Corvalin", true,
         "SOFTWARE\\wow6432node\\Corvalin"},
        {"a name that only begins like SOFTWARE", machine, "SOFTWARE2\\Corvalin", true, "SOFTWARE2\\Corvalin"},
        {"outside SOFTWARE", machine, "SYSTEM\\Corvalin", true, "SYSTEM\\Corvalin"},
        {"another root", user, "SOFTWARE\\Corvalin", true, "SOFTWARE\\Corvalin"},
        {"no WoW64", machine, "SOFTWARE\\Corvalin", false, "SOFTWARE\\Corvalin"},
    };
    // Each row runs on its own, with its label attached to any failure.
    for (const auto& c : cases) {
        EXPECT_EQ(NativeRegKeyPath(c.root, c.path, c.underWow64), c.expected) << c.label;
    }
}

// The row order puts the two performance-text rows, 0x80000050 and 0x80000060, before
// HKEY_CURRENT_CONFIG. Only the low eight bits of the index choose the row, so 0x102 gives row 2
// and 0x7FFFFF01 gives row 1.
TEST(RegValueFormat, RootKeyTableByLowEightBits) {
    const struct {
        int index;
        uint32_t handle;
        const char* name;
    } rows[] = {
        {0, 0x80000000u, "HKEY_CLASSES_ROOT"},
        {1, 0x80000001u, "HKEY_CURRENT_USER"},
        {2, 0x80000002u, "HKEY_LOCAL_MACHINE"},
        {3, 0x80000003u, "HKEY_USERS"},
        {4, 0x80000004u, "HKEY_PERFORMANCE_DATA"},
        {5, 0x80000050u, "HKEY_PERFORMANCE_TEXT"},
        {6, 0x80000060u, "HKEY_PERFORMANCE_NLSTEXT"},
        {7, 0x80000005u, "HKEY_CURRENT_CONFIG"},
        {8, 0x80000006u, "HKEY_DYN_DATA"},
        {0x102, 0x80000002u, "HKEY_LOCAL_MACHINE"},
        {0x7FFFFF01, 0x80000001u, "HKEY_CURRENT_USER"},
    };
    for (const auto& r : rows) {
        const RegRootKey* root = FindRegRootKey(r.index);
        ASSERT_NE(root, nullptr) << "index " << r.index;
        EXPECT_EQ(root->handle, r.handle) << "index " << r.index;
        EXPECT_STREQ(root->name, r.name) << "index " << r.index;
    }
    // Row 9 is past the table, and 0xFF, 0x1FF and -1 all have 0xFF as their low eight bits, so
    // all four yield null.
    for (int index : {9, 0xFF, 0x1FF, -1}) {
        EXPECT_EQ(FindRegRootKey(index), nullptr) << "index " << index;
    }
}

}  // namespace
