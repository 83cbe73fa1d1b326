/*
 * Gathers a run's files where the earlier set is not disturbed and moves them into place in
 * commit(). The constructor chooses between a staging folder beside folder_ and temporary names
 * inside it; an empty staging_ means the latter. pathFor() places each file by that choice and
 * records it in files_, from which the destructor and the file-by-file commits work. Until
 * committed_ is set, the destructor removes what was written. All files are added before commit(),
 * which is called last.
 */
#include "mrlreport/output_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/text.h"
#include "platform/datafolder/commit_journal.h"

namespace mrl::report {

namespace {

// Call it straight after the failing call, before another one changes errno.
std::string reason() { return std::strerror(errno); }

// Whether every entry of `dir` is a plain file of an earlier set.
bool holdsOnlyASet(const std::filesystem::path& dir, const std::function<bool(const std::string&)>& isSetFile) {
    // A listing that fails counts as a no, so a folder that cannot be read through is not
    // exchanged and removed. The symlink test is separate because is_regular_file follows links.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (!it->is_regular_file(kindError) || it->is_symlink(kindError) || !isSetFile(it->path().filename().string()))
            return false;
    }
    return !ec;
}

// "" when every byte is written, else why not.
std::string writeAll(int fd, std::string_view bytes) {
    // write() may take only part of the bytes, so the loop goes on from done; an interrupted call
    // is repeated.
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return reason();
        if (n == 0) return "nothing written";
        done += static_cast<std::size_t>(n);
    }
    return {};
}

void removeFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The files renamed into place under the folder's journal: a crash leaves
// the earlier set or this one, never a mix.
void commitUnderJournal(const std::filesystem::path& folder, const std::vector<datafolder::Rename>& renames) {
    try {
        datafolder::commitRenames(folder, renames);
    } catch (const datafolder::JournalError& e) {
        throw OutputError(e.what());
    }
}

}  // namespace

OutputSet::OutputSet(std::filesystem::path folder, std::function<bool(const std::string&)> isSetFile)
    : folder_(std::filesystem::absolute(std::move(folder)).lexically_normal()) {
    // A path ending in a slash has an empty file name; "out/" becomes "out", which the parent and
    // the staging name are built from.
    if (folder_.filename().empty()) folder_ = folder_.parent_path();
    std::error_code ec;
    const std::filesystem::path parent = folder_.parent_path();
    std::filesystem::create_directories(parent, ec);
    if (ec) throw OutputError(folder_.string() + ": cannot be made as the output folder: " + ec.message());
    // The link itself is looked at, so a dangling link counts as existing and is then refused as
    // not a folder.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(folder_, ec));
    if (exists && !std::filesystem::is_directory(folder_, ec))
        throw OutputError(folder_.string() + ": cannot be made as the output folder: it is not a folder");
    if (exists) {
        // An earlier run that died while it renamed its files is finished first.
        try {
            // This comes before holdsOnlyASet, which must judge the folder as it stands after the
            // recovery.
            datafolder::recoverFolder(folder_);
        } catch (const datafolder::JournalError& e) {
            throw OutputError(e.what());
        }
    }
    const bool symlinked = exists && std::filesystem::is_symlink(std::filesystem::symlink_status(folder_, ec));
    // A linked folder is written inside, since an exchange would swap the link and not the folder
    // it leads to.
    if (exists && (symlinked || !holdsOnlyASet(folder_, isSetFile))) return;  // temporary names inside
    // A rename cannot cross file systems, so the staging folder is made in the same parent.
    // mkdtemp fills in the X's within this string.
    std::string templ = (parent / concat(".", folder_.filename().string(), ".mrlreport-XXXXXX")).string();
    if (::mkdtemp(templ.data()) == nullptr) {
        if (exists) return;  // a folder beside it cannot be made: temporary names inside
        throw OutputError(folder_.string() + ": cannot be made as the output folder: " + reason());
    }
    staging_ = templ;
    // mkdtemp makes a folder for its owner only; the output folder is an
    // ordinary one of the user's, as mkdir makes it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(staging_.c_str(), 0777 & ~mask);
    exchange_ = exists;
}

OutputSet::~OutputSet() {
    // Streams are still here only when commit() did not get as far as closing them.
    for (const auto& stream : streams_) ::close(stream->fd);
    if (committed_) return;
    if (!staging_.empty()) removeFolder(staging_);
    for (const auto& [temporary, name] : files_)
        if (!temporary.empty()) ::unlink((folder_ / temporary).c_str());
}

