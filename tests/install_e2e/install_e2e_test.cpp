// The real installer of the build's distribution folder, run in tmux as a
// person would: the questions answered by keys, the archives unpacked by
// LHARC.EXE onto drives mapped to temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace mrl::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kDist = fs::path(MRL_BUILD_DIR) / "dist";

bool distReady() {
    for (const char* name : {"install", "LHARC.EXE", "MRL.LZH", "MRLGRAPH.LZH", "MRLINFO.LZH", "MRL2DIFF.LZH",
                             "MRLDOC.LZH"})
        if (!fs::exists(kDist / name)) return false;
    return true;
}

#define SKIP_WITHOUT_TMUX_OR_DIST()                                                                    \
    do {                                                                                              \
        if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";                                      \
        if (!distReady()) GTEST_SKIP() << "no distribution folder: build the target dist first";       \
    } while (0)

// The installer started from the distribution folder with the drives given;
// its exit code lands in a file of the temp folder.
struct InstallRun {
    TempFolder tmp{"mrl-install"};
    fs::path exitFile = tmp.root() / "exit";
    std::unique_ptr<TmuxSession> tmux;

    void start(const std::string& drives) {
        tmux = std::make_unique<TmuxSession>(recordingExitCode(
            "cd " + shellQuote(kDist.string()) + " && MRL_DRIVES=" + shellQuote(drives) + " ./install", exitFile));
    }
    // Waits for the texts, then sends the keys.
    void answer(std::initializer_list<std::string> texts, const std::string& typed) {
        // A screen that never comes ends the test at once, with what was shown.
        if (!tmux->waitFor(texts)) throw std::runtime_error("waited in vain for \"" + *texts.begin() + "\"; screen:\n" + tmux->screen());
        if (!typed.empty()) tmux->type(typed);
        tmux->key("Enter");
    }
    void unpackAll(const std::vector<std::string>& beforeArchive = {}) {
        const char* archives[] = {"MRL.LZH", "MRLGRAPH.LZH", "MRLINFO.LZH", "MRL2DIFF.LZH", "MRLDOC.LZH"};
        for (std::size_t i = 0; i < 5; ++i) {
            if (i < beforeArchive.size() && !beforeArchive[i].empty()) answer({beforeArchive[i]}, "");
            answer({std::string("Extracting ") + archives[i], "OK to continue?"}, "");
        }
    }
    std::optional<int> exitCode() const { return waitForExitCode(exitFile); }
};

void expectInstalledFiles(const fs::path& target) {
    for (const char* name : {"READ.ME", "mrlgraph", "MRLGRAPH.HLP", "EGAVGA.BGI", "CGA.BGI", "MRLINFO.TXT",
                             "WHATSNEW.TXT", "MRL.DOC"})
        EXPECT_TRUE(fs::exists(target / name)) << name;
    struct stat st {};
    ASSERT_EQ(::stat((target / "mrlgraph").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IXUSR, 0u);
}

// The installed graph program starts on the demo data and shows its menu.
void expectGraphProgramStarts(const fs::path& target) {
    TmuxSession graph("cd " + shellQuote(target.string()) + " && ./mrlgraph DEMO");
    EXPECT_TRUE(graph.waitFor("MRL Graph -- Main Menu")) << graph.screen();
    graph.key("Escape");
}

TEST(InstallEndToEnd, HardDiskInstallationIntoANewDirectory) {
    SKIP_WITHOUT_TMUX_OR_DIST();
    InstallRun r;
    fs::path hd = r.tmp.dir("hd");
    r.start("C=/;D=" + hd.string());
    r.answer({"Continue installation?", "Marklore (MRL)"}, "");
    r.answer({"Drive (A to Z) for MRL installation?"}, "d");
    r.answer({"Directory for MRL installation?"}, "mrl");
    r.answer({"Path \"D:\\MRL\" not found", "Do you want to create it?"}, "");
    r.answer({"Press ENTER."}, "");
    r.unpackAll();
    EXPECT_EQ(r.exitCode(), 0);
    EXPECT_TRUE(r.tmux->waitFor({"Successful installation of MRL.", "CD \\MRL"})) << r.tmux->screen();
    expectInstalledFiles(hd / "MRL");
    EXPECT_TRUE(fs::exists(hd / "MRL/DEMO/Scoring.!!!"));
    expectGraphProgramStarts(hd / "MRL");
}

TEST(InstallEndToEnd, ExistingDirectoryWithAnOlderInstallation) {
    SKIP_WITHOUT_TMUX_OR_DIST();
    InstallRun r;
    fs::path hd = r.tmp.dir("hd");
    r.tmp.readOnlyFile("hd/MRL/MRL.DOC", "the old guide");
    r.tmp.file("hd/MRL/OTHER.BGI", "another program's driver");
    r.tmp.file("hd/MRL/MRLOLD.EXE", "an old program");
    r.tmp.file("hd/MRL/Scoring.!!!", "the teacher's scoring index");
    r.tmp.file("hd/MRL/CLASS1", "a class grading file");
    r.start("C=/;D=" + hd.string());
    r.answer({"Continue installation?"}, "");
    r.answer({"Drive (A to Z) for MRL installation?"}, "d");
    r.answer({"Directory for MRL installation?"}, "\\mrl\\");
    r.answer({"Installation -- Erasing Files", "Do you wish to continue?"}, "");
    r.answer({"Erasing prior MRL software in \"D:\\MRL\"", "2 files erased.", "Press ENTER."}, "");
    r.unpackAll();
    EXPECT_EQ(r.exitCode(), 0);
    EXPECT_TRUE(r.tmux->waitFor("Successful installation of MRL.")) << r.tmux->screen();
    EXPECT_FALSE(fs::exists(hd / "MRL/OTHER.BGI"));
    EXPECT_FALSE(fs::exists(hd / "MRL/MRLOLD.EXE"));
    EXPECT_EQ(readFile(hd / "MRL/MRL.DOC"), "the old guide") << "a read-only file is neither erased nor replaced";
    EXPECT_EQ(readFile(hd / "MRL/Scoring.!!!"), "the teacher's scoring index");
    EXPECT_EQ(readFile(hd / "MRL/CLASS1"), "a class grading file");
    EXPECT_TRUE(fs::exists(hd / "MRL/mrlgraph"));
}

TEST(InstallEndToEnd, FloppyInstallationOntoDriveA) {
    SKIP_WITHOUT_TMUX_OR_DIST();
    InstallRun r;
    fs::path floppy = r.tmp.dir("floppy");
    r.start("C=/;A=" + floppy.string());
    r.answer({"Continue installation?"}, "");
    r.answer({"Drive (A to Z) for MRL installation?"}, "a");
    r.answer({"Directory for MRL installation?"}, "");
    r.answer({"Put blank diskette #1 in drive A:"}, "");
    r.answer({"Press ENTER."}, "");
    r.unpackAll({"", "Put blank diskette #2 in drive \"A:\" if not HIGH DENSITY", "",
                 "Put blank diskette #3 in drive \"A:\" if not HIGH DENSITY",
                 "Put blank diskette #4 in drive \"A:\" if not HIGH DENSITY"});
    EXPECT_EQ(r.exitCode(), 0);
    EXPECT_TRUE(r.tmux->waitFor({"Successful installation of MRL.", "A:", "CD \\"})) << r.tmux->screen();
    expectInstalledFiles(floppy);
}

}  // namespace
}  // namespace mrl::testing
