#pragma once
// The mrlimport program as a function, so a test runs it in-process: the
// command line in, standard output and error out, the exit code back
// (0 done, 1 bad data, 2 bad usage).
#include <ostream>
#include <string>
#include <vector>

namespace mrl::import {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadData = 1;
inline constexpr int kExitBadUsage = 2;

int runMrlimport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mrl::import
