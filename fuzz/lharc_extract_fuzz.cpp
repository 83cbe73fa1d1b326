// LHARC.EXE's extraction over any archive bytes, into a fresh target folder
// beside the archive. Whatever the archive holds, nothing may appear outside
// the target, and nothing inside it may be a link (symbolic or hard).
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "lharc/extract.h"

using namespace mrl;
namespace fs = std::filesystem;

namespace {

// Every path below `folder` (links not followed) must pass `ok`.
template <typename Check>
void checkTree(const fs::path& folder, const Check& ok) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        if (!ok(it->path(), st)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The extraction moves into the target; the fuzzer's own files (the
    // corpus, the findings) are named from where it started.
    static const fs::path startFolder = fs::current_path();
    static const fuzz::FuzzDrive drive;
    const fs::path work = drive.data, archive = work / "ARCHIVE.LZH", target = work / "TARGET";
    std::error_code ec;
    fs::remove_all(target, ec);
    fs::create_directory(target, ec);
    fuzz::FuzzDrive::write(archive, std::string_view(reinterpret_cast<const char*>(data), size));

    (void)lharc::extractArchive(archive, target, [](std::string_view) {});
    fs::current_path(startFolder, ec);

    // Beside the target: only the archive and the target itself.
    for (const auto& entry : fs::directory_iterator(work, ec))
        if (entry.path() != archive && entry.path() != target) __builtin_trap();
    checkTree(drive.folder.root(), [&](const fs::path& path, const struct stat& st) {
        const bool inTarget = path.native().rfind(target.native() + "/", 0) == 0;
        if (!inTarget) return path == work || path == archive || path == target || path == drive.prog;
        return !S_ISLNK(st.st_mode) && !(S_ISREG(st.st_mode) && st.st_nlink > 1);
    });
    return 0;
}
