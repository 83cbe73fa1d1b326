#include "mrlreport/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mrl::report {

namespace {

std::string reason() { return std::strerror(errno); }

}  // namespace

OutputSet::OutputSet(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_))
        throw OutputError(folder_.string() + ": cannot be made as the output folder" +
                          (ec ? ": " + ec.message() : std::string()));
}

OutputSet::~OutputSet() {
    for (const auto& [temporary, final] : pending_) {
        std::error_code ec;
        std::filesystem::remove(temporary, ec);
    }
}

std::filesystem::path OutputSet::temporaryFor(const std::string& name) {
    // A fresh name of our own beside the final one (mkstemp never reuses a
    // file that exists), so the rename stays within one file system.
    std::string templ = (folder_ / ("." + name + ".XXXXXX")).string();
    int fd = ::mkstemp(templ.data());
    if (fd < 0) throw OutputError((folder_ / name).string() + ": cannot be written: " + reason());
    ::close(fd);
    pending_.emplace_back(templ, folder_ / name);
    return templ;
}

void OutputSet::add(const std::string& name, std::string_view bytes) {
    const std::filesystem::path temporary = temporaryFor(name);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    std::string why = ok ? "" : reason();
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        why = reason();
    }
    if (!ok) throw OutputError((folder_ / name).string() + ": cannot be written: " + why);
}

void OutputSet::addWritten(const std::string& name,
                           const std::function<std::string(const std::filesystem::path&)>& write) {
    const std::filesystem::path temporary = temporaryFor(name);
    std::string why = write(temporary);
    if (!why.empty()) throw OutputError((folder_ / name).string() + ": cannot be written: " + why);
}

void OutputSet::commit() {
    // mkstemp makes a file readable by its owner only; the output is an
    // ordinary file of the user's, as any other program would make it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const auto& [temporary, final] : pending_) {
        ::chmod(temporary.c_str(), 0666 & ~mask);
        std::error_code ec;
        std::filesystem::rename(temporary, final, ec);
        if (ec) throw OutputError(final.string() + ": cannot be written: " + ec.message());
    }
    pending_.clear();
}

}  // namespace mrl::report
