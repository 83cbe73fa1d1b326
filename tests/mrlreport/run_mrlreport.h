#pragma once
// mrlreport run in-process: its exit code and what it wrote to standard
// output and standard error, split into lines.
#include <sstream>
#include <string>
#include <vector>

#include "mrlreport/program.h"

namespace mrl::testing {

struct ReportRun {
    int code = -1;
    std::string out;
    std::string err;
    [[nodiscard]] std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

inline ReportRun runReportProgram(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ReportRun run;
    run.code = report::runMrlreport(args, out, err, MRL_BIN_DIR);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Every entry of a folder, hidden ones included; empty when it does not exist.
inline std::vector<std::string> folderEntries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace mrl::testing
