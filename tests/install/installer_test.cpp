// Whole installer runs in-process: the key script answers the questions,
// the archiver and the free space are replaced, the target is a temp folder.
#include <gtest/gtest.h>

#include "tests/install/installer_fixture.h"

namespace mrl::testing {
namespace {

namespace fs = std::filesystem;

// Plays complete installer runs from a key script and checks the screens, the archiver command
// lines, the files on the mapped drives and the exit code. A full run goes through the
// introduction, drive, directory, creation or removal, a pause, the space test and then five
// archives with a question after each. The script must match that order key by key: a missing key
// raises ScriptExhausted, and a surplus one shows in scriptLeft. Failures are arranged through the
// fixture's DOS object or by removing distribution files before start. Hooks on onWait look at the
// screen, or change the files, while the installer is waiting.
const std::string kOk = "\r";
// One Enter for the "OK to continue?" that follows each of the five archives.
const std::string kFiveOks = "\r\r\r\r\r";

// Collects the argument strings in the order of the runs. Each starts with a blank, as a DOS
// command tail does.
std::vector<std::string> tails(const InstallerDos& dos) {
    std::vector<std::string> t;
    for (const auto& run : dos.runs) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(run.program, "LHARC.EXE");
        t.push_back(run.tail);
    }
    return t;
}

// Within single quotes the shell expands nothing, so $(x) stays plain text. A quote inside the
// path has to close the quoted part, add an escaped quote and open it again: it's becomes
// 'it'\''s'.
TEST(Installer, TheHostFolderIsQuotedForTheShellWhenItNeedsIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/ann/MRL", "/home/ann/MRL"},
        {"/home/ann/my grades/MRL", "'/home/ann/my grades/MRL'"},
        {"/tmp/it's/MRL", "'/tmp/it'\\''s/MRL'"},
        {"/tmp/$(x)", "'/tmp/$(x)'"},
    };
    for (const auto& [path, word] : cases) EXPECT_EQ(shellQuoted(path), word) << path;
}

TEST(Installer, HardDiskInstallationIntoANewDirectory) {
    InstallerFixture f;
    // The keys answer, in order, the introduction, the drive, the directory, the offer to create
    // it, the pause before unpacking and the five questions after the archives.
    f.display.keys(kOk + "d\r" + "mrl\r" + kOk + kOk + kFiveOks);
    EXPECT_EQ(f.start(), 0);

    EXPECT_TRUE(fs::is_directory(f.hd / "MRL"));
    EXPECT_EQ(tails(*f.dos), (std::vector<std::string>{" X MRL.LZH D:\\MRL\\", " X MRLGRAPH.LZH D:\\MRL\\",
                                                       " X MRLINFO.LZH D:\\MRL\\", " X MRL2DIFF.LZH D:\\MRL\\",
                                                       " X MRLDOC.LZH D:\\MRL\\"}));
    EXPECT_TRUE(f.shown("Path \"D:\\MRL\" not found"));
    EXPECT_FALSE(f.shown("Do you wish to continue?")) << "a new directory has nothing to erase";
    EXPECT_FALSE(f.shown("Insert MRL Distribution Diskette"));
    // Drives are numbered from A = 1, so D is 4. A hard disk is asked for its free space once,
    // before the first archive.
    EXPECT_EQ(f.dos->freeQueries, (std::vector<int>{4}));
    EXPECT_EQ(f.finalRow(5), "Successful installation of MRL.");
    EXPECT_EQ(f.finalRow(6), "To start MRL, enter these commands:   D:");
    // "To start MRL, enter these commands:" and three blanks take 38 columns, so the commands
    // stand below each other from column 39.
    EXPECT_EQ(f.finalRow(7), std::string(38, ' ') + "CD \\MRL");
    EXPECT_EQ(f.finalRow(8), std::string(38, ' ') + "MRL");
    EXPECT_EQ(f.finalRow(10), "From a Linux shell: cd " + (f.hd / "MRL").string() + " && ./mrlgraph");
    EXPECT_EQ(f.ctx->screen().cursor().col, 1);
    // The cursor is left on row 24, below the closing text; runs that stop early must leave it
    // there too.
    EXPECT_EQ(f.ctx->screen().cursor().row, 24);
    EXPECT_EQ(f.display.scriptLeft(), 0u);
}

