/*
 * Translates between host directories and drive letters, with one sorted map as the only state.
 * The setting text fills it through parse and add, and text writes it back. Directories are stored
 * in the cleaned form that locate also gives its argument, so the two can be compared part by
 * part.
 */
#include "platform/dos/drive_map.h"

#include "base/text.h"

#include "platform/dos/dos_path.h"

namespace mrl {
namespace {

std::filesystem::path cleanDirectory(const std::filesystem::path& dir) {
    // Normalizing keeps a closing slash, which would count as an extra empty part when paths are
    // compared. The root "/" stays as it is.
    auto normal = dir.lexically_normal();
    auto text = normal.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

DriveMap DriveMap::parse(std::string_view setting) {
    DriveMap map;
    std::size_t start = 0;
    while (start <= setting.size()) {
        auto end = setting.find(';', start);
        if (end == std::string_view::npos) end = setting.size();
        auto entry = setting.substr(start, end - start);
        if (entry.size() >= 3 && entry[1] == '=') {
            char letter = dospath::upperAscii(entry[0]);
            std::filesystem::path dir{std::string(entry.substr(2))};
            if (letter >= 'A' && letter <= 'Z' && dir.is_absolute()) map.add(letter, dir);
        }
        start = end + 1;
    }
    // Keeps the map from ever being empty after parsing, so a first drive can be taken from it.
    if (map.drives_.empty()) map.add('C', "/");
    return map;
}

bool DriveMap::isValid(char drive) const { return drives_.contains(dospath::upperAscii(drive)); }

std::optional<std::filesystem::path> DriveMap::hostDirectory(char drive) const {
    auto it = drives_.find(dospath::upperAscii(drive));
    if (it == drives_.end()) return std::nullopt;
    return it->second;
}

std::optional<DriveMap::Location> DriveMap::locate(const std::filesystem::path& hostPath) const {
    auto path = cleanDirectory(hostPath);
    std::optional<Location> best;
    std::size_t bestLength = 0;
    for (const auto& [letter, dir] : drives_) {
        // Compares whole path parts, not characters: against /home, /home/ann gives "ann", but
        // /homes gives "../homes" and is passed over.
        auto rel = path.lexically_relative(dir);
        if (rel.empty() || *rel.begin() == "..") continue;
        auto length = dir.string().size();
        // With C=/ and D=/home, /home/ann goes to D. At equal length the earlier letter stays.
        if (best && length <= bestLength) continue;
        Location loc{letter, {}};
        for (const auto& part : rel)
            if (part != ".") loc.names.push_back(part.string());
        best = std::move(loc);
        bestLength = length;
    }
    return best;
}

void DriveMap::add(char drive, const std::filesystem::path& hostDir) {
    // A letter given twice keeps its last directory.
    drives_[dospath::upperAscii(drive)] = cleanDirectory(hostDir);
}

std::string DriveMap::text() const {
    std::string text;
    for (const auto& [letter, dir] : drives_) {
        if (!text.empty()) text += ';';
        text += letter;
        text += '=';
        text += dir.string();
    }
    return text;
}

std::string dosNameOf(std::string_view hostName) { return utf8ToCp437(hostName); }

std::string hostNameOf(std::string_view dosName) {
    for (char c : dosName)
        if (static_cast<unsigned char>(c) >= 0x80) return cp437ToUtf8(dosName);
    return std::string(dosName);  // ASCII as it is (control characters too)
}

std::optional<std::string> dosPathOf(const DriveMap& drives, const std::filesystem::path& hostPath) {
    auto loc = drives.locate(hostPath);
    if (!loc) return std::nullopt;
    // Converted only after the lookup, because the drive directories are compared as host names.
    for (std::string& name : loc->names) name = dosNameOf(name);
    return dospath::format({loc->drive, loc->names, false});
}

}  // namespace mrl
