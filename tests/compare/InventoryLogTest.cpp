// The log read back: file lines from both ends, the lines that refuse a log,
// and how its sections are told apart into trees.
#include "compare/InventoryLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/compare/CompareTestText.h"

namespace {

using compare_test::Line;
using compare_test::Log;
using compare_test::Section;

const std::string kDigest = "0123456789abcdef0123456789abcdef";

TEST(InventoryLogTest, FileLinesAreReadFromBothEnds) {
    // An empty md5 makes Line write no digest column, and the parser must then read back an empty
    // digest; size is the raw value written into the size column, and read is the name the parser
    // must return once column padding is stripped.
    struct Case {
        std::string md5, name;
        long long size;
        std::string read;  // the name read back
    };
    // Exactly the width of the name column, so no padding follows it; the 29- and 31-character
    // names on either side check both edges of that width.
    const std::string thirty(30, 'b');
    const Case cases[] = {
        {kDigest, "a.dll", 512, "a.dll"},
        {"", "locked.dat", 14, "locked.dat"},  // not read: no digest column at all
        {kDigest, std::string(29, 'a'), 0, std::string(29, 'a')},
        {kDigest, thirty, -1294967296, thirty},       // 3,000,000,000 bytes by an earlier writer
        {kDigest, "big.dat", 3000000000, "big.dat"},  // by a writer of whole sizes
        {"", "huge.dat", INT64_MAX, "huge.dat"},      // wider than its column
        {"", std::string(31, 'c'), INT_MIN, std::string(31, 'c')},
        {kDigest, "a name with  spaces and 1234", INT_MAX, "a name with  spaces and 1234"},
        {kDigest, "longer than its column, ends in spaces  ", 7, "longer than its column, ends in spaces  "},
        // Padding and the spaces a shorter name ends in look alike.
        {kDigest, "short name  ", 3, "short name"},
        {kDigest, "??????.dll", 1, "??????.dll"},
    };
    // One folder section holds every case, so the files come back in case order.
    std::string body = Section("C:\\P\\Corvalin\\Desktop\\");
    for (const Case& c : cases) body += Line(c.md5, c.name, c.size);
    const std::string text = Log(body);  // the log's views point into it
    InventoryLog log;
    ParseError error;
    ASSERT_TRUE(ParseInventoryLog(text, log, error)) << error.line << ": " << error.expected;
    ASSERT_EQ(std::size(cases), log.files.size());
    for (size_t i = 0; i < log.files.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].read, log.files[i].name);
        EXPECT_EQ(cases[i].md5, log.files[i].digest);
        const long long size = cases[i].size;
        // A negative size column sets negativeSize and keeps only the magnitude. For example,
        // -1294967296 (3,000,000,000 wrapped to 32 bits) is stored as 1294967296, and INT_MIN as
        // 2147483648. Non-negative sizes, up to INT64_MAX, are stored as written.
        EXPECT_EQ(size < 0, log.files[i].negativeSize);
        EXPECT_EQ(size < 0 ? 0 - static_cast<uint64_t>(size) : static_cast<uint64_t>(size), log.files[i].size);
        EXPECT_EQ(8 + i, log.files[i].line);
    }
    // Offset 72 starts the 10-wide size column; overwriting those 10 characters with the 20 digits
    // of the largest unsigned 64-bit value shows a size may run past its column and still be read.
    const std::string largest =
        Log(Section("C:\\P\\") + Line(kDigest, "max", 0).replace(72, 10, "18446744073709551615"));
    // Reading into the same log replaces the files of the earlier read, so files[0] here is the
    // max line.
    ASSERT_TRUE(ParseInventoryLog(largest, log, error)) << error.line << ": " << error.expected;
    EXPECT_EQ(UINT64_MAX, log.files[0].size);
}

