// What the end-to-end case cannot bring about: the two forms of a dword,
// duplicate names, moves among files of the same content, files read on
// neither side, a lone tree settled by the other side, unreadable records
// matched by their key, long lists paired through the hash table; and both
// reports, natively, with every group.
#include "compare/Comparison.h"
#include "compare/Pairing.h"
#include "compare/Report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/compare/CompareTestText.h"

namespace {

using compare_test::Line;
using compare_test::Log;
using compare_test::Script;
using compare_test::Section;

// One line per difference: class, item, the reference's line, the customer's.
std::vector<std::string> Describe(const std::vector<Difference>& differences,
                                  const std::vector<uint32_t>& referenceLines,
                                  const std::vector<uint32_t>& customerLines) {
    static const char* const kClasses[] = {"changed", "moved", "missing", "extra", "not-comparable", "unreadable"};
    static const char* const kItems[] = {"file", "tree", "key", "value", "record"};
    std::vector<std::string> lines;
    lines.reserve(differences.size());
    for (const Difference& d : differences) {
        lines.push_back(std::string(kClasses[static_cast<int>(d.kind)]) + " " + kItems[static_cast<int>(d.item)] + " " +
                        (d.reference < 0 ? "-" : std::to_string(referenceLines[d.reference])) + " " +
                        (d.customer < 0 ? "-" : std::to_string(customerLines[d.customer])));
    }
    return lines;
}

TEST(ComparisonTest, FilesPairByPathAndOccurrenceAndMoveByNameFirst) {
    const std::string d1(32, '1'), d2(32, '2'), d3(32, '3'), d9(32, '9');
    // The line each file is on, in the comment after it.
    const std::string reference = Log(Section("C:\\CF\\Corvalin\\") + Line(d1, "shared.dll", 1) +  // 8
                                      Section("C:\\P\\Desktop\\") + Line(d1, "??.dll", 1) +        // 14
                                      Line(d2, "??.dll", 2) +                                      // 15
                                      Line("", "unread.dat", 5) +                                  // 16
                                      Section("C:\\P\\Desktop\\sub\\") + Line(d3, "x.dll", 3) +    // 22
                                      Line(d3, "y.dll", 3));                                       // 23
    // A lone tree whose root ends in \Corvalin\: the install tree, as its
    // paths are those of the reference's install tree.
    const std::string customer = Log(Section("D:\\Apps\\Corvalin\\") + Line(d1, "??.DLL", 1) +        // 8
                                     Line(d9, "??.dll", 2) +                                          // 9
                                     Line("", "unread.dat", 5) +                                      // 10
                                     Section("D:\\Apps\\Corvalin\\other\\") + Line(d3, "y.dll", 3) +  // 16
                                     Line(d3, "x.dll", 3));                                           // 17
    InventoryLog logs[2];
    ParseError error;
    ASSERT_TRUE(ParseInventoryLog(reference, logs[0], error));
    ASSERT_TRUE(ParseInventoryLog(customer, logs[1], error));
    const InventoryComparison comparison = CompareInventories(logs[0], logs[1]);
    EXPECT_EQ(TreeKind::kInstall, logs[1].trees[0].kind);

    std::vector<uint32_t> lines[2];
    for (int s = 0; s < 2; ++s) {
        for (const LogFile& file : logs[s].files) lines[s].push_back(file.line);
        for (const LogTree& tree : logs[s].trees) lines[s].push_back(logs[s].sections[tree.firstSection].line);
    }
    // Tree indexes follow the files' in the lines table.
    std::vector<Difference> differences = comparison.differences;
    for (Difference& d : differences) {
        if (d.item != DiffItem::kTree) continue;
        if (d.reference >= 0) d.reference += static_cast<int32_t>(logs[0].files.size());
        if (d.customer >= 0) d.customer += static_cast<int32_t>(logs[1].files.size());
    }
    const std::vector<std::string> expected = {
        "missing tree 6 -", "changed file 15 9", "moved file 22 17", "moved file 23 16", "missing file 8 -",
    };
    EXPECT_EQ(expected, Describe(differences, lines[0], lines[1]));
    EXPECT_EQ(2u, comparison.counts.same);  // ??.dll with ??.DLL, and unread.dat by its size
}

// Each log's tree kinds (s, i, c), then each difference as class, item and
// the line on each side (a tree's by its first section), then the count
// of files the same.
std::string Outcome(const InventoryLog (&logs)[2], const InventoryComparison& comparison) {
    static const char* const kClasses[] = {"changed", "moved", "missing", "extra", "not-comparable", "unreadable"};
    std::string text;
    for (const InventoryLog& log : logs) {
        for (const LogTree& tree : log.trees) text += "sic"[static_cast<int>(tree.kind)];
        text += " ";
    }
    for (const Difference& d : comparison.differences) {
        const bool tree = d.item == DiffItem::kTree;
        const int32_t indexes[2] = {d.reference, d.customer};
        text += std::string(kClasses[static_cast<int>(d.kind)]) + (tree ? " tree" : " file");
        for (int s = 0; s < 2; ++s) {
            const InventoryLog& log = logs[s];
            const int32_t i = indexes[s];
            text += i < 0
                        ? std::string(" -")
                        : " " + std::to_string(tree ? log.sections[log.trees[i].firstSection].line : log.files[i].line);
        }
        text += ", ";
    }
    return text + std::to_string(comparison.counts.same) + " same";
}

// Which tree a lone \Corvalin\ tree is, on either side, and moves taken
// only among files left without a partner, the first one included.
TEST(ComparisonTest, LoneTreesAreSettledByTheOtherLogAndMovesTakeOnlyFilesLeftOver) {
    const std::string d1(32, '1'), d2(32, '2');
    const std::string lone = Section("D:\\Apps\\Corvalin\\");  // its files from line 8 on
    const std::string shared = Section("C:\\CF\\Corvalin\\");
    const std::string install = Section("C:\\P\\Desktop\\");
    struct Case {
        const char* what;
        std::string reference, customer;
        const char* outcome;
    };
    const Case cases[] = {
        {"the reference's lone tree, its one file found in the customer's install tree", lone + Line(d1, "a", 1),
         shared + Line(d2, "s", 1) + install + Line(d1, "a", 1), "i si extra tree - 6, extra file - 8, 1 same"},
        {"more of its files found in the other's shared-files tree",
         shared + Line(d1, "a", 1) + Line(d1, "b", 1) + install + Line(d1, "a", 1),
         lone + Line(d1, "a", 1) + Line(d1, "b", 1), "si s missing tree 13 -, missing file 15 -, 2 same"},
        {"as many in each", shared + Line(d1, "a", 1) + install + Line(d1, "a", 1), lone + Line(d1, "a", 1),
         "si s missing tree 12 -, missing file 14 -, 1 same"},
        {"the other log holds the install tree alone", install + Line(d1, "a", 1), lone + Line(d1, "a", 1),
         "i s extra tree - 6, missing tree 6 -, moved file 8 8, 0 same"},
        {"a copy of a file that has its partner is extra", install + Line(d1, "a", 1),
         install + Line(d1, "a", 1) + Section("C:\\P\\Desktop\\x\\") + Line(d1, "b", 1), "i i extra file - 14, 1 same"},
        {"so is a copy in the reference missing",
         install + Line(d1, "a", 1) + Section("C:\\P\\Desktop\\x\\") + Line(d1, "b", 1), install + Line(d1, "a", 1),
         "i i missing file 14 -, 1 same"},
        {"nor did a file of the same name and size but another digest move", install + Line(d1, "a", 1),
         install + Section("C:\\P\\Desktop\\x\\") + Line(d2, "a", 1), "i i missing file 8 -, extra file - 13, 0 same"},
        {"a file moved, first in the reference", install + Line(d2, "m", 1) + Line(d1, "a", 1),
         install + Line(d1, "a", 1) + Section("C:\\P\\Desktop\\x\\") + Line(d2, "m", 1), "i i moved file 8 14, 1 same"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string texts[2] = {Log(c.reference), Log(c.customer)};
        InventoryLog logs[2];
        ParseError error;
        for (int s = 0; s < 2; ++s) ASSERT_TRUE(ParseInventoryLog(texts[s], logs[s], error)) << error.line;
        const InventoryComparison comparison = CompareInventories(logs[0], logs[1]);
        EXPECT_EQ(c.outcome, Outcome(logs, comparison));
    }
}

// Whole sizes against whole sizes; an earlier writer's negative number (a
// size's low 32 bits) against a whole size by the low 32 bits; and sizes
// past 32 bits in both reports as written.
TEST(ComparisonTest, SizesOfEitherWriterCompareAndShowAsWritten) {
    struct Case {
        std::string digest;  // of both sides' file; empty: read on neither side
        long long reference, customer;
        bool changed;
    };
    const std::string d(32, 'd');
    const Case cases[] = {
        {d, -1294967296, 3000000000, false},  // 3,000,000,000 bytes by each writer
        {"", 3000000000, -1294967296, false},
        {d, -1294967296, 7294967296, false},  // the same low 32 bits
        {d, 3000000000, 7294967296, true},
        {"", 100, 4294967396, true},
        {d, -2, -1, true},
        {d, 2147483648, -2147483648, false},
        {d, 0, 4294967296, true},  // no number is negative: whole sizes
        {d, 4294967296, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reference) + " " + std::to_string(c.customer));
        const std::string texts[2] = {Log(Section("C:\\P\\") + Line(c.digest, "a", c.reference)),
                                      Log(Section("D:\\P\\") + Line(c.digest, "a", c.customer))};
        InventoryLog logs[2];
        ParseError error;
        for (int s = 0; s < 2; ++s) ASSERT_TRUE(ParseInventoryLog(texts[s], logs[s], error)) << error.line;
        const InventoryComparison files = CompareInventories(logs[0], logs[1]);
        EXPECT_EQ(c.changed ? 0u : 1u, files.counts.same);
        ReportInput input;
        input.referenceLog = &logs[0];
        input.customerLog = &logs[1];
        input.files = &files;
        std::string text, records;
        WriteTextReport(input, text);
        WriteCsvReport(input, records);
        const std::string sizes[2] = {std::to_string(c.reference), std::to_string(c.customer)};
        const std::string md5 = c.digest.empty() ? "no digest (not read)" : "md5 " + c.digest;
        // The changed file's two lines of each report, when it is changed.
        std::string lines, record = "\nchanged,file,install,a,";
        for (int s = 0; s < 2; ++s) {
            lines += s == 0 ? "    reference  C:\\P\\a  size " : "    customer   D:\\P\\a  size ";
            lines += sizes[s];
            lines += "  ";
            lines += md5;
            lines += "  line 8\n";
            record += s == 0 ? ",8,C:\\P\\a," : ",8,D:\\P\\a,";
            record += sizes[s];
            record += ",";
            record += c.digest;
            record += ",";
        }
        record += "\n";
        EXPECT_EQ(c.changed, text.find(lines) != std::string::npos) << text;
        EXPECT_EQ(c.changed, records.find(record) != std::string::npos) << records;
    }
}

// The 32-bit program on 64-bit Windows names its keys as the 64-bit
// registry editor sees them, below Wow6432Node: keys still match by their
// path below the branch's key, and each side's paths are shown as written.
TEST(ComparisonTest, ScriptsOfEitherRegistryViewMatchBelowTheBranch) {
    const auto script = [](const std::string& branch, const char* version) {
        return Script("[" + branch + "]\r\n\r\n[" + branch + "\\Corvalin Desktop]\r\n\"Version\"=\"" + version +
                      "\"\r\n\"Build\"=dword:00000412\r\n\r\n");
    };
    const std::string native = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin";
    const std::string wow = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Corvalin";
    for (const auto& [reference, customer] : {std::pair(native, wow), std::pair(wow, native)}) {
        SCOPED_TRACE(reference);
        const std::string texts[2] = {script(reference, "4.2.1"), script(customer, "4.2.0")};
        RegScript scripts[2];
        ParseError error;
        for (int s = 0; s < 2; ++s) ASSERT_TRUE(ParseRegScript(texts[s], scripts[s], error)) << error.line;
        const RegistryComparison registry = CompareScripts(scripts[0], scripts[1]);
        EXPECT_EQ(2u, registry.counts.keysSame);
        EXPECT_EQ(1u, registry.counts.valuesSame);
        ReportInput input;
        input.referenceScript = &scripts[0];
        input.customerScript = &scripts[1];
        input.registry = &registry;
        std::string text, records;
        WriteTextReport(input, text);
        WriteCsvReport(input, records);
        std::string branches = "Registry branch (QZRegNode.reg)\n                     reference  ";
        branches += reference;
        branches += "\n                     customer   ";
        branches += customer;
        EXPECT_NE(std::string::npos, text.find(branches + "\n")) << text;
        std::string expected =
            "class,item,where,path,name,ref_line,ref_path,ref_size,ref_md5,ref_data,"
            "cust_line,cust_path,cust_size,cust_md5,cust_data\n"
            "changed,value,registry,Corvalin Desktop,\"\"\"Version\"\"\",6,";
        expected += reference;
        expected += "\\Corvalin Desktop,,,\"\"\"4.2.1\"\"\",6,";
        expected += customer;
        expected += "\\Corvalin Desktop,,,\"\"\"4.2.0\"\"\"\n";
        EXPECT_EQ(expected, records);
    }
}

// Past a few entries, keys pair through a hash table: still the first with
// the first, in any letter case, and nothing for a key the other list
// lacks, also when every slot a list needs is taken.
TEST(ComparisonTest, LongListsPairFirstWithFirst) {
    // The reference: k0 to k299, then K0 to K49 (the same keys again). The
    // customer: k255 down to k0, then k0 to k9 again when withRepeats.
    std::vector<std::string> names[2];
    for (int i = 0; i < 300; ++i) names[0].push_back("k" + std::to_string(i));
    for (int i = 0; i < 50; ++i) names[0].push_back("K" + std::to_string(i));
    for (bool withRepeats : {false, true}) {
        SCOPED_TRACE(withRepeats);
        names[1].clear();
        for (int i = 255; i >= 0; --i) names[1].push_back("k" + std::to_string(i));
        for (int i = 0; withRepeats && i < 10; ++i) names[1].push_back("k" + std::to_string(i));
        std::vector<int32_t> aToB, bToA;
        const auto key = [&](int side) {
            return [&names, side](size_t i) {
                MatchKey match;
                match.first = names[side].at(i);  // no key past either list's end
                return match;
            };
        };
        PairByKey(names[0].size(), key(0), names[1].size(), key(1), aToB, bToA);
        std::vector<int32_t> expected(names[0].size(), -1);
        for (int i = 0; i < 256; ++i) expected[i] = 255 - i;
        for (int i = 0; withRepeats && i < 10; ++i) expected[300 + i] = 256 + i;
        EXPECT_EQ(expected, aToB);
        ASSERT_EQ(names[1].size(), bToA.size());
        for (size_t j = 0; j < bToA.size(); ++j) {
            ASSERT_GE(bToA[j], 0) << names[1][j];  // every key of the customer's is the reference's too
            EXPECT_EQ(static_cast<int32_t>(j), aToB[bToA[j]]);
        }
    }
}

TEST(ComparisonTest, ValuesCompareByTypeAndBytesAndRecordsByTheirKey) {
    const std::string reference = Script(
        "[HKLM\\B]\r\n"                 // 3
        "\"Count\"=dword:0000000a\r\n"  // 4
        "\"Text\"=\"ab\"\r\n"           // 5
        "\"Bin\"=hex:01,02\r\n"         // 6
        "\"Gone\"=\"\"\r\n"             // 7
        "; not read\r\n"                // 8
        "\r\n"
        "[HKLM\\B\\Sub]\r\n"  // 10
        "\r\n");
    const std::string customer = Script(
        "[HKLM\\B]\r\n"                          // 3
        "\"COUNT\"=hex(4):0a,00,00,00\r\n"       // 4
        "\"Text\"=hex(1):61,00,62,00,00,00\r\n"  // 5
        "\"Bin\"=hex(3):01,\\\r\n"               // 6
        "  02\r\n"
        ";  the wording may differ\r\n"  // 8
        "\r\n"
        "\r\n\r\n"                    // 10: a key not read
        "[HKLM\\B\\sub]\r\n"          // 12
        "\"New\"=dword:00000001\r\n"  // 13
        "\r\n");
    RegScript scripts[2];
    ParseError error;
    ASSERT_TRUE(ParseRegScript(reference, scripts[0], error)) << error.line << error.expected;
    ASSERT_TRUE(ParseRegScript(customer, scripts[1], error)) << error.line << error.expected;
    const RegistryComparison comparison = CompareScripts(scripts[0], scripts[1]);
    std::vector<uint32_t> lines[2];
    for (int s = 0; s < 2; ++s) {
        for (const RegValue& value : scripts[s].values) lines[s].push_back(value.line);
    }
    std::vector<std::string> expected = {"changed value 5 5", "missing value 7 -", "extra value - 13"};
    std::vector<Difference> values(comparison.differences.begin(), comparison.differences.end() - 1);
    EXPECT_EQ(expected, Describe(values, lines[0], lines[1]));
    const Difference& record = comparison.differences.back();
    EXPECT_EQ(DiffClass::kUnreadable, record.kind);
    EXPECT_EQ(-1, record.reference);
    EXPECT_EQ(10u, scripts[1].unreadable[record.customer].line);
    EXPECT_EQ(2u, comparison.counts.valuesSame);
    EXPECT_EQ(2u, comparison.counts.keysSame);
}

// Both reports of one comparison that has every group: what each side
// holds, the order, the counts, long data cut short for a person and
// records quoted whole.
TEST(ComparisonTest, ReportsShowEveryGroupWithBothSidesAndTheCounts) {
    const std::string d1(32, '1'), d2(32, '2'), d3(32, '3'), d4(32, '4'), d5(32, '5'), d6(32, '6'), d7(32, '7'),
        d8(32, '8'), d9(32, '9');
    const std::string logs[2] = {
        Log(Section("C:\\CF\\Corvalin\\") + Line(d1, "shared.dll", 10) + Section("C:\\P\\Desktop\\") +
            Line(d2, "Desktop.exe", 100) + Line(d4, "gone.dll", 5) + Line(d5, "a.dll", 7) + Line(d6, "locked.dat", 3) +
            Line(d9, "same.dll", 1)),
        Log(Section("D:\\Desktop\\") + Line(d3, "desktop.EXE", 104) + Line("", "locked.dat", 3) +
            Line(d7, "new,\"1\".dll", 2) + Line(d9, "same.dll", 1) + Section("D:\\Desktop\\other\\") +
            Line(d5, "a.dll", 7) + Section("C:\\WINDOWS\\system32\\") + Line(d8, "quend.dll", 1)),
    };
    // 80 bytes, the customer's second one changed: 243 characters as written.
    std::string longData[2] = {"hex:00", "hex:00"};
    for (int i = 1; i < 80; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, ",%02x", i);
        longData[0] += byte;
        longData[1] += i == 1 ? ",ff" : byte;
    }
    const std::string scripts[2] = {
        Script("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin]\r\n"
               "\"Version\"=\"4.2.1\"\r\n"
               "\"Gone\"=dword:00000100\r\n"
               "\"Long\"=" +
               longData[0] +
               "\r\n"
               "; value 3 of this key could not be read (error 5)\r\n"
               "\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\\Plugins]\r\n"
               "\"A\"=\"x\"\r\n"
               "\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\\Empty]\r\n"
               "\r\n"),
        Script("\r\n\r\n"  // a key not read before the first one
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin]\r\n"
               "\"VERSION\"=\"4,2 \\\"x\\\"\"\r\n"
               "\"Long\"=" +
               longData[1] +
               "\r\n"
               "\"New\"=hex(b):00,01\r\n"
               "\r\n"
               "\r\n\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\\Extra]\r\n"
               "@=\"\"\r\n"
               "\"B\"=dword:0000ffff\r\n"
               "\r\n"),
    };
    InventoryLog inventories[2];
    RegScript registries[2];
    ParseError error;
    for (int s = 0; s < 2; ++s) {
        ASSERT_TRUE(ParseInventoryLog(logs[s], inventories[s], error)) << error.line << ": " << error.expected;
        ASSERT_TRUE(ParseRegScript(scripts[s], registries[s], error)) << error.line << ": " << error.expected;
    }
    const InventoryComparison files = CompareInventories(inventories[0], inventories[1]);
    const RegistryComparison registry = CompareScripts(registries[0], registries[1]);
    ReportInput input;
    input.referenceName = "reference";
    input.customerName = "customer";
    input.referenceLog = &inventories[0];
    input.customerLog = &inventories[1];
    input.files = &files;
    input.referenceScript = &registries[0];
    input.customerScript = &registries[1];
    input.registry = &registry;
    EXPECT_EQ(19u, DifferenceCount(input));

    std::string text;
    WriteTextReport(input, text);
    EXPECT_EQ(R"(Reference: reference
Customer:  customer

Folder trees (QZScrivlo.log)
  shared-files tree  reference  C:\CF\Corvalin\
                     customer   (none)
  install tree       reference  C:\P\Desktop\
                     customer   D:\Desktop\
  system components  reference  (none)
                     customer   C:\WINDOWS\
Registry branch (QZRegNode.reg)
                     reference  HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin
                     customer   HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin

Folder trees in the reference's log only (1)
  shared: C:\CF\Corvalin\  line 6

Changed files (1)
  install: Desktop.exe
    reference  C:\P\Desktop\Desktop.exe  size 100  md5 22222222222222222222222222222222  line 14
    customer   D:\Desktop\desktop.EXE  size 104  md5 33333333333333333333333333333333  line 8

Missing files: in the reference only (2)
  shared: shared.dll
    reference  C:\CF\Corvalin\shared.dll  size 10  md5 11111111111111111111111111111111  line 8
  install: gone.dll
    reference  C:\P\Desktop\gone.dll  size 5  md5 44444444444444444444444444444444  line 15

Changed registry values (2)
  [HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin] "Version"
    reference  "4.2.1"  line 4
    customer   "4,2 \"x\""  line 6
  [HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin] "Long"
    reference  hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,30,31,32,33,34,35,36,37,38,39,3a,3b,3c,3d,3e,3f,40,4... (243 characters)  line 6
    customer   hex:00,ff,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,30,31,32,33,34,35,36,37,38,39,3a,3b,3c,3d,3e,3f,40,4... (243 characters)  line 7

Missing registry keys: in the reference only (2)
  [HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin\Plugins]  1 value  line 9
  [HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin\Empty]  0 values  line 12

Missing registry values: in the reference only (1)
  [HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin] "Gone"
    reference  dword:00000100  line 5

Folder trees in the customer's log only (1)
  components: C:\WINDOWS\  line 21

Extra files: in the customer's only (2)
  install: new,"1".dll
    customer   D:\Desktop\new,"1".dll  size 2  md5 77777777777777777777777777777777  line 10
  components: system32\quend.dll
    customer   C:\WINDOWS\system32\quend.dll  size 1  md5 88888888888888888888888888888888  line 23

Extra registry keys: in the customer's only (1)
  [HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin\Extra]  2 values  line 12

Extra registry values: in the customer's only (1)
  [HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin] "New"
    customer   hex(b):00,01  line 8

Moved files: the same digest and size at another path (1)
  install: a.dll
    reference  C:\P\Desktop\a.dll  size 7  md5 55555555555555555555555555555555  line 16
    customer   D:\Desktop\other\a.dll  size 7  md5 55555555555555555555555555555555  line 17

Files not comparable: read on one side only (1)
  install: locked.dat
    reference  C:\P\Desktop\locked.dat  size 3  md5 66666666666666666666666666666666  line 17
    customer   D:\Desktop\locked.dat  size 3  no digest (not read)  line 9

Registry records the export could not read, without a match on the other side (3)
  reference  line 7 in [HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin]: ; value 3 of this key could not be read (error 5)
  customer   line 3: a key that could not be read
  customer   line 10: a key that could not be read, after [HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin]

Summary
  files: 1 same, 1 changed, 2 missing, 2 extra, 1 moved, 1 not comparable
  folder trees: 1 missing, 1 extra
  registry keys: 1 in both, 2 missing, 1 extra
  registry values: 0 same, 2 changed, 1 missing, 1 extra (values of missing and extra keys not counted)
  registry records not read: 1 in the reference, 2 in the customer's, 3 without a match
  19 differences
)",
              text);

    const auto Quoted = [](const std::string& field) { return "\"" + field + "\""; };
    std::string records;
    WriteCsvReport(input, records);
    EXPECT_EQ(
        R"(class,item,where,path,name,ref_line,ref_path,ref_size,ref_md5,ref_data,cust_line,cust_path,cust_size,cust_md5,cust_data
missing,tree,shared,,,6,C:\CF\Corvalin\,,,,,,,,
changed,file,install,Desktop.exe,,14,C:\P\Desktop\Desktop.exe,100,22222222222222222222222222222222,,8,D:\Desktop\desktop.EXE,104,33333333333333333333333333333333,
missing,file,shared,shared.dll,,8,C:\CF\Corvalin\shared.dll,10,11111111111111111111111111111111,,,,,,
missing,file,install,gone.dll,,15,C:\P\Desktop\gone.dll,5,44444444444444444444444444444444,,,,,,
changed,value,registry,,"""Version""",4,HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin,,,"""4.2.1""",6,HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin,,,"""4,2 \""x\"""""
changed,value,registry,,"""Long""",6,HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin,,,)" +
            Quoted(longData[0]) + R"(,7,HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin,,,)" + Quoted(longData[1]) + R"(
