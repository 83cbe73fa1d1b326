#pragma once
// Runs a program of the build on a pseudo-terminal of the test's own, so a
// test reads every byte the program sends the terminal and sees the
// terminal's settings before and after. A responder sees the bytes so far
// and answers with keys (or terminal replies) to type; every run has a
// deadline, after which the child is killed and the run reported unfinished.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mrl::testing {

struct PtyRun {
    bool finished = false;  // the child ended before the deadline
    int exitCode = -1;      // when it exited
    int signal = 0;         // when a signal ended it
    std::string bytes;      // everything it sent the terminal
    bool settingsKept = false;  // the terminal's settings after the run are those before it
};

struct PtyOptions {
    std::vector<std::string> setEnv;    // "NAME=value"
    std::vector<std::string> unsetEnv;  // names
    int cols = 80, rows = 25;
    int pixelWidth = 0, pixelHeight = 0;  // 0: the terminal tells no pixels
    std::filesystem::path workingDirectory;
    std::chrono::seconds deadline{20};
    // Called whenever bytes arrived; what it returns is typed.
    std::function<std::string(const std::string& seen)> respond;
    // Called after every wait for bytes (at least every 20 ms) with the
    // terminal's side and the child, so a test can resize the terminal or
    // signal the program; what it returns is typed.
    std::function<std::string(const std::string& seen, int master, pid_t child)> control;
};

inline bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

inline PtyRun runInPty(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const PtyOptions& options) {
    PtyRun run;
    int master = -1, slave = -1;
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(options.cols);
    ws.ws_row = static_cast<unsigned short>(options.rows);
    ws.ws_xpixel = static_cast<unsigned short>(options.pixelWidth);
    ws.ws_ypixel = static_cast<unsigned short>(options.pixelHeight);
    if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return run;
    termios before{};
    ::tcgetattr(slave, &before);

    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(master);
        ::login_tty(slave);
        for (const std::string& name : options.unsetEnv) ::unsetenv(name.c_str());
        for (const std::string& entry : options.setEnv) {
            const auto eq = entry.find('=');
            ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
        }
        if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) ::_exit(126);
        std::vector<char*> argv;
        for (auto& a : argStrings) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + options.deadline;
    int status = 0;
    bool ended = false;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        const bool ready = ::poll(&p, 1, 20) > 0 && (p.revents & POLLIN);
        if (options.control && !ended) {
            const std::string keys = options.control(run.bytes, master, child);
            if (!keys.empty() && ::write(master, keys.data(), keys.size()) < 0) break;
        }
        if (ready) {
            char buffer[8192];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                run.bytes.append(buffer, static_cast<std::size_t>(n));
                if (options.respond) {
                    const std::string keys = options.respond(run.bytes);
                    if (!keys.empty() && ::write(master, keys.data(), keys.size()) < 0) break;
                }
                continue;
            }
        }
        if (ended) break;  // everything the child wrote has been read
        if (::waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            continue;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
    }
    run.finished = ended;
    if (ended && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (ended && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    termios after{};
    ::tcgetattr(slave, &after);
    run.settingsKept = sameSettings(before, after);
    ::close(slave);
    ::close(master);
    return run;
}

// Types `keys` once, when `marker` has been seen (and after the last time
// anything was typed), as a responder step list.
struct KeySteps {
    struct Step {
        std::string marker, keys;
    };
    std::vector<Step> steps;
    std::size_t next = 0, from = 0;
    std::string operator()(const std::string& seen) {
        if (next >= steps.size()) return {};
        const std::size_t at = seen.find(steps[next].marker, from);
        if (at == std::string::npos) return {};
        from = at + steps[next].marker.size();
        return steps[next++].keys;
    }
};

}  // namespace mrl::testing
