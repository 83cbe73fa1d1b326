#pragma once
// `mrlreport check DIR`: every file of a data folder, one line each: read
// whole, or passed over and why; the class files the scoring index names but
// the folder lacks; files the programs never read.
#include <filesystem>
#include <string>
#include <vector>

namespace mrl::report {

struct CheckLine {
    std::string name;
    bool passedOver = false;
    std::string text;  // the whole line: "NAME: read whole", "NAME: passed over: why"
};

// The folder's files in the order of their names, then the class files it
// lacks. Throws DumpError when the folder cannot be read.
std::vector<CheckLine> checkFolder(const std::filesystem::path& folder);

}  // namespace mrl::report
