#pragma once
// What a folder tree holds, path by path (kind, permission bits, size, the
// times of the last change, and for files up to 1 MB, the data files among
// them, a hash of the content), so a test can tell which paths a run added,
// removed or changed. Any write changes a file's times; the hash also
// catches a rewrite that sets them back.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace mrl::testing {

using TreeSnapshot = std::map<std::string, std::string>;  // relative path -> description

inline constexpr off_t kHashedFileSize = off_t{1} << 20;

// FNV-1a over the bytes: enough to see that a file changed.
inline std::uint64_t contentHash(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t h = 1469598103934665603ull;
    char buffer[1 << 14];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            h ^= static_cast<unsigned char>(buffer[i]);
            h *= 1099511628211ull;
        }
    }
    return h;
}

inline TreeSnapshot snapshotTree(const std::filesystem::path& root) {
    TreeSnapshot snapshot;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
         it != fs::recursive_directory_iterator(); ++it) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        std::string what = std::to_string(st.st_mode);
        if (S_ISREG(st.st_mode)) {
            what += " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                    std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ctim.tv_sec) + "." +
                    std::to_string(st.st_ctim.tv_nsec);
            if (st.st_size <= kHashedFileSize) what += " " + std::to_string(contentHash(it->path()));
        }
        snapshot[fs::relative(it->path(), root).string()] = what;
    }
    return snapshot;
}

// The paths whose entry differs between the two snapshots.
inline std::vector<std::string> changedPaths(const TreeSnapshot& before, const TreeSnapshot& after) {
    std::vector<std::string> changed;
    for (const auto& [path, what] : before) {
        auto it = after.find(path);
        if (it == after.end() || it->second != what) changed.push_back(path);
    }
    for (const auto& [path, what] : after)
        if (!before.count(path)) changed.push_back(path);
    return changed;
}

}  // namespace mrl::testing
