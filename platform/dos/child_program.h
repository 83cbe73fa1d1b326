#pragma once
// Starts a host program directly (no shell) and passes its output, read
// through a pseudo-terminal, to a callback as it comes.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mrl {

struct ChildRun {
    std::filesystem::path program;       // host path of the program file
    std::vector<std::string> arguments;  // after the program name
    std::filesystem::path workingDirectory;
    std::vector<std::string> environment;  // "NAME=value" entries
};

// 0 when the program was started and has ended; -4 when there are not
// enough resources to start it; otherwise the DOS error of the start (2 not
// found, 5 access denied, 11 bad format). `returnCode`, when given, receives
// the program's own exit code once it has ended (128 + the signal's number
// when a signal ended it), as DOS keeps a child's return code.
int runChildProgram(const ChildRun& run, const std::function<void(std::string_view)>& output,
                    int* returnCode = nullptr);

// The command tail split at blanks; runs of blanks give no empty arguments.
std::vector<std::string> splitCommandTail(std::string_view tail);

}  // namespace mrl