TEST(Installer, IntroductionAndTargetScreens) {
    InstallerFixture f;
    f.display.keys("\x1b");
    f.start({"/m"});
    const TextScreen& intro = f.display.textWaits().at(0);
    // Read after start, so these are the settings that the run with its argument left behind.
    std::uint8_t banner = f.ctx->settings.bannerAttr, text = f.ctx->settings.textAttr;
    EXPECT_EQ(banner, 0x70);
    // The banner colour must cover the full width of both rows, blanks included, and not just the
    // text.
    for (int col = 1; col <= 80; ++col) {
        EXPECT_EQ(intro.at(col, 1).attr, banner) << col;
        EXPECT_EQ(intro.at(col, 2).attr, banner) << col;
    }
    EXPECT_EQ(intro.rowText(1).substr(0, 15), " Marklore (MRL)");
    EXPECT_EQ(intro.rowText(2).substr(0, 30), " (Version 4.0, 1 January 1991)");
    EXPECT_NE(intro.rowText(1).substr(40).find_first_not_of(' '), std::string::npos) << "a notice at the right";
    EXPECT_NE(intro.rowText(2).substr(40).find_first_not_of(' '), std::string::npos) << "a notice at the right";
    EXPECT_EQ(intro.rowText(3).substr(0, 60), "This program will install Marklore on your hard disk or on a");
    EXPECT_EQ(intro.rowText(10).substr(0, 47), "blank, formatted DUAL DENSITY (360K) diskettes.");
    EXPECT_EQ(intro.at(1, 3).attr, text);
    EXPECT_TRUE(f.shown("Continue installation? [Y] "));

    // A second run is needed because Escape ended the first at the introduction. Here Enter leads
    // on to the drive question, which is wait 1.
    InstallerFixture g;
    g.display.keys(kOk + "\x1b");
    g.start();
    const TextScreen& target = g.display.textWaits().at(1);
    // Row 3 held the first line of the introduction, so blanks here show that the old text was
    // cleared while the banner above it stayed.
    EXPECT_EQ(target.rowText(3), std::string(80, ' '));
    EXPECT_TRUE(target.rowText(7).starts_with(
              "\"C\" drive and in the \"\\MRL\" directory.  A typical floppy disk installation"));
    EXPECT_TRUE(target.rowText(8).starts_with(
              "would put MRL on the \"B\" drive and in the \"\\\" (the root) directory."));
    EXPECT_EQ(target.rowText(1).substr(0, 15), " Marklore (MRL)") << "the banner stays";
}

