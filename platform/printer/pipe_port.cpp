#include "platform/printer/pipe_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/printer/command_group_ending.h"
#include "platform/printer/lpt_port.h"
#include "platform/printer/printer_io.h"

extern char** environ;

namespace mrl {
namespace {

using Clock = std::chrono::steady_clock;

// What the command says is kept up to this many bytes, its last ones.
constexpr std::size_t kKeptOutput = 4096;

class PipePort final : public PrinterPort {
public:
    PipePort(std::string command, std::chrono::milliseconds patience)
        : command_(std::move(command)), patience_(patience) {}
    ~PipePort() override {
        if (pid_ > 0) finishJob();
    }
    PipePort(const PipePort&) = delete;
    PipePort& operator=(const PipePort&) = delete;

    int write(const std::uint8_t* data, std::size_t size) override {
        if (size == 0) return 0;
        if (!report_.empty()) return lpterr::DeviceWriteFault;
        if (pid_ <= 0 && !start()) return lpterr::DeviceWriteFault;
        auto outcome = writeWithin(input_.get(), data, size, patience_, output_.get(), [this] { readOutput(); });
        if (outcome == WriteOutcome::Done) return 0;
        input_.reset();
        std::string why = outcome == WriteOutcome::TimedOut ? "took nothing of the printout for " + durationText(patience_)
                                                            : "did not take the whole printout";
        Ending ending = finishJob();
        report_ = failureText(why + "; " + ending.text());
        return lpterr::DeviceWriteFault;
    }

    int endJob() override {
        if (!report_.empty()) return lpterr::DeviceWriteFault;
        if (pid_ <= 0) return 0;
        Ending ending = finishJob();
        if (ending.ok()) return 0;
        report_ = failureText(ending.text());
        return lpterr::DeviceWriteFault;
    }

    [[nodiscard]] std::string failureReport() const override { return report_; }

private:
    struct Ending {
        bool timedOut = false;
        int status = 0;  // as waitpid gives it
        [[nodiscard]] bool ok() const { return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
        [[nodiscard]] std::string text() const {
            if (timedOut) return "it had not ended after its input was closed and was stopped";
            if (WIFEXITED(status)) return "it ended with exit status " + std::to_string(WEXITSTATUS(status));
            if (WIFSIGNALED(status))
                return "it was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
            return "it ended";
        }
    };

    // The line that names the command and what became of it, then what it said.
    std::string failureText(const std::string& what) const {
        std::string text = "Printer command \"" + command_ + "\": " + what + ".";
        std::string said = outputText();
        if (!said.empty()) text += " Its output:\n" + said;
        if (text.back() != '\n') text += '\n';
        return text;
    }

    // The kept output; once bytes were dropped, from the first whole line on.
    std::string outputText() const {
        if (!outputCut_) return said_;
        auto line = said_.find('\n');
        return "...\n" + (line == std::string::npos ? said_ : said_.substr(line + 1));
    }

    bool start() {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return failStart(errno);
        UniqueFd inRead(in[0]), inWrite(in[1]);
        if (::pipe2(out, O_CLOEXEC) != 0) return failStart(errno);
        UniqueFd outRead(out[0]), outWrite(out[1]);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, inRead.get(), 0);
        posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 1);
        posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 2);
        // Its own process group, so a time-out can end the whole pipeline;
        // signals as a fresh program has them (this program blocks some).
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        std::string sh = "/bin/sh", dashC = "-c", command = command_;
        char* argv[] = {sh.data(), dashC.data(), command.data(), nullptr};
        pid_t pid = 0;
        int error = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) return failStart(error);

        pid_ = pid;
        watchCommandGroup(pid, patience_);
        // A descriptor that becomes readable when the command ends (glibc 2.36's
        // header for pidfd_open lacks C linkage, hence the system call).
        process_.reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
        input_ = std::move(inWrite);
        output_ = std::move(outRead);
        ::fcntl(input_.get(), F_SETFL, O_NONBLOCK);
        ::fcntl(output_.get(), F_SETFL, O_NONBLOCK);
        said_.clear();
        outputCut_ = false;
        return true;
    }

    bool failStart(int error) {
        report_ = "Printer command \"" + command_ + "\": it could not be started (" + std::strerror(error) + ").\n";
        return false;
    }

    // Takes what the command has written so far, keeping the last bytes.
    void readOutput() {
        char buffer[4096];
        for (;;) {
            auto n = ::read(output_.get(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) output_.reset();
                return;
            }
            said_.append(buffer, static_cast<std::size_t>(n));
            if (said_.size() > kKeptOutput) {
                said_.erase(0, said_.size() - kKeptOutput);
                outputCut_ = true;
            }
        }
    }

    // Closes the command's input and waits, at most `patience_`, for it to
    // end, taking its output meanwhile; past that its process group is ended.
    Ending finishJob() {
        input_.reset();
        Ending ending;
        const auto deadline = Clock::now() + patience_;
        bool ended = false;
        while (!ended) {
            pollfd fds[2] = {{process_.get(), POLLIN, 0}, {output_.get(), POLLIN, 0}};
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) break;
            // Without a process descriptor (an old kernel) the end is looked for every 20 ms.
            if (!process_.valid()) left = std::min<long long>(left, 20);
            int ready = ::poll(fds, 2, static_cast<int>(left));
            if (ready < 0 && errno != EINTR) break;
            if (fds[1].revents != 0) readOutput();
            if (fds[0].revents != 0) ended = true;
            if (!process_.valid() && ::waitpid(pid_, &ending.status, WNOHANG) == pid_) {
                forgetCommandGroup();
                pid_ = 0;
                ended = true;
            }
        }
        if (!ended) {
            ending.timedOut = true;
            ::kill(-pid_, SIGKILL);
        }
        // Not yet reaped, the command's process group cannot be another's.
        forgetCommandGroup();
        while (pid_ > 0 && ::waitpid(pid_, &ending.status, 0) < 0 && errno == EINTR) {
        }
        if (output_.valid()) readOutput();  // what is left; a program it started may keep the pipe open
        pid_ = 0;
        process_.reset();
        output_.reset();
        return ending;
    }

    std::string command_;
    std::chrono::milliseconds patience_;
    UniqueFd input_, output_, process_;
    pid_t pid_ = 0;
    std::string said_;
    bool outputCut_ = false;
    std::string report_;  // once set, the port has failed
};

}  // namespace

std::unique_ptr<PrinterPort> makePipePort(std::string command, std::chrono::milliseconds patience) {
    return std::make_unique<PipePort>(std::move(command), patience);
}

}  // namespace mrl
