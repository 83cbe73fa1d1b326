#pragma once
// DOS services over the host file system. Paths are DOS paths ("C:\DATA\X",
// relative names, "." and ".."); drives map to host directories (MRL_DRIVES).
// Every service is virtual so a test can replace one.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mrl {

namespace attr {
constexpr std::uint8_t ReadOnly = 0x01, Hidden = 0x02, System = 0x04, VolumeLabel = 0x08, Directory = 0x10,
                       Archive = 0x20, Any = 0x3F;
}

// DOS error numbers used by the services.
namespace doserr {
constexpr int Ok = 0, FileNotFound = 2, PathNotFound = 3, AccessDenied = 5, InvalidDrive = 15, NoMoreFiles = 18;
}

struct SearchRec {
    std::string name;  // as stored on the host (case kept)
    std::uint8_t attributes = 0;
    std::int64_t size = 0;
    // search state
    std::vector<std::pair<std::string, std::uint8_t>> pending;
    std::vector<std::int64_t> pendingSizes;
};

// An open file read in fixed-length records. Read, size and close errors end
// the program with the run time's error report (raiseRuntimeError).
class RecordFile {
public:
    virtual ~RecordFile() = default;
    [[nodiscard]] virtual std::size_t recordLength() const = 0;
    // Whole records in the file (a remainder ignored).
    [[nodiscard]] virtual std::int64_t recordCount() = 0;
    // Reads the record at the file position into buffer (recordLength bytes)
    // and advances; reading past the end is the run time's error 100.
    void read(std::uint8_t* buffer) { std::memcpy(buffer, next(), recordLength()); }
    // The same read, the record's bytes left where the file holds them: they
    // stay valid until the next read, seek or close. Readers that decode a
    // record field by field take it from here without copying it first.
    [[nodiscard]] virtual const std::uint8_t* next() = 0;
    virtual void seek(std::int64_t record) = 0;
    [[nodiscard]] virtual std::int64_t position() const = 0;
    [[nodiscard]] virtual bool atEnd() { return position() >= recordCount(); }
    virtual void close() = 0;
};

class Dos {
public:
    virtual ~Dos() = default;

    // Version as major * 100 + minor (500 for DOS 5.0).
    [[nodiscard]] virtual int version() = 0;
    [[nodiscard]] virtual std::string environment(const std::string& name) = 0;
    // Full DOS path of the running program file.
    [[nodiscard]] virtual std::string programPath() = 0;

    [[nodiscard]] virtual char currentDrive() = 0;
    virtual bool setCurrentDrive(char drive) = 0;
    // Current directory of a drive with its prefix, "C:\WORK"; empty for an invalid drive.
    [[nodiscard]] virtual std::string currentDirectory(char drive) = 0;
    // Changes the directory; a drive letter in the path selects that drive first.
    virtual bool changeDirectory(const std::string& path) = 0;
    // Full path with drive, relative parts resolved against the current drive and directory.
    [[nodiscard]] virtual std::string fullPath(const std::string& path) = 0;

    // Attributes of a path; nullopt when they cannot be read.
    [[nodiscard]] virtual std::optional<std::uint8_t> attributes(const std::string& path) = 0;
    virtual int makeDirectory(const std::string& path) = 0;
    virtual int erase(const std::string& path) = 0;
    // Directory search by 8.3 wildcard pattern and attribute mask.
    virtual int findFirst(const std::string& pattern, std::uint8_t mask, SearchRec& rec) = 0;
    virtual int findNext(SearchRec& rec) = 0;
    // Free bytes of drive number n (1 = A); -1 for an invalid drive.
    [[nodiscard]] virtual std::int64_t freeSpace(int driveNumber) = 0;

    // Opens a file for reading in records; nullptr when it does not open.
    virtual std::unique_ptr<RecordFile> openRecords(const std::string& path, std::size_t recordLength) = 0;
    // The host path a DOS path names (drive mapped, name matched without regard to case).
    [[nodiscard]] virtual std::optional<std::filesystem::path> hostPath(const std::string& path) = 0;
    // The DOS path of an absolute host path, under the drive that holds it;
    // nullopt when no drive does.
    [[nodiscard]] virtual std::optional<std::string> dosPath(const std::filesystem::path& hostPath) = 0;

    // Runs a program directly (no shell) with the command tail split at blanks;
    // its output goes to `output` as it comes. 0 started and ended; -4 not
    // enough memory; otherwise the DOS error number of the start.
    virtual int execute(const std::string& program, const std::string& tail,
                        const std::function<void(std::string_view)>& output) = 0;
    // The exit code of the last program that execute() started and that
    // ended (0 before any), as DOS's "get return code of child" gives it.
    [[nodiscard]] virtual int childReturnCode() = 0;

    // Conveniences built on the services above.
    bool fileExists(const std::string& path);       // attributes readable, not a directory or label
    bool directoryExists(const std::string& path);  // bare drive, root, "..", or directory attribute
};

// The host: drives from MRL_DRIVES (default C=/), current drive from the host's
// current directory.
std::unique_ptr<Dos> makeHostDos();

// Everything the host DOS takes from its surroundings, so a test can give
// its own drives, directory and environment.
struct HostDosOptions {
    std::string drives;                             // as MRL_DRIVES; empty gives C=/
    std::filesystem::path currentDirectory;         // host directory the run starts in
    std::map<std::string, std::string> environment; // what environment() answers
    std::filesystem::path programFile;              // empty: the running executable
    int version = 500;
    // Each data file is read under the shared lock of its folder (a writer
    // that holds the folder's lock itself turns this off).
    bool lockDataReads = true;
};
std::unique_ptr<Dos> makeHostDos(const HostDosOptions& options);

}  // namespace mrl
