// Text in the logs and scripts is in the system code page of the machine
// that wrote them; the JSON document and the HTML page are UTF-8. A byte the
// code page leaves undefined, or UTF-8 that is not well formed, becomes
// U+FFFD: what is written is always well-formed UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The characters of bytes 0x80 to 0xFF of a single-byte code page; 0 where
// it leaves a byte undefined (below 0x80 they are all ASCII).
struct CodePageTable {
    uint16_t number;
    uint16_t upper[128];
};
extern const CodePageTable kCodePageTables[];
extern const size_t kCodePageTableCount;

constexpr uint32_t kDefaultCodePage = 1252;
constexpr uint32_t kUtf8CodePage = 65001;

class CUtf8Converter {
public:
    CUtf8Converter() { Select(kDefaultCodePage); }

    // False, and nothing changed, for a code page this program does not know.
    bool Select(uint32_t codePage);
    uint32_t CodePage() const { return m_nCodePage; }

    void Append(std::string_view text, std::string& out) const;
    std::string Convert(std::string_view text) const {
        std::string out;
        Append(text, out);
        return out;
    }

private:
    uint32_t m_nCodePage = 0;
    const CodePageTable* m_pTable = nullptr;  // null for UTF-8
};

// The code pages Select knows, for a message: "437, 850, ..., 65001".
std::string KnownCodePages();
