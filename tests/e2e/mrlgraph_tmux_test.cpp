// The graph program on a real terminal (tmux, 80x25, TERM=xterm-256color):
// the menu screen, help, a report entry, Escape, the exit code and the
// terminal given back.
#include <gtest/gtest.h>

#include "tests/support/screen_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"
#include "tests/support/required_tool.h"

namespace mrl {
namespace {

using testing::TempFolder;
using testing::TmuxSession;

bool contains(const std::vector<std::string>& rows, const std::string& text) {
    for (const auto& r : rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
}

TEST(MrlgraphInTmux, MenuHelpReportAndExit) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    const std::filesystem::path program = std::filesystem::path(MRL_BIN_DIR) / "mrlgraph";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(MRL_BIN_DIR) / "MRLGRAPH.HLP"))
        << "the help file is built beside the program";

    TempFolder f{"mrl-e2e"};
    f.dir("START");
    f.dir("DATA");
    const std::filesystem::path exitFile = f.root() / "exit-code";
    // Drive C is the folder; the data directory has no scoring index, so a
    // report's set-up says so and the menu comes back.
    const std::string command = "cd " + testing::shellQuote((f.root() / "START").string()) +
                                " && env TERM=xterm-256color LC_ALL=C.UTF-8 MRL_DRIVES=C=" + testing::shellQuote(f.root().string()) +
                                " " + testing::shellQuote(program.string()) + " 'C:\\DATA'";
    TmuxSession tmux(testing::recordingExitCode(command, exitFile));

    std::vector<std::string> screen;
    ASSERT_TRUE(tmux.waitFor([](const auto& s) { return contains(s, "MRL Graph -- Main Menu"); }, &screen))
        << testing::joinScreen(screen);
    ASSERT_TRUE(tmux.waitFor([](const auto& s) { return contains(s, "Using Data Directory C:\\DATA"); }, &screen))
        << testing::joinScreen(screen);
    EXPECT_EQ(tmux.paneFlag("alternate_on"), "1");

    // Rows as the teacher sees them (tmux drops trailing blanks).
    EXPECT_NE(screen[0].find("╒"), std::string::npos) << screen[0];
    EXPECT_NE(screen[1].find("│display Current grade average graphs"), std::string::npos) << screen[1];
    EXPECT_NE(screen[2].find("│display Prior period grade average graphs"), std::string::npos) << screen[2];
    EXPECT_NE(screen[3].find("│display Year-end grade average graphs"), std::string::npos) << screen[3];
    EXPECT_NE(screen[4].find("Press ESCAPE to exit"), std::string::npos) << screen[4];
    EXPECT_EQ(screen[7], std::string(40, ' ') + "╔" + testing::repeated("═", 38) + "╗");
    EXPECT_EQ(screen[8].find(std::string(40, ' ') + "║ Marklore -- Version 4.0 "), 0u) << screen[8];
    EXPECT_TRUE(screen[8].ends_with("║")) << screen[8];
    EXPECT_EQ(screen[23], std::string(20, ' ') + "F1  or  Left+Right Mouse Buttons  =  Help");
    // "Using Data Directory C:\DATA" is 28 characters: it starts in column 27.
    EXPECT_EQ(screen[24].find("Using Data Directory C:\\DATA"), 26u) << screen[24];

    tmux.sendKeys("F1");
    ASSERT_TRUE(tmux.waitFor([](const auto& s) { return contains(s, "HELP Topic Index"); }, &screen))
        << testing::joinScreen(screen);
    // S moves to "Starting MRL Graph", Enter opens it, PgDn pages it.
    tmux.sendKeys("S Enter");
    ASSERT_TRUE(tmux.waitFor([](const auto& s) { return contains(s, " Starting MRL Graph ") && contains(s, "PgDn"); },
                             &screen))
        << testing::joinScreen(screen);
    const std::vector<std::string> firstPage = screen;
    tmux.sendKeys("PgDn");
    ASSERT_TRUE(tmux.waitFor([&](const auto& s) { return s != firstPage && contains(s, "PgUp"); }, &screen))
        << testing::joinScreen(screen);
    tmux.sendKeys("Escape");
    ASSERT_TRUE(tmux.waitFor([](const auto& s) { return !contains(s, "Starting MRL Graph") && contains(s, "Press ESCAPE to exit"); },
                             &screen))
        << testing::joinScreen(screen);
    EXPECT_NE(screen[2].find("│display Prior period grade average graphs"), std::string::npos) << screen[2];

    // Nothing to read: the report says so in a box, and a key brings the menu back.
    tmux.sendKeys("p");
    ASSERT_TRUE(tmux.waitFor([](const auto& s) { return contains(s, "No scoring index Scoring.!!! in C:\\DATA"); },
                             &screen))
        << testing::joinScreen(screen);
    tmux.sendKeys("Space");
    ASSERT_TRUE(tmux.waitFor([](const auto& s) { return !contains(s, "Scoring.!!!") && contains(s, "MRL Graph -- Main Menu"); },
                             &screen))
        << testing::joinScreen(screen);

    tmux.sendKeys("Escape");
    EXPECT_EQ(testing::waitForExitCode(exitFile), 0) << "the program did not end:\n" << tmux.screen();
    // The terminal is given back: normal screen, cursor shown, no mouse reporting.
    EXPECT_EQ(tmux.paneFlag("alternate_on"), "0");
    EXPECT_EQ(tmux.paneFlag("cursor_flag"), "1");
    EXPECT_EQ(tmux.paneFlag("mouse_any_flag"), "0");
    EXPECT_FALSE(contains(tmux.capture(), "MRL Graph -- Main Menu"));
}

}  // namespace
}  // namespace mrl
