#pragma once
// Extraction of an LHA archive into a host directory, refusing every entry
// that would land outside it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace mrl::lharc {

// What one extraction may write in all: far above the suite's archives, so
// a hostile archive cannot fill a disk.
constexpr std::size_t kMaxExtractedBytes = std::size_t{64} << 20;

struct ExtractResult {
    int extracted = 0;  // files and directories written
    int refused = 0;    // entries outside the target, links, devices
    int failed = 0;     // entries that could not be written whole (read-only file, full disk), left out
    bool damaged = false;  // the archive is not an archive, is cut short or corrupt, or holds too much
};

// Extracts `archive` into `target` (an existing directory), writing one line
// per entry to `out` (control bytes of names shown as escapes). A file is
// written whole or not at all; an older file of its name is replaced only
// by a whole new one. The process's working directory becomes `target`:
// entries are written by names relative to it, so the secure-extraction
// checks of the writer hold.
ExtractResult extractArchive(const std::filesystem::path& archive, const std::filesystem::path& target,
                             const std::function<void(std::string_view)>& out);

}  // namespace mrl::lharc
