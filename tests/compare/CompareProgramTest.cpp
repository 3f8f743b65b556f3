// ScrivloCompare as a support engineer runs it, natively: its arguments,
// folders and single files, a file read through a pipe, several customers
// and the patterns they are held by, the exit status, and each kind of
// trouble told in one line. What it reports of one comparison is the
// renderers' (ComparisonTest); this holds what the program adds around them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/compare/CompareTestText.h"

namespace {

using compare_test::Line;
using compare_test::Log;
using compare_test::Script;
using compare_test::Section;

// Reads the whole file in binary mode, so CRLF endings reach the comparison unchanged; a file with
// no bytes gives an empty string, which is what the cases expect of a silent stream.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode keeps each "\r\n" as two bytes; the temporary stream is closed at the end of the
// statement, so the file is complete before any command runs.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Builds one scratch folder of reference, customer and malformed inputs, then runs the program
// once per case through the shell and checks its exit status, standard output and standard error
// byte for byte.
TEST(CompareProgramTest, ArgumentsFilesAndExitStatus) {
    // mkdtemp fills in the XXXXXX in place, so the name must be a writable array; the folder is
    // made relative to the current directory, which is why every command first changes into it.
    char folder[] = "compare-program-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string dir = folder;
    // Two 32-character digests that differ only in their letter, so the same a.dll with the same
    // size counts as changed rather than same.
    const std::string digest(32, 'a'), other(32, 'b');
    const std::string log = Log(Section("C:\\P\\Desktop\\") + Line(digest, "a.dll", 1));
    const std::string script = Script("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin]\r\n\"V\"=\"1\"\r\n\r\n");
    // More than the 64 KiB a file of unknown size is first read into.
    std::string files;
    // Each line has its own name and a size equal to its index, so big.log compared with itself
    // must give 1000 same files.
    for (int i = 0; i < 1000; ++i) files += Line(digest, "file" + std::to_string(i) + ".dll", i);
    const std::string bigLog = Log(Section("C:\\P\\Desktop\\") + files);
    // Folders are made in list order, so dirlog exists before dirlog/QZScrivlo.log; that inner
    // folder stands where the log should be, and the program must report no QZScrivlo.log for it.
    for (const char* side :
         {"ref", "cust", "nolog", "noscript", "dirlog", "dirlog/QZScrivlo.log", "c1", "c2", "c3", "c4"}) {
        ASSERT_EQ(0, mkdir((dir + "/" + side).c_str(), 0700));
    }
    // A copy that went through other systems may have lost its capitals.
    Write(dir + "/ref/qzscrivlo.LOG", log);
    Write(dir + "/ref/QZRegNode.reg", script);
    // cust differs from ref only in a.dll's digest, so "ref cust/" yields exactly one changed file
    // and identical scripts.
    Write(dir + "/cust/QZScrivlo.log", Log(Section("C:\\P\\Desktop\\") + Line(other, "a.dll", 1)));
    Write(dir + "/cust/QZRegNode.reg", script);
    // noscript lacks QZRegNode.reg and nolog lacks QZScrivlo.log, so as folders they fail, but
    // their single files still pair with ref's.
    Write(dir + "/noscript/QZScrivlo.log", log);
    Write(dir + "/nolog/QZRegNode.reg", script);
    Write(dir + "/dirlog/QZRegNode.reg", script);
    // A name starting with a dash, reachable only after "--" ends the options.
    Write(dir + "/-a.reg", script);
    Write(dir + "/big.log", bigLog);
    // A script whose first key is not of the form [root\path]; the cases name it in both argument
    // positions to show the same message either way.
    Write(dir + "/bad.reg", Script("[x]\r\n\r\n"));
    // other.txt begins like a log header but lacks the bars, giving the log-specific message;
    // note.txt matches neither kind, giving the general one.
    Write(dir + "/other.txt", "MD5 and more\r\n");
    Write(dir + "/note.txt", "hello\r\n");
    Write(dir + "/empty", "");
    // A fleet: c1's a.dll is another than c2's, c3's and c4's; c2's value
    // differs too.
    const std::string third(32, 'c');
    // c1 gets the third digest while c2, c3 and c4 share other, which yields two groups of
    // changes; only c2 also carries V=2.
    for (const char* side : {"c1", "c2", "c3", "c4"}) {
        const std::string own = side == std::string("c1") ? third : other;
        Write(dir + "/" + side + "/QZScrivlo.log", Log(Section("C:\\P\\Desktop\\") + Line(own, "a.dll", 1)));
        Write(dir + "/" + side + "/QZRegNode.reg",
              side == std::string("c2") ? Script("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin]\r\n\"V\"=\"2\"\r\n\r\n")
                                        : script);
    }
    // Exercises a comment line, a blank line and blanks around a pattern; install:zz* matches
    // nothing, so the report lists it with a count of 0.
    Write(dir + "/ignore.txt", "# what always differs\r\n\r\n  registry:*  \r\ninstall:zz*\r\n");
    Write(dir + "/badignore.txt", "# what always differs\n\ninstall:\n");

    // The report for ref against cust; both sides show the same line number because the same
    // helpers build both logs.
    const std::string changed =
        "Changed files (1)\n"
        "  install: a.dll\n"
        "    reference  C:\\P\\Desktop\\a.dll  size 1  md5 " +
        digest +
        "  line 8\n"
        "    customer   C:\\P\\Desktop\\a.dll  size 1  md5 " +
        other + "  line 8\n";
    // The trees block shared by the two-sided text cases; only the install tree is filled in these
    // logs.
    const std::string trees =
        "Folder trees (QZScrivlo.log)\n"
        "  shared-files tree  reference  (none)\n"
        "                     customer   (none)\n"
        "  install tree       reference  C:\\P\\Desktop\\\n"
        "                     customer   C:\\P\\Desktop\\\n"
        "  system components  reference  (none)\n"
        "                     customer   (none)\n";
    const std::string noFiles =
        "  files: 1 same, 0 changed, 0 missing, 0 extra, 0 moved, 0 not comparable\n"
        "  folder trees: 0 missing, 0 extra\n";
    const std::string sameScripts =
        "  registry keys: 1 in both, 0 missing, 0 extra\n"
        "  registry values: 1 same, 0 changed, 0 missing, 0 extra (values of missing and extra keys not counted)\n"
        "  registry records not read: 0 in the reference, 0 in the customer's, 0 without a match\n";
    const std::string branches =
        "Registry branch (QZRegNode.reg)\n"
        "                     reference  HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\n"
        "                     customer   HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\n";
    const std::string usage =
        "usage: ScrivloCompare [--format=text|csv|json|html] [--ignore=PATTERN]... [--ignore-file=FILE]\n"
        "                      [--codepage=N] REFERENCE CUSTOMER [CUSTOMER...]\n"
        "  REFERENCE, CUSTOMER: a folder holding QZScrivlo.log and QZRegNode.reg, or one of these files\n"
        "  (every side of the same kind); the report goes to the standard output.\n"
        "  --ignore: leave out files and keys whose path below their tree's root or the branch's key\n"
        "  matches (* and ?, any letter case; prefix install:, shared:, components: or registry:);\n"
        "  they are counted. --ignore-file: such patterns one a line, # for comments.\n"
        "  --codepage: the files' code page, for json and html (UTF-8); 1252 unless given.\n"
        "  Exit status: 0 nothing differs, 1 differences found, 2 trouble.\n";

    // One block per customer argument in the multi-customer text report; the reference's label is
    // "reference ref", and "ref/" is the reference itself given again as a customer, so it has no
    // differences.
    std::string places;
    for (const char* side : {"reference ref", "c1", "c2", "c3", "c4", "ref/"}) {
        places += std::string("  ") + side +
                  "\n"
                  "    shared-files tree  (none)\n"
                  "    install tree       C:\\P\\Desktop\\\n"
                  "    system components  (none)\n"
                  "    registry branch    HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\n";
    }
    const std::string referenceDll =
        "  install: a.dll\n    reference  C:\\P\\Desktop\\a.dll  size 1  md5 " + digest + "  line 8\n";
    // A customer's a.dll line under a grouped change; the side name is padded to the column by the
    // caller's literal.
    const auto custDll = [](const char* side, const std::string& md5) {
        return std::string("    ") + side + "  C:\\P\\Desktop\\a.dll  size 1  md5 " + md5 + "  line 8\n";
    };

    // Each case gives the command-line tail, an optional file piped in, and the exact status,
    // output and error text expected.
    struct Case {
        const char* arguments;  // for the shell, in the test's folder
        const char* input;      // a file piped to the standard input, or null
        int status;
        std::string out, err;
    };
    // Ordered as successful runs with statuses 0 and 1, then usage, then each fault kind, each of
    // which must exit with 2 and leave nothing on the standard output.
    const Case cases[] = {
        {"ref cust/", nullptr, 1,
         "Reference: ref\nCustomer:  cust/\n\n" + trees + branches + "\n" + changed +
             "\nSummary\n"
             "  files: 0 same, 1 changed, 0 missing, 0 extra, 0 moved, 0 not comparable\n"
             "  folder trees: 0 missing, 0 extra\n" +
             sameScripts + "  1 difference\n",
         ""},
        {"--format=csv ref/qzscrivlo.LOG cust/QZScrivlo.log", nullptr, 1,
         "class,item,where,path,name,ref_line,ref_path,ref_size,ref_md5,ref_data,"
         "cust_line,cust_path,cust_size,cust_md5,cust_data\n"
         "changed,file,install,a.dll,,8,C:\\P\\Desktop\\a.dll,1," +
             digest + ",,8,C:\\P\\Desktop\\a.dll,1," + other + ",\n",
         ""},
        // What every pattern leaves out is counted; nothing left differs.
        {"--ignore=install:a.dll ref cust", nullptr, 0,
         "Reference: ref\nCustomer:  cust\n\n" + trees + branches +
             "\nSummary\n"
             "  files: 0 same, 0 changed, 0 missing, 0 extra, 0 moved, 0 not comparable\n"
             "  folder trees: 0 missing, 0 extra\n" +
             sameScripts + "  ignored: 1 difference (install:a.dll 1)\n  no differences\n",
         ""},
        {"--format=csv --format=text ref/qzscrivlo.LOG noscript/QZScrivlo.log", nullptr, 0,
         "Reference: ref/qzscrivlo.LOG\nCustomer:  noscript/QZScrivlo.log\n\n" + trees + "\nSummary\n" + noFiles +
             "  no differences\n",
         ""},
        {"-- -a.reg nolog/QZRegNode.reg", nullptr, 0,
         "Reference: -a.reg\nCustomer:  nolog/QZRegNode.reg\n\n" + branches + "\nSummary\n" + sameScripts +
             "  no differences\n",
         ""},
        {"/dev/stdin big.log", "big.log", 0,
         "Reference: /dev/stdin\nCustomer:  big.log\n\n" +
             std::string("Folder trees (QZScrivlo.log)\n"
                         "  shared-files tree  reference  (none)\n"
                         "                     customer   (none)\n"
                         "  install tree       reference  C:\\P\\Desktop\\\n"
                         "                     customer   C:\\P\\Desktop\\\n"
                         "  system components  reference  (none)\n"
                         "                     customer   (none)\n") +
             "\nSummary\n"
             "  files: 1000 same, 0 changed, 0 missing, 0 extra, 0 moved, 0 not comparable\n"
             "  folder trees: 0 missing, 0 extra\n"
             "  no differences\n",
         ""},
        // The most widespread first: c1's a.dll comes before the others' but
        // fewer have it. The registry is ignored, and that is counted.
        {"--ignore-file=ignore.txt ref c1 c2 c3 c4 ref/", nullptr, 1,
         "Reference: ref\nCustomers: 5\n\n"
         "Compared: folder trees (QZScrivlo.log), registry branch (QZRegNode.reg)\n" +
             places + "\nChanged files (2)\n" + referenceDll + "    3 of 5 customers: c2, c3, c4\n" +
             custDll("c2", other) + custDll("c3", other) + custDll("c4", other) + referenceDll +
             "    1 of 5 customers: c1\n" + custDll("c1", third) +
             "\nSummary\n"
             "  customers: 5, 4 with differences, 1 without\n"
             "  differences, each counted once: 2\n"
             "    2  Changed files\n"
             "  per customer:\n"
             "    c1  1 difference\n"
             "    c2  1 difference, 1 ignored\n"
             "    c3  1 difference\n"
             "    c4  1 difference\n"
             "    ref/  no differences\n"
             "  customers with the same differences:\n"
             "    c2, c3, c4  (1 difference)\n"
             "    2 customers alone with their differences\n"
             "  ignored: 1 difference (registry:* 1, install:zz* 0)\n"
             "  4 differences over all customers\n",
         ""},
        {"--format=csv ref c1 c2 --ignore=install:A.DLL", nullptr, 1,
         "customer,customers,class,item,where,path,name,ref_line,ref_path,ref_size,ref_md5,ref_data,"
         "cust_line,cust_path,cust_size,cust_md5,cust_data\n"
         "c2,1,changed,value,registry,,\"\"\"V\"\"\",4,HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin,,,\"\"\"1\"\"\",4,"
         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin,,,\"\"\"2\"\"\"\n",
         "ScrivloCompare: 2 differences left out of the records by --ignore\n"},
        {"--help", nullptr, 0, usage, ""},
        {"-h ref", nullptr, 0, usage, ""},
        {"ref", nullptr, 2, "", usage},
        {"-x ref cust", nullptr, 2, "", usage + "ScrivloCompare: unknown option -x\n"},
        {"ref nolog", nullptr, 2, "", "ScrivloCompare: nolog: no QZScrivlo.log in this folder\n"},
        {"noscript ref", nullptr, 2, "", "ScrivloCompare: noscript: no QZRegNode.reg in this folder\n"},
        {"dirlog ref", nullptr, 2, "", "ScrivloCompare: dirlog: no QZScrivlo.log in this folder\n"},
        {"ref/qzscrivlo.LOG ref/QZRegNode.reg", nullptr, 2, "",
         "ScrivloCompare: the two sides hold no file of the same kind: give two folders, two logs or two scripts\n"},
        {"bad.reg ref/QZRegNode.reg", nullptr, 2, "",
         "ScrivloCompare: bad.reg: line 3: expected the branch's key line: [root\\path]\n"},
        {"ref/QZRegNode.reg bad.reg", nullptr, 2, "",
         "ScrivloCompare: bad.reg: line 3: expected the branch's key line: [root\\path]\n"},
        {"other.txt ref/qzscrivlo.LOG", nullptr, 2, "",
         "ScrivloCompare: other.txt: line 1: expected the log's header line (MD5, File Name and Size, set apart by "
         "bars)\n"},
        {"note.txt ref", nullptr, 2, "",
         "ScrivloCompare: note.txt: line 1: expected the header line of a QZScrivlo.log or the title line of a "
         "QZRegNode.reg\n"},
        {"ref/qzscrivlo.LOG empty", nullptr, 2, "",
         "ScrivloCompare: empty: line 1: expected the header line of a QZScrivlo.log or the title line of a "
         "QZRegNode.reg\n"},
        {"ref missing", nullptr, 2, "", "ScrivloCompare: missing: No such file or directory\n"},
        {"ref c1 c2 ref/QZRegNode.reg", nullptr, 2, "",
         "ScrivloCompare: ref/QZRegNode.reg: no QZScrivlo.log to compare, as the customers before it have\n"},
        {"ref c1 bad.reg", nullptr, 2, "",
         "ScrivloCompare: bad.reg: no QZScrivlo.log to compare, as the customers before it have\n"},
        {"--ignore-file=badignore.txt ref cust", nullptr, 2, "",
         "ScrivloCompare: badignore.txt: line 3: an empty pattern\n"},
        {"--codepage=932 ref cust", nullptr, 2, "",
         "ScrivloCompare: code page 932 is not one this program converts from (437, 850, 866, 874, 1250, 1251, 1252, "
         "1253, 1254, 1255, 1256, 1257, 1258, 65001)\n"},
        {"ref cust > /dev/full", nullptr, 2, "", "ScrivloCompare: the report could not be written\n"},
    };
    // The program's path comes from the build as a macro, so the test runs whatever binary the
    // build produced.
    const std::string program = SCRIVLO_COMPARE_PROGRAM;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // A read through a pipe has no size to go by.
        std::string command = "cd " + dir + " && ";
        // With input, cat feeds it through a pipe, so the program sees a stream with no size;
        // without input, the standard input is /dev/null, so nothing is ever waited for from a
        // terminal.
        if (c.input) command += "cat " + std::string(c.input) + " | ";
        // Single quotes keep a path with spaces as one word for the shell.
        command += "'" + program + "' ";
        // The redirections come before the arguments, so a case may end with its own redirection,
        // such as "> /dev/full"; the later one wins and out is left empty, as that case expects.
        command += c.input ? ">out 2>err " : "</dev/null >out 2>err ";
        command += c.arguments;
        // system returns a wait status, not the exit code; WIFEXITED rules out a death by signal
        // before WEXITSTATUS is read.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(c.status, WEXITSTATUS(status));
        // out and err are rewritten on every run, so each case reads only its own output.
        EXPECT_EQ(c.out, Slurp(dir + "/out"));
        EXPECT_EQ(c.err, Slurp(dir + "/err"));
    }
    // Removes the scratch folder; an ASSERT failing inside the loop returns early, leaving it
    // behind.
    EXPECT_EQ(0, std::system(("rm -r " + dir).c_str()));
}

}  // namespace
