#include "diagnostics/InventoryWalk.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/InventoryFormat.h"
#include "diagnostics/InventoryLogWriter.h"
#include "diagnostics/Md5.h"
#include "diagnostics/RunState.h"

namespace {

// Files handed to the readers and not yet written, at most. Lines are
// written in order, so a large file at the head holds the files behind it
// until it is done; the readers take their next files from this window.
// With 128 of them on a tree of mixed sizes the readers' lanes ran about
// two fifths full, with 512 nearly full; each costs a few hundred bytes.
constexpr std::size_t kQueuedFiles = 512;

bool IsDotEntry(const std::u16string& name) { return name == u"." || name == u".."; }

// A folder in its two forms: as the log shows it, and as the source opens it.
struct FolderPath {
    std::string shown;
    std::u16string exact;
};

// A file's line: the digest column only when the path, as the log shows it,
// fits a path buffer.
void LogFile(CInventoryLogWriter& log, const FolderPath& folder, const InventoryEntry& entry) {
    char path[kPathCapacity];
    const bool fits = JoinPath(path, sizeof path, folder.shown.c_str(), entry.name);
    log.File(fits ? folder.exact + entry.exactName : std::u16string(), entry.name, entry.size);
}

// A subfolder as its parent's search returned it.
struct Subfolder {
    std::string name;  // as the log shows it
    std::u16string exactName;
    bool isLink;
};

// A folder whose subfolders are under way.
struct PendingFolder {
    FolderPath folder;
    bool viaLink;  // it or a folder on the way down to it is a link
    std::vector<Subfolder> subfolders;
    std::size_t next;  // the subfolder to enter next
    bool identified;   // identity has been asked for
    FolderIdentity identity;
};

// A directory search, ended when it goes out of scope.
class CSearch {
public:
    CSearch(CInventorySource& source, const std::u16string& pattern, InventoryEntry* entry)
        : m_source(source), m_search(source.BeginSearch(pattern, entry)) {}
    ~CSearch() {
        if (m_search) m_source.EndSearch(m_search);
    }
    CSearch(const CSearch&) = delete;
    CSearch& operator=(const CSearch&) = delete;

    bool Started() const { return m_search != nullptr; }
    bool Next(InventoryEntry* entry) { return m_source.NextEntry(m_search, entry); }

private:
    CInventorySource& m_source;
    void* m_search;
};

// The depth-first walk as a loop over a stack of pending folders on the heap.
// One search of each folder gives its files, written at once, and its
// subfolders, entered one after the other after them, as a recursive walk
// would.
class CFolderWalk {
public:
    CFolderWalk(const InventoryTexts& texts, CInventorySource& source)
        : m_texts(texts), m_source(source), m_log(source, source.Readers(), kQueuedFiles) {}

    CFolderWalk(const CFolderWalk&) = delete;
    CFolderWalk& operator=(const CFolderWalk&) = delete;

    void Run(const char* folder, const std::u16string* exactFolder) {
        if (!exactFolder) {
            m_log.Section(m_texts.targetDirectory, folder);
            ReportUnsearchable();
            return;
        }
        Enter(FolderPath{folder, *exactFolder}, false, nullptr);
        while (!m_pending.empty()) {
            PendingFolder& top = m_pending.back();
            if (top.next == top.subfolders.size()) {
                m_pending.pop_back();
                continue;
            }
            const Subfolder& entry = top.subfolders[top.next++];
            // Built before Enter, which may move the stack's elements.
            FolderPath subfolder{top.folder.shown + entry.name + "\\", top.folder.exact + entry.exactName + u"\\"};
            // A loop runs through a link; below one, any folder may lead back.
            const bool viaLink = top.viaLink || entry.isLink;
            FolderIdentity identity;
            if (viaLink) {
                identity = m_source.IdentifyFolder(subfolder.exact);
                if (LeadsBackUp(identity)) continue;
            }
            Enter(subfolder, viaLink, viaLink ? &identity : nullptr);
        }
    }

private:
    // The folder a root names: a root that does not end with a backslash
    // goes on with part of a name, and its search lists its parent.
    static std::u16string FolderOf(const std::u16string& exact) {
        return exact.substr(0, exact.find_last_of(u'\\') + 1);
    }

    // Whether the folder is one of those on the way down to it. Their
    // identities are asked for the first time a link makes it matter.
    bool LeadsBackUp(const FolderIdentity& identity) {
        if (!identity.known) return false;
        for (PendingFolder& pending : m_pending) {
            if (!pending.identified) {
                pending.identity = m_source.IdentifyFolder(FolderOf(pending.folder.exact));
                pending.identified = true;
            }
            if (pending.identity == identity) return true;
        }
        return false;
    }

