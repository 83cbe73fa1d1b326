#pragma once
// How every program of the suite opens a file that comes from outside (a
// data file, a CSV export, a letter scale): without waiting, so that a
// named pipe in its place cannot hold the program, and judged by the open
// descriptor, so that what is read is what was judged. A named pipe, a
// device or a folder is a file that does not open. Files of a known size
// are refused past it; a file without a maximum is read in pieces.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mrl::datafolder {

// Why a file was not read, in words for a message ("a named pipe, not a file").
struct FileRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
    bool missing = false;  // there is no such file
};

// An open regular file: its descriptor and its size when it opened.
struct OpenedFile {
    int fd = -1;
    std::uint64_t size = 0;
};

// Opens `file` for reading; throws FileRefused. The caller closes the fd.
OpenedFile openRegularFile(const std::filesystem::path& file);

// The same without throwing: fd -1 where it throws, errno ENOENT, EACCES or
// (for anything else) EINVAL.
OpenedFile openRegularFileOrNot(const std::filesystem::path& file);

// The whole file when it holds at most `maxBytes`. Throws FileRefused.
std::string readSmallFile(const std::filesystem::path& file, std::uint64_t maxBytes);

// The file in pieces of at most `pieceBytes`, until the end or until
// `piece` returns false. Throws FileRefused.
void streamFile(const std::filesystem::path& file, std::size_t pieceBytes,
                const std::function<bool(std::string_view)>& piece);

}  // namespace mrl::datafolder
