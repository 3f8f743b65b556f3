// The HTML report in a real browser: headless Chromium opens a report of
// three customers from a file, with a few lines of script added at its end
// that read what the page shows and click on it. What was compared, the
// summary's counts, the customers, the table of differences against them
// and the first item of every group (its sides and lines) are rendered, a
// group collapses when its heading is clicked, the class filter hides what
// it unticks, and the page
// asks for nothing over the network: the browser's proxy is a listener
// here that notes every request (and does note one from a page that asks
// for an image). Skipped, saying so, where Chromium is not installed.
#include "compare/Report.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/compare/CompareTestText.h"

namespace {

using compare_test::Line;
using compare_test::Log;
using compare_test::Script;
using compare_test::Section;

// Returns the browser named by the SCRIVLO_CHROMIUM environment variable as given, without
// checking it can run; otherwise the first executable named chromium in a PATH folder, taking
// PATH's entries in order and an empty entry as the root folder. An empty result makes the test
// skip.
std::string FindChromium() {
    if (const char* given = std::getenv("SCRIVLO_CHROMIUM")) return given;
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');) {
        std::string candidate = folder + "/chromium";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::string();
}

// A listener on the loopback, the browser's proxy: it notes the host each
// request through it is for.
class CRequestTrap {
public:
    // Binds a TCP socket to the loopback with port zero, so the system picks a free port, which
    // getsockname then reads back. If any step fails, the constructor returns with m_nPort still 0
    // and no thread started; the test asserts on that port.
    CRequestTrap() {
        m_nSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_nSocket < 0 || bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(m_nSocket, 16) != 0 || getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        m_nPort = ntohs(address.sin_port);
        // The 50 ms poll timeout lets the loop notice m_bStop without a connection arriving.
        // Connections are taken one at a time and closed without any reply, so each request
        // through the proxy fails in the browser after being noted.
        m_thread = std::thread([this] {
            while (!m_bStop) {
                pollfd waiting = {m_nSocket, POLLIN, 0};
                if (poll(&waiting, 1, 50) <= 0) continue;
                const int connection = accept(m_nSocket, nullptr, nullptr);
                if (connection < 0) continue;
                Note(connection);
                close(connection);
            }
        });
    }
    // The stop flag is set before the join so the thread leaves its loop within one poll timeout;
    // the socket is closed only after the thread has finished polling it.
    ~CRequestTrap() {
        m_bStop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_nSocket >= 0) close(m_nSocket);
    }
    CRequestTrap(const CRequestTrap&) = delete;
    CRequestTrap& operator=(const CRequestTrap&) = delete;

    int Port() const { return m_nPort; }
    // The hosts asked for, but those of the browser's own services (its
    // updater, its account service, its clock), which it asks for whatever
    // page it shows.
    std::vector<std::string> PageHosts() {
        // Copies under the mutex because the listening thread may still be appending. Hosts build
        // up over the trap's whole life, so a second page's hosts come after the first page's.
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> hosts;
        for (const std::string& host : m_hosts) {
            if (host != "update.googleapis.com" && host != "accounts.google.com" && host != "clients2.google.com") {
                hosts.push_back(host);
            }
        }
        return hosts;
    }

private:
    // "CONNECT host:port HTTP/1.1" or "GET http://host/path HTTP/1.1".
    void Note(int connection) {
        pollfd waiting = {connection, POLLIN, 0};
        char buffer[512] = {};
        const ssize_t got = poll(&waiting, 1, 2000) > 0 ? recv(connection, buffer, sizeof buffer - 1, 0) : 0;
        std::string line(buffer, got > 0 ? static_cast<size_t>(got) : 0);
        line.resize(std::min(line.size(), line.find('\r')));
        const size_t space = line.find(' ');
        std::string target = space == std::string::npos ? std::string() : line.substr(space + 1);
        target.resize(std::min(target.size(), target.find(' ')));
        const size_t scheme = target.find("://");
        if (scheme != std::string::npos) target.erase(0, scheme + 3);
        target.resize(std::min(target.size(), target.find_first_of(":/")));
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_hosts.push_back(line.empty() ? "(a connection that said nothing)" : target);
    }

    // -1 until socket() succeeds; the destructor closes it only when non-negative.
    int m_nSocket = -1;
    // Zero means the trap could not be set up.
    int m_nPort = 0;
    // Atomic because the destructor writes it while the listening thread reads it.
    std::atomic<bool> m_bStop{false};
    // Guards m_hosts between the listening thread and PageHosts.
    std::mutex m_mutex;
    std::vector<std::string> m_hosts;
    std::thread m_thread;
};

