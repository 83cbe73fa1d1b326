/*
 * Turns a run-time error number into a message and throws it as a ProgramExit whose exit code is
 * that same number.
 */
#include "base/program_exit.h"

namespace mrl {

std::string runtimeErrorText(int number) {
    switch (number) {
        case 2: return "File not found";
        case 3: return "Path not found";
        case 5: return "File access denied";
        case 100: return "Disk read error";
        case 101: return "Disk write error";
        case 102: return "File not assigned";
        case 103: return "File not open";
        case 104: return "File not open for input";
        case 105: return "File not open for output";
        case 159: return "Printer out of paper";
        case 160: return "Device write fault";
        case 161: return "Device read fault";
        case 162: return "Hardware failure";
        case 205: return "Floating point overflow";
        // Other numbers still give a full report: 150 reads "Runtime error 150: I/O error".
        default: return "I/O error";
    }
}

void raiseRuntimeError(int number, const std::string& detail) {
    // The first line ends here, so detail starts on a line of its own.
    throw ProgramExit{number, "",
                      "Runtime error " + std::to_string(number) + ": " + runtimeErrorText(number) + "\n" + detail};
}

}  // namespace mrl
