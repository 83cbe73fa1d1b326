#include "mrlimport/folder_transaction.h"

#include <sys/stat.h>
#include <unistd.h>

#include "mrlimport/import_error.h"

namespace mrl::import {

FolderTransaction::FolderTransaction(std::filesystem::path folder) : folder_(std::move(folder)) {}

FolderTransaction::~FolderTransaction() {
    if (!committed_) abandon();
}

void FolderTransaction::stage(const std::string& name, const datafiles::Bytes& bytes, bool mayReplace) {
    try {
        const std::string temporary = datafolder::writeTemporary(
            folder_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        staged_.push_back({temporary, name});
        mayReplace_.push_back(mayReplace);
    } catch (const datafolder::JournalError& e) {
        throw ImportError(e.what());
    }
}

void FolderTransaction::abandon() {
    for (const datafolder::Rename& r : staged_) ::unlink((folder_ / r.from).c_str());
    staged_.clear();
}

void FolderTransaction::commit() {
    // Every rename must be one that can be made before the journal decides
    // the change. The writer's lock keeps other imports out; a file that a
    // person put there since the run looked is kept all the same.
    for (std::size_t i = 0; i < staged_.size(); ++i) {
        struct stat st {};
        const std::filesystem::path target = folder_ / staged_[i].to;
        if (::lstat(target.c_str(), &st) != 0) continue;
        std::string problem;
        if (!mayReplace_[i]) problem = target.string() + " appeared while the import ran; it is kept";
        else if (!S_ISREG(st.st_mode)) problem = "cannot write " + target.string() + ": it is not a file";
        if (problem.empty()) continue;
        abandon();
        throw ImportError(problem);
    }
    try {
        datafolder::commitRenames(folder_, staged_);
    } catch (const datafolder::JournalError& e) {
        // A journal that was written stays, with the files it names: the
        // next run finishes the change.
        committed_ = ::access((folder_ / datafolder::kJournalFileName).c_str(), F_OK) == 0;
        if (!committed_) abandon();
        throw ImportError(e.what());
    }
    committed_ = true;
}

}  // namespace mrl::import
