/*
 * Starts small shell scripts through Dos::execute and checks the arguments, folder, terminal and
 * result code that come of it. The fixture makes a temporary drive C with the echo script in
 * c/dist and begins there; run() empties the buffer, starts a program and gathers its text, so a
 * test must look at the output before its next run. The last test calls the splitter for command
 * tails directly, without a child.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos/child_program.h"
#include "platform/dos/dos.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using testing::TempFolder;

// A child that prints its arguments, its folder and the drives it was given.
constexpr const char* EchoScript =
    "#!/bin/sh\n"
    "echo \"count $#\"\n"
    "for a in \"$@\"; do echo \"[$a]\"; done\n"
    "echo \"cwd $(pwd)\"\n"
    "echo \"drives $MRL_DRIVES\"\n"
    "if [ -t 1 ]; then echo \"tty yes\"; fi\n";

class ExecuteTest : public ::testing::Test {
protected:
    ExecuteTest() {
        // The host starts a script only if its execute bit is set, hence the chmod below. The
        // stored name is lower case while the tests ask for LHARC.EXE, so a start also depends on
        // matching without regard to case.
        auto script = tree.file("c/dist/lharc.exe", EchoScript);
        ::chmod(script.c_str(), 0755);
        HostDosOptions o;
        o.drives = "C=" + (tree.root() / "c").string();
        o.currentDirectory = tree.root() / "c/dist";
        dos = makeHostDos(o);
    }
    int run(const std::string& program, const std::string& tail) {
        output.clear();
        return dos->execute(program, tail, [this](std::string_view s) { output += s; });
    }
    TempFolder tree{"mrl-dos"};
    std::unique_ptr<Dos> dos;
    std::string output;
};

TEST_F(ExecuteTest, RunsTheProgramDirectlyWithTheTailSplitAtBlanks) {
    // Eight words, none of them read by a shell: ;rm stays joined to the path, $(id) is not
    // replaced, and the quotes remain part of their word. The two blanks after X make no ninth,
    // empty word. Lines end in \r\n because the child writes to a terminal, which adds the
    // carriage return.
    ASSERT_EQ(run("LHARC.EXE", " X  MRLGRAPH.LZH C:\\MRL\\;rm -rf x $(id) `id` \"q\""), 0);
    EXPECT_NE(output.find("count 8\r\n"), std::string::npos) << output;
    for (const char* arg : {"[X]", "[MRLGRAPH.LZH]", "[C:\\MRL\\;rm]", "[-rf]", "[x]", "[$(id)]", "[`id`]", "[\"q\"]"})
        EXPECT_NE(output.find(std::string(arg) + "\r\n"), std::string::npos) << arg << " in " << output;
    EXPECT_NE(output.find("cwd " + (tree.root() / "c/dist").string()), std::string::npos) << output;
    EXPECT_NE(output.find("drives C=" + (tree.root() / "c").string()), std::string::npos) << output;
    EXPECT_NE(output.find("tty yes"), std::string::npos) << output;
}

TEST_F(ExecuteTest, TheCurrentDirectoryOfTheRunIsTheChildsFolder) {
    tree.dir("c/target");
    ASSERT_TRUE(dos->changeDirectory("C:\\TARGET"));
    ASSERT_EQ(run("C:\\DIST\\LHARC.EXE", ""), 0);
    EXPECT_NE(output.find("count 0"), std::string::npos) << output;
    EXPECT_NE(output.find("cwd " + (tree.root() / "c/target").string()), std::string::npos) << output;
    // The program name is looked up in the current directory only.
    EXPECT_EQ(run("LHARC.EXE", " X A B"), doserr::FileNotFound);
    // run() emptied the buffer first, so no text here means that no child printed anything.
    EXPECT_TRUE(output.empty());
}

TEST_F(ExecuteTest, AStartThatFailsGivesTheDosError) {
    tree.file("c/dist/README.TXT", "not a program\n");
    auto noFormat = tree.file("c/dist/NOFORMAT.EXE", "\x01\x02\x03 not a program\n");
    ::chmod(noFormat.c_str(), 0755);
    tree.dir("c/dist/FOLDER.EXE");
    struct Case {
        const char* program;
        int result;
    };
    // A missing file and a missing folder on a known drive give the same error, while an unmapped
    // drive and an empty name count as a bad path. NOFORMAT.EXE has its execute bit, so it gets as
    // far as the host failing to load it.
    const Case cases[] = {
        {"MISSING.EXE", doserr::FileNotFound},
        {"NODIR\\LHARC.EXE", doserr::FileNotFound},
        {"README.TXT", doserr::AccessDenied},
        {"FOLDER.EXE", doserr::AccessDenied},
        {"NOFORMAT.EXE", 11},
        {"Q:\\LHARC.EXE", doserr::PathNotFound},
        {"", doserr::PathNotFound},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.program, " X"), c.result) << c.program;
}

TEST_F(ExecuteTest, TheRunEndsWithTheChildEvenIfItsInputIsAskedForOrItsTerminalStaysOpen) {
    // Reading gets the end of the input at once; a background process that
    // keeps the terminal open does not hold the run.
    auto script = tree.file("c/dist/ASK.EXE",
                            "#!/bin/sh\n"
                            "read answer || echo \"no input\"\n"
                            "sleep 3 &\n"
                            "echo done\n");
    ::chmod(script.c_str(), 0755);
    ASSERT_EQ(run("ask.exe", ""), 0);
    EXPECT_NE(output.find("no input\r\n"), std::string::npos) << output;
    EXPECT_NE(output.find("done\r\n"), std::string::npos) << output;
}

TEST(CommandTail, SplitsAtBlanksWithoutEmptyWords) {
    // A tab separates like a space, and the blank at the end adds no empty word.
    EXPECT_EQ(splitCommandTail(" X  A.LZH\tC:\\MRL\\ "), (std::vector<std::string>{"X", "A.LZH", "C:\\MRL\\"}));
    EXPECT_TRUE(splitCommandTail("").empty());
    EXPECT_TRUE(splitCommandTail("   ").empty());
}

}  // namespace
}  // namespace mrl
