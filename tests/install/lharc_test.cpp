// LHARC.EXE run as the installer runs it: X archive target, with the target
// a DOS path on a mapped drive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "tests/install/lha_writer.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/required_tool.h"

namespace mrl::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kLharc = fs::path(MRL_BIN_DIR) / "LHARC.EXE";

// Everything below a folder, as relative names.
std::set<std::string> listing(const fs::path& root) {
    // A folder is listed as well as the files in it, so SUB/NOTE.TXT gives both "SUB" and
    // "SUB/NOTE.TXT". The set sorts the names, which keeps comparisons free of the order in which
    // the host returns them. Links are listed but not entered.
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root)) names.insert(e.path().lexically_relative(root).string());
    return names;
}

struct LharcRun {
    // Members are initialised in the order they are declared, so tmp must stay first: the three
    // paths below are made inside it.
    TempFolder tmp{"mrl-install"};
    fs::path dist = tmp.dir("dist");
    fs::path disk = tmp.dir("disk");  // drive D
    fs::path target = tmp.dir("disk/MRL");

    ProgramResult run(const std::string& archive, const std::string& dosTarget = "D:\\MRL\\") {
        return runProgram(kLharc, {"X", archive, dosTarget}, dist, {"MRL_DRIVES=C=/;D=" + disk.string()});
    }
    void writeArchive(const std::string& name, const std::vector<LhaEntry>& entries) {
        tmp.file("dist/" + name, lh0Archive(entries));
    }
};

TEST(Lharc, ExtractsAStoredArchiveKeepingTheStoredCase) {
    LharcRun r;
    r.writeArchive("MRL.LZH", {{"Scoring.!!!", "index"}, {"READ.ME", "hello\n"}, {"SUB\\NOTE.TXT", "n"}});
    // The archive on disk is MRL.LZH; asking for it in small letters checks that names are found
    // without regard to case, as in DOS.
    auto result = r.run("mrl.lzh");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(listing(r.target), (std::set<std::string>{"READ.ME", "SUB", "SUB/NOTE.TXT", "Scoring.!!!"}));
    EXPECT_EQ(readFile(r.target / "READ.ME"), "hello\n");
    EXPECT_NE(result.output.find("READ.ME"), std::string::npos);
}

