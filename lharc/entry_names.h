#pragma once
// The names of archive entries as they may land in the target directory.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mrl::lharc {

// The names from the target directory down to the entry: the stored name
// split at "/" and "\", "." and empty names dropped. No result for a name
// that would leave the target: one that starts at a root or a drive
// ("/X", "\X", "C:X"), that has a ".." anywhere, or that names nothing.
std::optional<std::vector<std::string>> namesInsideTarget(std::string_view stored);

// The host path, relative to `target`, that DOS would use for these names:
// every name that exists already, in any case, keeps its stored case
// (the exact name first, else the first variant in byte order); names that
// do not exist yet are kept as the archive stores them.
std::filesystem::path hostRelativePath(const std::filesystem::path& target, const std::vector<std::string>& names);

// The names joined as DOS shows them ("SUB\FILE.TXT").
std::string dosName(const std::vector<std::string>& names);

// A name as it may be written to a terminal: its control characters
// escaped as every program of the suite escapes them (escapeControls).
std::string printableName(std::string_view name);

}  // namespace mrl::lharc
