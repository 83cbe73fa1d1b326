// The real installer of the build's distribution folder, run in tmux as a
// person would: the questions answered by keys, the archives unpacked by
// LHARC.EXE onto drives mapped to temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "tests/support/distribution_folder.h"
#include "tests/support/required_tool.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace mrl::testing {
namespace {

namespace fs = std::filesystem;

const fs::path& kDist = kDistributionFolder;

#define REQUIRE_TMUX_AND_DIST()                     \
    do {                                            \
        ASSERT_TRUE(toolInstalled("tmux", "tmux")); \
        ASSERT_TRUE(distributionFolderBuilt());     \
    } while (0)

// The installer started from the distribution folder with the drives given;
// its exit code lands in a file of the temp folder.
struct InstallRun {
    TempFolder tmp{"mrl-install"};
    fs::path exitFile = tmp.root() / "exit";
    fs::path dist = kDist;
    std::unique_ptr<TmuxSession> tmux;

    // A copy of the distribution folder to spoil.
    fs::path copyOfDist() {
        dist = tmp.dir("dist");
        for (const auto& e : fs::directory_iterator(kDist)) fs::copy(e.path(), dist / e.path().filename());
        return dist;
    }
    void start(const std::string& drives, int rows = 25) {
        tmux = std::make_unique<TmuxSession>(
            recordingExitCode("cd " + shellQuote(dist.string()) + " && MRL_DRIVES=" + shellQuote(drives) + " ./install",
                              exitFile),
            80, rows);
    }
    // Waits for the texts, then sends the keys.
    void answer(std::initializer_list<std::string> texts, const std::string& typed) {
        // A screen that never comes ends the test at once, with what was shown.
        if (!tmux->waitFor(texts)) throw std::runtime_error("waited in vain for \"" + *texts.begin() + "\"; screen:\n" + tmux->screen());
        if (!typed.empty()) tmux->type(typed);
        tmux->key("Enter");
    }
    // Answers the archives' questions; with `upTo` below 5, the first ones only.
    void unpackAll(const std::vector<std::string>& beforeArchive = {}, std::size_t upTo = 5) {
        const char* archives[] = {"MRL.LZH", "MRLGRAPH.LZH", "MRLINFO.LZH", "MRL2DIFF.LZH", "MRLDOC.LZH"};
        for (std::size_t i = 0; i < upTo; ++i) {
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

// A whole installation takes at most the 900,000 bytes the installer asks
// to be free (the bytes of its files; an optimised build, as shipped).
void expectFitsTheSpaceTest(const fs::path& target) {
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(target))
        if (e.is_regular_file()) bytes += e.file_size();
    ::testing::Test::RecordProperty("installed_bytes", std::to_string(bytes));
#ifdef MRL_SHIPPED_BUILD
    EXPECT_LE(bytes, 900000u) << "the installation is larger than the space the installer asks for";
#endif
}

// The installed graph program starts on the demo data and shows its menu.
void expectGraphProgramStarts(const fs::path& target) {
    TmuxSession graph("cd " + shellQuote(target.string()) + " && ./mrlgraph DEMO");
    EXPECT_TRUE(graph.waitFor("MRL Graph -- Main Menu")) << graph.screen();
    graph.key("Escape");
}

TEST(InstallEndToEnd, EveryScreenCanBeReadAndAnsweredOn24Rows) {
    REQUIRE_TMUX_AND_DIST();
    InstallRun r;
    fs::path hd = r.tmp.dir("hd");
    r.start("C=/;D=" + hd.string(), 24);
    r.answer({"Continue installation?", "Marklore (MRL)"}, "");
    r.answer({"Drive (A to Z) for MRL installation?"}, "d");
    r.answer({"Directory for MRL installation?"}, "mrl");
    r.answer({"Path \"D:\\MRL\" not found", "Do you want to create it?"}, "");
    r.answer({"Press ENTER."}, "");
    r.unpackAll();
    EXPECT_EQ(r.exitCode(), 0);
    expectInstalledFiles(hd / "MRL");
}

TEST(InstallEndToEnd, HardDiskInstallationIntoANewDirectory) {
    REQUIRE_TMUX_AND_DIST();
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
    EXPECT_TRUE(r.tmux->waitFor({"Successful installation of MRL.", "CD \\MRL",
                                 "From a Linux shell: cd " + (hd / "MRL").string() + " && ./mrlgraph"}))
        << r.tmux->screen();
    expectInstalledFiles(hd / "MRL");
    expectFitsTheSpaceTest(hd / "MRL");
    EXPECT_TRUE(fs::exists(hd / "MRL/DEMO/Scoring.!!!"));
    expectGraphProgramStarts(hd / "MRL");
}

TEST(InstallEndToEnd, ExistingDirectoryWithAnOlderInstallation) {
    REQUIRE_TMUX_AND_DIST();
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
    r.unpackAll({}, 4);
    // The read-only guide keeps the new one out: the last archive did not
    // extract whole, and the installation says it is not complete.
    r.answer({"Not written: MRL.DOC (read-only file)", "Unable to decompress file \"MRLDOC.LZH\""}, "");
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_TRUE(r.tmux->waitFor({"The installation of MRL is not complete.",
                                 "The archive \"MRLDOC.LZH\" did not decompress whole (LHARC.EXE exit code 4)."}))
        << r.tmux->screen();
    EXPECT_FALSE(fs::exists(hd / "MRL/OTHER.BGI"));
    EXPECT_FALSE(fs::exists(hd / "MRL/MRLOLD.EXE"));
    EXPECT_EQ(readFile(hd / "MRL/MRL.DOC"), "the old guide") << "a read-only file is neither erased nor replaced";
    EXPECT_EQ(readFile(hd / "MRL/Scoring.!!!"), "the teacher's scoring index");
    EXPECT_EQ(readFile(hd / "MRL/CLASS1"), "a class grading file");
    EXPECT_TRUE(fs::exists(hd / "MRL/mrlgraph"));
}

TEST(InstallEndToEnd, FloppyInstallationOntoDriveA) {
    REQUIRE_TMUX_AND_DIST();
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

// Every file below a folder with its bytes.
std::map<std::string, std::string> contents(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[e.path().lexically_relative(root).string()] = readFile(e.path());
    return files;
}

TEST(InstallEndToEnd, ADamagedArchiveEndsWithTheFailureScreen) {
    REQUIRE_TMUX_AND_DIST();
    InstallRun r;
    const fs::path dist = r.copyOfDist();
    {
        std::string archive = readFile(dist / "MRLGRAPH.LZH");
        archive[archive.size() / 2] = static_cast<char>(archive[archive.size() / 2] ^ 0x10);  // inside the program's data
        std::ofstream(dist / "MRLGRAPH.LZH", std::ios::binary) << archive;
    }
    fs::path hd = r.tmp.dir("hd");
    r.start("C=/;D=" + hd.string());
    r.answer({"Continue installation?"}, "");
    r.answer({"Drive (A to Z) for MRL installation?"}, "d");
    r.answer({"Directory for MRL installation?"}, "mrl");
    r.answer({"Do you want to create it?"}, "");
    r.answer({"Press ENTER."}, "");
    r.unpackAll({}, 1);
    r.answer({"Extracting MRLGRAPH.LZH", "Damaged:", "Unable to decompress file \"MRLGRAPH.LZH\""}, "");
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_TRUE(r.tmux->waitFor({"The installation of MRL is not complete.",
                                 "The archive \"MRLGRAPH.LZH\" did not decompress whole (LHARC.EXE exit code 2)."}))
        << r.tmux->screen();
    EXPECT_FALSE(fs::exists(hd / "MRL/mrlgraph")) << "no part of the damaged program";
    for (const auto& [name, bytes] : contents(hd / "MRL")) EXPECT_EQ(name.find("$$$"), std::string::npos) << name;
}

// A tmpfs mounted for the test and unmounted at its end, also when it fails.
struct SmallDrive {
    fs::path where;
    bool mounted = false;
    std::string error;  // mount's message when it failed
    SmallDrive(fs::path dir, const std::string& options) : where(std::move(dir)) {
        int status = 0;
        error = runCommand("mount -t tmpfs -o " + options + " tmpfs " + shellQuote(where.string()) + " 2>&1", &status);
        mounted = status == 0;
    }
    ~SmallDrive() {
        if (mounted) std::system(("umount '" + where.string() + "'").c_str());
    }
    SmallDrive(const SmallDrive&) = delete;
    SmallDrive& operator=(const SmallDrive&) = delete;
};

TEST(InstallEndToEnd, ADriveThatCannotHoldTheFilesEndsWithTheFailureScreen) {
    REQUIRE_TMUX_AND_DIST();
    InstallRun r;
    // Room enough for the space test, but files too few: the teacher's two
    // grading files, an older program, the folder and its root, the first
    // archive (the read-me, the demo folder and its files), and two more.
    std::size_t demoFiles = 0;
    for (const auto& e : fs::directory_iterator(fs::path(MRL_BUILD_DIR) / "demo")) demoFiles += e.is_regular_file() ? 1 : 0;
    const std::size_t inodes = 2 + 3 + (2 + demoFiles) + 2;
    SmallDrive drive(r.tmp.dir("small"), "size=4m,nr_inodes=" + std::to_string(inodes));
    // Only root may mount; as root the test must run (scripts/install-deps.sh installs mount).
    if (!drive.mounted && ::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_TRUE(drive.mounted) << "root could not mount a tmpfs: " << drive.error;
    r.tmp.file("small/MRL/Scoring.!!!", "the teacher's scoring index");
    r.tmp.file("small/MRL/CLASS1", "a class grading file");
    r.tmp.file("small/MRL/mrlgraph", "an older program");
    const auto before = contents(drive.where / "MRL");

    r.start("C=/;D=" + drive.where.string());
    r.answer({"Continue installation?"}, "");
    r.answer({"Drive (A to Z) for MRL installation?"}, "d");
    r.answer({"Directory for MRL installation?"}, "mrl");
    r.answer({"Do you wish to continue?"}, "");
    r.answer({"No files were erased.", "Press ENTER."}, "");
    r.unpackAll({}, 1);
    r.answer({"Not written:", "Unable to decompress file \"MRLGRAPH.LZH\""}, "");
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_TRUE(r.tmux->waitFor({"The installation of MRL is not complete.",
                                 "The archive \"MRLGRAPH.LZH\" did not decompress whole (LHARC.EXE exit code 4)."}))
        << r.tmux->screen();
    const auto after = contents(drive.where / "MRL");
    EXPECT_EQ(after.at("Scoring.!!!"), before.at("Scoring.!!!"));
    EXPECT_EQ(after.at("CLASS1"), before.at("CLASS1"));
    const std::string program = after.at("mrlgraph");
    EXPECT_TRUE(program == before.at("mrlgraph") || program.rfind("\x7f" "ELF", 0) == 0) << "whole as it was, or whole as new";
    if (program != before.at("mrlgraph")) {
        const std::string built = readFile(kDist.parent_path() / "bin/mrlgraph");
        EXPECT_LE(program.size(), built.size());
    }
    for (const auto& [name, bytes] : after) EXPECT_EQ(name.find("$$$"), std::string::npos) << name;
}

}  // namespace
}  // namespace mrl::testing
