#include "platform/datafolder/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

namespace mrl::datafolder {
namespace {

const char* notAFile(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe, not a file";
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
    if (S_ISSOCK(mode)) return "a socket, not a file";
    return S_ISREG(mode) ? nullptr : "not a file";
}

// Reads up to `want` bytes at the descriptor's position; fewer only at the end.
std::size_t readSome(int fd, char* into, std::size_t want) {
    std::size_t done = 0;
    while (done < want) {
        ssize_t n = ::read(fd, into + done, want - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileRefused(std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

class Closer {
public:
    explicit Closer(int fd) : fd_(fd) {}
    ~Closer() { ::close(fd_); }
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;

private:
    int fd_;
};

}  // namespace

namespace {

// Opens `file` for reading, or says why not: `why` in words (nullptr where
// errno's own text says it) and errno as open or fstat left it.
OpenedFile openOrSayWhy(const std::filesystem::path& file, const char*& why) {
    why = nullptr;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) why = "no such file";
        return {};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return {};
    }
    if ((why = notAFile(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return {};
    }
    // O_NONBLOCK has no effect on the reads of a regular file: it stays.
    return {fd, static_cast<std::uint64_t>(st.st_size)};
}

}  // namespace

OpenedFile openRegularFile(const std::filesystem::path& file) {
    const char* why = nullptr;
    const OpenedFile opened = openOrSayWhy(file, why);
    if (opened.fd >= 0) return opened;
    FileRefused refused(why ? std::string(why) : std::string(std::strerror(errno)));
    refused.missing = errno == ENOENT;
    throw refused;
}

OpenedFile openRegularFileOrNot(const std::filesystem::path& file) {
    // Not thrown: a file that is not there is the usual case for some callers
    // (a settings file at start-up), and unwinding costs the start-up pages.
    const char* why = nullptr;
    const OpenedFile opened = openOrSayWhy(file, why);
    if (opened.fd < 0 && errno != ENOENT && errno != EACCES) errno = EINVAL;
    return opened;
}

std::string readSmallFile(const std::filesystem::path& file, std::uint64_t maxBytes) {
    const OpenedFile opened = openRegularFile(file);
    const Closer closer(opened.fd);
    const std::string tooLarge = "more than " + std::to_string(maxBytes) + " bytes";
    if (opened.size > maxBytes) throw FileRefused(std::to_string(opened.size) + " bytes, " + tooLarge);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(opened.size));
    // Read to the end, not to the size at opening: a file that grew since
    // is refused all the same, one byte past the maximum.
    char buffer[65536];
    for (;;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, maxBytes + 1 - bytes.size()));
        const std::size_t n = readSome(opened.fd, buffer, want);
        if (n == 0) break;
        bytes.append(buffer, n);
        if (bytes.size() > maxBytes) throw FileRefused(tooLarge);
    }
    return bytes;
}

void streamFile(const std::filesystem::path& file, std::size_t pieceBytes,
                const std::function<bool(std::string_view)>& piece) {
    const OpenedFile opened = openRegularFile(file);
    const Closer closer(opened.fd);
    std::vector<char> buffer(pieceBytes == 0 ? 1 : pieceBytes);
    for (;;) {
        const std::size_t n = readSome(opened.fd, buffer.data(), buffer.size());
        if (n == 0 || !piece(std::string_view(buffer.data(), n))) return;
        if (n < buffer.size()) return;
    }
}

}  // namespace mrl::datafolder