// The page's DOM after it loaded, in a fresh profile, every request sent to
// the trap.
std::string DumpDom(const std::string& chromium, const std::string& folder, const std::string& page,
                    const CRequestTrap& trap) {
    // The counter gives each call a new profile folder, so nothing the browser stores carries from
    // one page to the next.
    static int runs = 0;
    const std::string profile = folder + "/profile" + std::to_string(++runs);
    // timeout bounds a hung browser at 120 seconds. The disable flags cut the browser's own
    // background traffic. Every request goes to the trap as proxy, and '<-loopback>' removes the
    // browser's built-in loopback bypass so loopback requests reach it too. The virtual time
    // budget lets page scripts run before the DOM is dumped; stderr goes to browser.err in the
    // folder.
    const std::string command =
        "timeout 120 '" + chromium +
        "' --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update "
        "--disable-sync --no-first-run --user-data-dir='" +
        profile + "' --proxy-server=http://127.0.0.1:" + std::to_string(trap.Port()) +
        " --proxy-bypass-list='<-loopback>' --virtual-time-budget=5000 --dump-dom 'file://" + page + "' 2>'" + folder +
        "/browser.err'";
    std::string dom;
    // Reads the whole DOM from stdout. A nonzero exit, including the status timeout gives when it
    // kills the browser, fails an expectation, but whatever was read is still returned. An empty
    // DOM makes Result return null, which the caller's assertion reports.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) dom.append(buffer, got);
        EXPECT_EQ(0, pclose(pipe)) << command;
    }
    return dom;
}

// Undoes the probe's encodeURIComponent. Each %XY becomes one byte, so an encoded UTF-8 sequence
// such as %C3%A9 comes back as its two bytes for the JSON parser; every other character is copied
// as is.
std::string Decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// What the added script saw, from the body's data-result attribute.
nlohmann::json Result(const std::string& dom) {
    // A missing marker gives null. The value ends at the next double quote, as encodeURIComponent
    // leaves none inside it. Parsing with exceptions off returns a discarded value on bad JSON, so
    // is_object fails in either case.
    const std::string marker = "data-result=\"";
    const size_t start = dom.find(marker);
    if (start == std::string::npos) return nullptr;
    const size_t end = dom.find('"', start + marker.size());
    return nlohmann::json::parse(Decoded(dom.substr(start + marker.size(), end - start - marker.size())), nullptr,
                                 false);
}

// Inserted just before </body>, this script runs after the report's content has been parsed. It
// records the innerText of the report's tables and, for each group, its heading and the first
// item's text, or null when that item is hidden. It then clicks the first heading twice, recording
// open state and visibility in between, unticks the "changed" filter, and records which groups
// remain visible. The result goes into the body's data-result attribute, where --dump-dom exposes
// it.
const char kProbe[] = R"(<script>
(function(){
function shown(e){return !!e&&e.checkVisibility();}
function text(q){return document.querySelector(q).innerText;}
var r={summary:text('table.counts'),total:text('p.total'),places:text('table.places'),
 customers:text('table.customers'),fleet:text('table.fleet'),filter:shown(document.getElementById('filter')),groups:[]};
document.querySelectorAll('details.group').forEach(function(g){var i=g.querySelector('.item');
 r.groups.push([g.querySelector('summary').innerText,shown(i)?i.innerText:null]);});
var g=document.querySelector('details.group'),i=g.querySelector('.item');
g.querySelector('summary').click();
r.collapsed=[g.open,shown(i)];
g.querySelector('summary').click();
document.querySelector('#filter input[value=changed]').click();
r.unticked=[];document.querySelectorAll('details.group').forEach(function(e){r.unticked.push(shown(e));});
r.shown=document.getElementById('shown').innerText;
document.body.setAttribute('data-result',encodeURIComponent(JSON.stringify(r)));
})();
</script>
)";

