#pragma once
// A data folder of its own for one test: a fresh temporary host directory
// that is drive C (and the current directory) of a host DOS, a fresh
// ClassData, and shortcuts to write the data files there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "classdata/class_data.h"
#include "platform/dos/dos.h"
#include "tools/datafiles/data_files.h"

namespace mrl::testing {

class DataFolder {
public:
    DataFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("mrl_classdata_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        HostDosOptions options;
        options.drives = "C=" + dir_.string();
        options.currentDirectory = dir_;
        dos_ = makeHostDos(options);
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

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
    std::filesystem::path dir_;
    std::unique_ptr<Dos> dos_;
};

}  // namespace mrl::testing