// Each case breaks one rule. The parser must return false, name the 1-based line where it stopped,
// and give an expected text that contains the case's fragment.
TEST(InventoryLogTest, MalformedLinesNameTheLineAndWhatWasExpected) {
    const std::string folder = Section("C:\\P\\");  // the file lines after it are line 8 on
    // A well-formed file line that the cases below cut, swap or overwrite.
    const std::string good = Line(kDigest, "a.dll", 512);
    struct Case {
        std::string text;
        uint32_t line;
        const char* expected;  // a part of what the error says
    };
    // An upper-case digest fails on case alone. Dropping three characters before the CRLF leaves
    // the size short of its padded width. Sizes written at offset 72 are refused above 2^64 - 1,
    // below INT_MIN, with a non-digit, as -0, as a bare sign, or with a leading zero. "no files
    // found" must close its section, so a file line after it fails.
    const Case cases[] = {
        {"MD5|File Name|Size\r\n", 1, "header line"},
        {Log("").substr(0, 79) + "\n", 1, "not a line feed alone"},
        {Log("").substr(0, 81) + "-\r\n", 2, "80 hyphens"},
        {Log(folder + "X" + good.substr(1)), 8, "a file line (a digest or a space"},
        {Log(folder + "0123456789ABCDEF" + good.substr(16)), 8, "lower-case hexadecimal"},
        {Log(folder + good.substr(0, good.size() - 3) + "\r\n"), 8, "padded with spaces to 10"},
        {Log(folder + Line(kDigest, "a.dll", 0).replace(72, 10, "18446744073709551616")), 8, "64 bits"},
        {Log(folder + Line(kDigest, "a.dll", 0).replace(72, 10, "99999999999999999999")), 8, "64 bits"},
        {Log(folder + Line(kDigest, "a.dll", 0).replace(72, 10, "-2147483649")), 8, "64 bits"},
        {Log(folder + Line(kDigest, "a.dll", 0).replace(72, 2, "1a")), 8, "64 bits"},
        {Log(folder + Line(kDigest, "a.dll", 0).replace(72, 2, "-0")), 8, "64 bits"},
        {Log(folder + Line(kDigest, "a.dll", 0).replace(72, 1, "-")), 8, "64 bits"},
        {Log(folder + Line(kDigest, "a.dll", 0).replace(72, 2, "07")), 8, "64 bits"},
        {Log(folder + kDigest + "        \r\n"), 8, "a file line (a digest or a space"},
        {Log(folder + Line(kDigest, "a.dll", 5).erase(60, 1)), 8, "padded with spaces to 30"},
        {Log(folder + good + good.substr(0, good.size() - 2) + "\n"), 9, "not a line feed alone"},
        {Log(folder + good.substr(0, good.size() - 2)), 8, "ends inside it"},
        {Log(folder), 8, "a file line or \"no files found\""},
        {Log("\r\n\r\n"), 5, "the rest of a section"},
        {Log("\r\n\n"), 4, "not a line feed alone"},
        {Log(Section("")), 6, "\"Target Directory : \" and a folder"},
        {Log(folder + "no files found\r\n" + good), 9, "a section begins with three"},
        {Log(folder + good + Section("D:\\I\\") + good + Section("E:\\X\\") + good), 18, "two folder trees at most"},
    };
    // A fresh log and error for each case, so nothing set by an earlier case can satisfy the
    // checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        InventoryLog log;
        ParseError error;
        EXPECT_FALSE(ParseInventoryLog(c.text, log, error));
        EXPECT_EQ(c.line, error.line);
        EXPECT_NE(std::string::npos, error.expected.find(c.expected)) << error.expected;
    }
}

