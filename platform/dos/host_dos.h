#pragma once
// The DOS services over the host file system. Every method is virtual so a
// test can replace one service and keep the rest.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/drive_map.h"

namespace mrl {

class HostDos : public Dos {
public:
    explicit HostDos(const HostDosOptions& options);

    int version() override { return version_; }
    std::string environment(const std::string& name) override;
    std::string programPath() override { return programPath_; }

    char currentDrive() override { return currentDrive_; }
    bool setCurrentDrive(char drive) override;
    std::string currentDirectory(char drive) override;
    bool changeDirectory(const std::string& path) override;
    std::string fullPath(const std::string& path) override;

    std::optional<std::uint8_t> attributes(const std::string& path) override;
    int makeDirectory(const std::string& path) override;
    int erase(const std::string& path) override;
    int findFirst(const std::string& pattern, std::uint8_t mask, SearchRec& rec) override;
    int findNext(SearchRec& rec) override;
    std::int64_t freeSpace(int driveNumber) override;

    std::unique_ptr<RecordFile> openRecords(const std::string& path, std::size_t recordLength) override;
    std::optional<std::filesystem::path> hostPath(const std::string& path) override;
    std::optional<std::string> dosPath(const std::filesystem::path& hostPath) override {
        return dosPathOf(drives_, hostPath);
    }

    int execute(const std::string& program, const std::string& tail,
                const std::function<void(std::string_view)>& output) override;
    int childReturnCode() override { return childReturnCode_; }

    [[nodiscard]] const DriveMap& driveMap() const { return drives_; }

protected:
    // A DOS path found on the host: the host path and the names from the
    // drive's root as they are stored (case kept).
    struct Resolved {
        char drive = 'C';
        std::filesystem::path host;
        std::vector<std::string> names;
    };
    virtual std::optional<Resolved> resolve(const std::string& path);
    // The host path of a DOS path taken name for name as written, without
    // looking anything up: where resolve ends when every name is stored
    // exactly so.
    std::optional<std::filesystem::path> pathAsWritten(const std::string& path);

private:
    DriveMap drives_;
    char currentDrive_ = 'C';
    std::map<char, std::vector<std::string>> currentDirs_;
    std::map<std::string, std::string> environment_;
    std::string programPath_;
    int version_ = 500;
    int childReturnCode_ = 0;
    bool lockDataReads_ = true;
};

}  // namespace mrl
