#pragma once
// Writes a set of files into the data folder as one change, under the
// folder's journal: each file is written whole under a temporary name and
// flushed to disk, and the commit renames them all into place so that no
// reader and no crash sees the change half done. A failure before the
// commit removes the temporary files and leaves the folder as it was.
// The folder's writer's lock is held by the caller (DataFolder).
#include <filesystem>
#include <string>
#include <vector>

#include "formats/data_files.h"
#include "platform/datafolder/commit_journal.h"

namespace mrl::import {

class FolderTransaction {
public:
    explicit FolderTransaction(std::filesystem::path folder);
    ~FolderTransaction();
    FolderTransaction(const FolderTransaction&) = delete;
    FolderTransaction& operator=(const FolderTransaction&) = delete;

    // Writes `bytes` under a temporary name, to become `name` at commit.
    // With `mayReplace` false the commit refuses to replace a file that is
    // there by then. Throws ImportError when the folder cannot be written.
    void stage(const std::string& name, const datafiles::Bytes& bytes, bool mayReplace);

    // Renames every staged file into place. Throws ImportError.
    void commit();

private:
    void abandon();  // removes the temporary files

    std::filesystem::path folder_;
    std::vector<datafolder::Rename> staged_;
    std::vector<bool> mayReplace_;
    bool committed_ = false;
};

}  // namespace mrl::import
