// ScrivloCompare REFERENCE CUSTOMER [CUSTOMER...]: what differs between a
// known-good installation and customers', from the files Scrivlo wrote on
// each. The only part of the program that touches the system: the
// arguments, the files and the output. The reference is read once; the
// customers one at a time, each compared and let go before the next is
// read, so that memory grows with the reference and the differences, not
// with the number of customers.
#include "compare/CodePage.h"
#include "compare/Comparison.h"
#include "compare/IgnoreList.h"
#include "compare/Report.h"
#include "compare/TextCase.h"

#include <dirent.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/mman.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// kNothingDiffers also serves the helpers below as their success value, so any other value is the
// status to exit with.
enum ExitStatus { kNothingDiffers = 0, kDifferencesFound = 1, kTrouble = 2 };

const char kLogName[] = "QZScrivlo.log";
const char kScriptName[] = "QZRegNode.reg";

const char kUsage[] =
    "usage: ScrivloCompare [--format=text|csv|json|html] [--ignore=PATTERN]... [--ignore-file=FILE]\n"
    "                      [--codepage=N] REFERENCE CUSTOMER [CUSTOMER...]\n"
    "  REFERENCE, CUSTOMER: a folder holding QZScrivlo.log and QZRegNode.reg, or one of these files\n"
    "  (every side of the same kind); the report goes to the standard output.\n"
    "  --ignore: leave out files and keys whose path below their tree's root or the branch's key\n"
    "  matches (* and ?, any letter case; prefix install:, shared:, components: or registry:);\n"
    "  they are counted. --ignore-file: such patterns one a line, # for comments.\n"
    "  --codepage: the files' code page, for json and html (UTF-8); 1252 unless given.\n"
    "  Exit status: 0 nothing differs, 1 differences found, 2 trouble.\n";

// Returns kTrouble so that callers can report and exit in a single return statement.
int Trouble(const std::string& message) {
    std::fprintf(stderr, "ScrivloCompare: %s\n", message.c_str());
    return kTrouble;
}

int Trouble(const std::string& subject, const std::string& why) { return Trouble(subject + ": " + why); }

// A file's bytes, whole: mapped where the system can map it (the files run
// to tens of megabytes, and a mapping costs neither a copy nor a fault per
// page of a buffer), read into a buffer otherwise.
class CContents {
public:
    CContents() = default;
    ~CContents() {
#ifndef _WIN32
        if (m_pMapped != nullptr) munmap(m_pMapped, m_nSize);
#endif
    }
    CContents(const CContents&) = delete;
    CContents& operator=(const CContents&) = delete;

    // With nothing read, the view is empty: m_nSize is 0 and the buffer pointer is null.
    std::string_view View() const {
        return std::string_view(m_pMapped != nullptr ? static_cast<const char*>(m_pMapped) : m_bytes.get(), m_nSize);
    }

    bool Read(const std::string& path, std::string& why) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            why = std::strerror(errno);
            return false;
        }
        // Mapping is tried first, with reading as the fallback. A mapping stays valid after the
        // stream is closed.
        const bool read = Map(file) || ReadAll(file);
        if (!read) why = "read error";
        std::fclose(file);
        return read;
    }

private:
    bool Map(FILE* file) {
#ifndef _WIN32
        struct stat status;
        // Pipes, devices and empty files are not mapped (a zero-length mapping fails), so they
        // fall through to ReadAll.
        if (fstat(fileno(file), &status) != 0 || (status.st_mode & S_IFMT) != S_IFREG || status.st_size <= 0) {
            return false;
        }
        void* mapped =
            mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fileno(file), 0);
        if (mapped == MAP_FAILED) return false;
        m_pMapped = mapped;
        m_nSize = static_cast<size_t>(status.st_size);
        return true;
#else
        (void)file;
        return false;