std::filesystem::path OutputSet::pathFor(const std::string& name) {
    if (!staging_.empty()) {
        // The name is recorded before the file exists, so a file that fails halfway is still known
        // to the destructor.
        files_.emplace_back("", name);
        return staging_ / name;
    }
    std::string temporary = datafolder::temporaryName();
    files_.emplace_back(temporary, name);
    return folder_ / temporary;
}

int OutputSet::create(const std::string& name) {
    const std::filesystem::path path = pathFor(name);
    // O_EXCL refuses a name already present, so adding the same name twice to a staging folder is
    // an error.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) throw OutputError((folder_ / name).string() + ": cannot be written: " + reason());
    return fd;
}

void OutputSet::add(const std::string& name, std::string_view bytes) {
    const int fd = create(name);
    std::string why = writeAll(fd, bytes);
    // The file is closed even after a failed write, and the first reason is the one reported.
    if (::close(fd) != 0 && why.empty()) why = reason();
    if (!why.empty()) throw OutputError((folder_ / name).string() + ": cannot be written: " + why);
}

std::function<void(std::string_view)> OutputSet::addStreamed(const std::string& name) {
    const int fd = create(name);
    // Each Stream is allocated on its own, so the pointer held by the returned function stays good
    // while streams_ grows. It ends with closeStreams(), and the function must not be called after
    // that.
    streams_.push_back(std::make_unique<Stream>(Stream{fd, name}));
    Stream* stream = streams_.back().get();
    return [this, stream](std::string_view bytes) {
        const std::string why = writeAll(stream->fd, bytes);
        if (!why.empty()) throw OutputError((folder_ / stream->name).string() + ": cannot be written: " + why);
    };
}

void OutputSet::closeStreams() {
    std::string failed;
    // Every stream is closed even when one fails, and the list is emptied before the throw, so the
    // destructor does not close a descriptor twice.
    for (const auto& stream : streams_)
        if (::close(stream->fd) != 0 && failed.empty())
            failed = (folder_ / stream->name).string() + ": cannot be written: " + reason();
    streams_.clear();
    if (!failed.empty()) throw OutputError(failed);
}

void OutputSet::addWritten(const std::string& name,
                           const std::function<std::string(const std::filesystem::path&)>& write) {
    const std::filesystem::path path = pathFor(name);
    std::string why = write(path);
    if (!why.empty()) throw OutputError((folder_ / name).string() + ": cannot be written: " + why);
}

void OutputSet::commit() {
    // Closing can still report a failed write, so it comes before anything is moved.
    closeStreams();
    const std::string failed = folder_.string() + ": the output set cannot be put in place: ";
    if (!staging_.empty() && !exchange_) {
        if (::rename(staging_.c_str(), folder_.c_str()) != 0) throw OutputError(failed + reason());
        committed_ = true;
        return;
    }
    if (!staging_.empty()) {
        if (::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, folder_.c_str(), RENAME_EXCHANGE) == 0) {
            // The staging folder's name now holds the earlier set.
            committed_ = true;
            removeFolder(staging_);
            return;
        }
        if (errno != EINVAL && errno != ENOSYS) throw OutputError(failed + reason());
        // A file system without the exchange: the files move in one by one,
        // under the journal, and the earlier set's files this run does not
        // make are removed after.
        std::vector<std::string> earlier;
        std::error_code ec;
        // Listed before the new files move in, so the temporary names are not among the earlier
        // ones.
        for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
            earlier.push_back(it->path().filename().string());
        std::vector<datafolder::Rename> renames;
        for (auto& [temporary, name] : files_) {
            // Stored in files_ before the move: if a later one fails, the destructor removes the
            // files already moved by these names and the rest with the staging folder.
            temporary = datafolder::temporaryName();
            if (::rename((staging_ / name).c_str(), (folder_ / temporary).c_str()) != 0)
                throw OutputError(failed + reason());
            renames.push_back({temporary, name});
        }
        // From here on the destructor has only the temporary names in folder_ to remove.
        const std::filesystem::path staging = std::exchange(staging_, {});
        commitUnderJournal(folder_, renames);
        committed_ = true;
        // Runs after the journal commit, so a failure there leaves these files alone. If the
        // earlier set was a and b and this run makes a, only b is removed.
        for (const std::string& name : earlier) {
            bool kept = false;
            for (const auto& file : files_) kept = kept || file.second == name;
            if (!kept) ::unlink((folder_ / name).c_str());
        }
        ::rmdir(staging.c_str());
        return;
    }
    // No staging folder: the files already lie in folder_, and only the names in files_ are
    // renamed.
    std::vector<datafolder::Rename> renames;
    for (const auto& [temporary, name] : files_) renames.push_back({temporary, name});
    commitUnderJournal(folder_, renames);
    committed_ = true;
}

}  // namespace mrl::report
