/*
 * Renders what the registry export read into the text of a registry script: the root-key table and
 * its lookup, backslash and quote escaping that respects double-byte characters, data as dword: or
 * comma-separated hex, key paths moved below Wow6432Node for a 32-bit view, and whole records.
 * FormatRegRecord builds one line per value through FormatRegValueLine, which quotes the name with
 * QuoteRegText and wraps long hex lists, then adds a comment line per note. The only shared state
 * is the two constant tables.
 */
#include "diagnostics/RegValueFormat.h"

#include <cstdio>

// The row index, not the handle, is what FindRegRootKey selects by, so the handles need not be in
// order. Row 2 must stay HKEY_LOCAL_MACHINE, because NativeRegKeyPath tests for it by its address.
const RegRootKey kRegRootKeys[kRegRootKeyCount] = {
    {0x80000000u, "HKEY_CLASSES_ROOT"},
    {0x80000001u, "HKEY_CURRENT_USER"},
    {0x80000002u, "HKEY_LOCAL_MACHINE"},
    {0x80000003u, "HKEY_USERS"},
    {0x80000004u, "HKEY_PERFORMANCE_DATA"},
    {0x80000050u, "HKEY_PERFORMANCE_TEXT"},
    {0x80000060u, "HKEY_PERFORMANCE_NLSTEXT"},
    {0x80000005u, "HKEY_CURRENT_CONFIG"},
    {0x80000006u, "HKEY_DYN_DATA"},
};

const char kRegScriptHeader[] = "Windows Registry Editor Version 5.00\n\n";
// sizeof counts the terminating zero, hence the minus one against the byte count that gets
// written.
static_assert(sizeof(kRegScriptHeader) - 1 == kRegScriptHeaderSize, "header is 38 bytes");

namespace {

// A continued list of bytes breaks after the comma that brings its line to
// this column or beyond, so that the line with its backslash stays within 80.
constexpr size_t kHexBreakColumn = 77;

// Copies text into result, adding a backslash before each byte for which
// escaped() holds; a lead byte takes its trail byte with it unchanged (a lead
// byte at the very end stands alone).
template <typename Escaped>
void AppendEscaped(std::string& result, const std::string& text, LeadByteTest isLeadByte, Escaped escaped) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        // With the bytes 0x95 0x5C and 0x95 a lead byte, both bytes are copied unchanged. Without
        // that check, the 0x5C trail byte would be taken for a backslash and doubled.
        if (isLeadByte(byte) && i + 1 < text.size()) {
            result += text[i];
            result += text[++i];
            continue;
        }
        if (escaped(byte)) result += '\\';
        result += text[i];
    }
}

}  // namespace

const RegRootKey* FindRegRootKey(int rootIndex) {
    // Only the low 8 bits count. For example, 0x102 selects row 2, while -1 gives 255, which is
    // past the nine rows and so yields null.
    const unsigned row = static_cast<unsigned>(rootIndex) & 0xFFu;
    return row < static_cast<unsigned>(kRegRootKeyCount) ? &kRegRootKeys[row] : nullptr;
}

// This is the test for single-byte code pages, where no byte ever pairs with the next.
bool NoLeadBytes(unsigned char) { return false; }

std::string EscapeBackslashesWith(const std::string& text, LeadByteTest isLeadByte) {
    std::string result;
    result.reserve(text.size() + 8);
    // The backslash goes in front of the one it doubles: the same bytes.
    AppendEscaped(result, text, isLeadByte, [](unsigned char byte) { return byte == '\\'; });
    return result;
}

std::string QuoteRegText(const std::string& text, LeadByteTest isLeadByte) {
    std::string result;
    result.reserve(text.size() + 10);
    result += '"';
    AppendEscaped(result, text, isLeadByte, [](unsigned char byte) { return byte == '\\' || byte == '"'; });
    result += '"';
    return result;
}

bool IsPlainRegString(const unsigned char* data, size_t size) {
    // An odd size, or one below 2, cannot hold whole UTF-16 units plus the terminator.
    if (size < 2 || size % 2 != 0) return false;
    const size_t units = size / 2;
    for (size_t i = 0; i < units; ++i) {
        const unsigned unit = data[2 * i] | (static_cast<unsigned>(data[2 * i + 1]) << 8);
        const bool last = i + 1 == units;
        // This requires exactly one zero unit, placed last. The bytes 41 00 00 00 pass, while 41
        // 00 00 00 00 00 fails at unit 1.
        if ((unit == 0) != last) return false;
        if (unit == '\r' || unit == '\n') return false;
    }
    return true;
}

