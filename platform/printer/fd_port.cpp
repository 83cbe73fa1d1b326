/*
 * Writes a printout to a host file, device or FIFO through one descriptor that the first non-empty
 * write opens and later writes reuse. A time-out, in opening or in writing, leaves a report
 * behind, and that report also marks the port as given up.
 */
#include "platform/printer/fd_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/printer/lpt_port.h"
#include "platform/printer/printer_io.h"

namespace mrl {
namespace {

using Clock = std::chrono::steady_clock;

class FdPort final : public PrinterPort {
public:
    FdPort(std::filesystem::path path, LptKind kind, std::chrono::milliseconds patience)
        : path_(std::move(path)),
          kind_(kind),
          patience_(patience),
          failure_(kind == LptKind::File ? lpterr::DiskWriteError : lpterr::DeviceWriteFault) {}

    int write(const std::uint8_t* data, std::size_t size) override {
        if (size == 0) return 0;
        // After a time-out each further non-empty write fails at once instead of waiting out the
        // patience again. Other failures leave the report empty, so the next write tries again.
        if (!report_.empty()) return failure_;
        if (!fd_.valid() && !open()) return failure_;
        auto outcome = writeWithin(fd_.get(), data, size, patience_);
        if (outcome == WriteOutcome::Done) return 0;
        if (outcome == WriteOutcome::TimedOut)
            report_ = "Printer " + path_.string() + ": it took nothing of the printout for " + durationText(patience_) + ".\n";
        return failure_;
    }

    [[nodiscard]] std::string failureReport() const override { return report_; }

private:
    bool open() {
        if (kind_ == LptKind::File) {
            fd_.reset(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
            struct stat st {};
            // The open descriptor is examined, not the path, so the check concerns the very file
            // that would be written.
            if (fd_.valid() && ::fstat(fd_.get(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
                fd_.reset();  // read-only: root could write it, DOS would not
            return fd_.valid();
        }
        // A FIFO does not open for writing while nobody reads it: it is
        // tried again until a reader comes or the time-out has passed.
        const auto deadline = Clock::now() + patience_;
        for (;;) {
            fd_.reset(::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
            if (fd_.valid()) return true;
            // With O_NONBLOCK, a FIFO without a reader fails with ENXIO instead of blocking the
            // program. That and an interrupted call are worth another try; any other error ends
            // the wait without a report.
            if (errno != EINTR && (kind_ != LptKind::Fifo || errno != ENXIO)) return false;
            // Checked after the attempt, so even a patience of zero tries once.
            if (Clock::now() >= deadline) {
                report_ = "Printer " + path_.string() + ": nothing read the printout for " + durationText(patience_) + ".\n";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::filesystem::path path_;
    LptKind kind_;
    std::chrono::milliseconds patience_;
    int failure_;
    UniqueFd fd_;
    std::string report_;
};

}  // namespace

std::unique_ptr<PrinterPort> makeFdPort(std::filesystem::path path, LptKind kind, std::chrono::milliseconds patience) {
    return std::make_unique<FdPort>(std::move(path), kind, patience);
}

}  // namespace mrl
