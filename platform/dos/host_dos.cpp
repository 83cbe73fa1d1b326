#include "platform/dos/host_dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/datafolder/commit_journal.h"
#include "platform/datafolder/folder_lock.h"
#include "platform/dos/child_program.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_wildcard.h"
#include "platform/dos/record_file.h"

extern char** environ;

namespace mrl {
namespace {

std::uint8_t attributesOf(const struct stat& st, const std::string& name) {
    std::uint8_t a = 0;
    if (S_ISDIR(st.st_mode)) a |= attr::Directory;
    else if (!S_ISREG(st.st_mode)) a |= attr::System;  // devices, pipes, sockets
    if ((st.st_mode & S_IWUSR) == 0) a |= attr::ReadOnly;
    if (!name.empty() && name.front() == '.' && name != "." && name != "..") a |= attr::Hidden;
    return a;
}

// stat, or lstat for a link that leads nowhere.
bool statEntry(const std::filesystem::path& p, struct stat& st) {
    return ::stat(p.c_str(), &st) == 0 || ::lstat(p.c_str(), &st) == 0;
}

// The stored name that a DOS name means in a host directory: the exact name
// when it exists, else the first in byte order whose DOS form (code page 437,
// see dosNameOf) is the name but for case.
std::optional<std::string> findStoredName(const std::filesystem::path& dir, const std::string& name) {
    struct stat st {};
    if (::lstat((dir / name).c_str(), &st) == 0) return name;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        if (dospath::equalsIgnoreCase(dosNameOf(entry), name) && (!best || entry < *best)) best = entry;
    }
    ::closedir(d);
    return best;
}

// A directory that cannot be entered and listed: the host refuses it, or its
// owner's read or search permission is off (whoever runs the program, root
// included, as with the read-only attribute).
bool canEnter(const std::filesystem::path& dir, const struct stat& st) {
    const auto ownerBits = static_cast<mode_t>(S_IRUSR | S_IXUSR);
    return (st.st_mode & ownerBits) == ownerBits && ::access(dir.c_str(), R_OK | X_OK) == 0;
}

std::filesystem::path programFileOf(const HostDosOptions& options) {
    if (!options.programFile.empty()) return options.programFile;
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe;
}

}  // namespace

HostDos::HostDos(const HostDosOptions& options)
    : drives_(DriveMap::parse(options.drives)),
      environment_(options.environment),
      version_(options.version),
      lockDataReads_(options.lockDataReads) {
    // A program file outside every drive gets a drive of its own, the last
    // free letter, so its directory (help and driver files) can be reached.
    auto program = programFileOf(options);
    if (!program.empty()) {
        if (!drives_.locate(program)) {
            for (char letter = 'Z'; letter >= 'D'; --letter)
                if (!drives_.isValid(letter)) {
                    drives_.add(letter, program.parent_path());
                    break;
                }
        }
        programPath_ = dosPathOf(drives_, program).value_or(std::string{});
    }

    // The current drive holds the host's current directory; a directory
    // outside every drive starts the run at the root of the first drive.
    auto cwd = options.currentDirectory;
    if (cwd.empty()) {
        std::error_code ec;
        cwd = std::filesystem::current_path(ec);
    }
    currentDrive_ = drives_.drives().contains('C') ? 'C' : drives_.drives().begin()->first;
    if (auto loc = drives_.locate(cwd)) {
        currentDrive_ = loc->drive;
        for (const std::string& name : loc->names) currentDirs_[loc->drive].push_back(dosNameOf(name));
    }
}

std::string HostDos::environment(const std::string& name) {
    auto it = environment_.find(name);
    return it == environment_.end() ? std::string{} : it->second;
}

bool HostDos::setCurrentDrive(char drive) {
    if (!drives_.isValid(drive)) return false;
    currentDrive_ = dospath::upperAscii(drive);
    return true;
}

std::string HostDos::currentDirectory(char drive) {
    drive = dospath::upperAscii(drive);
    if (!drives_.isValid(drive)) return {};
    return dospath::format({drive, currentDirs_[drive], false});
}

std::string HostDos::fullPath(const std::string& path) {
    char drive = dospath::driveOf(path).value_or(currentDrive_);
    return dospath::format(dospath::expandWith(path, currentDrive_, currentDirs_[drive]));
}

