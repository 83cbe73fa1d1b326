#pragma once
// Puts the terminal back when the process is ended or stopped by a signal
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT; SIGTSTP stops with the terminal restored
// and takes it up again on continue), and wakes the input wait on SIGWINCH.
//
// A signal handler can reach no object, so the one terminal that is active
// is registered here: its file descriptors, its terminal settings and its
// prepared byte strings. The handlers only call async-signal-safe functions
// (write, tcsetattr, sigaction, sigprocmask, raise).
#include <string_view>
#include <termios.h>

namespace mrl {

struct TerminalSignalSetup {
    int inFd = -1;   // terminal settings are put back on this descriptor
    int outFd = -1;  // the restore and start strings are written here
    bool haveTermios = false;
    termios saved{};  // the settings found at start
    termios raw{};    // the settings while the program runs
    std::string_view restore;  // switches the program's modes off
    std::string_view start;    // switches them on again after a stop
    int wakeFd = -1;  // a byte is written here on a resize or a continue
};

// Registers the terminal and installs the handlers; the previous handlers are
// kept. Returns false (and installs nothing) when another terminal is active.
bool installTerminalSignals(const TerminalSignalSetup& setup);
// Puts the previous handlers back and forgets the terminal.
void removeTerminalSignals();
// New restore and start strings for the registered terminal (a mode switched
// on after the handlers were installed); no handler sees half of them.
void updateTerminalSequences(std::string_view restore, std::string_view start);

// The signal a control character stands for under the terminal settings
// `t` (Ctrl+C interrupt, Ctrl+Z suspend, Ctrl+\ quit), or 0. A terminal
// that sends these keys as escape sequences (the kitty keyboard protocol,
// modifyOtherKeys) leaves the raising to the program.
int signalOfControlCharacter(unsigned char c, const termios& t);

}  // namespace mrl
