#pragma once
// Pure helpers for DOS path texts: drive prefixes, separators, expansion of
// relative parts, case-insensitive name comparison.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mrl::dospath {

// Backslash, and the forward slash that is accepted in its place.
constexpr bool isSeparator(char c) { return c == '\\' || c == '/'; }

constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// Whether DOS takes the text as one file or directory name: not empty, and
// without the characters it never allows in a name (control characters,
// the drive colon, the wildcards and the quote, redirection and pipe
// characters). Names longer than 8.3 and the other punctuation a host name
// may hold are allowed.
bool isValidName(std::string_view name);

// The drive letter (upper case) of a path that starts with "X:".
std::optional<char> driveOf(std::string_view path);

// Names between the separators; empty names are dropped.
std::vector<std::string> splitNames(std::string_view path);

// A path split into drive, the names from the root (., .. resolved, never
// above the root) and whether it ended in a separator.
struct ExpandedPath {
    char drive = 'C';
    std::vector<std::string> names;
    bool trailingSeparator = false;
};

// Expands a DOS path: a drive prefix selects the drive (else currentDrive);
// the rest is relative to that drive's current directory (names from the
// root, dirOfDrive) unless it starts with a separator.
ExpandedPath expandWith(std::string_view path, char currentDrive, const std::vector<std::string>& dirOfDrive);

// "C:\A\B", with a closing backslash when the path had one and is not the root.
std::string format(const ExpandedPath& p, bool withTrailing = true);

}  // namespace mrl::dospath
