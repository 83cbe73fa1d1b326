/*
 * Runs the built mrlimport through a shell and checks what a caller sees: the exit status and the
 * texts on both output streams. The runs share one temporary folder and their order matters, as
 * the data folder has to be still empty after the refused CSV and is filled only by the last
 * import.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "import_fixture.h"

namespace mrl {
namespace {

using testing::TempFolder;

// The code stays -1 for a program that did not exit by itself, for example one ended by a signal.
struct ProcessRun {
    int code = -1;
    std::string out, err;
};

// The installed program itself, as a shell runs it.
ProcessRun runProgram(const TempFolder& folder, const std::string& arguments) {
    // Both files lie beside the data folder, not in it, so they do not show up in its hashes. Each
    // run overwrites them.
    const std::filesystem::path out = folder.root() / "out.txt", err = folder.root() / "err.txt";
    const std::string command = (std::filesystem::path(MRL_BIN_DIR) / "mrlimport").string() + " " + arguments +
                                " >" + out.string() + " 2>" + err.string();
    int status = std::system(command.c_str());
    ProcessRun run;
    // std::system returns a wait status, not the exit code, so the code has to be taken out with
    // the macros.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = testing::fileText(out);
    run.err = testing::fileText(err);
    return run;
}

TEST(Program, ExitStatusesOfTheRealProgram) {
    TempFolder folder("mrl-import");
    folder.dir("data");
    folder.file("ok.csv", "Name,Quiz\nAnn,9\n");
    folder.file("bad.csv", "Name,Quiz\nAnn,nine\n");
    const std::string data = " --data " + (folder.root() / "data").string();

    ProcessRun version = runProgram(folder, "--version");
    EXPECT_EQ(version.code, 0);
    // rfind from position 0 tests only the start, so the version text after it may change freely.
    EXPECT_EQ(version.out.rfind("mrlimport (Marklore) ", 0), 0u) << version.out;

    ProcessRun usage = runProgram(folder, "class");
    EXPECT_EQ(usage.code, 2);
    EXPECT_EQ(usage.err, "mrlimport: class needs a CSV file (mrlimport --help lists the commands and options)\n");

    ProcessRun bad = runProgram(folder, "class " + (folder.root() / "bad.csv").string() + data);
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err, "mrlimport: bad.csv: row 2, column 2 (B): \"nine\" is not a score\n");
    // A refused import leaves nothing behind, not even a new index.
    EXPECT_TRUE(testing::folderHashes(folder.root() / "data").empty());

    ProcessRun ok = runProgram(folder, "class " + (folder.root() / "ok.csv").string() + data);
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ok.out, "OK: 1 student and 1 assignment from a plain export, in slot 1 of Scoring.!!! (new, default "
                      "grade scale)\n");
}

}  // namespace
}  // namespace mrl
