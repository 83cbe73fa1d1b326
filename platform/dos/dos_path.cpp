/*
 * Works on path text alone and never asks the host whether anything exists. A path is taken apart
 * by expandWith, which uses driveOf and splitNames, and put back together by format. The caller
 * supplies the current drive and directory, so no state is kept here.
 */
#include "platform/dos/dos_path.h"

namespace mrl::dospath {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

bool isValidName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        auto code = static_cast<unsigned char>(c);
        if (code < 32 || std::string_view("\":*<>?|").find(c) != std::string_view::npos) return false;
    }
    return true;
}

std::optional<char> driveOf(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        char d = upperAscii(path[0]);
        if (d >= 'A' && d <= 'Z') return d;
    }
    return std::nullopt;
}

std::vector<std::string> splitNames(std::string_view path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // Runs one step past the last character so that the final name, which no separator closes, is
    // stored too.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i])) {
            if (i > start) names.emplace_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

// dirOfDrive must belong to the drive that the path selects, not always to currentDrive. With
// names A, B there, "C:..\X" starts as A, B, loses B and ends as A, X.
ExpandedPath expandWith(std::string_view path, char currentDrive, const std::vector<std::string>& dirOfDrive) {
    ExpandedPath result;
    result.drive = currentDrive;
    if (auto d = driveOf(path)) {
        result.drive = *d;
        path.remove_prefix(2);
    }
    if (path.empty() || !isSeparator(path.front())) result.names = dirOfDrive;
    for (auto& name : splitNames(path)) {
        if (name == ".") continue;
        if (name == "..") {
            if (!result.names.empty()) result.names.pop_back();
            continue;
        }
        result.names.push_back(std::move(name));
    }
    result.trailingSeparator = !path.empty() && isSeparator(path.back());
    return result;
}

std::string format(const ExpandedPath& p, bool withTrailing) {
    std::string text{p.drive, ':', '\\'};
    for (std::size_t i = 0; i < p.names.size(); ++i) {
        if (i > 0) text += '\\';
        text += p.names[i];
    }
    // The root already ends in a backslash from the first line, so a second one is not added.
    if (withTrailing && p.trailingSeparator && !p.names.empty()) text += '\\';
    return text;
}

}  // namespace mrl::dospath
