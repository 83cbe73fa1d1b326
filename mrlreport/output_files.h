#pragma once
// The output files of a run, committed as one set: a run that fails leaves
// the earlier set whole, and one that succeeds replaces it at once.
// - No output folder yet, or one that holds nothing but an earlier set of
//   the same report: the files are written into a temporary folder beside
//   it, which then takes its place (a rename, or an exchange of the two
//   folders and the earlier set removed).
// - A folder that holds other files too (a teacher's own): the files are
//   written under temporary names inside it and renamed under the data
//   folders' journal, so a run that dies midway is finished by the next
//   one; no other file is touched.
#include <filesystem>
#include <functional>
#include <memory>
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
    // `isSetFile` tells a file of an earlier set of this report by its
    // name. Makes the folder's parents when missing. Throws OutputError.
    OutputSet(std::filesystem::path folder, std::function<bool(const std::string&)> isSetFile);
    ~OutputSet();  // removes what was not committed
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    void add(const std::string& name, std::string_view bytes);
    // A file written piece by piece through the function given back (which
    // throws OutputError); closed and checked by commit().
    std::function<void(std::string_view)> addStreamed(const std::string& name);
    // For a file made by a writer of its own: `write` writes the given path
    // and returns "" or a one-line reason.
    void addWritten(const std::string& name, const std::function<std::string(const std::filesystem::path&)>& write);
    // Puts the whole set in place. Throws OutputError.
    void commit();

private:
    std::filesystem::path pathFor(const std::string& name);
    int create(const std::string& name);
    void closeStreams();

    struct Stream {
        int fd;
        std::string name;
    };
    std::vector<std::unique_ptr<Stream>> streams_;  // files written piece by piece, still open

    std::filesystem::path folder_;
    std::filesystem::path staging_;  // the temporary folder beside, or empty: temporary names in folder_
    bool exchange_ = false;          // folder_ holds an earlier set only: the folders change places
    std::vector<std::pair<std::string, std::string>> files_;  // temporary name (in folder_) or "", name
    bool committed_ = false;
};

}  // namespace mrl::report
