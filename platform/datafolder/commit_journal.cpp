/*
 * Changes several files of one folder as a unit that can be finished after a crash. Data files are
 * written first by writeTemporary, then commitRenames puts a journal of the renames in place,
 * carries them out with renameAll and ends with removeJournal. recoverFolder repeats those last
 * two steps from what readJournal parses, then clears stray temporaries, while journalledFile lets
 * a reader look through a journal still waiting. The folder itself is the only state the functions
 * share, so the order in which names appear and vanish carries the meaning.
 */
#include "platform/datafolder/commit_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "base/text.h"
#include "platform/datafolder/bounded_file.h"

namespace mrl::datafolder {
namespace {

// A journal is this header, one "from<TAB>to" line for each rename, and the end line, each closed
// by a newline. The end line proves that the list was not cut short.
constexpr std::string_view kJournalHeader = "mrlimport journal 1";
constexpr std::string_view kJournalEnd = "end";
// A journal names a handful of files; anything larger is not one.
constexpr std::uint64_t kMaxJournalBytes = 64 * 1024;
// Temporary files of versions that kept the replaced file beside the new one.
constexpr std::string_view kOldTemporaryPrefix = ".mrlimport-old-";

// Takes the reason from errno, so it has to run before any cleanup call, such as unlink, that
// could change it.
std::string systemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// A name of a file in the folder itself: no path, nothing a line of the
// journal could not hold.
bool isPlainName(std::string_view name) {
    // The empty test also refuses a journal line without a tab, for which readJournal leaves both
    // names empty.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\0' || c == '\n' || c == '\t') return false;
    return true;
}

// lstat looks at the name itself, so a link counts as there even when it leads nowhere.
bool isThere(const std::filesystem::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0;
}

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& file) {
    std::size_t done = 0;
    // write may take less than it is offered: if 4 of 10 bytes go out, the next call offers the 6
    // from offset 4.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw JournalError(systemError("cannot write", file));
        done += static_cast<std::size_t>(n);
    }
}

// SIGINT, SIGTERM and SIGHUP wait while the renames are made, so Ctrl+C or a
// closed terminal ends the program before or after them, never between.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGHUP);
        ::sigprocmask(SIG_BLOCK, &held, &before_);
    }
    // A signal that came in meanwhile is still pending and is delivered once the old mask is back.
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_{};
};

// Can be repeated: if a run died after the first of two renames, the first temporary is gone and
// is skipped, and only the second is renamed. A failure throws before the caller reaches
// removeJournal, so the journal stays for the next run.
void renameAll(const std::filesystem::path& dir, const std::vector<Rename>& renames) {
    for (const Rename& r : renames) {
        const std::filesystem::path from = dir / r.from;
        // Done already by the run that wrote the journal.
        if (!isThere(from)) continue;
        if (::rename(from.c_str(), (dir / r.to).c_str()) != 0)
            throw JournalError(systemError("cannot rename " + r.from + " to", dir / r.to) +
                               " (the next mrlimport run finishes the change)");
    }
    // The renames are flushed ahead of the journal's removal; in the other order a power loss
    // could keep the removal and lose a rename.
    syncFolder(dir);
}

void removeJournal(const std::filesystem::path& dir) {
    const std::filesystem::path journal = dir / kJournalFileName;
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) throw JournalError(systemError("cannot remove", journal));
    syncFolder(dir);
}

}  // namespace

std::string temporaryName() {
    static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device random;
    std::string name(kTemporaryPrefix);
    // 36 is the number of characters in kLetters and has to change with it. The name is only a
    // proposal: the O_EXCL open in writeTemporary decides whether it is free.
    for (int i = 0; i < 10; ++i) name.push_back(kLetters[random() % 36]);
    return name;
}

std::string writeTemporary(const std::filesystem::path& dir, std::string_view bytes) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName();
        const std::filesystem::path file = dir / name;
        // O_EXCL fails on a name already taken, even by a link, so no existing file is
        // overwritten; EEXIST just leads to another name.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) throw JournalError(systemError("cannot write into", dir));
        try {
            writeAll(fd, bytes, file);
            // The contents are flushed before the name is returned, so a journal can only name
            // files already written out.
            if (::fsync(fd) != 0) throw JournalError(systemError("cannot write", file));
        } catch (...) {
            ::close(fd);
            ::unlink(file.c_str());
            throw;
        }
        // close can still report a failed write. The message is built before unlink can change
        // errno, and the descriptor is not closed a second time.
        if (::close(fd) != 0) {
            std::string message = systemError("cannot write", file);
            ::unlink(file.c_str());
            throw JournalError(message);
        }
        return name;
    }
    throw JournalError("cannot write into " + dir.string() + ": no free temporary name");
}

