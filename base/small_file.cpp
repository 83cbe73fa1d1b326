#include "base/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace mrl {

SmallFile readSmallFile(const char* path, std::size_t limit) {
    SmallFile file;
    // Non-blocking, so a FIFO in the file's place cannot hold the open.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        file.result = errno == ENOENT || errno == ENOTDIR ? SmallFileResult::NotFound : SmallFileResult::NotReadable;
        return file;
    }
    file.result = SmallFileResult::NotReadable;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Room for the size the file has now; a file that grows meanwhile
        // is read on (in pieces) up to one byte past the limit.
        const std::size_t want = limit + 1;
        const auto size = static_cast<std::size_t>(st.st_size);
        file.bytes.resize(size < want ? size : want);
        std::size_t have = 0;
        char piece[4096];
        while (have < want) {
            const bool inPlace = have < file.bytes.size();
            char* to = inPlace ? file.bytes.data() + have : piece;
            const std::size_t room = inPlace ? file.bytes.size() - have : std::min(sizeof piece, want - have);
            const ssize_t n = ::read(fd, to, room);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (n == 0) {
                file.result = SmallFileResult::Read;
                break;
            }
            if (!inPlace) file.bytes.append(piece, static_cast<std::size_t>(n));
            have += static_cast<std::size_t>(n);
        }
        if (have >= want) file.result = SmallFileResult::Read;
        file.bytes.resize(have);
    }
    ::close(fd);
    if (file.result != SmallFileResult::Read) file.bytes.clear();
    return file;
}

}  // namespace mrl