// Builds logs of several sections and reads back, for each section, the kind of tree it was placed
// in, and whether the kind had to be guessed.
TEST(InventoryLogTest, SectionsAreToldApartIntoTrees) {
    using Sections = std::vector<std::pair<std::string, std::vector<std::string>>>;  // folder, file names
    struct Case {
        const char* what;
        Sections sections;
        const char* trees;  // per section: s(hared), i(nstall), c(omponents)
        bool guessed;
    };
    // The shared-files folder; sections at or below it go to the shared tree when another tree is
    // present.
    const std::string s = "C:\\CF\\Corvalin\\";
    const std::string w = "C:\\WINDOWS\\";
    const Case cases[] = {
        {"both trees and every component",
         {{s, {"a"}},
          {s + "sub\\", {}},
          {"C:\\P\\", {"b"}},
          {"C:\\P\\x\\", {"c"}},
          {w + "system32\\", {"quend.dll", "pelvarn.dll"}},
          {w + "system32\\drivers\\", {"trunmolk.sys"}},
          {w + "system\\", {"halvix.vxd"}}},
         "ssiiccc",
         false},
        {"the install tree alone", {{"C:\\P\\Corvalin Desktop\\", {"b"}}}, "i", false},
        {"a lone tree ending in \\Corvalin\\ is taken for the shared files",
         {{"D:\\Apps\\Corvalin\\", {"b"}}},
         "s",
         true},
        {"the install folder inside the shared one",
         {{s, {"a"}},
          {s + "Desktop\\", {"b"}},
          {s + "Desktop\\x\\", {}},
          {s + "Desktop\\", {"b"}},
          {s + "Desktop\\x\\", {}}},
         "sssii",
         false},
        {"folders whose names the code page could not hold look alike",
         {{s, {"a"}}, {s + "??\\", {"b"}}, {s + "??\\", {"c"}}, {"C:\\P\\", {"d"}}},
         "sssi",
         false},
        {"an install folder value without its backslash",
         {{s, {"a"}}, {"C:\\x\\install", {"installer.log"}}, {"C:\\x\\installinstall\\", {}}},
         "sii",
         false},
        {"the second system32 component alone, and the driver",
         {{"C:\\P\\", {"b"}}, {w + "system32\\", {"PELVARN.DLL"}}, {w + "system32\\drivers\\", {"trunmolk.sys"}}},
         "icc",
         false},
        {"a product folder named like a component folder stays in its tree",
         {{"C:\\P\\", {"b"}}, {"C:\\P\\system\\", {"halvix.vxd"}}},
         "ii",
         false},
        {"components alone", {{w + "system\\", {"halvix.vxd"}}}, "c", false},
        {"a component folder with no files found is none", {{"C:\\P\\", {"b"}}, {w + "system32\\", {}}}, "si", false},
        {"nor are components out of order",
         {{"C:\\P\\", {"b"}}, {w + "system\\", {"halvix.vxd"}}, {w + "system32\\", {"quend.dll"}}},
         "sic",
         false},
        {"nor is one listing another file",
         {{"C:\\P\\", {"b"}}, {w + "system32\\", {"quend.dll", "pelvarn.dll", "x.dll"}}},
         "si",
         false},
    };
    InventoryLog log;  // read into again and again: each read starts afresh
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string body;
        // A section with no names is written as the log writes an empty folder, a "no files found"
        // line.
        for (const auto& [folder, names] : c.sections) {
            body += Section(folder);
            if (names.empty()) body += "no files found\r\n";
            for (const std::string& name : names) body += Line(kDigest, name, 1);
        }
        const std::string text = Log(body);
        ParseError error;
        ASSERT_TRUE(ParseInventoryLog(text, log, error)) << error.line << ": " << error.expected;
        std::string trees;
        bool guessed = false;
        // sectionTree gives each section's index into trees; kind indexes "sic", so the enum runs
        // shared, install, components, and guessed is true if any tree used was guessed.
        for (uint32_t tree : log.sectionTree) {
            trees += "sic"[static_cast<int>(log.trees[tree].kind)];
            guessed = guessed || log.trees[tree].guessed;
        }
        EXPECT_EQ(c.trees, trees);
        // Each tree's sectionCount must equal the number of sections that point at it.
        for (size_t t = 0; t < log.trees.size(); ++t) {
            EXPECT_EQ(std::count(log.sectionTree.begin(), log.sectionTree.end(), t), log.trees[t].sectionCount);
        }
        EXPECT_EQ(c.guessed, guessed);
    }
}

}  // namespace
