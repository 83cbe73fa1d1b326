#pragma once
// A data folder of its own for one test: a fresh temporary host directory
// that is drive C (and the current directory) of a host DOS, a fresh
// ClassData, and shortcuts to write the data files there.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "classdata/class_data.h"
#include "platform/dos/dos.h"
#include "tests/support/temp_folder.h"
#include "formats/data_files.h"

namespace mrl::testing {

class DataFolder {
public:
    DataFolder() {
        HostDosOptions options;
        options.drives = "C=" + dir_.string();
        options.currentDirectory = dir_;
        dos_ = makeHostDos(options);
    }
    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
    Dos& dos() { return *dos_; }
    ClassData data;

    // The data directory as the shell hands it on.
    static CountedString<79> dataDirectory() { return CountedString<79>("C:\\"); }

    void scoringIndex(const datafiles::ScoringIndex& index) { datafiles::writeScoringIndex(dir_ / "Scoring.!!!", index); }
    void classFile(const std::string& name, const datafiles::ClassFile& file) {
        datafiles::writeClassFile(dir_ / name, file);
    }
    void bytes(const std::string& name, const datafiles::Bytes& bytes) { datafiles::writeBytes(dir_ / name, bytes); }

private:
    TempFolder folder_{"mrl-classdata"};
    std::filesystem::path dir_ = folder_.root();
    std::unique_ptr<Dos> dos_;
};

}  // namespace mrl::testing