std::string FormatRegData(uint32_t type, const unsigned char* data, size_t size) {
    char prefix[24];
    // Only exactly four bytes become dword:. For example, 01 00 00 00 gives dword:00000001, while
    // any other size of REG_DWORD falls through to hex(4):.
    if (type == kRegTypeDword && size == 4) {
        const uint32_t number = data[0] | (static_cast<uint32_t>(data[1]) << 8) |
                                (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
        std::snprintf(prefix, sizeof prefix, "dword:%08x", static_cast<unsigned>(number));
        return prefix;
    }
    if (type == kRegTypeBinary) {
        std::snprintf(prefix, sizeof prefix, "hex:");
    } else {
        // Type 7 gives hex(7): and type 0x20 gives hex(20):. Even eight hex digits fit the 24-byte
        // prefix.
        std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(type));
    }
    std::string text = prefix;
    text.reserve(text.size() + size * 3);
    static const char kHex[] = "0123456789abcdef";
    // The bytes 0xAB 0x01 become ab,01, which is at most three characters per byte, as the reserve
    // assumes.
    for (size_t i = 0; i < size; ++i) {
        if (i != 0) text += ',';
        text += kHex[data[i] >> 4];
        text += kHex[data[i] & 0x0F];
    }
    return text;
}

std::string FormatRegKeyLine(const char* rootName, const std::string& keyPath) {
    std::string line;
    line.reserve(keyPath.size() + 32);
    line += '[';
    line += rootName;
    line += '\\';
    line += keyPath;
    line += ']';
    return line;
}

std::string NativeRegKeyPath(const RegRootKey& root, const std::string& keyPath, bool underWow64) {
    static const char kSoftware[] = "SOFTWARE";
    static const char kRedirected[] = "Wow6432Node";
    constexpr size_t kSoftwareLength = sizeof kSoftware - 1;
    constexpr size_t kRedirectedLength = sizeof kRedirected - 1;
    // Key names compare without regard to the case of ASCII letters.
    const auto startsWithName = [&keyPath](size_t at, const char* name, size_t length) {
        if (keyPath.size() < at + length) return false;
        for (size_t i = 0; i < length; ++i) {
            char c = keyPath[at + i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            char n = name[i];
            if (n >= 'a' && n <= 'z') n = static_cast<char>(n - 'a' + 'A');
            if (c != n) return false;
        }
        return keyPath.size() == at + length || keyPath[at + length] == '\\';
    };
    // The path is changed only under WOW64, only below the HKEY_LOCAL_MACHINE row, and only when
    // SOFTWARE is a whole first component. SOFTWAREX fails the check for a backslash or the end
    // that follows the name.
    if (!underWow64 || &root != &kRegRootKeys[2] || !startsWithName(0, kSoftware, kSoftwareLength)) {
        return keyPath;
    }
    // A path that names the 32-bit view itself already says where it is.
    if (startsWithName(kSoftwareLength + 1, kRedirected, kRedirectedLength)) return keyPath;
    // The original case is kept: software\Foo becomes software\Wow6432Node\Foo, and SOFTWARE alone
    // becomes SOFTWARE\Wow6432Node.
    std::string path = keyPath.substr(0, kSoftwareLength);
    path += '\\';
    path += kRedirected;
    path += keyPath.substr(kSoftwareLength);
    return path;
}

std::string FormatRegValueLine(const std::string& name, const std::string& data, LeadByteTest isLeadByte) {
    std::string line = name.empty() ? std::string("@") : QuoteRegText(name, isLeadByte);
    line += '=';
    const size_t colon = data.find(':');
    // Data that does not start with hex and carry a colon (dword: or a quoted text) is written on
    // one line.
    if (data.compare(0, 3, "hex") != 0 || colon == std::string::npos) {
        line += data;
        line += '\n';
        return line;
    }
    // Continuation breaks go after the commas between the bytes.
    line.append(data, 0, colon + 1);
    size_t column = line.size();
    line.reserve(line.size() + data.size() + data.size() / 24 * 4 + 1);
    for (size_t i = colon + 1; i < data.size(); ++i) {
        line += data[i];
        ++column;
        // Each byte adds three characters, so the first comma at column 77 or beyond lands at 79
        // at most, and the backslash then ends the line by column 80. The continuation starts with
        // two spaces, hence column 2.
        if (data[i] == ',' && column >= kHexBreakColumn) {
            line += "\\\n  ";
            column = 2;
        }
    }
    line += '\n';
    return line;
}

std::string FormatRegRecord(const RegNode& node, LeadByteTest isLeadByte) {
    std::string block = node.keyLine;
    block += '\n';
    // A record whose count runs ahead of its arrays writes what it holds.
    size_t count = node.valueCount;
    // The count is the smallest of valueCount and the three array sizes. valueTypes is never
    // written, yet it still bounds the count.
    if (node.valueNames.size() < count) count = node.valueNames.size();
    if (node.valueTexts.size() < count) count = node.valueTexts.size();
    if (node.valueTypes.size() < count) count = node.valueTypes.size();
    for (size_t i = 0; i < count; ++i) {
        block += FormatRegValueLine(node.valueNames[i], node.valueTexts[i], isLeadByte);
    }
    for (const std::string& note : node.skippedNotes) {
        block += "; ";
        block += note;
        block += '\n';
    }
    // The empty line separates this record from the next key line.
    block += '\n';
    return block;
}
