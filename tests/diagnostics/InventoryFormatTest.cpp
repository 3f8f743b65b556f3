// The inventory log's layout byte for byte, and path joining at the edge of
// its buffer capacity.
#include "diagnostics/InventoryFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/diagnostics/InventoryTestText.h"

using inventory_test::ReadBack;
using inventory_test::Spaces;

namespace {

template <class Write>
std::string Captured(Write write) {
    // std::tmpfile gives an unnamed stream that is removed when closed, so the text is read back
    // before std::fclose.
    std::FILE* stream = std::tmpfile();
    EXPECT_NE(stream, nullptr);
    // If no stream could be made, the failure is already recorded and the empty text makes the
    // caller's comparison fail too, rather than writing through a null stream.
    if (!stream) return std::string();
    write(stream);
    std::string text = ReadBack(stream);
    std::fclose(stream);
    return text;
}

// A 32-character digest used only as column content; its value is never checked against any input
// here.
const std::string kDigest = "900150983cd24fb0d6963f7d28e17f72";

TEST(InventoryFormat, HeaderRuleSectionAndNoFilesLine) {
    const std::string text = Captured([](std::FILE* log) {
        WriteLogHeader(log);
        WriteSectionHeader(log, "Target Directory :", "C:\\Program Files\\Corvalin\\");
        WriteLogLine(log, "no files found");
    });
    // The three titles are padded to 39, 30 and 10 characters ("MD5" and 36 spaces, "|File Name"
    // and 20, "|Size" and 5), 79 in all, and the rule below them is 80 dashes.
    EXPECT_EQ(text, "MD5" + Spaces(36) + "|File Name" + Spaces(20) + "|Size" + Spaces(5) + "\n" + std::string(80, '-') +
                        "\n\n\n\nTarget Directory : C:\\Program Files\\Corvalin\\\n\n" + "no files found\n");
}

// Each line is a 40-character digest column, a space and the name padded to 30, then a space and
// the size padded to 10; the first case gives 40 + 31 + 11 = 82 characters before the newline.
TEST(InventoryFormat, FileLines) {
    const struct {
        const char* label;
        bool digest;
        const char* name;
        uint64_t size;
        std::string expected;
    } cases[] = {
        {"the example line, 82 characters", true, "example.dll", 512,
         kDigest + Spaces(8) + " example.dll" + Spaces(19) + " 512" + Spaces(7) + "\n"},
        {"no digest column", false, "locked.bin", 1, " locked.bin" + Spaces(20) + " 1" + Spaces(9) + "\n"},
        {"name of exactly 30", true, "abcdefghijklmnopqrstuvwxyz.dll", 0,
         kDigest + Spaces(8) + " abcdefghijklmnopqrstuvwxyz.dll 0" + Spaces(9) + "\n"},
        {"name of 31 is written whole", true, "abcdefghijklmnopqrstuvwxyz1.dll", 7,
         kDigest + Spaces(8) + " abcdefghijklmnopqrstuvwxyz1.dll 7" + Spaces(9) + "\n"},
        {"ten digits fill the column", false, "a", 1234567890, " a" + Spaces(29) + " 1234567890\n"},
        {"bit 31 set", false, "a", 2147483648u, " a" + Spaces(29) + " 2147483648\n"},
        {"4 GiB + 5", false, "a", 4294967301ull, " a" + Spaces(29) + " 4294967301\n"},
        {"ten digits, the widest that keeps the layout", false, "a", 9999999999ull,
         " a" + Spaces(29) + " 9999999999\n"},
        {"a longer size widens its line", false, "a", 18446744073709551615ull,
         " a" + Spaces(29) + " 18446744073709551615\n"},
    };
    for (const auto& c : cases) {
        const std::string text = Captured([&](std::FILE* log) {
            // Without the digest column the line begins directly with the space before the name.
            if (c.digest) WriteDigestColumn(log, kDigest.c_str());
            WriteNameAndSize(log, c.name, c.size);
        });
        EXPECT_EQ(text, c.expected) << c.label;
    }
}

// On failure JoinPath must return false and leave the empty text, never a shortened path.
TEST(InventoryFormat, JoinPathFitsWholeOrLeavesTheEmptyText) {
    const std::size_t capacity = 1024;
    // The zero terminator counts against the capacity: 1000 + 20 + 3 = 1023 characters plus the
    // zero fill 1024 bytes exactly, while 1000 + 21 + 3 needs 1025 and fails.
    const struct {
        std::size_t first, second, third;
        bool fits;
    } cases[] = {
        {10, 5, 1, true},     {1000, 20, 3, true},  // 1023 characters and the zero
        {1000, 21, 3, false}, {1024, 0, 0, false}, {1023, 0, 1, false}, {1, 1, 1022, false}, {0, 0, 0, true},
    };
    for (const auto& c : cases) {
        const std::string first(c.first, 'a'), second(c.second, 'b'), third(c.third, 'c');
        std::vector<char> storage(capacity + 16, 'Z');  // the bytes behind the buffer reveal an overrun
        EXPECT_EQ(JoinPath(storage.data(), capacity, first.c_str(), second.c_str(), third.c_str()), c.fits)
            << c.first << "+" << c.second << "+" << c.third;
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): an expected value, clearer as a sum
        EXPECT_EQ(std::string(storage.data()), c.fits ? first + second + third : std::string());
        EXPECT_EQ(std::string(storage.begin() + capacity, storage.end()), std::string(16, 'Z'));
    }
    char none[1] = {'x'};
    // With a capacity of zero not even the terminator fits, so the byte must stay 'x'.
    EXPECT_FALSE(JoinPath(none, 0, "", ""));
    EXPECT_EQ(none[0], 'x');
}

// Shift-JIS lead bytes.
bool ShiftJisLead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

TEST(InventoryFormat, RenderingsAreCutOnlyWhereACharacterEnds) {
    // Shift-JIS is described by its lead-byte test alone, and UTF-8 by the flag with no lead-byte
    // function.
    const CodePageBytes shiftJis{false, ShiftJisLead};
    const CodePageBytes utf8{true, nullptr};
    const struct {
        const char* label;
        std::string text;
        std::size_t limit;
        CodePageBytes codePage;
        std::size_t kept;
    } cases[] = {
        {"fits whole", "ab\x82\xA0", 4, shiftJis, 4},
        {"a double-byte character across the limit goes whole", "ab\x82\xA0", 3, shiftJis, 2},
        {"its trail byte is no lead byte of its own", "\x82\x81\x82\xA0", 3, shiftJis, 2},
        {"a trail byte that is a backslash stays with its lead", "a\x95\x5C\\", 2, shiftJis, 1},
        {"single bytes cut anywhere", "abcdef", 3, shiftJis, 3},
        {"a three-byte sequence goes whole", "ab\xE2\x82\xAC", 4, utf8, 2},
        {"a four-byte sequence goes whole", "\xF0\x9F\x98\x80x", 3, utf8, 0},
        {"continuation bytes never start a character", "\xC3\xA9\xC3\xA9", 3, utf8, 2},
    };
    // For "\x82\x81\x82\xA0" with limit 3, 0x82 and its trail 0x81 make bytes 0 to 1, and the next
    // pair would end at byte 4, past the limit, so 2 bytes are kept.
    for (const auto& c : cases) {
        EXPECT_EQ(CutAtCharacterBoundary(c.text.data(), c.text.size(), c.limit, c.codePage), c.kept) << c.label;
    }
}

}  // namespace
