// A data folder named through a symbolic link and "..": mrlimport, mrlreport
// and mrlgraph all take the name as the kernel resolves it, so all three
// read and write the same folder (the one above where the link leads, not
// the folder the link is in).
#include <gtest/gtest.h>

#include "tests/support/required_tool.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace mrl {
namespace {

using testing::TempFolder;

TEST(DataFolderThroughALink, EveryProgramReadsTheFolderTheKernelResolves) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    TempFolder f{"mrl-link"};
    const std::filesystem::path real = f.dir("REAL");
    f.dir("REAL/SUB");
    std::filesystem::create_directory_symlink(real / "SUB", f.root() / "LINK");
    f.file("alg.csv", "Name,Quiz\nAnn,90\nBo,70\n");
    const std::filesystem::path bin = MRL_BIN_DIR;

    const auto imported = testing::runProgram(bin / "mrlimport",
                                              {"class", "alg.csv", "--data", "LINK/..", "--file", "ALG"}, f.root(), {});
    ASSERT_EQ(imported.exitCode, 0) << imported.output;
    EXPECT_TRUE(std::filesystem::exists(real / "Scoring.!!!"));
    EXPECT_TRUE(std::filesystem::exists(real / "ALG"));
    EXPECT_FALSE(std::filesystem::exists(f.root() / "Scoring.!!!"));

    const auto report = testing::runProgram(bin / "mrlreport", {"current", "--data", "LINK/.."}, f.root(), {});
    ASSERT_EQ(report.exitCode, 0) << report.output;
    EXPECT_NE(report.output.find("\"data\": \"" + real.string() + "\""), std::string::npos) << report.output;

    // mrlgraph with drive C at the folder: the status line names REAL.
    const std::string command =
        "cd " + testing::shellQuote(f.root().string()) +
        " && env TERM=xterm-256color LC_ALL=C.UTF-8 MRL_DRIVES=C=" + testing::shellQuote(f.root().string()) + " " +
        testing::shellQuote((bin / "mrlgraph").string()) + " LINK/..";
    testing::TmuxSession tmux(command);
    std::vector<std::string> screen;
    auto shows = [](const std::vector<std::string>& rows, const std::string& text) {
        for (const auto& r : rows)
            if (r.find(text) != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(tmux.waitFor([&](const auto& s) { return shows(s, "Using Data Directory C:\\REAL"); }, &screen))
        << testing::joinScreen(screen);
    tmux.sendKeys("Escape");
}

}  // namespace
}  // namespace mrl