#endif
    }

    // Room for the file's size and one byte more, which tells a file that
    // grew meanwhile: that one is still read to its end.
    bool ReadAll(FILE* file) {
        // 64 KiB is used when the size cannot be learned. For example, a 1000-byte file gets 1001
        // bytes of room: the first fread returns 1000 and the next returns 0, with no doubling
        // needed.
        size_t capacity = 1 << 16;
        if (std::fseek(file, 0, SEEK_END) == 0) {
            const long size = std::ftell(file);
            if (size > 0) capacity = static_cast<size_t>(size) + 1;
        }
        std::rewind(file);
        m_bytes.reset(new char[capacity]);
        m_nSize = 0;
        for (;;) {
            if (m_nSize == capacity) {
                std::unique_ptr<char[]> larger(new char[capacity * 2]);
                std::memcpy(larger.get(), m_bytes.get(), m_nSize);
                m_bytes = std::move(larger);
                capacity *= 2;
            }
            const size_t got = std::fread(m_bytes.get() + m_nSize, 1, capacity - m_nSize, file);
            if (got == 0) break;
            m_nSize += got;
        }
        // A zero-byte fread means either end of file or an error, and ferror tells the two apart.
        return std::ferror(file) == 0;
    }

    std::unique_ptr<char[]> m_bytes;
    void* m_pMapped = nullptr;
    size_t m_nSize = 0;
};

bool IsFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == S_IFDIR;
}

// Anything that is not a folder counts as a file here.
bool IsFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) != S_IFDIR;
}

// The file of that name in the folder, in any letter case (a file copied
// through other systems may have lost its capitals); empty when none.
std::string FindInFolder(const std::string& folder, const char* name) {
#ifdef _WIN32
    const char separator = '\\';
#else
    const char separator = '/';
#endif
    std::string prefix = folder;
    if (prefix.back() != '/' && prefix.back() != separator) prefix += separator;
    // The exact name is tried first, which spares a directory scan in the usual case. Otherwise
    // the first entry in readdir order that matches ignoring case is used.
    if (IsFile(prefix + name)) return prefix + name;
    std::string found;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (EqualIgnoringAsciiCase(entry->d_name, name) && IsFile(prefix + entry->d_name)) {
                found = prefix + entry->d_name;
                break;
            }
        }
        closedir(dir);
    }
    return found;
}

struct Input {
    std::string path;
    std::unique_ptr<CContents> text;
};