std::optional<HostDos::Resolved> HostDos::resolve(const std::string& path) {
    if (path.empty()) return std::nullopt;
    char drive = dospath::driveOf(path).value_or(currentDrive_);
    auto dir = drives_.hostDirectory(drive);
    if (!dir) return std::nullopt;
    auto expanded = dospath::expandWith(path, currentDrive_, currentDirs_[drive]);
    Resolved r{drive, *dir, {}};
    bool found = true;
    for (const auto& name : expanded.names) {
        std::optional<std::string> stored;
        if (found) stored = findStoredName(r.host, name);
        found = stored.has_value();
        // A name the host does not hold yet (a directory to make) is stored in UTF-8.
        r.host /= stored.value_or(hostNameOf(name));
        r.names.push_back(stored ? dosNameOf(*stored) : name);
    }
    return r;
}

std::optional<std::filesystem::path> HostDos::hostPath(const std::string& path) {
    auto r = resolve(path);
    if (!r) return std::nullopt;
    return r->host;
}

bool HostDos::changeDirectory(const std::string& path) {
    auto r = resolve(path);
    if (!r) return false;
    struct stat st {};
    if (::stat(r->host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !canEnter(r->host, st)) return false;
    currentDirs_[r->drive] = r->names;
    currentDrive_ = r->drive;
    return true;
}

std::optional<std::uint8_t> HostDos::attributes(const std::string& path) {
    auto r = resolve(path);
    struct stat st {};
    if (r && ::stat(r->host.c_str(), &st) == 0)
        return attributesOf(st, r->names.empty() ? std::string{} : r->names.back());
    // A file that a commit left half done is there as its journal has it.
    auto written = pathAsWritten(path);
    if (!written || written->filename().empty()) return std::nullopt;
    auto journalled = datafolder::journalledFile(written->parent_path(), written->filename().string());
    if (!journalled || ::stat(journalled->c_str(), &st) != 0) return std::nullopt;
    return attributesOf(st, written->filename().string());
}

int HostDos::makeDirectory(const std::string& path) {
    // DOS refuses a name with a character it never takes in a file name
    // ("C:" typed as a directory, a wildcard), where the host would make one.
    std::string_view names{path};
    if (dospath::driveOf(names)) names.remove_prefix(2);
    for (const auto& name : dospath::splitNames(names))
        if (!dospath::isValidName(name)) return doserr::PathNotFound;
    auto r = resolve(path);
    if (!r) return doserr::PathNotFound;
    if (r->names.empty()) return doserr::AccessDenied;
    if (::mkdir(r->host.c_str(), 0777) == 0) return doserr::Ok;
    return errno == ENOENT || errno == ENOTDIR ? doserr::PathNotFound : doserr::AccessDenied;
}

int HostDos::erase(const std::string& path) {
    auto r = resolve(path);
    if (!r) return doserr::PathNotFound;
    struct stat st {};
    if (!statEntry(r->host, st)) {
        struct stat parent {};
        bool parentIsDir = ::stat(r->host.parent_path().c_str(), &parent) == 0 && S_ISDIR(parent.st_mode);
        return parentIsDir ? doserr::FileNotFound : doserr::PathNotFound;
    }
    // A directory or a read-only file is not erased, whoever runs the program.
    if (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return doserr::AccessDenied;
    if (::unlink(r->host.c_str()) == 0) return doserr::Ok;
    return errno == ENOENT ? doserr::FileNotFound : doserr::AccessDenied;
}

int HostDos::findFirst(const std::string& pattern, std::uint8_t mask, SearchRec& rec) {
    rec = SearchRec{};
    auto cut = pattern.find_last_of("\\/:");
    std::string dirPart = cut == std::string::npos ? std::string(".") : pattern.substr(0, cut + 1);
    std::string namePattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    if (dirPart.back() == ':') dirPart += '.';
    auto dir = resolve(dirPart);
    if (!dir) return doserr::PathNotFound;
    struct stat dirStat {};
    if (::stat(dir->host.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) return doserr::PathNotFound;
    if (namePattern.empty() || mask == attr::VolumeLabel) return doserr::NoMoreFiles;

    struct Found {
        std::string name;
        std::uint8_t attributes;
        std::int64_t size;
    };
    std::vector<Found> found;
    if (DIR* d = ::opendir(dir->host.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == ".." || !matchesDosPattern(namePattern, dosNameOf(name))) continue;
            struct stat st {};
            if (!statEntry(dir->host / name, st)) continue;
            auto a = attributesOf(st, name);
            // Normal and read-only entries always; the others only when asked for.
            if ((a & (attr::Hidden | attr::System | attr::Directory) & ~mask) != 0) continue;
            found.push_back({dosNameOf(name), a, S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0});
        }
        ::closedir(d);
    }
    if (found.empty()) return doserr::NoMoreFiles;
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.name > b.name; });
    // Kept last to first, so findNext takes from the back.
    for (const auto& f : found) {
        rec.pending.emplace_back(f.name, f.attributes);
        rec.pendingSizes.push_back(f.size);
    }
    return findNext(rec);
}

