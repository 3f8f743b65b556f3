/*
 * Formats the inventory log's lines and joins paths into fixed buffers. JoinPath either fits the
 * whole text or leaves the buffer empty, and CutAtCharacterBoundary steps from character start to
 * character start. Each writer does nothing when the stream is null.
 */
#include "diagnostics/InventoryFormat.h"

#include <cstring>

bool JoinPath(char* out, std::size_t capacity, const char* first, const char* second, const char* third) {
    if (capacity == 0) {
        return false;
    }
    const std::size_t lengths[3] = {std::strlen(first), std::strlen(second), std::strlen(third)};
    const char* parts[3] = {first, second, third};
    std::size_t total = 0;
    for (std::size_t length : lengths) {
        // The test is made against the room left, so total stays below capacity and nothing
        // overflows. For example, with capacity 10 and lengths 4, 3 and 2, the total reaches 9 and
        // the zero goes at index 9; a third length of 3 fails, since 3 >= 10 - 7.
        if (length >= capacity - total) {
            out[0] = '\0';
            return false;
        }
        total += length;
    }
    // out may be passed as first as well (appending to a buffer in place).
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        // memmove, not memcpy, because out may also be first, which is then copied onto itself at
        // offset 0.
        std::memmove(out + at, parts[i], lengths[i]);
        at += lengths[i];
    }
    out[at] = '\0';
    return true;
}

namespace {

// The bytes of the character that starts with lead; a byte that starts no
// character stands alone.
std::size_t CharacterLength(unsigned char lead, CodePageBytes codePage) {
    if (!codePage.utf8) return codePage.isLeadByte != nullptr && codePage.isLeadByte(lead) ? 2 : 1;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    // Continuation bytes and bytes that start no UTF-8 sequence count as one byte each.
    return 1;
}

}  // namespace

std::size_t CutAtCharacterBoundary(const char* text, std::size_t length, std::size_t limit, CodePageBytes codePage) {
    std::size_t at = 0;
    while (at < length) {
        const std::size_t next = at + CharacterLength(static_cast<unsigned char>(text[at]), codePage);
        // UTF-8 example: "a" followed by a 3-byte character, with limit 3, gives at = 1, because
        // next = 4 is past the limit.
        if (next > limit) break;
        at = next;
    }
    // A sequence cut short at the end of text can move at past length, so the result is clamped.
    return at < length ? at : length;
}

void WriteLogHeader(std::FILE* log) {
    if (!log) {
        return;
    }
    std::fprintf(log, "%-39s|%-29s|%-9s\n", "MD5", "File Name", "Size");
    for (int i = 0; i < 80; ++i) {
        std::fprintf(log, "-");
    }
    std::fprintf(log, "\n");
}

void WriteSectionHeader(std::FILE* log, const char* title, const char* folder) {
    if (log) {
        std::fprintf(log, "\n\n\n%s %s\n\n", title, folder);
    }
}

void WriteDigestColumn(std::FILE* log, const char* digestText) {
    if (log) {
        std::fprintf(log, "%-40s", digestText);
    }
}

void WriteNameAndSize(std::FILE* log, const char* name, uint64_t size) {
    if (log) {
        // Digits made here: not every C runtime the program meets prints a
        // 64-bit number with the same conversion.
        char digits[24];
        // 24 bytes hold the 20 digits of the largest 64-bit value plus the zero.
        char* first = digits + sizeof digits - 1;
        *first = '\0';
        // A do-while, so that a size of 0 still writes "0".
        do {
            *--first = static_cast<char>('0' + size % 10);
            size /= 10;
        } while (size != 0);
        std::fprintf(log, " %-30s ", name);
        std::fprintf(log, "%-10s\n", first);
    }
}

void WriteLogLine(std::FILE* log, const char* text) {
    if (log) {
        std::fprintf(log, "%s\n", text);
    }
}