// Each way the run stops early: what the user last sees, and that nothing
// was unpacked. Every one of them ends with exit code 0.
TEST(Installer, EveryFailureEndsTheRunWithExitCodeZero) {
    // The expected code is 0 when the user declines, a required file is missing or space is short,
    // even after some archives were unpacked. It is 1 when an archiver run cannot start or returns
    // a nonzero code.
    struct Case {
        const char* what;
        // Where the run stops with a notice window, the last Enter closes that notice. For
        // "archiver cannot start the second" the keys after the directory are creation, pause, OK
        // for the first archive, notice.
        std::string keys;
        // Runs after the fixture has laid out the distribution files and before start, so it can
        // remove a file or preset free space and archiver results.
        std::function<void(InstallerFixture&)> setup;
        std::string expected;  // a text shown at a wait or on the final screen
        // A run that fails to start counts as well, because the replaced execute records it before
        // choosing a result: results {0, 5} gives 2.
        std::size_t archiverRuns;
        int exitCode = 0;  // 1: an archive did not extract, the installation is not complete
    } cases[] = {
        {"no at the introduction", "n", {}, "Continue installation?", 0},
        {"escape at the introduction", "\x1b", {}, "Continue installation?", 0},
        {"archiver missing", kOk + kOk, [](auto& f) { fs::remove(f.dist / "LHARC.EXE"); },
         "Required file \"LHARC.EXE\" not found", 0},
        {"first archive missing", kOk + kOk, [](auto& f) { fs::remove(f.dist / "MRL.LZH"); },
         "Required file \"MRL.LZH\" not found", 0},
        {"graph archive missing", kOk + kOk, [](auto& f) { fs::remove(f.dist / "MRLGRAPH.LZH"); },
         "Required file \"MRLGRAPH.LZH\" not found", 0},
        {"escape at the drive", kOk + "\x1b", {}, "Drive (A to Z) for MRL installation?", 0},
        {"escape at the directory", kOk + "d\r" + "\x1b", {}, "Directory for MRL installation?", 0},
        {"escape at the creation", kOk + "d\r" + "mrl\r" + "\x1b", {}, "Do you want to create it?", 0},
        {"no at the removal", kOk + "d\r" + "old\r" + "n", [](auto& f) { f.tmp.file("hd/OLD/MRL.DOC"); },
         "Do you wish to continue?", 0},
        {"escape at the removal", kOk + "d\r" + "old\r" + "\x1b", [](auto& f) { f.tmp.file("hd/OLD/MRL.DOC"); },
         "Do you wish to continue?", 0},
        {"hard disk one byte short", kOk + "d\r" + "mrl\r" + kOk + kOk, [](auto& f) { f.dos->free[4] = 899999; },
         "Approximately 900K of free disk space is needed.", 0},
        {"invalid drive", kOk + "d\r" + "mrl\r" + kOk + kOk, [](auto& f) { f.dos->free[4] = -1; },
         "Make the necessary space available, then re-run the INSTALL program.", 0},
        {"floppy one byte short", kOk + "a\r" + "\r" + kOk + kOk, [](auto& f) { f.dos->free[1] = 359999; },
         "Approximately 360K of free diskette space is needed.", 0},
        {"archiver out of memory (-4)", kOk + "d\r" + "mrl\r" + kOk + kOk + kOk,
         [](auto& f) { f.dos->results = {-4}; }, "Insufficient free memory to install MRL", 1, 1},
        {"archiver out of memory (-1)", kOk + "d\r" + "mrl\r" + kOk + kOk + kOk,
         [](auto& f) { f.dos->results = {-1}; }, "Insufficient free memory to install MRL", 1, 1},
        {"archiver not found (2)", kOk + "d\r" + "mrl\r" + kOk + kOk + kOk, [](auto& f) { f.dos->results = {2}; },
         "Unable to decompress file \"MRL.LZH\"", 1, 1},
        {"archiver cannot start the second (5)", kOk + "d\r" + "mrl\r" + kOk + kOk + kOk + kOk,
         [](auto& f) { f.dos->results = {0, 5}; }, "Unable to decompress file \"MRLGRAPH.LZH\"", 2, 1},
        {"second archive not extracted whole", kOk + "d\r" + "mrl\r" + kOk + kOk + kOk + kOk,
         [](auto& f) { f.dos->returnCodes = {0, 4}; },
         "The archive \"MRLGRAPH.LZH\" did not decompress whole (LHARC.EXE exit code 4).", 2, 1},
        {"damaged fifth archive", kOk + "d\r" + "mrl\r" + kOk + kOk + "\r\r\r\r" + kOk,
         [](auto& f) { f.dos->returnCodes = {0, 0, 0, 0, 2}; }, "Unable to decompress file \"MRLDOC.LZH\"", 5, 1},
        {"no at the first OK to continue", kOk + "d\r" + "mrl\r" + kOk + kOk + "n", {}, "OK to continue?", 1},
        {"no at the fifth OK to continue", kOk + "d\r" + "mrl\r" + kOk + kOk + "\r\r\r\rn", {}, "OK to continue?", 5},
        {"archiver gone after the diskette change", kOk + "d\r" + "mrl\r" + kOk + kOk + kOk + kOk + kOk,
         [](auto& f) {
             // The hook fires while the second run is being recorded, so that run still succeeds.
             // The archiver is then found missing by the check made before the third archive,
             // which leaves the count at 2. Capturing f by reference works because f owns the DOS
             // object that holds the hook.
             f.dos->onRun = [&f](const auto& run) {
                 if (run.tail.find("MRLGRAPH") != std::string::npos) fs::remove(f.dist / "LHARC.EXE");
             };
         },
         "Required file \"LHARC.EXE\" not found", 2},
        {"third archive missing", kOk + "d\r" + "mrl\r" + kOk + kOk + kOk + kOk + kOk,
         [](auto& f) { fs::remove(f.dist / "MRL2DIFF.LZH"); }, "Required file \"MRL2DIFF.LZH\" not found", 2},
        {"document archive missing", kOk + "d\r" + "mrl\r" + kOk + kOk + kOk + kOk + kOk,
         [](auto& f) { fs::remove(f.dist / "MRLDOC.LZH"); }, "Required file \"MRLDOC.LZH\" not found", 2},
    };
    for (const auto& c : cases) {
        InstallerFixture f;
        // Calling an empty std::function would throw, and several cases need no setup.
        if (c.setup) c.setup(f);
        f.display.keys(c.keys);
        // No case expects -1, so it cannot be mistaken for a code returned by the installer.
        int code = -1;
        try {
            code = f.start();
        } catch (const ScriptExhausted& e) {
            // The script ran dry, so the installer asked for something that the case does not
            // foresee. The other cases still run.
            ADD_FAILURE() << c.what << ": " << e.what();
            continue;
        }
        EXPECT_EQ(code, c.exitCode) << c.what;
        EXPECT_TRUE(f.shown(c.expected)) << c.what;
        // Checked in both directions: the line must be there with code 1 and absent with code 0.
        EXPECT_EQ(f.onFinalScreen("The installation of MRL is not complete."), c.exitCode == 1) << c.what;
        EXPECT_EQ(f.dos->runs.size(), c.archiverRuns) << c.what;
        EXPECT_FALSE(f.onFinalScreen("Successful installation of MRL.")) << c.what;
        EXPECT_EQ(f.ctx->screen().cursor().row, 24) << c.what;
        // Together with the caught exception this pins the stopping point: the run took exactly
        // the keys that were listed.
        EXPECT_EQ(f.display.scriptLeft(), 0u) << c.what;
    }
}