TEST(Lharc, ExtractsWhatTheRealArchiverPacks) {
    ASSERT_TRUE(testing::toolInstalled("jlha", "jlha-utils"));
    LharcRun r;
    std::string big;
    // The lines repeat after every 97, so the text packs well and the run meets compressed data,
    // which lh0Archive never writes.
    for (int i = 0; i < 4000; ++i) big += "line " + std::to_string(i % 97) + " of the user guide\n";
    r.tmp.file("pack/MRL.DOC", big);
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape. The length 4 covers 0x7f and the letters ELF.
    r.tmp.file("pack/mrlgraph", std::string("\x7f" "ELF", 4) + std::string(5000, '\0'));
    ASSERT_EQ(std::system(("cd '" + (r.tmp.root() / "pack").string() + "' && jlha co5q ../dist/MRLDOC.LZH MRL.DOC mrlgraph")
                              .c_str()),
              0);
    auto result = r.run("MRLDOC.LZH");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(readFile(r.target / "MRL.DOC"), big);
    struct stat st {};
    ASSERT_EQ(::stat((r.target / "mrlgraph").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IXUSR, 0u) << "a program file can be started";
    ASSERT_EQ(::stat((r.target / "MRL.DOC").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IXUSR, 0u);
}

TEST(Lharc, RefusesEveryEntryOutsideTheTarget) {
    LharcRun r;
    // An absolute host path, but inside the temporary root, so that a file written there would
    // show up in the listing compared below.
    fs::path outside = r.tmp.root() / "ESCAPED.TXT";
    r.writeArchive("EVIL.LZH", {{"../ESCAPED.TXT", "a"},
                                {"..\\ESCAPED.TXT", "b"},
                                {"SUB/../../ESCAPED.TXT", "c"},
                                {outside.string(), "d"},
                                {"\\ESCAPED.TXT", "e"},
                                {"D:ESCAPED.TXT", "f"},
                                {"GOOD.TXT", "g"}});
    // Taken after the archive is written and over the whole root, not just the target, so that a
    // file landing in disk, dist or the root itself makes the two listings differ.
    auto before = listing(r.tmp.root());
    auto result = r.run("EVIL.LZH");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    auto after = listing(r.tmp.root());
    // The one permitted change: a refused entry does not stop the run, and GOOD.TXT, the last of
    // the seven, must still come out.
    after.erase("disk/MRL/GOOD.TXT");
    EXPECT_EQ(after, before) << result.output;
    EXPECT_EQ(readFile(r.target / "GOOD.TXT"), "g");
    std::size_t refusals = 0;
    for (std::size_t at = result.output.find("Refused"); at != std::string::npos; at = result.output.find("Refused", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 6u) << result.output;
}

TEST(Lharc, DoesNotFollowALinkOutOfTheTarget) {
    LharcRun r;
    fs::path outside = r.tmp.dir("outside");
    // The entries name the link once in its own case and once in small letters, since a lookup
    // that ignores case could reach it by either spelling.
    fs::create_directory_symlink(outside, r.target / "LINK");
    r.writeArchive("MRL.LZH", {{"LINK\\X.TXT", "x"}, {"link/Y.TXT", "y"}});
    auto result = r.run("MRL.LZH");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_TRUE(listing(outside).empty()) << result.output;
}

TEST(Lharc, DamagedOrForeignFilesExtractNothing) {
    std::string good = lh0Archive({{"A.TXT", "first file"}, {"B.TXT", "second file"}});
    std::string badCrc = good;
    // Data starts at index 29: 2 bytes for header size and checksum, 22 for the fixed fields
    // including the data CRC, 5 for the name. The stored CRC is left as it was, so it no longer
    // matches. A change to the layout in lh0Archive must be carried over to these sums.
    badCrc[static_cast<std::size_t>(2 + 22 + 5)] ^= 0x55;  // a byte of A.TXT's data
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(3000, '\x5a')},
        {"empty file", ""},
        {"cut in a header", good.substr(0, 10)},
        {"cut in the data", good.substr(0, 2 + 22 + 5 + 3)},
        {"data that fails its check", badCrc},
    };
    // Each case gets fresh folders, so nothing left by one can hide in the next. In the last case
    // B.TXT is intact, yet the target must stay empty: extraction stops at the first damaged
    // entry.
    for (const auto& c : cases) {
        LharcRun r;
        r.tmp.file("dist/BAD.LZH", c.bytes);
        auto result = r.run("BAD.LZH");
        EXPECT_EQ(result.exitCode, 2) << c.what << "\n" << result.output;
        EXPECT_TRUE(listing(r.target).empty()) << c.what;
    }
}

TEST(Lharc, DamagedDataLeavesTheOlderFileInPlace) {
    LharcRun r;
    r.tmp.file("disk/MRL/A.TXT", "older");
    std::string archive = lh0Archive({{"A.TXT", "newer file"}});
    // Changes the second data byte, index 30, from 'e' to 'd'. The older file can survive only if
    // the check is made before it is replaced.
    archive[static_cast<std::size_t>(2 + 22 + 5 + 1)] ^= 0x01;
    r.tmp.file("dist/BAD.LZH", archive);
    auto result = r.run("BAD.LZH");
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_EQ(readFile(r.target / "A.TXT"), "older");
}

TEST(Lharc, ReplacesFilesAsDosDoesButNotReadOnlyOnes) {
    LharcRun r;
    // The entry MRLGRAPH.HLP has to replace this file, not appear beside it, and the host name
    // keeps its small letters.
    r.tmp.file("disk/MRL/mrlgraph.hlp", "old help");
    r.tmp.readOnlyFile("disk/MRL/MRL.DOC", "old guide");
    r.writeArchive("MRL.LZH", {{"MRLGRAPH.HLP", "new help"}, {"MRL.DOC", "new guide"}});
    auto result = r.run("MRL.LZH");
    EXPECT_EQ(result.exitCode, 4) << result.output;  // not extracted whole
    EXPECT_EQ(listing(r.target), (std::set<std::string>{"MRL.DOC", "mrlgraph.hlp"}));
    EXPECT_EQ(readFile(r.target / "mrlgraph.hlp"), "new help");
    EXPECT_EQ(readFile(r.target / "MRL.DOC"), "old guide");
    EXPECT_NE(result.output.find("read-only"), std::string::npos) << result.output;
}

TEST(Lharc, WrongCommandLinesAndMissingPlaces) {
    LharcRun r;
    r.writeArchive("MRL.LZH", {{"A.TXT", "a"}});
    // In order: no arguments, no target, a command other than X, a missing archive, a missing
    // target folder and a drive that is not mapped. They call runProgram directly because run()
    // always passes three arguments.
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{}},
        {{"X", "MRL.LZH"}},
        {{"L", "MRL.LZH", "D:\\MRL\\"}},
        {{"X", "NOSUCH.LZH", "D:\\MRL\\"}},
        {{"X", "MRL.LZH", "D:\\NOSUCH\\"}},
        {{"X", "MRL.LZH", "Q:\\"}},
    };
    for (const auto& c : cases) {
        auto result = runProgram(kLharc, c.args, r.dist, {"MRL_DRIVES=C=/;D=" + r.disk.string()});
        EXPECT_EQ(result.exitCode, 3) << result.output;
    }
    EXPECT_TRUE(listing(r.target).empty());
}

