#pragma once
// Extraction of an LHA archive into a host directory, refusing every entry
// that would land outside it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace mrl::lharc {

struct ExtractResult {
    int extracted = 0;  // files and directories written
    int refused = 0;    // entries outside the target, links, devices
    int failed = 0;     // entries that could not be written (read-only file, full disk)
    bool damaged = false;  // the archive is not an archive, or is cut short or corrupt
};

// Extracts `archive` into `target` (an existing directory), writing one line
// per entry to `out`. The process's working directory becomes `target`:
// entries are written by names relative to it, so the secure-extraction
// checks of the writer hold.
ExtractResult extractArchive(const std::filesystem::path& archive, const std::filesystem::path& target,
                             const std::function<void(std::string_view)>& out);

}  // namespace mrl::lharc
