/*
 * Opens the data folder for one run and finds files in it through a host DOS whose drive C is that
 * folder. The constructor's order matters: the path is resolved, the resolved path is locked, a
 * change left half done is finished, and only then is the DOS layer built, so no lookup comes
 * before the folder is settled. Lookups go by DOS name, and hostName turns that into the name on
 * disk, which read and the error texts use. The two free functions judge and form class file names
 * without touching the disk.
 */
#include "mrlimport/data_folder.h"

#include "base/text.h"
#include "formats/period_summary_format.h"
#include "mrlimport/import_error.h"
#include "platform/datafolder/bounded_file.h"
#include "platform/datafolder/commit_journal.h"
#include "platform/datafolder/folder_path.h"

namespace mrl::import {

DataFolder::DataFolder(const std::filesystem::path& dir, FolderAccess access, std::chrono::milliseconds wait) {
    std::error_code error;
    if (!std::filesystem::exists(dir, error))
        throw ImportError("the data folder " + dir.string() + " does not exist (mkdir makes it)");
    if (!std::filesystem::is_directory(dir, error))
        throw ImportError("the data folder " + dir.string() + " is not a folder");
    dir_ = datafolder::resolveDataFolder(dir, error);
    if (error) throw ImportError("the data folder " + dir.string() + ": " + error.message());
    // The drive setting separates drives with ";": such a folder would be
    // read as another one.
    if (dir_.string().find(';') != std::string::npos)
        throw ImportError("the data folder " + dir_.string() + " has \";\" in its path, which the suite's drive "
                          "setting cannot hold");
    lockFor(access, wait);
    HostDosOptions options;
    options.drives = "C=" + dir_.string();
    options.currentDirectory = dir_;
    options.lockDataReads = false;  // the folder's lock is held here
    dos_ = makeHostDos(options);
}

void DataFolder::lockFor(FolderAccess access, std::chrono::milliseconds wait) {
    // A reader of a folder that a run left half done finishes that run's
    // change first, as a writer does.
    try {
        if (access == FolderAccess::Read) {
            lock_ = datafolder::FolderLock::shared(dir_, wait);
            if (!datafolder::needsRecovery(dir_)) return;
            // The shared lock is let go before the exclusive one is requested; the assignment
            // below would drop it only after the request had returned. Another run may finish the
            // change in between, so the flag follows what recoverFolder returns. The reader then
            // keeps the exclusive lock.
            lock_ = {};
        }
        lock_ = datafolder::FolderLock::exclusive(dir_, wait);
        if (datafolder::recoverFolder(dir_)) finishedEarlierChange_ = true;
    } catch (const std::runtime_error& e) {
        throw ImportError(e.what());
    }
}

std::string DataFolder::hostName(const std::string& name) {
    if (auto host = dos_->hostPath(name)) return host->filename().string();
    return name;
}

bool DataFolder::exists(const std::string& name) { return dos_->fileExists(name); }

std::optional<datafiles::Bytes> DataFolder::read(const std::string& name, std::uint64_t maxBytes) {
    // Tested first so that a missing file gives nullopt while a refused one throws.
    if (!exists(name)) return std::nullopt;
    const std::filesystem::path path = dir_ / hostName(name);
    try {
        const std::string bytes = datafolder::readSmallFile(path, maxBytes);
        return datafiles::Bytes(bytes.begin(), bytes.end());
    } catch (const datafolder::FileRefused& e) {
        throw ImportError("cannot read " + path.string() + ": " + e.what() + "; it is kept as it is");
    }
}

void DataFolder::requireReplaceable(const std::string& name) {
    if (!exists(name)) return;
    // Read-only as the DOS layer sees it: without its owner's write
    // permission, whoever runs the program.
    std::optional<std::uint8_t> attributes = dos_->attributes(name);
    if (attributes && (*attributes & attr::ReadOnly))
        throw ImportError((dir_ / hostName(name)).string() + " is read-only; it is kept as it is");
}

bool isClassFileName(std::string_view name) {
    if (name.empty() || name.size() > 20 || name[0] == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (!plain) return false;
    }
    const std::string upper = upperCase(name);
    // Both sides are in capitals, so a change of case makes no difference. The index is refused by
    // its exact name, the summaries by their beginning, whatever follows it.
    return upper != upperCase(kScoringIndexName) && !upper.starts_with(upperCase(formats::summary::kBaseName));
}

// Different files can give one name: geometry-a.csv and geometry-b.csv both give GEOMETRY, since
// everything after the eighth character is dropped.
std::string classFileNameFor(const std::filesystem::path& csv) {
    std::string name;
    for (char c : csv.stem().string()) {
        char u = upperCase(c);
        if (((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) && name.size() < 8) name.push_back(u);
    }
    return name.empty() ? "CLASS" : name;
}

}  // namespace mrl::import
