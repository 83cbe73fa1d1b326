#pragma once
// The printer port that hands each printout to a command (a setting "|cmd").
#include <chrono>
#include <memory>
#include <string>

#include "platform/printer/printer_port.h"

namespace mrl {

// The command runs through /bin/sh -c (the setting is a command line: the
// shell running it is the point), once per printout, in a process group of
// its own: the printout goes to its standard input, its standard output
// and error are kept (the last few KB) for the failure report. A job fails
// with 160 when the command cannot be started, takes nothing for
// `patience`, has not ended `patience` after its input was closed (it is
// then ended), or ends with a non-zero status or by a signal.
std::unique_ptr<PrinterPort> makePipePort(std::string command, std::chrono::milliseconds patience);

}  // namespace mrl
