// The HTML page: one self-contained file (its style and script inline, a
// content security policy that lets it load nothing), readable with scripts
// switched off. What was compared and the counts come first; then, for
// several customers, a table of the most widespread differences against
// the customers; then the groups, each collapsible, every item with its
// sides and their lines. Each state is marked by a sign and a word as well
// as a colour. Where scripts run, a filter by class and a text search.
//
// A page of every difference of a large comparison would not open: each
// group shows its first differences, an item its first customers, the
// table its most widespread differences and first customers, and the page
// says what it left out and that the CSV and JSON forms hold all of it.
#include "compare/Report.h"

#include <algorithm>
#include <numeric>

namespace {

// Differences shown per group; Summary and Groups both say how many lie beyond this.
constexpr size_t kItemsPerGroup = 500;
// Customer side rows written under one item.
constexpr size_t kCustomersPerItem = 20;
// Names listed for one item, or for one customer's cluster, before "and N more".
constexpr size_t kNamesPerItem = 100;
// The fleet table's rows and columns.
constexpr size_t kTableDifferences = 100;
constexpr size_t kTableCustomers = 50;
// Rows in the folders table and in the customers table.
constexpr size_t kCustomerRows = 1000;
// Characters of a value's data shown in a side row.
constexpr size_t kShownDataLength = 200;

// kSigns and kStateWords are indexed by DiffClass, so they must keep its order.
const char* const kSigns[] = {"&#8800;", "&#8594;", "&#8722;", "+", "?", "!"};  // by DiffClass
const char* const kStateWords[] = {"changed", "moved", "missing", "extra", "not comparable", "unreadable"};

// The state colours key off the same class names used as data-class values. #filter is hidden
// unless the js class is set, so without scripts the filter never shows.
const char kStyle[] = R"(body{font:14px/1.45 system-ui,sans-serif;margin:1.5em;color:#1d1d1d;background:#fff}
h1{font-size:1.45em;margin:0 0 .3em}h2{font-size:1.15em;margin:1.4em 0 .4em}
table{border-collapse:collapse;margin:.3em 0}th,td{text-align:left;padding:2px 8px;vertical-align:top;border-bottom:1px solid #e3e3e3}
th{font-weight:600;color:#444}td.n{text-align:right}
.mono{font-family:ui-monospace,Consolas,monospace;font-size:13px;word-break:break-all}
.state{display:inline-block;min-width:8.5em;font-weight:600;padding:0 5px;border-radius:3px;border:1px solid}
.changed .state{background:#fff4d1;color:#6b4e00;border-color:#d9b64a}
.missing .state{background:#fde2e1;color:#8a1c17;border-color:#d9736e}
.extra .state{background:#dff3e2;color:#1b5e28;border-color:#6fb27b}
.moved .state{background:#e1ecfb;color:#1d4b8f;border-color:#7ea2d6}
.not-comparable .state{background:#ececec;color:#3d3d3d;border-color:#a5a5a5}
.unreadable .state{background:#efe3f6;color:#5b2478;border-color:#ab82c2}
.note{background:#eef2fb;border-left:4px solid #5b78b5;padding:.4em .8em;margin:.6em 0}
details.group{border:1px solid #cfcfcf;border-radius:4px;margin:.6em 0}
details.group>summary{cursor:pointer;padding:.4em .7em;background:#f5f5f5;font-weight:600}
.item{padding:.35em .9em;border-top:1px solid #ececec}.item>.title{font-weight:600}
.who{color:#444;margin-left:.6em;font-weight:normal}
table.sides th{font-weight:normal;color:#555;white-space:nowrap}
table.fleet td.has{text-align:center}table.fleet th.c{writing-mode:vertical-rl;font-weight:normal}
#filter{display:none;position:sticky;top:0;background:#fff;padding:.4em 0;border-bottom:1px solid #ccc}
.js #filter{display:block}#filter label{margin-right:.8em}.hidden{display:none})";

// The script sets the js class, then on each checkbox change or search input hides items and fleet
// rows whose class is unchecked or whose text lacks the search text. It hides groups left with no
// visible item and updates the shown count; apply also runs once at load.
const char kScript[] = R"(document.documentElement.classList.add('js');
(function(){
var boxes=document.querySelectorAll('#filter input[type=checkbox]');
var search=document.getElementById('search');
var items=document.querySelectorAll('.item,table.fleet tr[data-class]');
var groups=document.querySelectorAll('details.group');
function apply(){
 var on={};boxes.forEach(function(b){on[b.value]=b.checked;});
 var q=search.value.toLowerCase(),shown=0;
 items.forEach(function(e){var v=on[e.dataset.class]&&(!q||e.textContent.toLowerCase().indexOf(q)>=0);
  e.classList.toggle('hidden',!v);if(v&&e.classList.contains('item'))shown++;});
 groups.forEach(function(g){g.classList.toggle('hidden',!g.querySelector('.item:not(.hidden)'));});
 document.getElementById('shown').textContent=shown+' shown';
}
boxes.forEach(function(b){b.addEventListener('change',apply);});
search.addEventListener('input',apply);
apply();
})();)";

// Writes the page in one pass into m_out. It keeps references to the model, the converter and the
// output, so all three must outlive the writer; Write is the entry point and fixes the order of
// sections.
class CHtmlWriter {
public:
    CHtmlWriter(const ReportModel& model, const CUtf8Converter& converter, std::string& out)
        : m_model(model), m_converter(converter), m_out(out) {}

    void Write();

private:
    // Text from the files or the command line, converted and escaped.
    void Text(const std::string& text) {
        // m_scratch is reused across calls to hold the converted text before it is escaped into
        // m_out.
        m_scratch.clear();
        m_converter.Append(text, m_scratch);
        for (char c : m_scratch) {
            switch (c) {
            case '&': m_out += "&amp;"; break;
            case '<': m_out += "&lt;"; break;
            case '>': m_out += "&gt;"; break;
            case '"': m_out += "&quot;"; break;
            default: m_out += c;
            }
        }
    }
    // Raw appends its text without conversion or escaping, unlike Text.
    void Raw(const char* text) { m_out += text; }
    void Number(size_t number) { m_out += std::to_string(number); }
    // A sign, a word and a colour class together mark a state, so the page still reads without
    // colour.
    void State(DiffClass kind) {
        Raw("<span class=\"state\">");
        Raw(kSigns[static_cast<int>(kind)]);
        Raw(" ");
        Raw(kStateWords[static_cast<int>(kind)]);
        Raw("</span>");
    }
    void Cell(const std::string& text, bool mono = true) {
        Raw(mono ? "<td class=\"mono\">" : "<td>");
        Text(text);
        Raw("</td>");
    }
    // Only exactly 1 takes the singular: 0 gives "0 customers".
    void Count(size_t count, const char* one, const char* many) {
        Number(count);
        Raw(" ");
        Raw(count == 1 ? one : many);
    }

    void Head();
    void Places();
    void Summary();
    void Customers();
    void Filter();
    void FleetTable();
    void Groups();
    void Item(const ReportDifference& difference);
    void SideRow(const ReportDifference& difference, const ReportSide& side, const std::string& label);
    std::string Title(const ReportDifference& difference) const;

    const ReportModel& m_model;
    const CUtf8Converter& m_converter;
    std::string& m_out;
    std::string m_scratch;
};

void CHtmlWriter::Head() {
    // default-src 'none' lets the page load nothing; the only style and script allowed are inline
    // ones, which is why kStyle and kScript are written into the page.
    Raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
        "script-src 'unsafe-inline'\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>ScrivloCompare: ");
    Text(m_model.referenceName);
    Raw(" against ");
    Count(m_model.customers.size(), "customer", "customers");
    Raw("</title>\n<style>\n");
    Raw(kStyle);
    Raw("\n</style>\n</head>\n<body>\n<h1>ScrivloCompare report</h1>\n<p>Reference <b class=\"mono\">");
    Text(m_model.referenceName);
    Raw("</b> against ");
    Count(m_model.customers.size(), "customer", "customers");
    Raw("; compared: ");
    if (m_model.logs) Raw("the folder trees (QZScrivlo.log)");
    if (m_model.logs && m_model.scripts) Raw(" and ");
    if (m_model.scripts) Raw("the registry branch (QZRegNode.reg)");
    Raw(".</p>\n");
}

void CHtmlWriter::Places() {
    Raw("<table class=\"places\"><tr><th>side</th>");
    if (m_model.logs) {
        for (const char* title : {"shared-files tree", "install tree", "system components"}) {
            Raw("<th>");
            Raw(title);
            Raw("</th>");
        }
    }
    if (m_model.scripts) Raw("<th>registry branch</th>");
    Raw("</tr>\n");
    // Row 0 is the reference and the rows after it are customers, capped at kCustomerRows.
    const size_t rows = 1 + std::min(m_model.customers.size(), kCustomerRows);
    for (size_t row = 0; row < rows; ++row) {
        // With a single customer, the reference's folders come from that customer's
        // referencePlaces, not from the model's.
        const ReportPlaces& places =
            row == 0 ? (m_model.Fleet() ? m_model.referencePlaces : m_model.customers[0].referencePlaces)
                     : m_model.customers[row - 1].places;
        Raw("<tr><th class=\"mono\">");
        if (row == 0) {
            Raw("reference ");
            Text(m_model.referenceName);
        } else {
            Text(m_model.customers[row - 1].name);
        }
        Raw("</th>");
        if (m_model.logs) {
            // One cell per root under the three tree headers, with "(none)" where the root is
            // empty.
            for (const std::string& root : places.roots) Cell(root.empty() ? "(none)" : root);
        }
        if (m_model.scripts) Cell(places.branch.empty() ? "(no key)" : places.branch);
        Raw("</tr>\n");
    }
    Raw("</table>\n");
    if (m_model.customers.size() > kCustomerRows) {
        Raw("<p class=\"note\">The folders of the first ");
        Number(kCustomerRows);
        Raw(" customers are shown; the JSON form (--format=json) names those of all ");
        Number(m_model.customers.size());
        Raw(".</p>\n");
    }
}

void CHtmlWriter::Summary() {
    Raw("<h2 id=\"summary\">Summary</h2>\n<table "
        "class=\"counts\"><tr><th>state</th><th>group</th><th>differences</th>");
    if (m_model.Fleet()) Raw("<th>customers</th>");
    Raw("</tr>\n");
    for (int g = 0; g < kReportGroupCount; ++g) {
        const ReportGroup& group = kReportGroups[g];
        // Registry groups are skipped unless scripts were compared, and file groups unless logs
        // were.
        if ((group.registry && !m_model.scripts) || (!group.registry && !m_model.logs)) continue;
        Raw("<tr class=\"");
        Raw(kClassNames[static_cast<int>(group.kind)]);
        Raw("\"><td>");
        State(group.kind);
        Raw("</td><td>");
        // Only non-empty groups link to their anchor, because Groups writes a details element only
        // for groups that have differences.
        if (m_model.groupCounts[g] > 0) {
            Raw("<a href=\"#g");
            Number(static_cast<size_t>(g));
            Raw("\">");
            Raw(group.title);
            Raw("</a>");
        } else {
            Raw(group.title);
        }
        Raw("</td><td class=\"n\">");
        Number(m_model.groupCounts[g]);
        Raw("</td>");
        if (m_model.Fleet()) {
            size_t customers = 0;
            // Counts the customers with at least one difference in group g; the bool adds 0 or 1.
            for (const ReportCustomer& customer : m_model.customers) customers += customer.groupCounts[g] > 0;
            Raw("<td class=\"n\">");
            Number(customers);
            Raw("</td>");
        }
        Raw("</tr>\n");
    }
    Raw("</table>\n<p class=\"total\">");
    const size_t total = DifferenceCount(m_model);
    if (total == 0) {
        Raw("No differences.");
    } else if (m_model.Fleet()) {
        Count(m_model.differences.size(), "difference", "differences");
        Raw(", each counted once; ");
        Count(total, "difference", "differences");
        Raw(" over all customers.");
    } else {
        Count(total, "difference", "differences");
        Raw(".");
    }
    if (!m_model.patterns.empty()) {
        Raw(" Ignored: ");
        Count(m_model.ignored, "difference", "differences");
        Raw(" (");
        for (size_t p = 0; p < m_model.patterns.size(); ++p) {
            if (p > 0) Raw(", ");
            Raw("<span class=\"mono\">");
            Text(m_model.patterns[p].text);
            Raw("</span> ");
            Number(m_model.patternIgnored[p]);
        }
        Raw(").");
    }
    Raw("</p>\n");
    // Single-customer pages also show what matched, taken from customers[0].
    if (!m_model.Fleet()) {
        const ReportCustomer& customer = m_model.customers[0];
        Raw("<p>The same: ");
        if (m_model.logs) Count(customer.filesSame, "file", "files");
        if (m_model.logs && m_model.scripts) Raw(", ");
        if (m_model.scripts) {
            Count(customer.keysInBoth, "registry key", "registry keys");
            Raw(", ");
            Count(customer.valuesSame, "registry value", "registry values");
            Raw(" (values of missing and extra keys not counted). Registry records not read: ");
            Number(customer.unreadableReference);
            Raw(" in the reference, ");
            Number(customer.unreadableCustomer);
            Raw(" in the customer's");
        }
        Raw(".</p>\n");
    }
    // Sums what each group holds beyond kItemsPerGroup: groups of 700 and 100 leave out 200.
    size_t leftOut = 0;
    for (int g = 0; g < kReportGroupCount; ++g) {
        if (m_model.groupCounts[g] > kItemsPerGroup) leftOut += m_model.groupCounts[g] - kItemsPerGroup;
    }
    if (leftOut > 0) {
        Raw("<p class=\"note\">This page leaves out ");
        Count(leftOut, "difference", "differences");
        Raw(" of ");
        Number(m_model.differences.size());
        Raw(": each group shows its first ");
        Number(kItemsPerGroup);
        Raw(". The CSV and JSON forms (--format=csv, --format=json) hold all of them.</p>\n");
    }
}

void CHtmlWriter::Customers() {
    Raw("<h2 id=\"customers\">Customers</h2>\n<table class=\"customers\"><tr><th>customer</th><th>differences</th>"
        "<th>ignored</th><th>the same differences as</th></tr>\n");
    const size_t rows = std::min(m_model.customers.size(), kCustomerRows);
    for (size_t c = 0; c < rows; ++c) {
        const ReportCustomer& customer = m_model.customers[c];
        Raw("<tr><td class=\"mono\">");
        Text(customer.name);
        Raw("</td><td class=\"n\">");
        Number(customer.differences);
        Raw("</td><td class=\"n\">");
        Number(customer.ignored);
        Raw("</td><td class=\"mono\">");
        // The cluster lists customer indexes including this customer, who is skipped by index.
        const std::vector<uint32_t>& cluster = m_model.clusters[customer.cluster];
        size_t named = 0;
        for (uint32_t other : cluster) {
            if (other == c) continue;
            if (named > 0) Raw(", ");
            // named counts the names written so far. At kNamesPerItem the list ends with "and N
            // more", where N leaves out this customer and the names shown: a cluster of 105 shows
            // 100 names and "and 4 more".
            if (named++ == kNamesPerItem) {
                Raw("and ");
                Number(cluster.size() - 1 - kNamesPerItem);
                Raw(" more");
                break;
            }
            Text(m_model.customers[other].name);
        }
        if (named == 0) Raw("(no other)");
        Raw("</td></tr>\n");
    }
    Raw("</table>\n");
    if (m_model.customers.size() > rows) {
        Raw("<p class=\"note\">The first ");
        Number(rows);
        Raw(" of ");
        Number(m_model.customers.size());
        Raw(" customers are listed; the JSON form (--format=json) lists all of them.</p>\n");
    }
}

void CHtmlWriter::Filter() {
    Raw("<div id=\"filter\">Show: ");
    // The six boxes follow the DiffClass values; their values are the class names the script
    // compares with each element's data-class.
    for (int kind = 0; kind < 6; ++kind) {
        Raw("<label class=\"");
        Raw(kClassNames[kind]);
        Raw("\"><input type=\"checkbox\" checked value=\"");
        Raw(kClassNames[kind]);
        Raw("\"> ");
        State(static_cast<DiffClass>(kind));
        Raw("</label>");
    }
    Raw("<label>Search: <input id=\"search\" type=\"search\"></label> <span id=\"shown\"></span></div>\n");
}

void CHtmlWriter::FleetTable() {
    if (m_model.differences.empty()) return;
    std::vector<size_t> order(m_model.differences.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable sort, most sightings first; differences with equal counts keep their order from the
    // model.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return m_model.differences[a].sightings.size() > m_model.differences[b].sightings.size();
    });
    const size_t rows = std::min(order.size(), kTableDifferences);
    const size_t columns = std::min(m_model.customers.size(), kTableCustomers);
    Raw("<h2 id=\"fleet\">Differences by customer</h2>\n<table class=\"fleet\"><tr><th>state</th><th>difference</th>"
        "<th>customers</th>");
    for (size_t c = 0; c < columns; ++c) {
        Raw("<th class=\"c mono\">");
        Text(m_model.customers[c].name);
        Raw("</th>");
    }
    Raw("</tr>\n");
    // has marks which of the shown customer columns saw the difference. Customers past
    // kTableCustomers get no column but are still counted in the customers cell.
    std::vector<char> has(columns);
    for (size_t r = 0; r < rows; ++r) {
        const ReportDifference& difference = m_model.differences[order[r]];
        Raw("<tr data-class=\"");
        Raw(kClassNames[static_cast<int>(difference.kind)]);
        Raw("\" class=\"");
        Raw(kClassNames[static_cast<int>(difference.kind)]);
        Raw("\"><td>");
        State(difference.kind);
        Raw("</td>");
        Cell(Title(difference));
        Raw("<td class=\"n\">");
        Number(difference.sightings.size());
        Raw("</td>");
        std::fill(has.begin(), has.end(), 0);
        for (const Sighting& sighting : difference.sightings) {
            if (sighting.customer < columns) has[sighting.customer] = 1;
        }
        for (size_t c = 0; c < columns; ++c) {
            Raw(has[c] ? "<td class=\"has\">&#9679;</td>" : "<td class=\"has\"></td>");
        }
        Raw("</tr>\n");
    }
    Raw("</table>\n");
    // The note appears only when rows or columns were cut.
    if (rows < order.size() || columns < m_model.customers.size()) {
        Raw("<p class=\"note\">The table shows the ");
        Number(rows);
        Raw(" most widespread of ");
        Count(order.size(), "difference", "differences");
        Raw(" against the first ");
        Number(columns);
        Raw(" of ");
        Count(m_model.customers.size(), "customer", "customers");
        Raw("; the groups below name every customer of a difference, and the CSV and JSON forms hold all of "
            "them.</p>\n");
    }
}

std::string CHtmlWriter::Title(const ReportDifference& difference) const {
    // For keys and values the path comes from the reference, or from the first sighting when the
    // reference side is absent.
    const std::string& path =
        difference.reference.present ? difference.reference.path : difference.sightings.front().path;
    switch (difference.item) {
    case DiffItem::kTree: return difference.where + " tree";
    case DiffItem::kFile: return difference.where + ": " + difference.path;
    case DiffItem::kKey: return "[" + path + "]";
    case DiffItem::kValue: return "[" + path + "] " + difference.name;
    case DiffItem::kRecord: break;
    }
    // A record's title is its data text, or the fallback wording when it has none.
    const ReportSide& side = difference.reference.present ? difference.reference : difference.customer;
    return side.data.empty() ? "a key that could not be read" : side.data;
}

// Cells depend on the item, and the last cell always gives the side's line.
void CHtmlWriter::SideRow(const ReportDifference& difference, const ReportSide& side, const std::string& label) {
    Raw("<tr><th class=\"mono\">");
    Text(label);
    Raw("</th>");
    switch (difference.item) {
    case DiffItem::kTree: Cell(side.path); break;
    case DiffItem::kFile:
        Cell(side.path);
        Cell("size " + side.size, false);
        Cell(side.md5.empty() ? "no digest (not read)" : "md5 " + side.md5);
        break;
    case DiffItem::kKey:
        Cell(side.path);
        Cell(std::to_string(side.values) + (side.values == 1 ? " value" : " values"), false);
        break;
    case DiffItem::kValue:
        // Long data is cut at kShownDataLength chars of the std::string and its full length is
        // stated: 350 characters show 200 plus "(350 characters ...)".
        Cell(side.data.size() <= kShownDataLength
                 ? side.data
                 : side.data.substr(0, kShownDataLength) + "... (" + std::to_string(side.data.size()) +
                       " characters; the CSV and JSON forms hold them all)");
        break;
    case DiffItem::kRecord:
        Cell(side.path.empty() ? std::string() : "[" + side.path + "]");
        Cell(side.data.empty() ? "a key that could not be read" : side.data);
        break;
    }
    Raw("<td>line ");
    Number(side.line);
    Raw("</td></tr>\n");
}

void CHtmlWriter::Item(const ReportDifference& difference) {
    // data-class lets the script filter the item, and the search matches its whole text, customer
    // names included.
    Raw("<div class=\"item\" data-class=\"");
    Raw(kClassNames[static_cast<int>(difference.kind)]);
    Raw("\"><div class=\"title mono\">");
    Text(Title(difference));
    if (m_model.Fleet()) {
        Raw("<span class=\"who\">");
        Number(difference.sightings.size());
        Raw(" of ");
        Count(m_model.customers.size(), "customer", "customers");
        Raw(": ");
        for (size_t s = 0; s < difference.sightings.size(); ++s) {
            if (s > 0) Raw(", ");
            // At kNamesPerItem names the list ends: 130 sightings show 100 names and "and 30
            // more".
            if (s == kNamesPerItem) {
                Raw("and ");
                Number(difference.sightings.size() - kNamesPerItem);
                Raw(" more");
                break;
            }
            Text(m_model.customers[difference.sightings[s].customer].name);
        }
        Raw("</span>");
    }
    Raw("</div>\n<table class=\"sides\">\n");
    if (difference.reference.present) SideRow(difference, difference.reference, "reference");
    if (difference.customer.present) {
        // Customer rows appear only when the difference has a customer side, so a missing item
        // shows the reference alone; each row comes from CustomerSide(s).
        const size_t rows = std::min(difference.sightings.size(), kCustomersPerItem);
        for (size_t s = 0; s < rows; ++s) {
            SideRow(difference, difference.CustomerSide(s),
                    m_model.Fleet() ? m_model.customers[difference.sightings[s].customer].name : "customer");
        }
        if (rows < difference.sightings.size()) {
            Raw("<tr><td colspan=\"5\">and ");
            Number(difference.sightings.size() - rows);
            Raw(" more customers (the CSV and JSON forms give each one's path and line)</td></tr>\n");
        }
    }
    Raw("</table></div>\n");
}

void CHtmlWriter::Groups() {
    Raw("<h2 id=\"differences\">Differences</h2>\n");
    if (m_model.differences.empty()) Raw("<p>No differences.</p>\n");
    size_t at = 0;
    // Walks the differences in runs. This relies on each group's differences being contiguous and
    // on groupCounts[g] equalling the run's length, since at advances by count.
    while (at < m_model.differences.size()) {
        const uint32_t g = m_model.differences[at].group;
        const ReportGroup& group = kReportGroups[g];
        const size_t count = m_model.groupCounts[g];
        Raw("<details class=\"group ");
        Raw(kClassNames[static_cast<int>(group.kind)]);
        Raw("\" id=\"g");
        Number(g);
        Raw("\" open><summary>");
        State(group.kind);
        Raw(" ");
        Raw(group.title);
        Raw(" (");
        Number(count);
        Raw(")</summary>\n");
        // Items past kItemsPerGroup are not written, but the run is still stepped over as a whole.
        for (size_t i = 0; i < count; ++i) {
            if (i < kItemsPerGroup) Item(m_model.differences[at + i]);
        }
        if (count > kItemsPerGroup) {
            Raw("<p class=\"note\">The first ");
            Number(kItemsPerGroup);
            Raw(" of ");
            Number(count);
            Raw(" are shown here; the CSV and JSON forms (--format=csv, --format=json) hold all of them.</p>\n");
        }
        Raw("</details>\n");
        at += count;
    }
}

void CHtmlWriter::Write() {
    Head();
    Places();
    Summary();
    // Customers and FleetTable appear only when Fleet() holds.
    if (m_model.Fleet()) Customers();
    Filter();
    if (m_model.Fleet()) FleetTable();
    Groups();
    // The script comes last so that the elements it looks up already exist when it runs.
    Raw("<script>\n");
    Raw(kScript);
    Raw("\n</script>\n</body>\n</html>\n");
}

}  // namespace

void WriteHtmlReport(const ReportModel& model, const CUtf8Converter& converter, std::string& out) {
    CHtmlWriter writer(model, converter, out);
    writer.Write();
}
