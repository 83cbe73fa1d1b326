#pragma once
// One writer at a time per data folder. The lock is a record lock on a file
// of the folder opened read-write (so it holds on NFS as well), taken by
// open file description: the kernel lets go of it when the process ends,
// however it ends. The writer holds it exclusively for its whole
// read-change-write; a reader holds it shared while it reads a file, so it
// never meets a commit half done.
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace mrl::datafolder {

inline constexpr std::string_view kLockFileName = ".mrlimport-lock";

// How long a second writer waits for the first to finish.
inline constexpr std::chrono::milliseconds kWriterWait{10000};
// How long a reader waits before it reads without the lock (what the
// journal describes is still what it reads).
inline constexpr std::chrono::milliseconds kReaderWait{2000};

struct LockBusy : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct LockError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // The writer's lock, the lock file made when missing. Throws LockBusy
    // when another process still holds the lock after `wait`, LockError
    // when the lock file cannot be made or locked.
    static FolderLock exclusive(const std::filesystem::path& dir, std::chrono::milliseconds wait = kWriterWait);
    // A reader's lock: holds nothing where the folder has no lock file (no
    // import ever changed it), the file does not open, or the wait ran out.
    static FolderLock shared(const std::filesystem::path& dir, std::chrono::milliseconds wait = kReaderWait);

    [[nodiscard]] bool held() const { return fd_ >= 0; }
    [[nodiscard]] int fd() const { return fd_; }
    // Gives the descriptor that holds the lock to its caller (closing it
    // lets go of the lock).
    int release();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace mrl::datafolder
