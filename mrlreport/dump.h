#pragma once
// `mrlreport dump FILE`: any of the suite's files as JSON, with every field
// the programs read, the byte offset of each record, and the reason a reader
// would pass the file (or a record of it) over.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mrl::report {

// A file that cannot be dumped (missing, unreadable, a folder, too large).
struct DumpError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The files of the suite are small; a larger one is none of them.
inline constexpr std::uintmax_t kMaxDumpSize = 16u << 20;

// The dump of the bytes of a file named `fileName` (its name tells its
// kind). Never fails: any bytes give a document. This is the entry point
// for fuzzing the readers of dump.
std::string dumpBytes(std::string_view fileName, std::string_view bytes);

// Reads the file (throws DumpError) and dumps it; "file" is its path.
std::string dumpFile(const std::filesystem::path& file);

// The whole file's bytes; throws DumpError.
std::string readSuiteFile(const std::filesystem::path& file);

}  // namespace mrl::report
