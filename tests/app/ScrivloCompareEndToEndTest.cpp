// ScrivloCompare end to end: Scrivlo.exe runs on a reference installation
// and on a customer's that differs from it in known ways, and ScrivloCompare
// holds the two pairs of files against each other. Its records are compared
// whole with records built here from the fixture (digests from the system's
// CryptoAPI, line numbers found in the files Scrivlo wrote).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "tests/app/EndToEnd.h"

namespace scrivlo_e2e {
namespace {

// The reference run stores the Version and Blob values here. The customer run changes both, which
// gives two of the three "changed value" records.
const char kDesktopKey[] = "SOFTWARE\\Corvalin\\Corvalin Desktop";
const char kPluginsKey[] = "SOFTWARE\\Corvalin\\Corvalin Desktop\\Plugins";

struct CompareRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out, err;  // without carriage returns
};

// Every '\r' is dropped, so the expected records and messages can end their lines with '\n' alone.
std::string WithoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// ScrivloCompare with the arguments, in folder, its output and errors
// written to files there.
CompareRun RunCompare(const std::string& folder, const std::string& arguments) {
    CompareRun run;
    // The handles must be inheritable, and CreateProcessA is called with bInheritHandles TRUE, so
    // that the child can write to the two files as its stdout and stderr.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const std::string outPath = folder + "compare.out";
    const std::string errPath = folder + "compare.err";
    // CREATE_ALWAYS empties the file left by the previous RunCompare in the same folder, so each
    // run's text stands alone.
    HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, out);
    EXPECT_NE(INVALID_HANDLE_VALUE, err);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    // The program path is quoted because it may hold spaces. CreateProcessA needs a writable
    // command line, hence &line[0] below.
    std::string line = "\"" SCRIVLO_COMPARE_EXE "\" " + arguments;
    PROCESS_INFORMATION info = {};
    const BOOL started = CreateProcessA(SCRIVLO_COMPARE_EXE, &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.c_str(), &startup, &info);
    // Only the parent's copies are closed here. The child keeps its inherited ones until it exits,
    // and both files are read only after the wait.
    CloseHandle(out);
    CloseHandle(err);
    EXPECT_TRUE(started) << "error " << GetLastError();
    if (!started) return run;
    // The wait gives up after 60 seconds; a child still running then fails the test.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, 60000));
    GetExitCodeProcess(info.hProcess, &run.exitCode);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    run.out = WithoutCarriageReturns(ReadFile(outPath));
    run.err = WithoutCarriageReturns(ReadFile(errPath));
    return run;
}

// The number of the first line of text that holds needle.
std::string LineOf(const std::string& text, const std::string& needle) {
    // The line number is the count of '\n' before the match, plus one. A needle found just after
    // the second '\n' gives "3".
    const size_t at = text.find(needle);
    EXPECT_NE(std::string::npos, at) << needle;
    // "?" keeps the record comparable, and the failure is already reported above.
    if (at == std::string::npos) return "?";
    return std::to_string(std::count(text.begin(), text.begin() + at, '\n') + 1);
}

std::string Csv(const std::string& field) {
    // Only fields holding a comma or a quote are quoted, with each quote doubled. For example,
    // "Version" in quotes becomes """Version""".
    if (field.find_first_of(",\"") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Record(std::initializer_list<std::string> fields) {
    std::string record;
    // Fields are joined by commas, with no comma before the first one, so an empty field shows as
    // two commas in a row.
    for (const std::string& field : fields) record += (record.empty() ? "" : ",") + Csv(field);
    return record + "\n";
}

void PutBinary(const char* keyPath, const char* name, const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size())));
    RegCloseKey(key);
}

std::string HexData(const std::string& bytes) {
    std::string text = "hex:";
    char digits[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Each byte becomes two lowercase hex digits, with a comma before every byte but the
        // first. For example, bytes 0x00 and 0x25 give "hex:00,25". The buffer digits holds a
        // comma, two digits and the terminator.
        std::snprintf(digits, sizeof digits, i == 0 ? "%02x" : ",%02x", static_cast<unsigned char>(bytes[i]));
        text += digits;
    }
    return text;
}

std::string Doubled(const std::string& path) {
    std::string doubled;
    for (char c : path) doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return doubled;
}

class ScrivloCompareEndToEnd : public ScrivloEndToEnd {
protected:
    // Keeps the two files of the last run in a folder of their own.
    void Keep(const std::string& side) {
        // Copying the log and the script into a folder for each side keeps them, because the next
        // Run rewrites both in m_folder.
        MakeFolder(m_folder + side);
        for (const char* name : {"QZScrivlo.log", "QZRegNode.reg"}) {
            ASSERT_TRUE(CopyFileA((m_folder + name).c_str(), (m_folder + side + "\\" + name).c_str(), FALSE)) << name;
        }
    }
};

