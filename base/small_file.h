#pragma once
// Reads a small file whole with plain system calls. The programs read their
// help and driver files at start-up this way: a file stream would set up the
// C++ locale (every facet of it) first, which costs the menu more memory and
// time than the reading itself.
#include <cstddef>
#include <string>

namespace mrl {

enum class SmallFileResult { Read, NotFound, NotReadable };

struct SmallFile {
    SmallFileResult result = SmallFileResult::NotFound;
    // At most limit + 1 bytes: more than limit means the file is larger.
    std::string bytes;
};

// NotReadable: it exists but cannot be opened or read, or it is not a
// regular file (a directory, a FIFO, a device).
SmallFile readSmallFile(const char* path, std::size_t limit);

}  // namespace mrl
