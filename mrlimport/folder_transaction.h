#pragma once
// Writes a set of files into the data folder as one change: each file is
// written whole under a temporary name in the folder and flushed to disk,
// and only then are they all renamed into place. A failure on the way
// removes the temporary files and puts back what was renamed, so a failed
// run leaves the folder as it was.
#include <filesystem>
#include <string>
#include <vector>

#include "formats/data_files.h"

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

    // Renames every staged file into place. Throws ImportError (after
    // putting the folder back) when one cannot be.
    void commit();

private:
    struct Staged {
        std::string name;
        std::filesystem::path temporary;
        bool mayReplace = false;
        std::filesystem::path backup;  // the replaced file, kept until the commit is whole
        bool placed = false;
    };
    std::filesystem::path temporaryName(const std::string& purpose);
    void rollBack();

    std::filesystem::path folder_;
    std::vector<Staged> staged_;
    bool committed_ = false;
};

}  // namespace mrl::import
