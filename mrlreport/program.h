#pragma once
// The mrlreport program as a library: a test runs it in-process with its
// arguments and reads what it wrote to standard output and standard error.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace mrl::report {

inline constexpr int kExitDone = 0, kExitBadData = 1, kExitUsage = 2;

// `programDirectory` holds the graphics driver files (beside mrlgraph).
int runMrlreport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::filesystem::path& programDirectory);

}  // namespace mrl::report
