#pragma once
// DOS drive letters mapped to host directories, read from a setting such as
// "C=/;A=/media/floppy". Letters without an entry are invalid drives.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mrl {

class DriveMap {
public:
    // Entries "X=/host/dir" separated by ";"; malformed entries and relative
    // directories are skipped. No valid entry at all gives drive C at "/".
    static DriveMap parse(std::string_view setting);

    [[nodiscard]] bool isValid(char drive) const;
    // Host directory of a drive (upper or lower case letter).
    [[nodiscard]] std::optional<std::filesystem::path> hostDirectory(char drive) const;
    [[nodiscard]] const std::map<char, std::filesystem::path>& drives() const { return drives_; }

    struct Location {
        char drive;
        std::vector<std::string> names;  // from the drive's root
    };
    // The drive whose directory holds the host path (the longest match), and
    // the names below it; nullopt when no drive holds it.
    [[nodiscard]] std::optional<Location> locate(const std::filesystem::path& hostPath) const;

    void add(char drive, const std::filesystem::path& hostDir);
    // Back in the setting's form, for child programs.
    [[nodiscard]] std::string text() const;

private:
    std::map<char, std::filesystem::path> drives_;
};

// A host file or folder name as DOS shows it: the host's UTF-8 in code page
// 437, "?" for a character it lacks.
std::string dosNameOf(std::string_view hostName);
// A DOS name (code page 437) as the host stores a new one: UTF-8.
std::string hostNameOf(std::string_view dosName);

// The DOS form of a host path, "C:\home\ann" for /home/ann when drive C is
// "/", its names as dosNameOf gives them; nullopt when no drive holds it.
std::optional<std::string> dosPathOf(const DriveMap& drives, const std::filesystem::path& hostPath);

}  // namespace mrl
