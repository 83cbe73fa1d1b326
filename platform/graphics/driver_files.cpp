/*
 * Finds a driver descriptor by name in a host directory and decides from its text whether it
 * serves a given adapter. The reader that driverFilesIn returns supplies the bytes or nullopt;
 * driverServes then walks them through nextLine, which only moves a view along the caller's text,
 * so no line is copied.
 */
#include "platform/graphics/driver_files.h"

#include <algorithm>
#include <system_error>

#include "base/small_file.h"

namespace mrl {

namespace {

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Up to one byte past the limit, so that driverServes() sees an overlong file.
std::optional<std::string> readDriverFile(const std::filesystem::path& path) {
    SmallFile file = readSmallFile(path.c_str(), kMaxDriverFileSize);
    if (file.result != SmallFileResult::Read) return std::nullopt;
    return std::move(file.bytes);
}

// Cuts the first line off rest and drops its LF or CRLF. A last line without a newline is returned
// whole and leaves rest empty, which ends the caller's loop.
std::string_view nextLine(std::string_view& rest) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

DriverFileReader driverFilesIn(const std::filesystem::path& directory) {
    // The directory is captured by value, so the reader can outlive the argument.
    return [directory](const std::string& name) -> std::optional<std::string> {
        std::error_code ec;
        // An exact name wins over one differing only in case and spares the directory scan.
        if (std::filesystem::is_regular_file(directory / name, ec)) return readDriverFile(directory / name);
        for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
            if (sameNameIgnoringCase(it->path().filename().string(), name) && it->is_regular_file(ec))
                return readDriverFile(it->path());
        }
        return std::nullopt;
    };
}

bool driverServes(std::string_view content, std::string_view adapter) {
    if (content.size() > kMaxDriverFileSize) return false;
    std::string_view rest = content;
    if (nextLine(rest) != kDriverSignature) return false;
    constexpr std::string_view key = "adapters=";
    while (!rest.empty()) {
        std::string_view line = nextLine(rest);
        if (line.substr(0, key.size()) != key) continue;
        std::string_view list = line.substr(key.size());
        // Items are compared whole and case-sensitively: for "EGA,VGA" and VGA, "EGA" fails, the
        // list shrinks to "VGA", and that matches.
        while (!list.empty()) {
            std::size_t comma = list.find(',');
            if (list.substr(0, comma) == adapter) return true;
            list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        }
    }
    return false;
}

}  // namespace mrl
