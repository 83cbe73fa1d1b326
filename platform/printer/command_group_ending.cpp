#include "platform/printer/command_group_ending.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>

namespace mrl {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kSignalCount = sizeof(kEndingSignals) / sizeof(kEndingSignals[0]);

struct Watched {
    volatile sig_atomic_t group = 0;
    long long patienceNs = 0;
    struct sigaction previous[kSignalCount] {};
    bool installed[kSignalCount]{};
};
Watched gWatched;

long long nowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

// Whether a process of the group is still there; its leader, this process's
// child, is reaped on the way so that it does not stay as a zombie.
bool groupAlive(pid_t group) {
    int status = 0;
    ::waitpid(group, &status, WNOHANG);
    return ::kill(-group, 0) == 0 || errno != ESRCH;
}

void endGroup(pid_t group, long long patienceNs) {
    ::kill(-group, SIGTERM);
    ::kill(-group, SIGCONT);  // a stopped command takes its SIGTERM too
    const long long deadline = nowNs() + patienceNs;
    while (groupAlive(group) && nowNs() < deadline) {
        timespec pause{0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
    ::kill(-group, SIGKILL);
    int status = 0;
    ::waitpid(group, &status, WNOHANG);
}

void onEndingSignal(int sig) {
    const int savedErrno = errno;
    const pid_t group = gWatched.group;
    gWatched.group = 0;
    if (group > 0) endGroup(group, gWatched.patienceNs);
    // Then what the signal did before: the terminal's handler, or the end.
    for (std::size_t i = 0; i < kSignalCount; ++i)
        if (kEndingSignals[i] == sig && gWatched.installed[i]) {
            ::sigaction(sig, &gWatched.previous[i], nullptr);
            gWatched.installed[i] = false;
        }
    ::raise(sig);
    errno = savedErrno;
}

}  // namespace

void watchCommandGroup(pid_t group, std::chrono::milliseconds patience) {
    gWatched.patienceNs = static_cast<long long>(patience.count()) * 1'000'000LL;
    gWatched.group = group;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (gWatched.installed[i]) continue;
        const int sig = kEndingSignals[i];
        struct sigaction sa {};
        sigemptyset(&sa.sa_mask);
        for (int other : kEndingSignals) sigaddset(&sa.sa_mask, other);
        sa.sa_flags = SA_RESTART;
        sa.sa_handler = onEndingSignal;
        if (::sigaction(sig, nullptr, &gWatched.previous[i]) != 0) continue;
        // A signal the program was started to ignore (nohup) stays ignored.
        if (gWatched.previous[i].sa_handler == SIG_IGN) continue;
        gWatched.installed[i] = ::sigaction(sig, &sa, nullptr) == 0;
    }
}

void forgetCommandGroup() {
    gWatched.group = 0;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (gWatched.installed[i]) ::sigaction(kEndingSignals[i], &gWatched.previous[i], nullptr);
        gWatched.installed[i] = false;
    }
}

}  // namespace mrl
