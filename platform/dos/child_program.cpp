/*
 * Runs a program on a new pseudo-terminal and hands what it prints to a callback until it ends.
 * runChildProgram prepares descriptors, signals, arguments and environment, spawns the child, then
 * alternates between waitpid and drain. Its result tells only whether the start worked, 0 or an
 * error number; the child's own exit status goes to returnCode. splitCommandTail is independent of
 * this and cuts a string into words.
 */
#include "platform/dos/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace mrl {
namespace {

// Lack of memory or processes, or an argument list that is too long, gives -4, as does a failed
// openpty in runChildProgram.
int dosErrorOfStart(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return 2;
        case EACCES:
        case EPERM:
        case EISDIR: return 5;
        case ENOEXEC: return 11;
        case ENOMEM:
        case EAGAIN:
        case E2BIG: return -4;
        default: return 31;  // general failure
    }
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    // Setting -1 lets runChildProgram close the slave early without the destructor closing that
    // number again.
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Pairs init with destroy, so every return from runChildProgram frees the actions; SpawnAttributes
// does the same for the attributes.
struct SpawnActions {
    posix_spawn_file_actions_t actions{};
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
};

struct SpawnAttributes {
    posix_spawnattr_t attributes{};
    SpawnAttributes() { posix_spawnattr_init(&attributes); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

// Passes whatever the terminal holds now; false at its end.
bool drain(int master, const std::function<void(std::string_view)>& output) {
    char buffer[4096];
    for (;;) {
        // Relies on the master being non-blocking: otherwise this read would wait for more output
        // and keep the caller from noticing the child's end.
        auto n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            // Without a callback the bytes are still read, so a full terminal cannot hold up the
            // child.
            if (output) output(std::string_view(buffer, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        return false;  // end of file, or EIO once every writer has gone
    }
}

}  // namespace

// Quotes mean nothing here: "a b" in quotes gives two words, each keeping one quote mark.
std::vector<std::string> splitCommandTail(std::string_view tail) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < tail.size()) {
        while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < tail.size() && tail[i] != ' ' && tail[i] != '\t') ++i;
        // Trailing blanks leave i equal to start, so no empty word is added.
        if (i > start) words.emplace_back(tail.substr(start, i - start));
    }
    return words;
}

int runChildProgram(const ChildRun& run, const std::function<void(std::string_view)>& output, int* returnCode) {
    int masterFd = -1, slaveFd = -1;
    if (::openpty(&masterFd, &slaveFd, nullptr, nullptr, nullptr) != 0) return -4;
    Fd master{masterFd}, slave{slaveFd};
    ::fcntl(master.fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(master.fd, F_SETFL, ::fcntl(master.fd, F_GETFL) | O_NONBLOCK);

    SpawnActions actions;
    // The child reads nothing from us: its input is empty, so it never waits.
    posix_spawn_file_actions_addopen(&actions.actions, 0, "/dev/null", O_RDONLY, 0);
    // Output and errors share the terminal, so they arrive in the order written.
    posix_spawn_file_actions_adddup2(&actions.actions, slave.fd, 1);
    posix_spawn_file_actions_adddup2(&actions.actions, slave.fd, 2);
    posix_spawn_file_actions_addclose(&actions.actions, slave.fd);
    if (!run.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions.actions, run.workingDirectory.c_str());
    SpawnAttributes attributes;
    // The child starts with no signals blocked or ignored, whatever this
    // program has set up for its own terminal handling.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attributes.attributes, &none);
    posix_spawnattr_setsigdefault(&attributes.attributes, &defaults);
    // The mask and the default set take effect only with their flags. The new session keeps a
    // Ctrl+C typed at our terminal from reaching the child.
    posix_spawnattr_setflags(&attributes.attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argStrings;
    argStrings.push_back(run.program.string());
    argStrings.insert(argStrings.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv, envp;
    // argv points into argStrings, which must be complete by now, since growing it could move the
    // strings.
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Copied because posix_spawn takes char* and `run` is const.
    std::vector<std::string> envStrings = run.environment;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int error = ::posix_spawn(&pid, run.program.c_str(), &actions.actions, &attributes.attributes, argv.data(),
                              envp.data());
    // While this process held the slave open, the master would never report that the last writer
    // had gone.
    slave.reset();
    if (error != 0) return dosErrorOfStart(error);

    // Read while the child runs; once it has ended, take what is left and stop,
    // even if a grandchild still holds the terminal open.
    bool open = true;
    int status = 0;
    for (;;) {
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            if (open) drain(master.fd, output);
            break;
        }
        // The terminal was closed but the child still runs: nothing is left to read, so a blocking
        // wait is enough.
        if (!open) {
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        pollfd p{master.fd, POLLIN, 0};
        // The 50 ms limit brings the loop back to waitpid even when a child prints nothing.
        int ready = ::poll(&p, 1, 50);
        if (ready > 0) open = drain(master.fd, output);
    }
    // A child ended by a signal gives 128 plus its number, so SIGKILL (9) gives 137.
    if (returnCode != nullptr) *returnCode = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return 0;
}

}  // namespace mrl
