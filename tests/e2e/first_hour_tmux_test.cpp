// A newcomer's first steps, in tmux the way a person takes them: a folder
// typed the Linux way, a folder that cannot be used, a folder with nothing
// to read, a 24-row pane, a window too small and one larger than the screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"
#include "tests/support/required_tool.h"

namespace mrl {
namespace {

using testing::TempFolder;
using testing::TmuxSession;

const std::filesystem::path kProgram = std::filesystem::path(MRL_BIN_DIR) / "mrlgraph";

bool contains(const std::vector<std::string>& rows, const std::string& text) {
    for (const auto& r : rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
}

// mrlgraph with `args` (already quoted) from `start`, drive C the host's root.
std::string mrlgraph(const std::filesystem::path& start, const std::string& args, const std::filesystem::path& exitFile,
                     const std::string& moreEnvironment = "") {
    return testing::recordingExitCode("cd " + testing::shellQuote(start.string()) +
                                          " && env TERM=xterm-256color LC_ALL=C.UTF-8 MRL_DRIVES=C=/ " + moreEnvironment + " " +
                                          testing::shellQuote(kProgram.string()) + " " + args,
                                      exitFile);
}

std::string dosForm(const std::filesystem::path& p) {
    std::string s = "C:" + p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

void copyDemo(const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::directory_iterator(MRL_DEMO_DIR))
        std::filesystem::copy_file(e.path(), to / e.path().filename());
}

TEST(FirstHourInTmux, AFolderTypedTheLinuxWayIsTheDataDirectory) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    TempFolder f{"mrl-firsthour"};
    const std::filesystem::path data = f.root() / "Noten-\xC3\x9C" "bersicht";  // shown in code page 437
    copyDemo(data);
    copyDemo(f.root() / "start" / "demo");
    struct Case {
        std::string args, status;
        bool colour;  // the status line yellow on red, not the monochrome attributes
        std::string environment;
    } cases[] = {
        {"/M " + testing::shellQuote(data.string()), "Using Data Directory " + dosForm(data), false, ""},
        {"/C demo", "Using Data Directory " + dosForm(f.root() / "start" / "demo"), true, ""},
        // The colour switch wins over NO_COLOR, which only chooses when no switch does.
        {"/C demo", "Using Data Directory " + dosForm(f.root() / "start" / "demo"), true, "NO_COLOR=1"},
        {"demo", "Using Data Directory " + dosForm(f.root() / "start" / "demo"), false, "NO_COLOR=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment + " " + c.args);
        const std::filesystem::path exitFile = f.root() / "exit-code";
        std::filesystem::remove(exitFile);
        TmuxSession tmux(mrlgraph(f.root() / "start", c.args, exitFile, c.environment));
        std::vector<std::string> screen;
        ASSERT_TRUE(tmux.waitFor([&](const auto& s) { return contains(s, c.status); }, &screen))
            << testing::joinScreen(screen);
        EXPECT_FALSE(contains(screen, "Error"));
        const std::string coloured = tmux.screenWithColours();
        EXPECT_EQ(coloured.find("41m") != std::string::npos || coloured.find(";41") != std::string::npos, c.colour)
            << coloured.substr(0, 400);
        // C lists the folder's classes: the report reads the folder given.
        tmux.key("c");
        ASSERT_TRUE(tmux.waitFor({"ALGEBRA1", "Files"})) << tmux.screen();
        tmux.key("Escape");
        ASSERT_TRUE(tmux.waitFor("MRL Graph -- Main Menu")) << tmux.screen();
        tmux.key("Escape");
        EXPECT_EQ(testing::waitForExitCode(exitFile), 0);
    }
}

TEST(FirstHourInTmux, FoldersThatCannotBeUsedAndFoldersWithNothingToRead) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    TempFolder f{"mrl-firsthour"};
    f.dir("start");
    const std::filesystem::path locked = f.dir("LOCKED");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const std::filesystem::path empty = f.dir("EMPTY");
    const std::string start = dosForm(f.root() / "start");
    struct Case {
        std::filesystem::path folder;
        std::string startBox;  // "" when the folder is used
    } cases[] = {
        {f.root() / "NOWHERE" / "grades", ": no such folder. Using " + start},
        {locked, ": cannot be entered. Using " + start},
        {empty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const std::filesystem::path exitFile = f.root() / "exit-code";
        std::filesystem::remove(exitFile);
        TmuxSession tmux(mrlgraph(f.root() / "start", testing::shellQuote(c.folder.string()), exitFile));
        std::vector<std::string> screen;
        if (!c.startBox.empty()) {
            // What was given (cut in the middle to fit), why, and the folder used instead.
            const std::string given = c.folder.string();
            ASSERT_TRUE(tmux.waitFor([&](const auto& s) {
                return contains(s, given.substr(0, 8)) && contains(s, given.substr(given.size() - 8) + c.startBox.substr(0, c.startBox.find(" Using")));
            }, &screen))
                << testing::joinScreen(screen);
            EXPECT_TRUE(contains(screen, "start")) << testing::joinScreen(screen);
            EXPECT_TRUE(contains(screen, " Error "));
            EXPECT_TRUE(contains(screen, "Using Data Directory " + start));  // the status line as always
            tmux.key("Space");
        }
        const std::string used = c.startBox.empty() ? dosForm(c.folder) : start;
        ASSERT_TRUE(tmux.waitFor([](const auto& s) { return !contains(s, " Error ") && contains(s, "Press ESCAPE"); },
                                 &screen))
            << testing::joinScreen(screen);
        // Each report says there is nothing to read.
        for (const char* report : {"c", "p", "y"}) {
            SCOPED_TRACE(report);
            tmux.key(report);
            ASSERT_TRUE(tmux.waitFor([&](const auto& s) { return contains(s, "No scoring index Scoring.!!! in " + used); },
                                     &screen))
                << testing::joinScreen(screen);
            tmux.key("Space");
            ASSERT_TRUE(tmux.waitFor([](const auto& s) { return !contains(s, "Scoring.!!!") && contains(s, "Press ESCAPE"); },
                                     &screen))
                << testing::joinScreen(screen);
        }
        tmux.key("Escape");
        EXPECT_EQ(testing::waitForExitCode(exitFile), 0);
    }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST(FirstHourInTmux, TwentyFourRowsShowEveryScreenAndAWholeReportRuns) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    TempFolder f{"mrl-firsthour"};
    copyDemo(f.root() / "demo");
    // A pane of 24 rows: an 80x24 window, or what an 80x25 terminal with
    // tmux's status line gives the program (a detached session has no
    // terminal of its own, so the window is made 24 rows high).
    {
        const std::filesystem::path exitFile = f.root() / "exit-code";
        TmuxSession tmux(mrlgraph(f.root(), "demo", exitFile), 80, 24);
        ASSERT_EQ(tmux.paneFlag("pane_height"), "24");
        std::vector<std::string> screen;
        // The menu with its status line in view; an arrow marks the row out of view.
        ASSERT_TRUE(tmux.waitFor([](const auto& s) { return contains(s, "Using Data Directory") && contains(s, "Press ESCAPE"); },
                                 &screen))
            << testing::joinScreen(screen);
        EXPECT_TRUE(contains(screen, "display Current grade average graphs"));
        EXPECT_TRUE(screen[0].ends_with("↑")) << screen[0];
        tmux.key("F1");
        ASSERT_TRUE(tmux.waitFor({"HELP Topic Index", "Welcome to MRL Graph", "Using help"})) << tmux.screen();
        tmux.key("Escape");
        ASSERT_TRUE(tmux.waitFor([](const auto& s) { return !contains(s, "HELP Topic Index") && contains(s, "Press ESCAPE"); },
                                 &screen));
        // The pick list, the set-up question, a chart per class and the overall one.
        tmux.key("c");
        ASSERT_TRUE(tmux.waitFor({"ALGEBRA1", "When done, press ENTER to run report", "or press ESCAPE"})) << tmux.screen();
        tmux.key("Space");
        tmux.key("Enter");
        ASSERT_TRUE(tmux.waitFor("Do you want to be able to print selected graphics? [Y]")) << tmux.screen();
        tmux.key("n");
        ASSERT_TRUE(tmux.waitFor([](const auto& s) { return !contains(s, "Do you want"); }, &screen));
        for (int chart = 0; chart < 2; ++chart) {
            ASSERT_TRUE(tmux.waitFor([](const auto& s) { return !contains(s, "Press ESCAPE"); }, &screen));
            tmux.key("Enter");
        }
        ASSERT_TRUE(tmux.waitFor([](const auto& s) { return contains(s, "Press ESCAPE") && contains(s, "Using Data"); },
                                 &screen))
            << testing::joinScreen(screen);
        // The period prompt, and the error box of a period without a summary file.
        tmux.key("p");
        ASSERT_TRUE(tmux.waitFor("Do you want to be able to print selected graphics?")) << tmux.screen();
        tmux.key("n");
        ASSERT_TRUE(tmux.waitFor([](const auto& s) { return !contains(s, "Do you want"); }, &screen));
        ASSERT_TRUE(tmux.waitFor({"Grading Period Graph", "Enter the Grading Period Number for your graph:"})) << tmux.screen();
        tmux.type("9");
        tmux.key("Enter");
        ASSERT_TRUE(tmux.waitFor("Grading Period Summary file not found")) << tmux.screen();
        tmux.key("Space");
        ASSERT_TRUE(tmux.waitFor([](const auto& s) { return !contains(s, "not found") && contains(s, "Press ESCAPE"); },
                                 &screen))
            << testing::joinScreen(screen);
        tmux.key("Escape");
        EXPECT_EQ(testing::waitForExitCode(exitFile), 0);
    }
}

TEST(FirstHourInTmux, TooSmallSaysSoWholeAndIgnoresKeysUntilTheWindowGrows) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    TempFolder f{"mrl-firsthour"};
    copyDemo(f.root() / "demo");
    const std::filesystem::path exitFile = f.root() / "exit-code";
    TmuxSession tmux(mrlgraph(f.root(), "demo", exitFile), 60, 20);
    std::vector<std::string> screen;
    ASSERT_TRUE(tmux.waitFor([](const auto& s) { return contains(s, "Please make this window"); }, &screen));
    std::string words;
    for (const auto& r : screen)
        if (!r.empty()) words += (words.empty() ? "" : " ") + r;
    EXPECT_EQ(words, "Please make this window at least 80 columns wide and 24 rows high.");
    tmux.key("c");  // would start a report on the hidden menu
    tmux.key("Escape");  // would end the program
    // Still too small, narrower: once the request is wrapped anew the keys
    // typed before have been read, while the window was too small.
    tmux.resize(40, 20);
    ASSERT_TRUE(tmux.waitFor([](const auto& s) { return s[0] == "Please make this window at least 80"; }, &screen))
        << testing::joinScreen(screen);
    tmux.resize(80, 25);
    ASSERT_TRUE(tmux.waitFor([](const auto& s) { return contains(s, "MRL Graph -- Main Menu"); }, &screen))
        << testing::joinScreen(screen);
    EXPECT_FALSE(contains(screen, "Current Grade Average Graphics"));
    EXPECT_FALSE(std::filesystem::exists(exitFile)) << "Escape typed while too small ended the program";
    tmux.key("Escape");
    EXPECT_EQ(testing::waitForExitCode(exitFile), 0);
}

TEST(FirstHourInTmux, ALargerWindowShowsTheScreenCentred) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    TempFolder f{"mrl-firsthour"};
    copyDemo(f.root() / "demo");
    const std::filesystem::path exitFile = f.root() / "exit-code";
    TmuxSession tmux(mrlgraph(f.root(), "demo", exitFile), 120, 40);
    std::vector<std::string> screen;
    ASSERT_TRUE(tmux.waitFor([](const auto& s) { return contains(s, "Using Data Directory"); }, &screen));
    // 20 columns and 7 rows of blank surround before the 80x25 screen.
    for (int row = 0; row < 7; ++row) EXPECT_EQ(screen[static_cast<std::size_t>(row)], "") << row;
    EXPECT_EQ(screen[7].find("╒"), 20u) << screen[7];
    EXPECT_NE(screen[7].find("MRL Graph -- Main Menu"), std::string::npos);
    EXPECT_TRUE(contains({screen[31]}, "Using Data Directory")) << screen[31];
    for (int row = 32; row < 40; ++row) EXPECT_EQ(screen[static_cast<std::size_t>(row)], "") << row;
    tmux.key("Escape");
    EXPECT_EQ(testing::waitForExitCode(exitFile), 0);
}

}  // namespace
}  // namespace mrl
