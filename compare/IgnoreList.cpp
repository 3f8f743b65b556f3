/*
 * Holds ignore patterns in the order they were added, each with an optional place prefix split
 * off. It matches an item's place and path against them using a wildcard matcher that folds ASCII
 * case. AddLines passes each meaningful line of a pattern file to Add and stops at the first one
 * Add rejects. Match returns the index of the first pattern whose place is empty or equal to the
 * item's and whose wildcard matches the whole path.
 */
#include "compare/IgnoreList.h"

#include "compare/TextCase.h"

namespace {

// Prefixes are tried in this order and compared case-sensitively, so "Shared:x" keeps no prefix
// and is matched everywhere as the whole text.
const char* const kPlaces[] = {"shared", "install", "components", "registry"};

}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view text) {
    // The last * seen and where the text stood when it was: on a mismatch
    // that star takes one character more. A later star never needs the
    // earlier one to take more, so this does not backtrack further.
    size_t p = 0, t = 0;
    size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || FoldAsciiCase(pattern[p]) == FoldAsciiCase(text[t]))) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // Example, "a*c" against "abcc": the star first takes nothing, then "b". At t=2 the
            // "c" matches and p reaches the end with one "c" left. That mismatch sends p back past
            // the star with resume 3, and the last "c" then matches.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool CIgnoreList::Add(std::string_view text, std::string& why) {
    IgnorePattern pattern;
    pattern.text.assign(text);
    std::string_view rest = text;
    for (const char* place : kPlaces) {
        const std::string_view name = place;
        // The size test makes sure the colon's index exists. "shared:" alone passes it, then fails
        // below as an empty pattern.
        if (rest.size() > name.size() && rest[name.size()] == ':' && rest.substr(0, name.size()) == name) {
            pattern.where.assign(name);
            rest.remove_prefix(name.size() + 1);
            break;
        }
    }
    if (rest.empty()) {
        why = "an empty pattern";
        return false;
    }
    pattern.pattern.assign(rest);
    m_patterns.push_back(pattern);
    return true;
}

bool CIgnoreList::AddLines(std::string_view text, uint32_t& badLine, std::string& why) {
    uint32_t number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Every line is counted, blank and # lines too, so badLine is the line's number in the
        // file as given.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        // Trailing spaces and tabs go as well; find_last_not_of cannot fail here because a
        // non-blank character was found at first.
        line = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
        if (!Add(line, why)) {
            badLine = number;
            return false;
        }
    }
    return true;
}

int CIgnoreList::Match(std::string_view where, std::string_view path) const {
    for (size_t i = 0; i < m_patterns.size(); ++i) {
        const IgnorePattern& pattern = m_patterns[i];
        // Places are compared exactly, so where must be spelled as the prefixes are.
        if (!pattern.where.empty() && pattern.where != where) continue;
        if (MatchWildcard(pattern.pattern, path)) return static_cast<int>(i);
    }
    return -1;
}