// The customer's installation lies in another folder, has one file changed,
// one moved to another folder, one gone, one new and one it could not read,
// two registry values changed (besides the install folder value; one of
// them long enough to be continued over lines) and one key gone.
TEST_F(ScrivloCompareEndToEnd, FindsWhatDiffersBetweenTwoInstallations) {
    const std::string moved = "moved file";
    const std::string gone = "gone file";
    const std::string added = "new file";
    const std::string locked = "locked file";
    // Both sides have the same size, so this change shows only in the digest.
    const std::string changed = "plugin two";  // the same size as kPlugin's content
    std::string blob(100, '\0');
    // Byte i holds i*37 mod 256. Byte 70, for example, is 2590 mod 256 = 0x1e, and the customer's
    // copy sets it to 'x'.
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<char>(i * 37);
    std::string changedBlob = blob;
    changedBlob[70] = 'x';

    InstallProduct();
    MakeFolder(m_install + "data");
    WriteFile(m_install + "data\\moveme.dat", moved);
    WriteFile(m_install + "gone.txt", gone);
    WriteFile(m_install + "locked.dat", locked);
    PutText(kDesktopKey, "Version", "4.2");
    PutBinary(kDesktopKey, "Blob", blob);
    PutText(kPluginsKey, "First", "plugin.dll");
    ExpectCleanEnd(Run());
    Keep("reference");

    const std::string install = m_folder + "customer install\\";
    // The reference folder is removed, so the customer run cannot list its files again.
    RemoveTree(m_install);
    MakeFolder(install);
    Put(install, kReadme);
    MakeFolder(install + "plugins");
    // Same name and folder with new content: the "changed file" record.
    WriteFile(install + "plugins\\plugin.dll", changed);
    MakeFolder(install + "other");
    // Same content in another folder: the "moved" record.
    WriteFile(install + "other\\moveme.dat", moved);
    WriteFile(install + "new.txt", added);
    // Same content as in the reference, but this file is held open without sharing during the run,
    // so it cannot be compared.
    WriteFile(install + "locked.dat", locked);
    PutText(kInstallKey, "InstallDir", install);
    PutText(kDesktopKey, "Version", "4.3");
    PutBinary(kDesktopKey, "Blob", changedBlob);
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_LOCAL_MACHINE, kPluginsKey));
    // Share mode 0 keeps Scrivlo from reading the file. The handle is closed only after Run
    // returns.
    HANDLE lock = CreateFileA((install + "locked.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    const scrivlo_test::CTranscript customerRun = Run();
    CloseHandle(lock);
    ExpectCleanEnd(customerRun);
    Keep("customer");

    const std::string refLog = ReadFile(m_folder + "reference\\QZScrivlo.log");
    const std::string custLog = ReadFile(m_folder + "customer\\QZScrivlo.log");
    const std::string refScript = ReadFile(m_folder + "reference\\QZRegNode.reg");
    const std::string custScript = ReadFile(m_folder + "customer\\QZRegNode.reg");
    const std::string desktop = ScriptKeyName(kDesktopKey);
    const std::string installKey = ScriptKeyName(kInstallKey);
    const std::string size10 = std::to_string(changed.size());
    std::string expected =
        "class,item,where,path,name,ref_line,ref_path,ref_size,ref_md5,ref_data,"
        "cust_line,cust_path,cust_size,cust_md5,cust_data\n";
    // The spaces around the name match the log's name column rather than some longer text that
    // contains it.
    expected += Record({"changed", "file", "install", "plugins\\plugin.dll", "", LineOf(refLog, " plugin.dll "),
                        m_install + "plugins\\plugin.dll", size10, kPlugin.md5, "", LineOf(custLog, " plugin.dll "),
                        install + "plugins\\plugin.dll", size10, CryptoApiMd5(changed), ""});
    expected +=
        Record({"missing", "file", "install", "gone.txt", "", LineOf(refLog, " gone.txt "), m_install + "gone.txt",
                std::to_string(gone.size()), CryptoApiMd5(gone), "", "", "", "", "", ""});
    // The key's two values in the order the script holds them.
    std::string values[2] = {
        Record({"changed", "value", "registry", "Corvalin Desktop", "\"Version\"", LineOf(refScript, "\"Version\"="),
                desktop, "", "", "\"4.2\"", LineOf(custScript, "\"Version\"="), desktop, "", "", "\"4.3\""}),
        Record({"changed", "value", "registry", "Corvalin Desktop", "\"Blob\"", LineOf(refScript, "\"Blob\"="), desktop,
                "", "", HexData(blob), LineOf(custScript, "\"Blob\"="), desktop, "", "", HexData(changedBlob)}),
    };
    // The script sets the order of the two values, so the expected records are swapped to match
    // when Blob comes first in it.
    if (std::stoi(LineOf(refScript, "\"Blob\"=")) < std::stoi(LineOf(refScript, "\"Version\"="))) {
        std::swap(values[0], values[1]);
    }
    expected += values[0] + values[1];
    // The InstallDir data is written as the script holds it: quoted, with doubled backslashes.
    expected += Record({"changed", "value", "registry", "Corvalin Desktop\\Maintenance\\Install", "\"InstallDir\"",
                        LineOf(refScript, "\"InstallDir\"="), installKey, "", "", "\"" + Doubled(m_install) + "\"",
                        LineOf(custScript, "\"InstallDir\"="), installKey, "", "", "\"" + Doubled(install) + "\""});
    // A missing key is found by its "[...]" header line in the reference script. The customer's
    // fields stay empty.
    expected += Record({"missing", "key", "registry", "Corvalin Desktop\\Plugins", "",
                        LineOf(refScript, "[" + ScriptKeyName(kPluginsKey) + "]"), ScriptKeyName(kPluginsKey), "", "",
                        "", "", "", "", "", ""});
    expected += Record({"extra", "file", "install", "new.txt", "", "", "", "", "", "", LineOf(custLog, " new.txt "),
                        install + "new.txt", std::to_string(added.size()), CryptoApiMd5(added), ""});
    expected += Record({"moved", "file", "install", "data\\moveme.dat", "", LineOf(refLog, " moveme.dat "),
                        m_install + "data\\moveme.dat", std::to_string(moved.size()), CryptoApiMd5(moved), "",
                        LineOf(custLog, " moveme.dat "), install + "other\\moveme.dat", std::to_string(moved.size()),
                        CryptoApiMd5(moved), ""});
    // The size is known on both sides, but the customer's digest column is empty because that run
    // could not read the file.
    expected +=
        Record({"not-comparable", "file", "install", "locked.dat", "", LineOf(refLog, " locked.dat "),
                m_install + "locked.dat", std::to_string(locked.size()), CryptoApiMd5(locked), "",
                LineOf(custLog, " locked.dat "), install + "locked.dat", std::to_string(locked.size()), "", ""});
    const CompareRun records = RunCompare(m_folder, "--format=csv reference customer");
    EXPECT_EQ(1u, records.exitCode) << records.err;
    EXPECT_EQ(expected, records.out);
    EXPECT_EQ("", records.err);

    // The report a person reads: the same differences, counted.
    const CompareRun report = RunCompare(m_folder, "reference customer");
    EXPECT_EQ(1u, report.exitCode) << report.err;
    // The nine differences are the five file records, one missing key and three changed values,
    // the same as the nine CSV records above.
    const std::string summary =
        "Summary\n"
        "  files: 2 same, 1 changed, 1 missing, 1 extra, 1 moved, 1 not comparable\n"
        "  folder trees: 0 missing, 0 extra\n"
        "  registry keys: 4 in both, 1 missing, 0 extra\n"
        "  registry values: 0 same, 3 changed, 0 missing, 0 extra (values of missing and extra keys not counted)\n"
        "  registry records not read: 0 in the reference, 0 in the customer's, 0 without a match\n"
        "  9 differences\n";
    EXPECT_NE(std::string::npos, report.out.find(summary)) << report.out;
    // The two install folders are written one below the other, with each path after its side's
    // name.
    EXPECT_NE(std::string::npos, report.out.find("  install tree       reference  " + m_install +
                                                 "\n"
                                                 "                     customer   " +
                                                 install + "\n"))
        << report.out;

    // An installation holds nothing that differs from itself.
    const CompareRun same = RunCompare(m_folder, "reference reference");
    EXPECT_EQ(0u, same.exitCode) << same.err;
    EXPECT_NE(std::string::npos, same.out.find("  no differences\n")) << same.out;

    // A log cut short inside its last line is refused, naming that line.
    WriteFile(m_folder + "cut.log", custLog.substr(0, custLog.size() - 2));
    const CompareRun cut = RunCompare(m_folder, "reference\\QZScrivlo.log cut.log");
    EXPECT_EQ(2u, cut.exitCode);
    EXPECT_EQ("ScrivloCompare: cut.log: line " + std::to_string(std::count(custLog.begin(), custLog.end(), '\n')) +
                  ": expected the line to end with CR LF (the file ends inside it)\n",
              cut.err);
    EXPECT_EQ("", cut.out);
}

}  // namespace
}  // namespace scrivlo_e2e