missing,key,registry,Plugins,,9,HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin\Plugins,,,,,,,,
missing,key,registry,Empty,,12,HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin\Empty,,,,,,,,
missing,value,registry,,"""Gone""",5,HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin,,,dword:00000100,,,,,
extra,tree,components,,,,,,,,21,C:\WINDOWS\,,,
extra,file,install,"new,""1"".dll",,,,,,,10,"D:\Desktop\new,""1"".dll",2,77777777777777777777777777777777,
extra,file,components,system32\quend.dll,,,,,,,23,C:\WINDOWS\system32\quend.dll,1,88888888888888888888888888888888,
extra,key,registry,Extra,,,,,,,12,HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin\Extra,,,
extra,value,registry,,"""New""",,,,,,8,HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin,,,"hex(b):00,01"
moved,file,install,a.dll,,16,C:\P\Desktop\a.dll,7,55555555555555555555555555555555,,17,D:\Desktop\other\a.dll,7,55555555555555555555555555555555,
not-comparable,file,install,locked.dat,,17,C:\P\Desktop\locked.dat,3,66666666666666666666666666666666,,9,D:\Desktop\locked.dat,3,,
unreadable,record,registry,,,7,HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin,,,; value 3 of this key could not be read (error 5),,,,,
unreadable,record,registry,,,,,,,,3,,,,
unreadable,record,registry,,,,,,,,10,HKEY_LOCAL_MACHINE\SOFTWARE\Corvalin,,,
)",
        records);
}