// Flushing a file does not cover its name, which is an entry of the folder; hence a descriptor of
// the folder itself.
void syncFolder(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::optional<std::vector<Rename>> readJournal(const std::filesystem::path& dir) {
    const std::filesystem::path journal = dir / kJournalFileName;
    if (!isThere(journal)) return std::nullopt;
    const std::string bad = journal.string() + " is not a journal of mrlimport";
    std::string text;
    try {
        // A refusal by the file reader is turned into JournalError, the one type that
        // journalledFile catches.
        text = readSmallFile(journal, kMaxJournalBytes);
    } catch (const FileRefused& e) {
        throw JournalError(bad + " (" + e.what() + "); it is kept as it is");
    }
    std::vector<Rename> renames;
    std::size_t at = 0;
    std::vector<std::string> lines;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without its newline is a sign of a cut file and refuses the whole journal.
        if (end == std::string::npos) throw JournalError(bad + "; it is kept as it is");
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // At least two lines, so that header and end are not the same line. Just those two make a
    // valid journal with no renames.
    if (lines.size() < 2 || lines.front() != kJournalHeader || lines.back() != kJournalEnd)
        throw JournalError(bad + "; it is kept as it is");
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::size_t tab = lines[i].find('\t');
        Rename r;
        // Splits at the first tab; a second one would stay in `to`, where isPlainName refuses it.
        if (tab != std::string::npos) r = {lines[i].substr(0, tab), lines[i].substr(tab + 1)};
        if (!isPlainName(r.from) || !isPlainName(r.to) || !r.from.starts_with(kTemporaryPrefix))
            throw JournalError(bad + "; it is kept as it is");
        renames.push_back(std::move(r));
    }
    return renames;
}

void commitRenames(const std::filesystem::path& dir, const std::vector<Rename>& renames) {
    std::string text = std::string(kJournalHeader) + "\n";
    for (const Rename& r : renames) {
        // The same test as in readJournal, made before anything is written, so a name that
        // recovery would reject never enters a journal.
        if (!isPlainName(r.from) || !isPlainName(r.to) || !r.from.starts_with(kTemporaryPrefix))
            throw JournalError("cannot commit " + r.to + ": not a name of the folder");
        text += r.from + "\t" + r.to + "\n";
    }
    text += std::string(kJournalEnd) + "\n";
    // The journal is itself written as a temporary and renamed, so its final name never shows a
    // half-written list.
    const std::string written = writeTemporary(dir, text);
    // Held from before the journal appears until it is removed, also when an exception leaves the
    // function.
    const SignalsHeld held;
    if (::rename((dir / written).c_str(), (dir / kJournalFileName).c_str()) != 0) {
        std::string message = systemError("cannot write", dir / kJournalFileName);
        ::unlink((dir / written).c_str());
        throw JournalError(message);
    }
    // The journal's name on disk before the first rename it describes.
    syncFolder(dir);
    renameAll(dir, renames);
    removeJournal(dir);
}

namespace {

std::vector<std::string> temporaryFiles(const std::filesystem::path& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) throw JournalError(systemError("cannot read", dir));
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        // The name is copied because the next readdir may overwrite the entry it points into.
        if (name.starts_with(kTemporaryPrefix) || name.starts_with(kOldTemporaryPrefix)) names.emplace_back(name);
    }
    ::closedir(d);
    return names;
}

}  // namespace

bool needsRecovery(const std::filesystem::path& dir) {
    return isThere(dir / kJournalFileName) || !temporaryFiles(dir).empty();
}

bool recoverFolder(const std::filesystem::path& dir) {
    // The journal comes first: its temporaries hold the new contents, and clearing them beforehand
    // would lose the change. A journal that cannot be read throws here, before anything is
    // deleted.
    std::optional<std::vector<Rename>> journal = readJournal(dir);
    if (journal) {
        const SignalsHeld held;
        renameAll(dir, *journal);
        removeJournal(dir);
    }
    const std::vector<std::string> leftovers = temporaryFiles(dir);
    for (const std::string& name : leftovers) ::unlink((dir / name).c_str());
    if (!leftovers.empty()) syncFolder(dir);
    return journal.has_value();
}

std::optional<std::filesystem::path> journalledFile(const std::filesystem::path& dir, std::string_view name) {
    std::optional<std::vector<Rename>> journal;
    try {
        journal = readJournal(dir);
    } catch (const JournalError&) {
        return std::nullopt;  // not a journal: the files are read as they are
    }
    if (!journal) return std::nullopt;
    const std::string wanted = upperCase(name);
    for (const Rename& r : *journal) {
        if (upperCase(r.to) != wanted) continue;
        const std::filesystem::path from = dir / r.from;
        // With a journal line from T to DATA.CSV, a request for data.csv gets T while T exists.
        // Once T is gone the rename is done, and the reader uses the ordinary name.
        if (isThere(from)) return from;
    }
    return std::nullopt;
}

}  // namespace mrl::datafolder
