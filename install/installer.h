#pragma once
// The installer's run: from the introduction screen to the last message, one
// linear pass with a single loop for choosing the target. Every path ends
// with the cursor at column 1, row 24. Exit code 0, except after an archive
// that did not extract whole (LHARC.EXE could not run, or ended with a code
// other than 0): the installation is not complete, and the code is 1.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/counted_string.h"
#include "shell/shell_context.h"

namespace mrl {

// The files the run looks for next to the installer: 1-3 at the start, 4
// marks the second distribution diskette, 1, 5 and 6 once it is in.
inline const std::array<CountedString<12>, 6>& RequiredFiles() {
    static const std::array<CountedString<12>, 6> files{
        CountedString<12>{"LHARC.EXE"},    CountedString<12>{"MRL.LZH"},      CountedString<12>{"MRLGRAPH.LZH"},
        CountedString<12>{"MRLINFO.LZH"}, CountedString<12>{"MRL2DIFF.LZH"}, CountedString<12>{"MRLDOC.LZH"}};
    return files;
}

constexpr std::int32_t kFloppySpace = 360000;
constexpr std::int32_t kHardDiskSpace = 900000;

struct InstallerRun {
    char targetDrive = 'C';
    CountedString<79> targetDir;  // without the drive; starts with "\" once normalised
    bool erasePending = true;
    bool escaped = false;
    std::int16_t archiverResult = 0;
    // The archive that did not extract whole, when one did not: the run then
    // ends with the failure lines and exit code 1.
    std::string failedArchive;

    [[nodiscard]] bool floppy() const { return targetDrive == 'A' || targetDrive == 'B'; }
    // Drive, colon and directory: "C:\MRL".
    [[nodiscard]] std::string targetPath() const;
    // The archiver's target: the path with a closing backslash ("C:\MRL\", "A:\").
    [[nodiscard]] std::string archiverTarget() const;
};

// The directory answer as the run keeps it: empty takes the drive's current
// directory (without its drive prefix), a backslash goes in front, and one
// closing backslash is dropped unless the directory is the root.
std::string NormaliseTargetDir(std::string typed, const std::string& currentDirectoryOfDrive);

// A host path as a shell word: as it is when it holds only characters the
// shell takes literally, otherwise in single quotes.
std::string shellQuoted(const std::string& path);

// Runs the installer with its command-line arguments (the program name not
// included). Returns the exit code (0, or 1 for an incomplete installation).
// `run` receives the final state.
int runInstaller(ShellContext& ctx, const std::vector<std::string>& args, InstallerRun& run);
int runInstaller(ShellContext& ctx, const std::vector<std::string>& args);

}  // namespace mrl
