#pragma once
// The output files of a run, each written under a temporary name in the
// output folder and renamed to its own name only when every file of the run
// is whole: a run that fails leaves no partial file behind, and one that
// succeeds replaces the files of an earlier run at once.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mrl::report {

// A file that cannot be written; the message names it.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class OutputSet {
public:
    // Makes the folder (and its parents) when missing. Throws OutputError.
    explicit OutputSet(std::filesystem::path folder);
    ~OutputSet();  // removes what was not committed
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    void add(const std::string& name, std::string_view bytes);
    // For a file made by a writer of its own: `write` writes the given path
    // and returns "" or a one-line reason.
    void addWritten(const std::string& name, const std::function<std::string(const std::filesystem::path&)>& write);
    // Renames every file to its name. Throws OutputError.
    void commit();

private:
    std::filesystem::path temporaryFor(const std::string& name);

    std::filesystem::path folder_;
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> pending_;  // temporary, final
};

}  // namespace mrl::report
