#pragma once
// A host file read in fixed-length records.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/dos/dos.h"

namespace mrl {

// Opens a regular file for reading; nullptr when it does not open, is not a
// regular file or the record length is 0. `lockFd`, when given, holds the
// folder's shared lock: the file closes it as it closes.
std::unique_ptr<RecordFile> openHostRecordFile(const std::filesystem::path& path, std::size_t recordLength,
                                               int lockFd = -1);

}  // namespace mrl