TEST(Lharc, ATargetWithBlanksIsTheRestOfTheCommandLine) {
    LharcRun r;
    // The folder must exist beforehand, as a missing target ends with exit code 3. The split
    // arguments "D:\MY" and "MRL\" have to be joined again with a blank to reach it.
    r.tmp.dir("disk/MY MRL");
    r.writeArchive("MRL.LZH", {{"A.TXT", "a"}});
    // As the installer's command tail " X MRL.LZH D:\MY MRL\" comes split at blanks.
    auto result = runProgram(kLharc, {"X", "MRL.LZH", "D:\\MY", "MRL\\"}, r.dist, {"MRL_DRIVES=C=/;D=" + r.disk.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(readFile(r.disk / "MY MRL" / "A.TXT"), "a");
}

// SMALL.TXT has 4 bytes and fits under the 4096-byte limit; 20000 and 9000 do not. NEW.DAT must be
// reported too, so the run goes on after BIG.DAT fails. Passing the limit raises SIGXFSZ, which by
// default ends a process, so exit code 4 also shows that the program outlives it.
TEST(Lharc, AFileThatCannotBeWrittenWholeIsLeftOutAndTheOlderOneKept) {
    LharcRun r;
    r.tmp.file("disk/MRL/BIG.DAT", "older");
    r.writeArchive("MRL.LZH", {{"SMALL.TXT", "fits"}, {"BIG.DAT", std::string(20000, 'b')}, {"NEW.DAT", std::string(9000, 'n')}});
    // A file-size limit of 8 blocks (4 KB) makes the writes fail as a full disk would.
    auto result = runProgram("/bin/sh", {"-c", "ulimit -f 8; exec \"$0\" X MRL.LZH 'D:\\MRL\\'", kLharc.string()}, r.dist,
                             {"MRL_DRIVES=C=/;D=" + r.disk.string()});
    EXPECT_EQ(result.exitCode, 4) << result.output;
    EXPECT_EQ(listing(r.target), (std::set<std::string>{"BIG.DAT", "SMALL.TXT"})) << "no half-written file";
    EXPECT_EQ(readFile(r.target / "BIG.DAT"), "older");
    EXPECT_EQ(readFile(r.target / "SMALL.TXT"), "fits");
    EXPECT_NE(result.output.find("Not written: BIG.DAT"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Not written: NEW.DAT"), std::string::npos) << result.output;
}

TEST(Lharc, AnEntryWhoseDataEndsBeforeItsSizeIsDamaged) {
    LharcRun r;
    r.tmp.file("disk/MRL/A.TXT", "older");
    // Stored data of 5 bytes (its check holds) under a header that declares 50.
    r.writeArchive("SHORT.LZH", {{"A.TXT", "short", 50}, {"B.TXT", "b"}});
    auto result = r.run("SHORT.LZH");
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_EQ(readFile(r.target / "A.TXT"), "older");
    // B.TXT is sound but comes after the damaged entry, so it is not extracted.
    EXPECT_EQ(listing(r.target), (std::set<std::string>{"A.TXT"}));
}

TEST(Lharc, AWholeExtractionIsCapped) {
    LharcRun r;
    // One part is 34,603,008 bytes and passes; both make 69,206,016, over the cap of 67,108,864.
    // The cap counts the sum of the entries, and ONE.DAT, already written, stays.
    const std::string part(33u << 20, 'x');  // two of them are more than 64 MB
    r.writeArchive("HUGE.LZH", {{"ONE.DAT", part}, {"TWO.DAT", part}});
    auto result = r.run("HUGE.LZH");
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_EQ(listing(r.target), (std::set<std::string>{"ONE.DAT"}));
    EXPECT_NE(result.output.find("more than 64 MB in all"), std::string::npos) << result.output;
}

TEST(Lharc, ControlBytesOfNamesAreShownAsEscapes) {
    LharcRun r;
    // The second name also climbs out of the target, so names in refusals are covered as well as
    // those of ordinary entries.
    r.writeArchive("ODD.LZH", {{"A\x1b]2;owned\x07.TXT", "a"}, {"../\x1b[2J", "b"}});
    auto result = r.run("ODD.LZH");
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << "no escape sequence reaches the terminal";
    EXPECT_EQ(result.output.find('\x07'), std::string::npos);
    EXPECT_NE(result.output.find("A\\x1b]2;owned\\x07.TXT"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("\\x1b[2J"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace mrl::testing
