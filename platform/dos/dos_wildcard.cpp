/*
 * Matches a name against a pattern in two independent halves, base and extension, and both must
 * match. Thus "*.*" also takes "README": its extension is empty, and "*" accepts an empty part.
 */
#include "platform/dos/dos_wildcard.h"

#include <utility>

#include "platform/dos/dos_path.h"

namespace mrl {
namespace {

std::pair<std::string_view, std::string_view> splitAtLastDot(std::string_view s) {
    auto dot = s.rfind('.');
    if (dot == std::string_view::npos) return {s, {}};
    return {s.substr(0, dot), s.substr(dot + 1)};
}

bool matchesPart(std::string_view pattern, std::string_view part) {
    std::size_t i = 0;
    for (; i < pattern.size(); ++i) {
        char p = pattern[i];
        if (p == '*') return true;
        if (i >= part.size()) {
            // The name part is used up: only "?" (matching nothing) may follow.
            for (; i < pattern.size(); ++i)
                if (pattern[i] != '?' && pattern[i] != '*') return false;
            return true;
        }
        if (p != '?' && dospath::upperAscii(p) != dospath::upperAscii(part[i])) return false;
    }
    // The pattern is used up, so characters left in the name mean no match: "AB" does not take
    // "ABC".
    return i >= part.size();
}

}  // namespace

bool matchesDosPattern(std::string_view pattern, std::string_view name) {
    auto [patternBase, patternExt] = splitAtLastDot(pattern);
    auto [nameBase, nameExt] = splitAtLastDot(name);
    return matchesPart(patternBase, nameBase) && matchesPart(patternExt, nameExt);
}

bool hasWildcards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

}  // namespace mrl
