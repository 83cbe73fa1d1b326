#include "platform/dos/record_file.h"

#include <unistd.h>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <vector>

#include "base/program_exit.h"
#include "platform/datafolder/bounded_file.h"

namespace mrl {
namespace {

constexpr int DiskReadError = 100, FileNotOpen = 103;

// Bytes taken in by one load. The data files are small (a summary file of
// a whole year is a few hundred KB, a class file 7.5 KB): one load holds a
// whole file, and an outsized file still costs no more memory than this.
constexpr std::size_t kLoadBytes = std::size_t{1} << 20;

// The file's records come from a copy of its bytes taken in one read when
// the first record is asked for, and its records are those it had when it
// opened: walking a file costs a handful of system calls, not three per
// record. A record that the load could not take in whole (the file was cut
// short or the read failed), or one past the last, is the run time's disk
// read error at the read that asks for it, as with a read straight from the
// file.
class HostRecordFile final : public RecordFile {
public:
    HostRecordFile(int fd, std::size_t length, std::int64_t fileBytes, int lockFd)
        : fd_(fd),
          lockFd_(lockFd),
          length_(length),
          fileBytes_(fileBytes),
          records_(fileBytes / static_cast<std::int64_t>(length)) {}
    ~HostRecordFile() override {
        if (fd_ >= 0) ::close(fd_);
        if (lockFd_ >= 0) ::close(lockFd_);
    }
    HostRecordFile(const HostRecordFile&) = delete;
    HostRecordFile& operator=(const HostRecordFile&) = delete;

    [[nodiscard]] std::size_t recordLength() const override { return length_; }

    [[nodiscard]] std::int64_t recordCount() override {
        if (fd_ < 0) raiseRuntimeError(FileNotOpen);
        return records_;
    }

    [[nodiscard]] const std::uint8_t* next() override {
        if (fd_ < 0) raiseRuntimeError(FileNotOpen);
        // Past the last whole record of the file as it opened: no record
        // (and no offset to overflow).
        if (position_ >= records_) raiseRuntimeError(DiskReadError);
        const std::int64_t offset = position_ * static_cast<std::int64_t>(length_);
        if (!holds(offset)) load(offset);
        if (!holds(offset)) raiseRuntimeError(DiskReadError);
        ++position_;
        return bytes_.data() + (offset - loadedFrom_);
    }

    void seek(std::int64_t record) override {
        if (fd_ < 0) raiseRuntimeError(FileNotOpen);
        if (record < 0) raiseRuntimeError(DiskReadError);
        position_ = record;
    }

    [[nodiscard]] std::int64_t position() const override { return position_; }

    // Asked before every record a walk reads: one test, not two calls.
    [[nodiscard]] bool atEnd() override {
        if (fd_ < 0) raiseRuntimeError(FileNotOpen);
        return position_ >= records_;
    }

    void close() override {
        if (fd_ < 0) raiseRuntimeError(FileNotOpen);
        int fd = fd_;
        fd_ = -1;
        if (lockFd_ >= 0) ::close(std::exchange(lockFd_, -1));
        bytes_.clear();
        bytes_.shrink_to_fit();
        if (::close(fd) != 0 && errno != EINTR) raiseRuntimeError(DiskReadError);
    }

private:
    // Whether the loaded bytes hold the whole record at offset.
    [[nodiscard]] bool holds(std::int64_t offset) const {
        return offset >= loadedFrom_ &&
               offset + static_cast<std::int64_t>(length_) <= loadedFrom_ + static_cast<std::int64_t>(bytes_.size());
    }

    // Takes in the bytes from offset (a whole record inside the file's
    // length at opening) on, as far as that length and at most kLoadBytes.
    void load(std::int64_t offset) {
        const std::size_t want = std::max(
            length_, static_cast<std::size_t>(std::min<std::int64_t>(fileBytes_ - offset, static_cast<std::int64_t>(kLoadBytes))));
        bytes_.resize(want);
        loadedFrom_ = offset;
        std::size_t done = 0;
        while (done < want) {
            auto n = ::pread(fd_, bytes_.data() + done, want - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // the end of the file, or a read error
            done += static_cast<std::size_t>(n);
        }
        bytes_.resize(done);
    }

    int fd_;
    int lockFd_;  // the folder's shared lock, or -1
    std::size_t length_;
    std::int64_t fileBytes_;
    std::int64_t records_;  // whole records at opening, counted once: asked before every read
    std::int64_t position_ = 0;
    std::vector<std::uint8_t> bytes_;
    std::int64_t loadedFrom_ = 0;
};

}  // namespace

std::unique_ptr<RecordFile> openHostRecordFile(const std::filesystem::path& path, std::size_t recordLength,
                                               int lockFd) {
    if (recordLength == 0) {
        if (lockFd >= 0) ::close(lockFd);
        return nullptr;
    }
    const datafolder::OpenedFile file = datafolder::openRegularFileOrNot(path);
    if (file.fd < 0) {
        if (lockFd >= 0) ::close(lockFd);
        return nullptr;
    }
    return std::make_unique<HostRecordFile>(file.fd, recordLength, static_cast<std::int64_t>(file.size), lockFd);
}

}  // namespace mrl