int HostDos::findNext(SearchRec& rec) {
    if (rec.pending.empty() || rec.pendingSizes.size() != rec.pending.size()) {
        rec.pending.clear();
        rec.pendingSizes.clear();
        return doserr::NoMoreFiles;
    }
    rec.name = std::move(rec.pending.back().first);
    rec.attributes = rec.pending.back().second;
    rec.size = rec.pendingSizes.back();
    rec.pending.pop_back();
    rec.pendingSizes.pop_back();
    return doserr::Ok;
}

std::int64_t HostDos::freeSpace(int driveNumber) {
    if (driveNumber < 0 || driveNumber > 26) return -1;
    char drive = driveNumber == 0 ? currentDrive_ : static_cast<char>('A' + driveNumber - 1);
    auto dir = drives_.hostDirectory(drive);
    if (!dir) return -1;
    struct statvfs vfs {};
    if (::statvfs(dir->c_str(), &vfs) != 0) return -1;
    // DOS reports at most 2 GB here, and callers compare in 32 bits.
    auto bytes = static_cast<unsigned long long>(vfs.f_bavail) * static_cast<unsigned long long>(vfs.f_frsize);
    return static_cast<std::int64_t>(std::min<unsigned long long>(bytes, INT32_MAX));
}

std::optional<std::filesystem::path> HostDos::pathAsWritten(const std::string& path) {
    if (path.empty()) return std::nullopt;
    char drive = dospath::driveOf(path).value_or(currentDrive_);
    auto dir = drives_.hostDirectory(drive);
    if (!dir) return std::nullopt;
    std::filesystem::path host = *dir;
    for (const auto& name : dospath::expandWith(path, currentDrive_, currentDirs_[drive]).names) host /= name;
    return host;
}

std::unique_ptr<RecordFile> HostDos::openRecords(const std::string& path, std::size_t recordLength) {
    auto written = pathAsWritten(path);
    if (!written) return nullptr;
    // The file is read under its folder's shared lock, held until it
    // closes; where a commit was left half done (its journal is there), the
    // file is read in the state the journal describes.
    const std::filesystem::path dir = written->parent_path();
    datafolder::FolderLock lock = lockDataReads_ ? datafolder::FolderLock::shared(dir) : datafolder::FolderLock{};
    if (auto journalled = datafolder::journalledFile(dir, written->filename().string()))
        return openHostRecordFile(*journalled, recordLength, lock.release());
    // A file that opens under the names as written is the one the lookup
    // would find (a name stored exactly so wins), without its checks name
    // by name: a report opens its data files under their stored names.
    if (auto file =
            openHostRecordFile(*written, recordLength, lock.held() ? ::fcntl(lock.fd(), F_DUPFD_CLOEXEC, 0) : -1))
        return file;
    auto r = resolve(path);
    if (!r) return nullptr;
    return openHostRecordFile(r->host, recordLength, lock.release());
}

int HostDos::execute(const std::string& program, const std::string& tail,
                     const std::function<void(std::string_view)>& output) {
    auto r = resolve(program);
    if (!r) return doserr::PathNotFound;
    struct stat st {};
    if (::stat(r->host.c_str(), &st) != 0) return doserr::FileNotFound;
    if (!S_ISREG(st.st_mode)) return doserr::AccessDenied;

    ChildRun run;
    run.program = r->host;
    run.arguments = splitCommandTail(tail);
    if (auto cwd = resolve(currentDirectory(currentDrive_))) run.workingDirectory = cwd->host;
    // The child sees the same drives as this program.
    auto env = environment_;
    env["MRL_DRIVES"] = drives_.text();
    for (const auto& [name, value] : env) run.environment.push_back(name + "=" + value);
    childReturnCode_ = 0;
    return runChildProgram(run, output, &childReturnCode_);
}

std::unique_ptr<Dos> makeHostDos(const HostDosOptions& options) { return std::make_unique<HostDos>(options); }

std::unique_ptr<Dos> makeHostDos() {
    HostDosOptions options;
    if (const char* drives = std::getenv("MRL_DRIVES")) options.drives = drives;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        std::string entry = *e;
        auto eq = entry.find('=');
        if (eq != std::string::npos) options.environment.emplace(entry.substr(0, eq), entry.substr(eq + 1));
    }
    return makeHostDos(options);
}

}  // namespace mrl
