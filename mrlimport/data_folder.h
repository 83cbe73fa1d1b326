#pragma once
// The teacher's data folder as the suite's readers see it: a host DOS whose
// drive C and current directory are the folder, so names match without
// regard to case exactly as they do for the reports.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/dos/dos.h"
#include "formats/data_files.h"
#include "platform/datafolder/folder_lock.h"

namespace mrl::import {

inline constexpr std::string_view kScoringIndexName = formats::scoring::kFileName;

// Whether a run changes the folder (the writer's lock) or only reads it.
enum class FolderAccess { Read, Change };

// The largest scoring index and class file the readers take (the records
// they read and a remainder shorter than a record).
inline constexpr std::uint64_t kMaxScoringIndexBytes = formats::scoring::kMaxBytes;
inline constexpr std::uint64_t kMaxClassFileBytes = formats::classfile::kMaxBytes;

class DataFolder {
public:
    // The folder as the kernel resolves `dir` (links and ".." followed),
    // locked for `access`: a change waits up to `wait` for another import
    // to end, and finishes a change that an earlier run left half done
    // before anything else. Throws ImportError when `dir` is not a folder
    // or cannot be locked.
    explicit DataFolder(const std::filesystem::path& dir, FolderAccess access = FolderAccess::Read,
                        std::chrono::milliseconds wait = datafolder::kWriterWait);

    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
    Dos& dos() { return *dos_; }
    // The data directory as the readers take it.
    [[nodiscard]] static std::string dataDirectory() { return "C:\\"; }

    // The name under which `name` is on disk: the existing file that the
    // readers would open for it, or `name` itself when there is none.
    std::string hostName(const std::string& name);
    bool exists(const std::string& name);
    // The file's bytes; nullopt when there is no such file. Throws
    // ImportError when it is there but cannot be read, is no plain file or
    // holds more than `maxBytes`.
    std::optional<datafiles::Bytes> read(const std::string& name, std::uint64_t maxBytes);
    // Throws ImportError when the file is there and read-only (the suite
    // never replaces a read-only data file).
    void requireReplaceable(const std::string& name);
    // Whether the lock found a change an earlier run left half done, and
    // finished it.
    [[nodiscard]] bool finishedEarlierChange() const { return finishedEarlierChange_; }

private:
    void lockFor(FolderAccess access, std::chrono::milliseconds wait);

    std::filesystem::path dir_;
    datafolder::FolderLock lock_;
    std::unique_ptr<Dos> dos_;
    bool finishedEarlierChange_ = false;
};

// A class grading file name the programs can open by bare name: 1 to 20
// letters, digits, "-", "_" and "." (not first), none of the suite's own
// file names, no path.
bool isClassFileName(std::string_view name);

// A class file name from a CSV file name: its stem in capitals, letters and
// digits only, at most 8 characters ("algebra-1 grades.csv" gives ALGEBRA1).
std::string classFileNameFor(const std::filesystem::path& csv);

}  // namespace mrl::import