// One side: its log and its script, each read whole where the side has it.
struct Side {
    std::string name;
    Input log, script;
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A folder must hold both files. A single file fills only the log or only the script, and leaves
// the other path empty, which main later reads as that side lacking it.
int ReadSide(const std::string& argument, Side& side) {
    side.name = argument;
    std::string why;
    if (IsFolder(argument)) {
        side.log.path = FindInFolder(argument, kLogName);
        side.script.path = FindInFolder(argument, kScriptName);
        if (side.log.path.empty()) return Trouble(argument + ": no " + kLogName + " in this folder");
        if (side.script.path.empty()) return Trouble(argument + ": no " + kScriptName + " in this folder");
        for (Input* input : {&side.log, &side.script}) {
            input->text = std::make_unique<CContents>();
            if (!input->text->Read(input->path, why)) return Trouble(input->path + ": " + why);
        }
        return kNothingDiffers;
    }
    auto text = std::make_unique<CContents>();
    if (!text->Read(argument, why)) return Trouble(argument + ": " + why);
    // A single file is told by its first line, whatever its name.
    Input* input = nullptr;
    if (StartsWith(text->View(), "MD5 ")) {
        input = &side.log;
    } else if (StartsWith(text->View(), kRegScriptTitle)) {
        input = &side.script;
    } else {
        return Trouble(argument +
                       ": line 1: expected the header line of a QZScrivlo.log or the title line of a QZRegNode.reg");
    }
    input->path = argument;
    input->text = std::move(text);
    return kNothingDiffers;
}

int ParseFailure(const std::string& path, const ParseError& error) {
    return Trouble(path + ": line " + std::to_string(error.line) + ": expected " + error.expected);
}

enum class Format { kText, kCsv, kJson, kHtml };

struct Options {
    Format format = Format::kText;
    CIgnoreList ignore;
    CUtf8Converter converter;
    std::vector<std::string> operands;
};

// Matches the option as a prefix; the value after it may be empty.
bool TakeValue(const std::string& argument, const char* option, std::string& value) {
    const size_t length = std::strlen(option);
    if (argument.compare(0, length, option) != 0) return false;
    value = argument.substr(length);
    return true;
}

// The patterns of a file, one a line.
int AddIgnoreFile(const std::string& path, CIgnoreList& ignore) {
    CContents contents;
    std::string why;
    if (!contents.Read(path, why)) return Trouble(path + ": " + why);
    uint32_t line = 0;
    if (!ignore.AddLines(contents.View(), line, why)) {
        return Trouble(path + ": line " + std::to_string(line) + ": " + why);
    }
    return kNothingDiffers;
}

// kNothingDiffers when the arguments are good; otherwise what to exit with.
int ParseArguments(int argc, char** argv, Options& options, bool& help) {
    bool optionsEnd = false;
    std::string value;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        std::string why;
        // A lone "-" and anything after "--" are operands too.
        if (optionsEnd || argument.size() < 2 || argument[0] != '-') {
            options.operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "--help" || argument == "-h") {
            // Returns at once, so later arguments are never checked. --help still wins over errors
            // only in the arguments that follow it.
            help = true;
            return kNothingDiffers;
        } else if (TakeValue(argument, "--format=", value)) {
            const char* const names[] = {"text", "csv", "json", "html"};
            int found = -1;
            // The names are in the order of Format, so the index casts straight to it. When a
            // setting is repeated, the last one wins, while --ignore patterns accumulate.
            for (int f = 0; f < 4; ++f) {
                if (value == names[f]) found = f;
            }
            if (found < 0) {
                std::fputs(kUsage, stderr);
                return Trouble("unknown option " + argument);
            }
            options.format = static_cast<Format>(found);
        } else if (TakeValue(argument, "--ignore=", value)) {
            if (!options.ignore.Add(value, why)) return Trouble(argument, why);
        } else if (TakeValue(argument, "--ignore-file=", value)) {
            const int status = AddIgnoreFile(value, options.ignore);
            if (status != kNothingDiffers) return status;
        } else if (TakeValue(argument, "--codepage=", value)) {
            char* end = nullptr;
            const unsigned long number = std::strtoul(value.c_str(), &end, 10);
            // The checks reject an empty value, trailing characters, values beyond 32 bits, and
            // code pages Select does not know.
            if (value.empty() || *end != '\0' || number > UINT32_MAX ||
                !options.converter.Select(static_cast<uint32_t>(number))) {
                return Trouble("code page " + value + " is not one this program converts from (" + KnownCodePages() +
                               ")");
            }
        } else {
            std::fputs(kUsage, stderr);
            return Trouble("unknown option " + argument);
        }
    }
    // With fewer than two operands only the usage is printed, with no separate message.
    if (options.operands.size() < 2) {
        std::fputs(kUsage, stderr);
        return kTrouble;
    }
    return kNothingDiffers;
}

// One side read and parsed: the files' contents stay while their views are
// in use.
struct ParsedSide {
    // Declared first, so it is destroyed last, after the parsed log and script whose views point
    // into its contents.
    Side files;
    InventoryLog log;
    RegScript script;
};

