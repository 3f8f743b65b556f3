/*
 * Turns bytes written in a single-byte code page, or in UTF-8, into well-formed UTF-8. A converter
 * selects either a table of the upper 128 characters or UTF-8 mode. Append copies ASCII bytes as
 * they are and maps each high byte through the table. In UTF-8 mode it instead copies whole
 * well-formed sequences and replaces each stray byte with U+FFFD.
 */
#include "compare/CodePage.h"

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// A character of the upper half of a code page, or U+FFFD: two or three
// bytes.
void AppendCharacter(uint32_t c, std::string& out) {
    // Only values below 0x10000 arrive here, so there is no four-byte case. For example, 0xE9
    // becomes C3 A9 and 0x20AC becomes E2 82 AC.
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence that starts with a byte
// from 0x80 up at text[at], or 0.
size_t SequenceLength(std::string_view text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    // The narrowed second-byte ranges reject overlong forms after E0 and F0, surrogates after ED,
    // and anything beyond U+10FFFF after F4.
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, and its lead byte becomes
    // U+FFFD.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

}  // namespace

// Selecting UTF-8 clears the table, which switches Append to validating. An unknown number leaves
// both fields as they were.
bool CUtf8Converter::Select(uint32_t codePage) {
    if (codePage == kUtf8CodePage) {
        m_nCodePage = codePage;
        m_pTable = nullptr;
        return true;
    }
    for (size_t i = 0; i < kCodePageTableCount; ++i) {
        if (kCodePageTables[i].number != codePage) continue;
        m_nCodePage = codePage;
        m_pTable = &kCodePageTables[i];
        return true;
    }
    return false;
}

void CUtf8Converter::Append(std::string_view text, std::string& out) const {
    for (size_t at = 0; at < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++at;
        } else if (m_pTable != nullptr) {
            const uint16_t c = m_pTable->upper[byte - 0x80];
            // A table entry of 0 marks an undefined byte.
            AppendCharacter(c != 0 ? c : kReplacement, out);
            ++at;
        } else if (const size_t length = SequenceLength(text, at)) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            AppendCharacter(kReplacement, out);
            ++at;
        }
    }
}

std::string KnownCodePages() {
    std::string list;
    for (size_t i = 0; i < kCodePageTableCount; ++i) list += std::to_string(kCodePageTables[i].number) + ", ";
    // 65001 goes last and needs no trailing separator.
    return list + std::to_string(kUtf8CodePage);
}
