/*
 * Keeps one registered terminal in a process-wide record that the signal handlers read.
 * installTerminalSignals fills the record, sets its active flag and then swaps in the handlers.
 * From then on an ending signal or a stop writes the restore string and the saved settings back,
 * and a resize or a continue writes one byte to the wake descriptor. removeTerminalSignals puts
 * the earlier handlers back and clears the flag, after which another terminal can be registered.
 */
#include "platform/term/terminal_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace mrl {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kAllSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH};
constexpr std::size_t kSignalCount = sizeof(kAllSignals) / sizeof(kAllSignals[0]);
constexpr std::size_t kMaxText = 512;

// The registered terminal. Signal handlers can reach nothing else, so this is
// the one piece of process-wide mutable state of the terminal front end.
struct Registered {
    // Checked by the handlers before they touch the terminal; the other fields count only while
    // this is set.
    volatile std::sig_atomic_t active = 0;
    int inFd = -1, outFd = -1, wakeFd = -1;
    bool haveTermios = false;
    termios saved{}, raw{};
    char restore[kMaxText]{};
    std::size_t restoreLen = 0;
    char start[kMaxText]{};
    std::size_t startLen = 0;
    // Both arrays run parallel to kAllSignals: entry i belongs to kAllSignals[i].
    struct sigaction previous[kSignalCount]{};
    bool installed[kSignalCount]{};
};
Registered gTerminal;

// Carries on after a partial write and retries one that a signal interrupted; any other error
// drops the rest. A negative descriptor writes nothing.
void writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0 && fd >= 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Returns kSignalCount for a signal not in the table, so callers must check the range before
// indexing.
std::size_t indexOfSignal(int sig) {
    for (std::size_t i = 0; i < kSignalCount; ++i)
        if (kAllSignals[i] == sig) return i;
    return kSignalCount;
}

// The restore string goes first: TCSADRAIN lets written output drain before the settings change.
void putTerminalBack() {
    writeAll(gTerminal.outFd, gTerminal.restore, gTerminal.restoreLen);
    if (gTerminal.haveTermios) ::tcsetattr(gTerminal.inFd, TCSADRAIN, &gTerminal.saved);
}

void onEndingSignal(int sig) {
    const int savedErrno = errno;
    if (gTerminal.active) {
        putTerminalBack();
        // Cleared so that a later signal does not restore the terminal a second time.
        gTerminal.active = 0;
    }
    // Let the signal do what it did before: normally end the process.
    const std::size_t i = indexOfSignal(sig);
    // The signal is blocked while its handler runs, so the raise below stays pending and reaches
    // the previous action once this handler returns.
    if (i < kSignalCount) ::sigaction(sig, &gTerminal.previous[i], nullptr);
    ::raise(sig);
    errno = savedErrno;
}

void onStop(int sig) {
    const int savedErrno = errno;
    if (gTerminal.active) putTerminalBack();
    // Only the default action really stops the process; our own handler is kept in `ours` and put
    // back after the continue.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    struct sigaction ours {};
    ::sigaction(sig, &dfl, &ours);
    // Without unblocking, the raise would stay pending and the process would run on instead of
    // stopping here.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(sig);  // stops here until continued
    ::sigprocmask(SIG_BLOCK, &unblock, nullptr);
    ::sigaction(sig, &ours, nullptr);
    if (gTerminal.active) {
        if (gTerminal.haveTermios) ::tcsetattr(gTerminal.inFd, TCSADRAIN, &gTerminal.raw);
        writeAll(gTerminal.outFd, gTerminal.start, gTerminal.startLen);
        writeAll(gTerminal.wakeFd, "c", 1);  // the screen is drawn whole again
    }
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    if (gTerminal.active) writeAll(gTerminal.wakeFd, "w", 1);
    errno = savedErrno;
}

void copyText(std::string_view text, char* to, std::size_t& len) {
    // Text beyond kMaxText bytes is cut; the length is kept separately, as no terminating zero is
    // stored.
    len = text.size() < kMaxText ? text.size() : kMaxText;
    std::memcpy(to, text.data(), len);
}

}  // namespace

bool installTerminalSignals(const TerminalSignalSetup& setup) {
    if (gTerminal.active) return false;
    gTerminal.inFd = setup.inFd;
    gTerminal.outFd = setup.outFd;
    gTerminal.wakeFd = setup.wakeFd;
    gTerminal.haveTermios = setup.haveTermios;
    gTerminal.saved = setup.saved;
    gTerminal.raw = setup.raw;
    copyText(setup.restore, gTerminal.restore, gTerminal.restoreLen);
    copyText(setup.start, gTerminal.start, gTerminal.startLen);
    // Keeps the compiler from moving the field writes past the flag, so a handler that sees active
    // set finds the record filled.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gTerminal.active = 1;

    for (std::size_t i = 0; i < kSignalCount; ++i) {
        const int sig = kAllSignals[i];
        struct sigaction sa {};
        sigemptyset(&sa.sa_mask);
        // Blocks all six signals during each handler, so no handler interrupts another halfway
        // through its output.
        for (int other : kAllSignals) sigaddset(&sa.sa_mask, other);
        sa.sa_flags = SA_RESTART;
        bool ending = false;
        for (int e : kEndingSignals) ending = ending || e == sig;
        sa.sa_handler = ending ? onEndingSignal : (sig == SIGTSTP ? onStop : onResize);
        gTerminal.installed[i] = false;
        // Reads the present action without changing it, so that an ignored signal can be left
        // alone.
        if (::sigaction(sig, nullptr, &gTerminal.previous[i]) != 0) continue;
        // A signal the process was started to ignore (nohup, no job control) stays ignored.
        if (sig != SIGWINCH && gTerminal.previous[i].sa_handler == SIG_IGN) continue;
        gTerminal.installed[i] = ::sigaction(sig, &sa, nullptr) == 0;
    }
    return true;
}

void updateTerminalSequences(std::string_view restore, std::string_view start) {
    sigset_t all, previous;
    sigemptyset(&all);
    for (int sig : kAllSignals) sigaddset(&all, sig);
    ::sigprocmask(SIG_BLOCK, &all, &previous);
    copyText(restore, gTerminal.restore, gTerminal.restoreLen);
    copyText(start, gTerminal.start, gTerminal.startLen);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

int signalOfControlCharacter(unsigned char c, const termios& t) {
    // Zero can mark a disabled control slot, so it matches nothing; with ISIG off no character
    // stands for a signal. With ISIG on and VINTR set to 3, c = 3 gives SIGINT.
    if (c == 0 || (t.c_lflag & ISIG) == 0) return 0;
    if (c == t.c_cc[VINTR]) return SIGINT;
    if (c == t.c_cc[VQUIT]) return SIGQUIT;
    if (c == t.c_cc[VSUSP]) return SIGTSTP;
    return 0;
}

void removeTerminalSignals() {
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        // Signals left ignored at installation were never replaced and are skipped; clearing the
        // flags makes a second call harmless.
        if (gTerminal.installed[i]) ::sigaction(kAllSignals[i], &gTerminal.previous[i], nullptr);
        gTerminal.installed[i] = false;
    }
    gTerminal.active = 0;
}

}  // namespace mrl
