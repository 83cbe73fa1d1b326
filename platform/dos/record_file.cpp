#include "platform/dos/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/program_exit.h"

namespace mrl {
namespace {

constexpr int DiskReadError = 100, FileNotOpen = 103;

class HostRecordFile final : public RecordFile {
public:
    HostRecordFile(int fd, std::size_t length) : fd_(fd), length_(length) {}
    ~HostRecordFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    HostRecordFile(const HostRecordFile&) = delete;
    HostRecordFile& operator=(const HostRecordFile&) = delete;

    [[nodiscard]] std::size_t recordLength() const override { return length_; }

    [[nodiscard]] std::int64_t recordCount() override {
        struct stat st {};
        if (fd_ < 0) raiseRuntimeError(FileNotOpen);
        if (::fstat(fd_, &st) != 0) raiseRuntimeError(DiskReadError);
        return static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(length_);
    }

    void read(std::uint8_t* buffer) override {
        if (fd_ < 0) raiseRuntimeError(FileNotOpen);
        auto offset = static_cast<off_t>(position_) * static_cast<off_t>(length_);
        std::size_t done = 0;
        while (done < length_) {
            auto n = ::pread(fd_, buffer + done, length_ - done, offset + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            // An error, or the end of the file inside the record.
            if (n <= 0) raiseRuntimeError(DiskReadError);
            done += static_cast<std::size_t>(n);
        }
        ++position_;
    }

    void seek(std::int64_t record) override {
        if (fd_ < 0) raiseRuntimeError(FileNotOpen);
        if (record < 0) raiseRuntimeError(DiskReadError);
        position_ = record;
    }

    [[nodiscard]] std::int64_t position() const override { return position_; }

    void close() override {
        if (fd_ < 0) raiseRuntimeError(FileNotOpen);
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) raiseRuntimeError(DiskReadError);
    }

private:
    int fd_;
    std::size_t length_;
    std::int64_t position_ = 0;
};

}  // namespace

std::unique_ptr<RecordFile> openHostRecordFile(const std::filesystem::path& path, std::size_t recordLength) {
    if (recordLength == 0) return nullptr;
    // Opened without waiting, so a named pipe in place of a data file
    // cannot hold the program; only a regular file is kept.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<HostRecordFile>(fd, recordLength);
}

}  // namespace mrl
