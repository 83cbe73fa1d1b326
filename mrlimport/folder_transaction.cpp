#include "mrlimport/folder_transaction.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "mrlimport/import_error.h"

namespace mrl::import {
namespace {

std::string systemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Renames without replacing: the kernel refuses when `to` exists, so a file
// that appeared since the run looked is never overwritten.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without that rename: a hard link refuses an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FolderTransaction::FolderTransaction(std::filesystem::path folder) : folder_(std::move(folder)) {}

FolderTransaction::~FolderTransaction() {
    if (!committed_) rollBack();
}

std::filesystem::path FolderTransaction::temporaryName(const std::string& purpose) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device random;
    std::string suffix;
    for (int i = 0; i < 10; ++i) suffix.push_back(kDigits[random() % 36]);
    return folder_ / (".mrlimport-" + purpose + "-" + suffix);
}

void FolderTransaction::stage(const std::string& name, const datafiles::Bytes& bytes, bool mayReplace) {
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName("new");
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) throw ImportError(systemError("cannot write into", folder_));
    }
    if (fd < 0) throw ImportError(systemError("cannot write into", folder_));
    staged_.push_back({name, temporary, mayReplace, {}, false});
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string message = systemError("cannot write", folder_ / name);
            ::close(fd);
            throw ImportError(message);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) throw ImportError(systemError("cannot write", folder_ / name));
}

void FolderTransaction::commit() {
    for (Staged& s : staged_) {
        const std::filesystem::path target = folder_ / s.name;
        if (s.mayReplace && ::access(target.c_str(), F_OK) == 0) {
            // The old file stays under a second name until every file is in
            // place, so that a later failure can put it back.
            s.backup = temporaryName("old");
            if (::link(target.c_str(), s.backup.c_str()) != 0) {
                std::string message = systemError("cannot replace", target);
                s.backup.clear();
                rollBack();
                throw ImportError(message);
            }
        }
        bool renamed = s.mayReplace ? ::rename(s.temporary.c_str(), target.c_str()) == 0
                                    : renameNoReplace(s.temporary, target);
        if (!renamed) {
            std::string message = errno == EEXIST ? target.string() + " appeared while the import ran; it is kept"
                                                  : systemError("cannot write", target);
            rollBack();
            throw ImportError(message);
        }
        s.placed = true;
    }
    for (Staged& s : staged_)
        if (!s.backup.empty()) ::unlink(s.backup.c_str());
    syncFolder(folder_);
    committed_ = true;
}

void FolderTransaction::rollBack() {
    for (auto it = staged_.rbegin(); it != staged_.rend(); ++it) {
        const std::filesystem::path target = folder_ / it->name;
        if (it->placed) {
            if (!it->backup.empty())
                ::rename(it->backup.c_str(), target.c_str());
            else
                ::unlink(target.c_str());
            it->placed = false;
        } else {
            ::unlink(it->temporary.c_str());
            if (!it->backup.empty()) ::unlink(it->backup.c_str());
        }
    }
    staged_.clear();
}

}  // namespace mrl::import
