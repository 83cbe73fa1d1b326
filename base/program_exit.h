#pragma once
// Ways the program ends before its normal shutdown. They travel as exceptions
// up to the program's main routine (or a test harness), which restores the
// terminal, writes the text and ends with the code.
#include <string>

namespace mrl {

struct ProgramExit {
    int code = 0;
    std::string stdoutText;  // written to standard output after the terminal is restored
    std::string stderrText;  // written to standard error likewise
};

// The run time's I/O error report: "Runtime error N: <text>", exit code N,
// followed by `detail` (whole lines) where there is more to tell.
[[noreturn]] void raiseRuntimeError(int number, const std::string& detail = {});
std::string runtimeErrorText(int number);

}  // namespace mrl
