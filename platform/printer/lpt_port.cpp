#include "platform/printer/lpt_port.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace mrl {
namespace {

// Writes all bytes to a descriptor; false on any failure. A reader that has
// gone (a pipe) is a failure, not a signal that ends the program.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);

    bool ok = true;
    std::size_t done = 0;
    while (done < size) {
        auto n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (errno == EPIPE && !wasPending) {
                timespec zero{0, 0};
                sigtimedwait(&pipeSignal, nullptr, &zero);  // the signal this write raised
            }
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

// A device or plain file, opened at the first byte.
class FdPort final : public PrinterPort {
public:
    FdPort(std::filesystem::path path, bool device)
        : path_(std::move(path)), device_(device), failure_(device ? lpterr::DeviceWriteFault : lpterr::DiskWriteError) {}
    ~FdPort() override {
        if (fd_ >= 0) ::close(fd_);
    }
    FdPort(const FdPort&) = delete;
    FdPort& operator=(const FdPort&) = delete;

    int write(const std::uint8_t* data, std::size_t size) override {
        if (size == 0) return 0;
        if (fd_ < 0) {
            int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (device_ ? 0 : O_APPEND | O_CREAT);
            fd_ = ::open(path_.c_str(), flags, 0666);
            if (fd_ < 0) return failure_;
        }
        return writeAll(fd_, data, size) ? 0 : failure_;
    }

private:
    std::filesystem::path path_;
    bool device_;
    int failure_;
    int fd_ = -1;
};

// A command that takes the printout on its standard input.
class PipePort final : public PrinterPort {
public:
    explicit PipePort(std::string command) : command_(std::move(command)) {}
    ~PipePort() override { finish(); }
    PipePort(const PipePort&) = delete;
    PipePort& operator=(const PipePort&) = delete;

    int write(const std::uint8_t* data, std::size_t size) override {
        if (size == 0) return 0;
        if (failed_) return lpterr::DeviceWriteFault;
        if (fd_ < 0 && !start()) {
            failed_ = true;
            return lpterr::DeviceWriteFault;
        }
        return writeAll(fd_, data, size) ? 0 : lpterr::DeviceWriteFault;
    }

    int endJob() override {
        finish();
        return 0;
    }

private:
    // Ends the command's input and waits for it to take the printout.
    void finish() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (pid_ > 0) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = 0;
    }

    bool start() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string sh = "/bin/sh", dashC = "-c", command = command_;
        char* argv[] = {sh.data(), dashC.data(), command.data(), nullptr};
        pid_t pid = 0;
        int error = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        if (error != 0) {
            ::close(fds[1]);
            return false;
        }
        pid_ = pid;
        fd_ = fds[1];
        return true;
    }

    std::string command_;
    int fd_ = -1;
    pid_t pid_ = 0;
    bool failed_ = false;
};

class UnsetPort final : public PrinterPort {
public:
    int write(const std::uint8_t*, std::size_t size) override { return size == 0 ? 0 : lpterr::DeviceWriteFault; }
};

}  // namespace

std::unique_ptr<PrinterPort> makeLptPort(int port, const LptSettings& settings) {
    auto target = lptTarget(settings, port);
    switch (target.kind) {
        case LptKind::Device: return std::make_unique<FdPort>(target.path, true);
        case LptKind::File: return std::make_unique<FdPort>(target.path, false);
        case LptKind::Pipe: return std::make_unique<PipePort>(target.command);
        case LptKind::Unset: break;
    }
    return std::make_unique<UnsetPort>();
}

int CapturePort::write(const std::uint8_t* data, std::size_t size) {
    if (failAfter_ && bytes_.size() + size > *failAfter_) {
        bytes_.insert(bytes_.end(), data, data + (*failAfter_ - std::min(*failAfter_, bytes_.size())));
        return failure_;
    }
    bytes_.insert(bytes_.end(), data, data + size);
    return 0;
}

}  // namespace mrl