// Scripts alone (no logs compared), the summary's closing line in its three
// forms, and a script without a key.
TEST(ComparisonTest, ReportOfScriptsAloneClosesWithTheCount) {
    const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin]\r\n";
    struct Case {
        std::string reference, customer;
        const char* tail;  // the report after the branches
    };
    const Case cases[] = {
        {Script(key + "@=\"a\"\r\n\r\n"), Script(key + "@=\"a\"\r\n\r\n"),
         "                     customer   HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\n\nSummary\n"
         "  registry keys: 1 in both, 0 missing, 0 extra\n"
         "  registry values: 1 same, 0 changed, 0 missing, 0 extra (values of missing and extra keys not counted)\n"
         "  registry records not read: 0 in the reference, 0 in the customer's, 0 without a match\n"
         "  no differences\n"},
        {Script(key + "\r\n"), Script(""),
         "                     customer   (no key)\n\n"
         "Missing registry keys: in the reference only (1)\n"
         "  [HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin]  0 values  line 3\n\nSummary\n"
         "  registry keys: 0 in both, 1 missing, 0 extra\n"
         "  registry values: 0 same, 0 changed, 0 missing, 0 extra (values of missing and extra keys not counted)\n"
         "  registry records not read: 0 in the reference, 0 in the customer's, 0 without a match\n"
         "  1 difference\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        RegScript scripts[2];
        ParseError error;
        ASSERT_TRUE(ParseRegScript(c.reference, scripts[0], error));
        ASSERT_TRUE(ParseRegScript(c.customer, scripts[1], error));
        const RegistryComparison registry = CompareScripts(scripts[0], scripts[1]);
        ReportInput input;
        input.referenceName = "r";
        input.customerName = "c";
        input.referenceScript = &scripts[0];
        input.customerScript = &scripts[1];
        input.registry = &registry;
        std::string text;
        WriteTextReport(input, text);
        const std::string head =
            "Reference: r\nCustomer:  c\n\nRegistry branch (QZRegNode.reg)\n"
            "                     reference  HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\n";
        EXPECT_EQ(head + c.tail, text);
    }
}

}  // namespace