TEST(HtmlReportBrowserTest, SummaryGroupsAndFilterShowWithoutTheNetwork) {
    const std::string chromium = FindChromium();
    if (chromium.empty()) {
        GTEST_SKIP() << "chromium is not installed (tools/bootstrap installs it): the HTML report was not opened in "
                        "a browser";
    }
    // mkdtemp replaces the X's in place, so the array must be writable.
    char folderName[] = "/tmp/scrivlo-html-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folderName));
    const std::string folder = folderName;

    // Two customers with the same changed a.dll, one of them also without
    // b.dll and the Plugins key and with a value changed; one the same.
    const std::string d1(32, '1'), d2(32, '2'), d9(32, '9');
    const std::string install = Section("C:\\P\\Desktop\\");
    // The fourth log and script match the reference's, so cust-C has no differences. cust <A> has
    // a.dll changed, b.dll and the Plugins key missing, and V changed. cust-B has only a.dll
    // changed.
    const std::string logs[4] = {Log(install + Line(d1, "a.dll", 1) + Line(d2, "b.dll", 2)),
                                 Log(install + Line(d9, "a.dll", 1)),
                                 Log(install + Line(d9, "a.dll", 1) + Line(d2, "b.dll", 2)),
                                 Log(install + Line(d1, "a.dll", 1) + Line(d2, "b.dll", 2))};
    const std::string branch = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin]\r\n";
    const std::string plugins = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\\Plugins]\r\n\"A\"=\"x\"\r\n\r\n";
    const std::string scripts[4] = {
        Script(branch + "\"V\"=\"1\"\r\n\r\n" + plugins), Script(branch + "\"V\"=\"caf\xE9\"\r\n\r\n"),
        Script(branch + "\"V\"=\"1\"\r\n\r\n" + plugins), Script(branch + "\"V\"=\"1\"\r\n\r\n" + plugins)};
    // The angle brackets in a name check that the page escapes it: the expected innerText shows
    // "<A>" as text.
    const char* const names[4] = {"reference", "cust <A>", "cust-B", "cust-C"};
    InventoryLog inventories[4];
    RegScript registries[4];
    ParseError error;
    for (int s = 0; s < 4; ++s) {
        ASSERT_TRUE(ParseInventoryLog(logs[s], inventories[s], error)) << error.expected;
        ASSERT_TRUE(ParseRegScript(scripts[s], registries[s], error)) << error.expected;
    }
    CIgnoreList ignore;
    std::string why;
    // The pattern matches nothing, so the total line shows it with a count of 0.
    ASSERT_TRUE(ignore.Add("registry:Nothing*", why));
    CReportBuilder builder(ignore);
    for (int c = 1; c < 4; ++c) {
        const InventoryComparison files = CompareInventories(inventories[0], inventories[c]);
        const RegistryComparison registry = CompareScripts(registries[0], registries[c]);
        ReportInput input;
        input.referenceName = names[0];
        input.customerName = names[c];
        input.referenceLog = &inventories[0];
        input.customerLog = &inventories[c];
        input.files = &files;
        input.referenceScript = &registries[0];
        input.customerScript = &registries[c];
        input.registry = &registry;
        builder.Add(input);
    }
    std::string page;
    WriteHtmlReport(builder.Finish(), CUtf8Converter(), page);
    // Searching from the end finds the closing tag of the page itself.
    const size_t end = page.rfind("</body>");
    ASSERT_NE(std::string::npos, end);
    page.insert(end, kProbe);
    std::ofstream(folder + "/report.html", std::ios::binary) << page;
    // The image points at a host under the reserved .invalid domain, which never resolves; through
    // the proxy the request still reaches the trap. This page checks that the trap really sees
    // requests.
    std::ofstream(folder + "/asks.html", std::ios::binary)
        << "<!DOCTYPE html><title>asks</title><img src=\"http://scrivlo.invalid/x.png\">";

    CRequestTrap trap;
    ASSERT_NE(0, trap.Port());
    const nlohmann::json seen = Result(DumpDom(chromium, folder, folder + "/report.html", trap));
    ASSERT_TRUE(seen.is_object()) << "no result from the page's added script";
    EXPECT_EQ(std::vector<std::string>(), trap.PageHosts()) << "the report made network requests";

    std::string counts = "state\tgroup\tdifferences\tcustomers\n";
    const char* const rows[] = {
        "\u2212 missing\tFolder trees in the reference's log only\t0\t0",
        "\u2260 changed\tChanged files\t1\t2",
        "\u2212 missing\tMissing files: in the reference only\t1\t1",
        "\u2260 changed\tChanged registry values\t1\t1",
        "\u2212 missing\tMissing registry keys: in the reference only\t1\t1",
        "\u2212 missing\tMissing registry values: in the reference only\t0\t0",
        "+ extra\tFolder trees in the customer's log only\t0\t0",
        "+ extra\tExtra files: in the customer's only\t0\t0",
        "+ extra\tExtra registry keys: in the customer's only\t0\t0",
        "+ extra\tExtra registry values: in the customer's only\t0\t0",
        "\u2192 moved\tMoved files: the same digest and size at another path\t0\t0",
        "? not comparable\tFiles not comparable: read on one side only\t0\t0",
        "! unreadable\tRegistry records the export could not read, without a match on the other side\t0\t0",
    };
    // innerText has no final newline, hence the one appended before comparing.
    for (const char* row : rows) counts += std::string(row) + "\n";
    EXPECT_EQ(counts, seen["summary"].get<std::string>() + "\n");
    // Four distinct differences; the changed a.dll counts once for cust <A> and once for cust-B,
    // giving 4 + 1 = 5 over all customers.
    EXPECT_EQ(
        "4 differences, each counted once; 5 differences over all customers. Ignored: 0 differences "
        "(registry:Nothing* 0).",
        seen["total"]);
    std::string places = "side\tshared-files tree\tinstall tree\tsystem components\tregistry branch";
    // The reference's first cell reads its role and then its name, both "reference" here.
    for (const char* side : {"reference reference", "cust <A>", "cust-B", "cust-C"}) {
        places +=
            std::string("\n") + side + "\t(none)\tC:\\P\\Desktop\\\t(none)\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin";
    }
    EXPECT_EQ(places, seen["places"]);
    // "(no other)" on every row because no two customers have the same set of differences.
    EXPECT_EQ(
        "customer\tdifferences\tignored\tthe same differences as\ncust <A>\t4\t0\t(no other)\ncust-B\t1\t0\t(no "
        "other)\ncust-C\t0\t0\t(no other)",
        seen["customers"]);
    EXPECT_EQ(
        "state\tdifference\tcustomers\tcust <A>\tcust-B\tcust-C\n"
        "\u2260 changed\tinstall: a.dll\t2\t\u25cf\t\u25cf\t\n"
        "\u2212 missing\tinstall: b.dll\t1\t\u25cf\t\t\n"
        "\u2260 changed\t[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin] \"V\"\t1\t\u25cf\t\t\n"
        "\u2212 missing\t[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\\Plugins]\t1\t\u25cf\t\t",
        seen["fleet"]);
    // Each group's first item: its title, who has it, and every side with its line.
    const std::string dll = "\tC:\\P\\Desktop\\a.dll\tsize 1\tmd5 ";
    // Only the four groups that have items appear as details.group. In innerText the item's title
    // runs straight into its "n of 3 customers" line.
    const nlohmann::json groups = nlohmann::json::array({
        {"\u2260 changed Changed files (1)", "install: a.dll2 of 3 customers: cust <A>, cust-B\nreference" + dll + d1 +
                                                 "\tline 8\ncust <A>" + dll + d9 + "\tline 8\ncust-B" + dll + d9 +
                                                 "\tline 8"},
        {"\u2212 missing Missing files: in the reference only (1)",
         "install: b.dll1 of 3 customers: cust <A>\nreference\tC:\\P\\Desktop\\b.dll\tsize 2\tmd5 " + d2 + "\tline 9"},
        {"\u2260 changed Changed registry values (1)",
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin] \"V\"1 of 3 customers: cust <A>\nreference\t\"1\"\tline 4\ncust "
         "<A>\t\"caf\u00e9\"\tline 4"},
        {"\u2212 missing Missing registry keys: in the reference only (1)",
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\\Plugins]1 of 3 customers: cust "
         "<A>\nreference\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Corvalin\\Plugins\t1 value\tline 6"},
    });
    EXPECT_EQ(groups, seen["groups"]);
    // After the first click the group is closed and its item hidden.
    EXPECT_EQ(nlohmann::json({false, false}), seen["collapsed"]);
    EXPECT_EQ(true, seen["filter"]);
    // Unticking "changed" hides the first and third groups, both of that class, leaving two shown.
    EXPECT_EQ(nlohmann::json({false, true, false, true}), seen["unticked"]);
    EXPECT_EQ("2 shown", seen["shown"]);

    // The trap sees a page that does ask.
    DumpDom(chromium, folder, folder + "/asks.html", trap);
    // Hosts build up across both runs, so exactly this one host shows that the report page asked
    // for nothing and this page asked only for its image.
    EXPECT_EQ(std::vector<std::string>({"scrivlo.invalid"}), trap.PageHosts()) << "the page that asks";
    // Also removes every profile folder the browser runs created.
    EXPECT_EQ(0, std::system(("rm -rf '" + folder + "'").c_str()));
}

}  // namespace
