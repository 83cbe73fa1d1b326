#pragma once
// What the fuzz targets share: an input that holds several files (a scoring
// index and class files, a summary file per period, a help file and keys),
// and the drive the data-file targets read from.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"

namespace mrl::fuzz {

// The files of one input are joined by this line; the seed writer joins
// them the same way.
inline constexpr std::string_view kFileSeparator = "\n--MRL-FILE--\n";

inline std::vector<std::string_view> splitFiles(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> files;
    for (;;) {
        const std::size_t at = rest.find(kFileSeparator);
        files.push_back(rest.substr(0, at));
        if (at == std::string_view::npos) return files;
        rest.remove_prefix(at + kFileSeparator.size());
    }
}

inline std::string joinFiles(const std::vector<std::string>& files) {
    std::string joined;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0) joined += kFileSeparator;
        joined += files[i];
    }
    return joined;
}

// Drive C of a target: a temporary folder, made once per process, with the
// program folder C:\PROG and the data folder C:\DATA, where the run starts.
struct FuzzDrive {
    testing::TempFolder folder{"mrl-fuzz"};
    std::filesystem::path prog = folder.dir("PROG");
    std::filesystem::path data = folder.dir("DATA");

    [[nodiscard]] std::string drives() const { return "C=" + folder.root().string(); }

    // Writes a file of the data folder, replacing it.
    static void write(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Empties the data folder.
    void clearData() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(data, ec)) std::filesystem::remove_all(entry.path(), ec);
    }
};

}  // namespace mrl::fuzz