TEST(Installer, SpaceTestLinesAndTheExactThreshold) {
    InstallerFixture shortOne;
    shortOne.dos->free[4] = 899999;
    // No key follows the pause, because the space message is written to the screen and the run
    // ends without waiting.
    shortOne.display.keys(kOk + "d\r" + "mrl\r" + kOk + kOk);
    shortOne.start();
    EXPECT_EQ(shortOne.finalRow(8), "Disk \"D:\" does not have enough free space to hold the MRL program files.");
    EXPECT_EQ(shortOne.finalRow(9), "Approximately 900K of free disk space is needed.");
    EXPECT_EQ(shortOne.finalRow(11), "Make the necessary space available, then re-run the INSTALL program.");

    // The removal has run by then: nothing is undone.
    InstallerFixture afterRemoval;
    afterRemoval.tmp.file("hd/MRL/MRL.DOC", "old guide");
    afterRemoval.dos->free[4] = 899999;
    // The same keys as above, but since D:\MRL now exists the fourth answer agrees to the removal
    // instead of the creation.
    afterRemoval.display.keys(kOk + "d\r" + "mrl\r" + kOk + kOk);
    afterRemoval.start();
    EXPECT_TRUE(afterRemoval.shown("Do you wish to continue?"));
    // The old guide is already gone although the run then stops for lack of space, so the order is
    // removal first, space test second.
    EXPECT_FALSE(fs::exists(afterRemoval.hd / "MRL/MRL.DOC"));
    EXPECT_EQ(afterRemoval.finalRow(9), "Approximately 900K of free disk space is needed.");
    EXPECT_TRUE(afterRemoval.dos->runs.empty());

    InstallerFixture exact;
    // Exactly 900000 bytes is enough; one byte less was refused above. The script therefore needs
    // the five answers for the archives as well.
    exact.dos->free[4] = 900000;
    exact.display.keys(kOk + "d\r" + "mrl\r" + kOk + kOk + kFiveOks);
    exact.start();
    EXPECT_EQ(exact.dos->runs.size(), 5u);
    EXPECT_EQ(exact.finalRow(5), "Successful installation of MRL.");
}