    // The locating error for the files and for the subfolders, and "no
    // files found" between them; the log is written up to here before each
    // message is shown.
    void ReportUnsearchable() {
        m_log.Flush();
        m_source.ReportLocatingError();
        m_log.Line(m_texts.noFilesFound);
        m_log.Flush();
        m_source.ReportLocatingError();
    }

    // Writes the folder's header and its files, and keeps its subfolders
    // for the walk to enter next.
    void Enter(const FolderPath& folder, bool viaLink, const FolderIdentity* identity) {
        m_log.Section(m_texts.targetDirectory, folder.shown.c_str());

        // What fits is decided by the path as the log shows it.
        char shownPattern[kPathCapacity];
        if (!JoinPath(shownPattern, sizeof shownPattern, folder.shown.c_str(), "*.*")) {
            // Searching a shortened pattern would list a different folder.
            ReportUnsearchable();
            return;
        }

        InventoryEntry entry;
        CSearch search(m_source, folder.exact + u"*.*", &entry);
        if (!search.Started()) {
            ReportUnsearchable();
            return;
        }
        PendingFolder pending{folder, viaLink, {}, 0, identity != nullptr, identity ? *identity : FolderIdentity()};
        bool anyFile = false;
        do {
            if (!entry.isFolder) {
                LogFile(m_log, folder, entry);
                anyFile = true;
            } else if (!IsDotEntry(entry.exactName)) {
                pending.subfolders.push_back(Subfolder{entry.name, entry.exactName, entry.isLink});
            }
        } while (search.Next(&entry));
        if (!anyFile) {
            m_log.Line(m_texts.noFilesFound);
        }
        // A folder without subfolders is on the way down to none.
        if (!pending.subfolders.empty()) m_pending.push_back(std::move(pending));
    }

    const InventoryTexts& m_texts;
    CInventorySource& m_source;
    CInventoryLogWriter m_log;
    std::vector<PendingFolder> m_pending;
};

struct SystemComponent {
    const char* folder;  // appended to the Windows folder
    const char16_t* exactFolder;
    const char* file;
    const char16_t* exactFile;
    bool nativeView;  // looked up where the system itself sees system32
};

const SystemComponent kSystemComponents[] = {
    {"\\system32\\", u"system32\\", "quend.dll", u"quend.dll", false},
    {"\\system32\\", u"system32\\", "pelvarn.dll", u"pelvarn.dll", false},
    {"\\system32\\drivers\\", u"system32\\drivers\\", "trunmolk.sys", u"trunmolk.sys", true},
    {"\\system\\", u"system\\", "halvix.vxd", u"halvix.vxd", false},
};

}  // namespace

void WalkFolderTree(const char* folder, const std::u16string* exactFolder, const InventoryTexts& texts,
                    CInventorySource& source) {
    CFolderWalk walk(texts, source);
    walk.Run(folder, exactFolder);
}

void WalkSystemComponents(const char* windowsFolder, const std::u16string* exactWindowsFolder,
                          const char* targetDirectory, CInventorySource& source) {
    if (!exactWindowsFolder) return;
    CInventoryLogWriter log(source, 0, kQueuedFiles);
    bool firstFound = false;
    for (int row = 0; row < 4; ++row) {
        const SystemComponent& component = kSystemComponents[row];
        char folder[kPathCapacity];
        char pattern[kPathCapacity];
        // A component whose path does not fit is not looked up at all.
        if (!JoinPath(folder, sizeof folder, windowsFolder, component.folder) ||
            !JoinPath(pattern, sizeof pattern, folder, component.file)) {
            continue;
        }
        const FolderPath componentFolder{folder, *exactWindowsFolder + component.exactFolder};
        const auto lookUp = [&] {
            InventoryEntry entry;
            void* search = source.BeginSearch(componentFolder.exact + component.exactFile, &entry);
            if (!search) {
                return;
            }
            // The second system32 component joins the first one's section.
            const bool header = row != 1 || !firstFound;
            if (row == 0) {
                firstFound = true;
            }
            if (header) {
                log.Section(targetDirectory, folder);
            }
            // Without readers the digest is read here, inside the lookup.
            LogFile(log, componentFolder, entry);
            source.EndSearch(search);
        };
        if (component.nativeView) {
            source.InNativeSystemView(lookUp);
        } else {
            lookUp();
        }
    }
}

void LogFileDigest(const char* name, const char* folder) {
    char path[kPathCapacity];
    if (!JoinPath(path, sizeof path, folder, name)) {
        return;
    }
    char digestText[kMd5TextCapacity] = {};
    if (ComputeFileMd5(digestText, path)) {
        WriteDigestColumn(g_logFile, digestText);
    }
}
