/*
 * Turns the name stored for an archive entry into a place below the target directory.
 * extractArchive first splits and checks it with namesInsideTarget, then builds from the same list
 * the DOS form for its messages and the path for writing, so a refused name never reaches the disk
 * lookups.
 */
#include "lharc/entry_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include "base/escaped_text.h"
#include "platform/dos/dos_path.h"

namespace mrl::lharc {

std::optional<std::vector<std::string>> namesInsideTarget(std::string_view stored) {
    if (stored.empty() || dospath::isSeparator(stored.front())) return std::nullopt;
    if (stored.size() >= 2 && stored[1] == ':') return std::nullopt;
    std::vector<std::string> names;
    std::size_t start = 0;
    // At start == size one more empty piece is read and dropped: "A/" gives "A", then "", and
    // start 3 ends the loop.
    while (start <= stored.size()) {
        std::size_t end = start;
        while (end < stored.size() && !dospath::isSeparator(stored[end])) ++end;
        auto name = stored.substr(start, end - start);
        if (name == "..") return std::nullopt;
        if (!name.empty() && name != ".") names.emplace_back(name);
        start = end + 1;
    }
    if (names.empty()) return std::nullopt;
    return names;
}

namespace {

std::string storedVariant(const std::filesystem::path& dir, const std::string& name) {
    struct stat st {};
    // lstat finds a dangling symbolic link too, so it counts as an existing name.
    if (::lstat((dir / name).c_str(), &st) == 0) return name;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return name;
    std::optional<std::string> best;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        if (entry != "." && entry != ".." && dospath::equalsIgnoreCase(entry, name) && (!best || entry < *best))
            best = entry;
    }
    ::closedir(d);
    return best.value_or(name);
}

}  // namespace

std::filesystem::path hostRelativePath(const std::filesystem::path& target, const std::vector<std::string>& names) {
    std::filesystem::path relative;
    // Each lookup happens in the folder the earlier names resolved to, so a folder's case is
    // settled before its contents are searched.
    for (const auto& name : names) relative /= storedVariant(target / relative, name);
    return relative;
}

std::string dosName(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) text += '\\';
        text += name;
    }
    return text;
}

std::string printableName(std::string_view name) { return escapeControls(name); }

}  // namespace mrl::lharc