TEST(Installer, ExistingDirectoryIsClearedOfTheOlderInstallation) {
    InstallerFixture f;
    f.tmp.file("hd/MRL/MRLGRAPH.EXE");
    f.tmp.file("hd/MRL/OTHER.BGI");
    f.tmp.file("hd/MRL/Scoring.!!!", "grades");
    f.display.keys(kOk + "d\r" + "mrl\r" + kOk + kOk + kFiveOks);
    // The removal screen as it stands at the pause.
    std::vector<std::string> atPause;
    // The hook sees every wait of the run, so the text on row 13 picks out the pause. It has to be
    // set before start.
    f.display.onWait = [&](const HeadlessDisplay& d) {
        if (d.row(13).starts_with("Now I will decompress"))
            for (int r = 4; r <= 14; ++r) atPause.push_back(d.row(r));
    };
    f.start();
    EXPECT_TRUE(f.shown("Installation -- Erasing Files"));
    // Rows 4 to 14 make 11 lines, so this also proves that the pause was seen exactly once. It
    // must stop the test on failure, since the indexes below would run past the end. atPause[i] is
    // screen row i+4, which puts the count, atPause[7], on row 11.
    ASSERT_EQ(atPause.size(), 11u);
    EXPECT_TRUE(atPause[1].starts_with("Next, I will look for and erase any old MRL software in the drive/path you"));
    EXPECT_TRUE(atPause[2].starts_with("specified.  Don't worry, your grading files won't be harmed."));
    EXPECT_TRUE(atPause[5].starts_with("Erasing prior MRL software in \"D:\\MRL\""));
    // MRLGRAPH.EXE and OTHER.BGI; Scoring.!!! matches no pattern of the removal.
    EXPECT_TRUE(atPause[7].starts_with("2 files erased."));
    EXPECT_TRUE(atPause[10].starts_with("them to the disk/path you specified.  Press ENTER."));
    EXPECT_FALSE(fs::exists(f.hd / "MRL/OTHER.BGI"));
    EXPECT_EQ(readFile(f.hd / "MRL/Scoring.!!!"), "grades");
    EXPECT_EQ(f.dos->runs.size(), 5u);
}

TEST(Installer, AnyKeyOrButtonEndsThePause) {
    InstallerFixture f;
    f.display.setMouse(true);
    f.display.keys(kOk + "d\r" + "mrl\r" + kOk);
    // The click takes the place of the Enter at the pause. If it were ignored, the pause would use
    // up one of the five Enters and the script would run out at the last archive.
    f.display.mouse(MouseEvent{10, 10, MouseButton::Left, true});
    f.display.keys(kFiveOks);
    f.start();
    EXPECT_EQ(f.dos->runs.size(), 5u);
}

