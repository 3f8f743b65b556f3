// The code-page tables against the C library's own converter: every byte
// from 0x80 up of every code page ScrivloCompare converts from stands for
// the character the library gives it, and a byte the library refuses is
// one the table leaves undefined. (Natively only: the Windows programs'
// runtime has no such converter.)
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

#include "compare/CodePage.h"

namespace {

// The character of one byte as the library converts it; 0 when it refuses.
uint32_t LibraryCharacter(iconv_t converter, unsigned char byte) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char* inAt = &in;
    std::size_t inLeft = 1;
    unsigned char out[16];
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) return 0;
    // A letter that may take a combining mark is held back until the end.
    if (iconv(converter, nullptr, nullptr, &outAt, &outLeft) == static_cast<std::size_t>(-1)) return 0;
    if (sizeof out - outLeft != 4) return 0;
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
}

}  // namespace

TEST(CodePageTables, EveryByteIsTheCharacterTheCLibraryGivesIt) {
    ASSERT_GE(kCodePageTableCount, 13u);
    for (std::size_t i = 0; i < kCodePageTableCount; ++i) {
        const CodePageTable& table = kCodePageTables[i];
        const std::string name = "CP" + std::to_string(table.number);
        const iconv_t converter = iconv_open("UTF-32LE", name.c_str());
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the value iconv_open fails with
        ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << name;
        std::string wrong;
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
            const uint32_t expected = LibraryCharacter(converter, static_cast<unsigned char>(byte));
            if (table.upper[byte - 0x80] != expected)
                wrong += " " + std::to_string(byte) + ":" + std::to_string(table.upper[byte - 0x80]) + "/" +
                         std::to_string(expected);
        }
        iconv_close(converter);
        EXPECT_EQ(wrong, "") << name << " (byte:table/library)";
    }
}
