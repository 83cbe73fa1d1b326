#include "platform/bios/host_bios.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/printer/pipe_command.h"

namespace mrl {
namespace {

constexpr std::uint8_t Ready = printerStatus::NotBusy | printerStatus::Selected;

// A file without its owner's write permission is read-only, as on DOS, also
// for a user (root) whom the host would let write it.
bool canWriteFile(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
    // Not there yet: the first byte creates it in its folder.
    auto dir = path.parent_path();
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::uint8_t deviceStatus(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY || errno == EAGAIN ? printerStatus::TimeOut : printerStatus::IoError;
    int lines = 0;
    std::uint8_t status = Ready;
    // Printer devices report their status lines; other devices count as ready.
    if (::ioctl(fd, LPGETSTATUS, &lines) == 0) {
        if (lines & LP_POUTPA) status |= printerStatus::OutOfPaper;
        if ((lines & LP_PERRORP) == 0) status |= printerStatus::IoError;  // the error line is active low
    }
    ::close(fd);
    return status;
}

}  // namespace

std::uint16_t HostBios::equipmentWord() {
    unsigned count = 0;
    for (const auto& p : settings_.ports)
        if (!p.empty()) ++count;
    if (count > 3) count = 3;
    return static_cast<std::uint16_t>(count << 14);
}

std::uint8_t HostBios::printerStatus(int port) {
    auto target = lptTarget(settings_, port);
    switch (target.kind) {
        case LptKind::Unset: return printerStatus::TimeOut | printerStatus::IoError;
        case LptKind::Pipe: return pipeCommandFound(target.command) ? Ready : printerStatus::IoError;
        case LptKind::Device: return deviceStatus(target.path);
        // Whether a program reads it shows when the printout is written.
        case LptKind::Fifo: return ::access(target.path.c_str(), W_OK) == 0 ? Ready : printerStatus::IoError;
        case LptKind::File: return canWriteFile(target.path) ? Ready : printerStatus::IoError;
    }
    return printerStatus::IoError;
}

std::unique_ptr<Bios> makeHostBios(const LptSettings& settings) { return std::make_unique<HostBios>(settings); }

}  // namespace mrl