TEST(Installer, DirectoryAnswersAreNormalised) {
    // An empty answer takes the current directory without its drive, or the root when there is
    // none. Otherwise a leading backslash is added if missing and a single trailing one is
    // removed, so "\MRL\\" keeps one of its two. The root stays "\", and a typed drive is not
    // recognised: "C:\MRL" becomes "\C:\MRL".
    struct Case {
        std::string typed;
        std::string current;
        std::string kept;
    } cases[] = {
        {"", "C:\\WORK", "\\WORK"},
        {"", "C:\\", "\\"},
        {"", "", "\\"},  // an invalid drive has no current directory
        {"MRL", "C:\\", "\\MRL"},
        {"\\MRL\\", "C:\\", "\\MRL"},
        {"\\MRL\\\\", "C:\\", "\\MRL\\"},
        {"\\", "C:\\", "\\"},
        {"C:\\MRL", "C:\\", "\\C:\\MRL"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormaliseTargetDir(c.typed, c.current), c.kept) << c.typed;
}

TEST(Installer, EmptyDirectoryAnswerTakesTheDrivesCurrentDirectory) {
    // Drive C's current directory is the distribution folder, which the run
    // made current at its start.
    InstallerFixture f;
    // The second and third Enter accept drive C and the empty directory. \DIST exists, so the next
    // one agrees to the removal, whose patterns match neither LHARC.EXE nor the .LZH archives
    // lying in that same folder.
    f.display.keys(kOk + "\r" + "\r" + kOk + kOk + kFiveOks);
    f.start();
    EXPECT_EQ(f.run.targetDrive, 'C');
    EXPECT_EQ(f.run.targetDir.str(), "\\DIST");
    EXPECT_EQ(f.dos->runs.at(0).tail, " X MRL.LZH C:\\DIST\\");

    InstallerFixture root;  // drive D's current directory is its root
    root.display.keys(kOk + "d\r" + "\r" + kOk + kOk + kFiveOks);
    root.start();
    EXPECT_EQ(root.run.targetDir.str(), "\\");
    // The root must not gain a second backslash when the target path is put together.
    EXPECT_EQ(root.dos->runs.at(0).tail, " X MRL.LZH D:\\");
    EXPECT_EQ(root.finalRow(7), std::string(38, ' ') + "CD \\");
}

TEST(Installer, TypedLettersAreUpperCasedAndTrimmed) {
    InstallerFixture f;
    // Blanks have to be trimmed before the trailing backslash is removed; in the other order the
    // blanks would hide it and the result would be "\MRL\".
    f.display.keys(kOk + "d\r" + "  mrl\\  \r" + kOk + kOk + kFiveOks);
    f.start();
    EXPECT_EQ(f.run.targetDir.str(), "\\MRL");
    EXPECT_TRUE(fs::is_directory(f.hd / "MRL"));
}

TEST(Installer, NoToTheCreationAsksAgainFromTheCurrentDrive) {
    InstallerFixture f;
    std::vector<std::string> driveFields;
    // Keeps row 12 for every wait at the drive question, so an answer of two keys adds two
    // entries.
    f.display.onWait = [&](const HeadlessDisplay& d) {
        if (d.row(12).find("Drive (A to Z) for MRL installation?") != std::string::npos) driveFields.push_back(d.row(12));
    };
    // After the "n", Enter accepts the drive now shown and Escape leaves at the directory
    // question.
    f.display.keys(kOk + "d\r" + "new\r" + "n" + "\r" + "\x1b");
    f.start();
    // Guards the index and back() below against an empty list.
    ASSERT_GE(driveFields.size(), 2u);
    EXPECT_NE(driveFields[0].find("?  C"), std::string::npos) << driveFields[0];
    // The last entry belongs to the second round. It shows C again and not the D typed in the
    // first, so the earlier answer is not carried over.
    EXPECT_NE(driveFields.back().find("?  C"), std::string::npos) << driveFields.back();
    EXPECT_FALSE(fs::exists(f.hd / "NEW"));
    EXPECT_TRUE(f.dos->runs.empty());
}

TEST(Installer, DirectoryTypedWithADriveCannotBeCreated) {
    // The typed drive is taken as part of the directory name below D. "c:" and "c:\" lead to the
    // same path because the trailing backslash is removed first.
    struct Case {
        std::string typed, path;
    } cases[] = {{"c:\\mrl", "D:\\C:\\MRL"}, {"c:", "D:\\C:"}, {"c:\\", "D:\\C:"}};
    for (const auto& c : cases) {
        InstallerFixture f;
        // The two Enters after the directory accept its creation and close the notice that it
        // failed; Escape then leaves at the drive question.
        f.display.keys(kOk + "d\r" + c.typed + "\r" + kOk + kOk + "\x1b");
        f.start();
        EXPECT_TRUE(f.shown("Path \"" + c.path + "\" not found")) << c.typed;
        EXPECT_TRUE(f.shown("Cannot create path \"" + c.path + "\"")) << c.typed;
        EXPECT_GE(f.waitsShowing("Drive (A to Z) for MRL installation?"), 2) << "the target questions start over";
        EXPECT_EQ(f.display.bells(), 1) << c.typed;
        // A host file system may well allow a colon in a name, so this checks that the DOS rule
        // against it is applied before anything is created.
        EXPECT_TRUE(fs::is_empty(f.hd)) << c.typed << ": no folder is made";
    }
}

TEST(Installer, FloppyInstallationAsksForFourDiskettes) {
    InstallerFixture f;
    std::vector<std::string> notices;
    f.display.onWait = [&](const HeadlessDisplay& d) {
        if (d.row(12).find("diskette #") != std::string::npos) notices.push_back(d.row(12));
    };
    // After the drive and the empty directory come the notice for diskette #1 and the pause. The
    // remaining eight Enters are the five questions after the archives and the notices for
    // diskettes #2 to #4. Nothing is asked about creation or removal.
    f.display.keys(kOk + "a\r" + "\r" + kOk + kOk + "\r" + kOk + kOk + kOk + kOk + kOk + kOk + kOk);
    EXPECT_EQ(f.start(), 0);
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_NE(notices[0].find("Put blank diskette #1 in drive A:"), std::string::npos) << notices[0];
    EXPECT_NE(notices[1].find("Put blank diskette #2 in drive \"A:\" if not HIGH DENSITY"), std::string::npos);
    EXPECT_NE(notices[2].find("Put blank diskette #3 in drive \"A:\" if not HIGH DENSITY"), std::string::npos);
    EXPECT_NE(notices[3].find("Put blank diskette #4 in drive \"A:\" if not HIGH DENSITY"), std::string::npos);
    EXPECT_FALSE(f.shown("Do you wish to continue?")) << "diskettes are never erased";
    EXPECT_FALSE(f.shown("not found")) << "the root exists";
    // Drive A is number 1. Space is queried four times, matching the four diskettes, where a hard
    // disk is queried once.
    EXPECT_EQ(f.dos->freeQueries, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(f.dos->runs.back().tail, " X MRLDOC.LZH A:\\");
    EXPECT_EQ(f.finalRow(6), "To start MRL, enter these commands:   A:");
    EXPECT_EQ(f.finalRow(7), std::string(38, ' ') + "CD \\");
}

TEST(Installer, SecondDistributionDisketteIsAskedForUntilItIsIn) {
    InstallerFixture f;
    fs::path info = f.dist / "MRLINFO.LZH";
    // MRLINFO.LZH is the file whose absence brings up the request for diskette #2. A missing
    // MRL2DIFF.LZH or MRLDOC.LZH ends the run instead, as the table of early stops shows.
    fs::rename(info, f.tmp.root() / "MRLINFO.LZH");
    int notices = 0;
    f.display.onWait = [&](const HeadlessDisplay& d) {
        // The && keeps the counter from moving on other waits. At the second request the file is
        // put back while the installer still waits, so the check after the next key finds it.
        if (d.row(12).find("Insert MRL Distribution Diskette #2 in drive \"C:\"") != std::string::npos &&
            ++notices == 2)
            fs::rename(f.tmp.root() / "MRLINFO.LZH", info);
    };
    // Two archives are unpacked and confirmed before the request. "x" and "y" close its two
    // showings, as any key does, and three confirmations remain.
    f.display.keys(kOk + "d\r" + "mrl\r" + kOk + kOk + kOk + kOk + "x" + "y" + kOk + kOk + kOk);
    f.start();
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(f.dos->runs.size(), 5u);
    EXPECT_EQ(f.finalRow(5), "Successful installation of MRL.");
}

TEST(Installer, ArchiverOutputIsWrittenFromRowFour) {
    InstallerFixture f;
    // DOS line ends: each "\r\n" must move to the start of the next row and leave no mark on the
    // screen.
    f.dos->childOutput = "Extracting MRL.LZH\r\nExtracted:  READ.ME\r\n";
    std::vector<std::string> okScreens;
    f.display.onWait = [&](const HeadlessDisplay& d) {
        // The question window sits around row 12, so rows 4 and 5 can be read while it is open.
        if (d.row(12).find("OK to continue?") != std::string::npos) {
            okScreens.push_back(d.row(4));
            okScreens.push_back(d.row(5));
        }
    };
    f.display.keys(kOk + "d\r" + "mrl\r" + kOk + kOk + kFiveOks);
    f.start();
    // The first two entries come from the wait after the first archive, when a single run has
    // written its output.
    ASSERT_GE(okScreens.size(), 2u);
    EXPECT_TRUE(okScreens[0].starts_with("Extracting MRL.LZH")) << okScreens[0];
    EXPECT_TRUE(okScreens[1].starts_with("Extracted:  READ.ME")) << okScreens[1];
}

// After a floppy target or a new directory is given up, an existing hard-disk
// directory chosen next is still cleaned of the older installation.
TEST(Installer, RemovalIsPendingAgainWhenTheTargetQuestionsStartOver) {
    InstallerFixture f;
    f.tmp.file("hd/MRL/MRL.DOC", "old guide");
    // The first round picks A:\SUB, closes the diskette notice and declines to create the
    // directory. The second picks D:\MRL, agrees to the removal and runs to the end.
    f.display.keys(kOk + "a\r" + "sub\r" + kOk + "n" + "d\r" + "mrl\r" + kOk + kOk + kFiveOks);
    f.start();
    int notice = f.firstWaitShowing("Put blank diskette #1 in drive A:");
    // firstWaitShowing returns -1 for a text never shown, which would pass the comparison below,
    // so the notice must first be known to have appeared.
    EXPECT_GE(notice, 0);
    EXPECT_LT(notice, f.firstWaitShowing("Path \"A:\\SUB\" not found")) << "the notice comes before the directory test";
    EXPECT_TRUE(f.shown("Do you wish to continue?"));
    EXPECT_EQ(f.run.targetDrive, 'D');
    // The removal has to follow the target finally chosen: neither the floppy drive nor the new
    // directory of the first round may switch it off for good.
    EXPECT_FALSE(fs::exists(f.hd / "MRL/MRL.DOC"));
}

}  // namespace
}  // namespace mrl::testing
