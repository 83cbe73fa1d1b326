/*
 * Guards a data folder with a lock on one file in it, exclusive for a writer and shared for
 * readers. Both go through openLockFile and lockWithin, and the FolderLock they return owns the
 * descriptor: closing it drops the lock, unless release has handed it on. A writer gets an
 * exception on failure, a reader an empty FolderLock.
 */
#include "platform/datafolder/folder_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

namespace mrl::datafolder {
namespace {

// Tries the lock until `wait` has passed, at growing intervals: the writer's
// commit takes milliseconds, so most waits end at the first retries.
bool lockWithin(int fd, short type, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::chrono::milliseconds pause{1};
    for (;;) {
        // Zeroed fields matter: l_start and l_len of 0 cover the whole file, and this kind of lock
        // requires l_pid to be 0.
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // Pauses run 1, 2, 4 and so on to 64, then 100 ms, the last one cut to end at the
        // deadline. A wait of 0 still makes one try.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{100});
    }
}

// A lock file is a plain file of the folder: a link or anything else in its
// place is never opened (O_NOFOLLOW, O_NONBLOCK for a named pipe).
int openLockFile(const std::filesystem::path& file, int flags) {
    int fd = ::open(file.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // A wrong file type sets no errno, and close may change it, so the reason is set here.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor closes nothing.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int FolderLock::release() { return std::exchange(fd_, -1); }

FolderLock FolderLock::exclusive(const std::filesystem::path& dir, std::chrono::milliseconds wait) {
    const std::filesystem::path file = dir / kLockFileName;
    // Read-write because an exclusive lock needs a descriptor open for writing.
    int fd = openLockFile(file, O_RDWR | O_CREAT);
    if (fd < 0) throw LockError("cannot lock the folder: " + file.string() + ": " + std::strerror(errno));
    if (!lockWithin(fd, F_WRLCK, wait)) {
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES || error == EINTR)
            throw LockBusy("the folder is being changed by another import");
        throw LockError("cannot lock the folder: " + file.string() + ": " + std::strerror(error));
    }
    return FolderLock(fd);
}

FolderLock FolderLock::shared(const std::filesystem::path& dir, std::chrono::milliseconds wait) {
    // No O_CREAT: reading leaves the folder as it was.
    int fd = openLockFile(dir / kLockFileName, O_RDONLY);
    if (fd < 0) return {};
    if (!lockWithin(fd, F_RDLCK, wait)) {
        ::close(fd);
        return {};
    }
    return FolderLock(fd);
}

}  // namespace mrl::datafolder