// Only the kinds chosen for every side are parsed; any other file a side holds is read but left
// unparsed.
int ParseSide(bool logs, bool scripts, ParsedSide& side) {
    ParseError error;
    if (logs && !ParseInventoryLog(side.files.log.text->View(), side.log, error)) {
        return ParseFailure(side.files.log.path, error);
    }
    if (scripts && !ParseRegScript(side.files.script.text->View(), side.script, error)) {
        return ParseFailure(side.files.script.path, error);
    }
    return kNothingDiffers;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    const int parsed = ParseArguments(argc, argv, options, help);
    // Help is checked before the status, because ParseArguments returns kNothingDiffers with help
    // set.
    if (help) {
        std::fputs(kUsage, stdout);
        return kNothingDiffers;
    }
    if (parsed != kNothingDiffers) return parsed;

    ParsedSide reference;
    // The reference is only read here; it is parsed once the first customer has settled which
    // kinds are compared.
    int status = ReadSide(options.operands[0], reference.files);
    if (status != kNothingDiffers) return status;
    bool logs = false;
    bool scripts = false;
    CReportBuilder builder(options.ignore);
    for (size_t c = 1; c < options.operands.size(); ++c) {
        ParsedSide customer;
        status = ReadSide(options.operands[c], customer.files);
        if (status != kNothingDiffers) return status;
        const bool hasLog = !customer.files.log.path.empty();
        const bool hasScript = !customer.files.script.path.empty();
        if (c == 1) {
            // The first customer decides which files every side is held by.
            logs = !reference.files.log.path.empty() && hasLog;
            scripts = !reference.files.script.path.empty() && hasScript;
            if (!logs && !scripts) {
                return Trouble(
                    "the two sides hold no file of the same kind: give two folders, two logs or two scripts");
            }
            status = ParseSide(logs, scripts, reference);
            if (status != kNothingDiffers) return status;
        } else if ((logs && !hasLog) || (scripts && !hasScript)) {
            return Trouble(options.operands[c] + ": no " + (logs && !hasLog ? kLogName : kScriptName) +
                           " to compare, as the customers before it have");
        }
        status = ParseSide(logs, scripts, customer);
        if (status != kNothingDiffers) return status;

        // The pointers point at this iteration's locals and at the reference, which all end with
        // this iteration or outlive it.
        ReportInput input;
        input.referenceName = reference.files.name;
        input.customerName = customer.files.name;
        InventoryComparison files;
        RegistryComparison registry;
        // The comparison may settle a lone tree of the reference by the
        // customer's log: each customer starts from the reference as read.
        std::vector<TreeKind> kinds;
        for (const LogTree& tree : reference.log.trees) kinds.push_back(tree.kind);
        if (logs) {
            files = CompareInventories(reference.log, customer.log);
            input.referenceLog = &reference.log;
            input.customerLog = &customer.log;
            input.files = &files;
        }
        if (scripts) {
            registry = CompareScripts(reference.script, customer.script);
            input.referenceScript = &reference.script;
            input.customerScript = &customer.script;
            input.registry = &registry;
        }
        builder.Add(input);
        // Restores the kinds saved above, so the next customer is compared against the reference
        // exactly as it was parsed.
        for (size_t t = 0; t < kinds.size(); ++t) reference.log.trees[t].kind = kinds[t];
    }
    // Called once, after every customer has been added.
    const ReportModel model = builder.Finish();

    std::string report;
    // Only JSON and HTML pass through the converter; text and CSV keep the files' bytes as they
    // are.
    switch (options.format) {
    case Format::kText: WriteTextReport(model, report); break;
    case Format::kCsv:
        WriteCsvReport(model, report);
        // The records have no summary to count them in.
        if (model.ignored > 0) {
            std::fprintf(stderr, "ScrivloCompare: %u %s left out of the records by --ignore\n", model.ignored,
                         model.ignored == 1 ? "difference" : "differences");
        }
        break;
    case Format::kJson: WriteJsonReport(model, options.converter, report); break;
    case Format::kHtml: WriteHtmlReport(model, options.converter, report); break;
    }
    // The whole report is built in memory and written at once. A failed flush counts as a failed
    // write too.
    if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() || std::fflush(stdout) != 0) {
        return Trouble("the report could not be written");
    }
    // Exits with 1 when the model counts any difference, whichever format was written.
    return DifferenceCount(model) == 0 ? kNothingDiffers : kDifferencesFound;
}
