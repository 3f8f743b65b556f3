// Items a support desk leaves out of a report: paths below a tree's root
// (files) or key paths below the branch's key (keys, values, records), by
// patterns with * (any run of characters, backslashes too) and ? (one
// character), matched whole and without regard to ASCII letter case, as
// Windows matches names. A prefix says where a pattern applies: install:,
// shared:, components: or registry:; without one it applies everywhere.
// A value also matches by its key's path, a backslash and its name as
// written without the double quotes (@ for the default value).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct IgnorePattern {
    std::string text;     // as given
    std::string where;    // shared, install, components or registry; empty: everywhere
    std::string pattern;  // after the prefix
};

class CIgnoreList {
public:
    // Adds one pattern; false, and why, for an empty one.
    bool Add(std::string_view text, std::string& why);
    // Adds the patterns of a file: one a line, blank lines and lines
    // starting with # left out. False, with the line and why, when one is
    // not a pattern.
    bool AddLines(std::string_view text, uint32_t& badLine, std::string& why);

    // The first pattern an item at where (as the records name it) and path
    // matches, or -1.
    int Match(std::string_view where, std::string_view path) const;

    const std::vector<IgnorePattern>& Patterns() const { return m_patterns; }

private:
    std::vector<IgnorePattern> m_patterns;
};

// Whether text matches pattern whole (*, ?, ASCII letters in any case).
bool MatchWildcard(std::string_view pattern, std::string_view text);
