#pragma once
// The GNU-style questions a program answers before it reads its DOS-style
// command line: --help (-h) and --version (-V). They print and end the run
// without touching the terminal.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/program_exit.h"

namespace mrl {

enum class InfoRequest : std::uint8_t { None, Help, Version };

// The first --help, -h, --version or -V among the arguments.
InfoRequest infoRequestOf(const std::vector<std::string>& args);

// The ending that answers the request (the text on standard output, exit
// code 0), or nothing when there is no request.
std::optional<ProgramExit> answerInfoRequest(const std::vector<std::string>& args, const std::string& usage,
                                             const std::string& version);

}  // namespace mrl
