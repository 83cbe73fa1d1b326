// The installer in-process under seeded random typing and mouse clicks, on a
// copy of the build's distribution folder in a temporary drive map (C holds
// the distribution and the start-up folder, D is a hard disk, A a floppy
// drive), with the real LHARC.EXE unpacking. Each seed is a session of runs
// until its random events are used up. Every run must end through one of
// the installer's exits, and write nothing outside the target it chose and
// its own start-up folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "install/installer.h"
#include "platform/bios/fake_bios.h"
#include "platform/dos/host_dos.h"
#include "shell/shell_context.h"
#include "tests/randomkeys/random_key_display.h"
#include "tests/randomkeys/run_ending.h"
#include "tests/randomkeys/tree_snapshot.h"
#include "tests/support/distribution_folder.h"
#include "tests/support/temp_folder.h"

namespace mrl::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSessionEvents = 3000;
const fs::path& kDist = kDistributionFolder;

// Whether path lies in folder (or is it).
bool inside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f) return false;
    return true;
}

bool finalScreenShows(ShellContext& ctx, std::string_view text) {
    for (int r = 1; r <= TextScreen::kHeight; ++r)
        if (ctx.screen().rowText(r).find(text) != std::string::npos) return true;
    return false;
}

class InstallRandomKeys : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(InstallRandomKeys, EveryRunEndsThroughItsExitAndWritesOnlyInItsTargetAndStartUpFolder) {
    ASSERT_TRUE(distributionFolderBuilt());
    TempFolder tmp{"mrl-random-install"};
    const fs::path dist = tmp.dir("c/DIST"), work = tmp.dir("c/WORK");
    tmp.dir("hd");
    tmp.dir("fa");
    for (const auto& entry : fs::directory_iterator(kDist)) fs::copy(entry.path(), dist / entry.path().filename());
    HostDosOptions options;
    options.drives = "C=" + (tmp.root() / "c").string() + ";D=" + (tmp.root() / "hd").string() +
                     ";A=" + (tmp.root() / "fa").string();
    options.currentDirectory = work;
    options.programFile = dist / "install";

    // Yes to the questions, and targets on each drive, come more often.
    RandomTerminal terminal(GetParam() + 2000, {"Y", "\r", "y", "D", "A", "C", "\\MRL\r", "MRL\r", "\\DIST\r"});
    std::size_t left = kSessionEvents, runs = 0, events = 0, installed = 0, incompleteRuns = 0;
    while (left > 0) {
        const TreeSnapshot before = snapshotTree(tmp.root());
        auto dos = makeHostDos(options);
        RandomKeyDisplay display(terminal, left, runs % 2 == 0);
        Console console(display);
        FakeBios bios;
        ShellContext ctx(console, *dos, bios);
        InstallerRun run;
        const RunEnding ending = runToEnd([&] { return runInstaller(ctx, {}, run); });
        const std::string where = "seed " + std::to_string(GetParam()) + ", run " + std::to_string(runs);
        if (!ending.isProgramExit()) {
            ADD_FAILURE() << where << ": " << ending.text << "\nlast screen:\n" << display.lastScreen();
            return;
        }
        // Exit code 1 is the end of an installation whose archive did not
        // extract whole, and says so on its last screen.
        const bool incomplete = finalScreenShows(ctx, "The installation of MRL is not complete.");
        EXPECT_EQ(ending.describe(), incomplete ? "normal end 1" : "normal end 0")
            << where << ": " << ending.text << "\nlast screen:\n" << display.lastScreen();
        incompleteRuns += incomplete ? 1 : 0;
        const auto target = dos->hostPath(run.targetPath());
        for (const auto& changed : changedPaths(before, snapshotTree(tmp.root()))) {
            const fs::path path = tmp.root() / changed;
            EXPECT_TRUE(inside(path, work) || (target && inside(path, *target)))
                << where << ": wrote " << changed << " (target " << run.targetPath() << ")";
        }
        installed += finalScreenShows(ctx, "Successful installation of MRL.") ? 1 : 0;
        ++runs;
        events += display.eventsRead();
        left -= std::max<std::size_t>(std::min(left, display.randomEventsRead()), 1);
    }
    std::cout << "install seed " << GetParam() << ": " << runs << " runs, " << events << " events, " << installed
              << " complete installations; endings: normal end 0 x" << runs - incompleteRuns << ", normal end 1 x"
              << incompleteRuns << "\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, InstallRandomKeys, ::testing::Range<std::uint32_t>(1, 13));

}  // namespace
}  // namespace mrl::testing
