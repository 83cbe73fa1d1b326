#pragma once
// A printer command runs in a process group of its own, so a signal that
// ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT; a closed terminal
// sends SIGHUP) does not reach it: without a word from the program it would
// go on, re-parented to init. While a command runs, its group is registered
// here; a signal that ends the program first ends the group (SIGTERM, then
// SIGKILL once the printer time-out has passed), then does what it did
// before (puts the terminal back, ends the process).
//
// A signal handler can reach no object, so the running command's group is
// the one piece of process-wide state of the printer ports. The handler
// calls only async-signal-safe functions (kill, waitpid, clock_gettime,
// nanosleep, sigaction, raise).
#include <sys/types.h>

#include <chrono>

namespace mrl {

// `group` (the command's process group, its leader a child of this
// process) is running; `patience` is how long it is given to end.
void watchCommandGroup(pid_t group, std::chrono::milliseconds patience);
// The command has ended (or was ended): the handlers found before are back.
void forgetCommandGroup();

}  // namespace mrl
