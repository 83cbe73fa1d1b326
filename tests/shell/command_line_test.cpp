// The start-up decisions: colour choice, data directory, program directory.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "shell_fixture.h"

namespace mrl {
namespace {

using testing::Machine;

// One start-up: the arguments as typed, and the colour choice and data directory they must lead
// to.
struct DataDirCase {
    std::vector<std::string> args;
    std::uint8_t colorChoice;
    std::string dataDirectory;
};

// The case in failure messages: its arguments.
void PrintTo(const DataDirCase& c, std::ostream* os) {
    *os << "arguments {";
    for (std::size_t i = 0; i < c.args.size(); ++i) *os << (i > 0 ? ", \"" : "\"") << c.args[i] << "\"";
    *os << "}";
}

// The case in ctest's list: its number and its arguments' letters and
// digits ("3_Colour", "8_C_DATA", "0_none"), the same in every run.
std::string caseName(const ::testing::TestParamInfo<DataDirCase>& info) {
    // GoogleTest wants names that are unique and made of letters, digits and underscores. The
    // index makes them unique: "C:\DATA\" and "C:/DATA/" would both end in C_DATA, but become
    // 8_C_DATA and 10_C_DATA.
    std::string name = std::to_string(info.index);
    for (const std::string& arg : info.param.args) {
        bool word = false;
        for (char c : arg) {
            const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            // An underscore goes in only where a run of letters or digits begins, so several
            // separators in a row leave just one.
            if (alnum && !word) name += '_';
            if (alnum) name += c;
            word = alnum;
        }
    }
    // The index has no underscore, so a name without one had no letter or digit in its arguments;
    // the empty argument of the last case thus becomes 19_none.
    return name.find('_') == std::string::npos ? name + "_none" : name;
}

class DataDirectoryTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirectoryTest, SettlesDirectoryAndMakesItCurrent) {
    const DataDirCase& c = GetParam();
    Machine m;
    m.tmp.dir("START/DATA");
    m.tmp.file("START/NOTES.TXT", "x");
    m.tmp.dir("OTHER/DATA");
    // The options are filled in before start(), which brings the machine up from them. Drive D is
    // a folder beside START in the same temporary tree.
    m.options.drives += ";D=" + (m.tmp.root() / "OTHER").string();
    m.start();
    ReadCommandLine(m.shell(), c.args);
    const ShellSettings& s = m.shell().settings;
    EXPECT_EQ(s.colorChoice, c.colorChoice);
    // The start directory stays what it was at start-up, whatever the arguments make of the data
    // directory.
    EXPECT_EQ(s.startDirectory.str(), "C:\\START");
    EXPECT_EQ(s.dataDirectory.str(), c.dataDirectory);
    // The current directory is reported with the names as stored.
    EXPECT_EQ(upperCase(m.currentDirectory()), upperCase(c.dataDirectory));
    // A data directory on D must change the drive as well, not only the directory on it.
    EXPECT_EQ(m.dos->currentDrive(), c.dataDirectory[0]);
}

// The colour choice is 1 for /c, 2 for /m and 0 without either, and the last one given counts:
// "/c", "/m" gives 2. A switch may stand before or after the directory, and unknown ones such as
// /x change nothing. A trailing backslash is dropped except from a root, where it is part of the
// name.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DataDirectoryTest,
    ::testing::Values(
        DataDirCase{{}, 0, "C:\\START"},
        DataDirCase{{"/m", "..\\DATA"}, 2, "C:\\DATA"},
        DataDirCase{{"..\\DATA", "/M"}, 2, "C:\\DATA"},
        DataDirCase{{"/Colour"}, 1, "C:\\START"},
        DataDirCase{{"/c", "/m"}, 2, "C:\\START"},
        DataDirCase{{"/M", "/c"}, 1, "C:\\START"},
        DataDirCase{{"/", "/x", "/"}, 0, "C:\\START"},
        DataDirCase{{"DATA"}, 0, "C:\\START\\DATA"},
        DataDirCase{{"C:\\DATA\\"}, 0, "C:\\DATA"},
        DataDirCase{{"c:\\data"}, 0, "C:\\data"},
        DataDirCase{{"C:/DATA/"}, 0, "C:\\DATA"},
        DataDirCase{{"C:\\"}, 0, "C:\\"},
        DataDirCase{{"D:\\"}, 0, "D:\\"},
        DataDirCase{{"D:\\DATA\\"}, 0, "D:\\DATA"},
        DataDirCase{{"C:\\START\\DATA\\..\\..\\DATA"}, 0, "C:\\DATA"},
        // The last directory argument counts, valid or not.
        DataDirCase{{"C:\\DATA", "NOWHERE"}, 0, "C:\\START"},
        DataDirCase{{"NOWHERE", "C:\\DATA"}, 0, "C:\\DATA"},
        // Not a directory, an invalid drive: the start-up directory, silently.
        DataDirCase{{"NOTES.TXT"}, 0, "C:\\START"},
        DataDirCase{{"Q:\\DATA"}, 0, "C:\\START"},
        DataDirCase{{""}, 0, "C:\\START"}),
    caseName);

// Without a switch the kind of display decides; with one, the switch wins, so /m gives the
// monochrome attributes on a colour display and /C the colour ones on a monochrome display.
TEST(CommandLine, AttributesFollowTheColourChoice) {
    struct Case {
        std::vector<std::string> args;
        bool monoDisplay;
        std::uint8_t text, banner;
    } cases[] = {
        {{}, false, 0x1E, 0x4F},
        {{}, true, 0x0F, 0x70},
        {{"/m"}, false, 0x0F, 0x70},
        {{"/C"}, true, 0x1E, 0x4F},
    };
    for (const Case& c : cases) {
        Machine m;
        m.display.setMonochrome(c.monoDisplay);
        m.start();
        ReadCommandLine(m.shell(), c.args);
        EXPECT_EQ(m.shell().settings.textAttr, c.text) << c.monoDisplay;
        EXPECT_EQ(m.shell().settings.bannerAttr, c.banner) << c.monoDisplay;
    }
}

TEST(CommandLine, ProgramDirectoryIsThatOfTheProgramFile) {
    Machine m;
    m.start();
    ReadCommandLine(m.shell(), {});
    EXPECT_EQ(m.shell().settings.programDirectory.str(), "C:\\PROG");
}

// With a version below 3 the directory comes from the MRL variable. A relative value is resolved
// from the start directory, so "..\PROG" becomes C:\PROG; an unset, empty or nonexistent one falls
// back to the start directory itself.
TEST(CommandLine, BeforeDos3TheEnvironmentNamesTheProgramDirectory) {
    struct Case {
        const char* mrl;  // nullptr: unset
        std::string expected;
    } cases[] = {
        {"C:\\PROG\\", "C:\\PROG"},
        {"..\\PROG", "C:\\PROG"},
        {nullptr, "C:\\START"},
        {"", "C:\\START"},
        {"C:\\NOWHERE", "C:\\START"},
        {"C:\\", "C:\\"},
    };
    for (const Case& c : cases) {
        Machine m;
        m.options.version = 210;
        // A null pointer leaves the variable out altogether, which is a different case from
        // setting it to an empty string.
        if (c.mrl != nullptr) m.options.environment["MRL"] = c.mrl;
        m.start();
        ReadCommandLine(m.shell(), {});
        EXPECT_EQ(m.shell().settings.programDirectory.str(), c.expected) << (c.mrl ? c.mrl : "(unset)");
    }
}

TEST(CommandLine, NormalisingTable) {
    struct Case {
        std::string full, directoryPart;
    } cases[] = {
        {"C:\\MRL\\", "C:\\MRL"}, {"C:\\", "C:\\"}, {"C:\\MRL\\MRLGRAPH", "C:\\MRL"}, {"C:\\MRLGRAPH", "C:\\"},
    };
    // The part before the last backslash is kept, except at the root: "C:\MRLGRAPH" gives "C:\",
    // since a bare "C:" would mean the current directory of that drive.
    for (const Case& c : cases) EXPECT_EQ(DirectoryPart(c.full), c.directoryPart) << c.full;
    EXPECT_EQ(WithBackslash("DATA"), "DATA\\");
    EXPECT_EQ(WithBackslash("DATA\\"), "DATA\\");
    // A bare drive is left alone for the same reason: "D:\" would name the root instead of the
    // current directory of D.
    EXPECT_EQ(WithBackslash("D:"), "D:");
}

TEST(CommandLine, LongDirectoriesAreCutTo79Characters) {
    Machine m;
    std::string deep = "START";
    while (deep.size() < 120) deep += "/SUBFOLDER";
    m.tmp.dir(deep);
    // START and twelve subfolders make 125 characters, 128 with the drive and its backslash, well
    // past the 79 that the settings hold.
    m.options.currentDirectory = m.tmp.root() / deep;
    m.start();
    ReadCommandLine(m.shell(), {});
    EXPECT_EQ(m.shell().settings.startDirectory.size(), 79u);
    EXPECT_EQ(m.shell().settings.dataDirectory.size(), 79u);
}

TEST(CommandLine, DataDirectoryTooLongForTheSettingIsPassedOver) {
    // C:\ and 76 letters make 79 characters: that directory fits; its
    // subdirectory B does not, and cut to 79 it would name its parent.
    const std::string fits(76, 'L');
    struct Case {
        std::string arg, dataDirectory;
    } cases[] = {
        {"C:\\" + fits, "C:\\" + fits},
        {"C:\\" + fits + "\\B", "C:\\START"},
        {"C:\\" + fits + "\\B\\", "C:\\START"},
    };
    for (const Case& c : cases) {
        Machine m;
        // Both directories exist, so the longer one is turned down for its length and not because
        // it is missing.
        m.tmp.dir(fits + "/B");
        m.start();
        ReadCommandLine(m.shell(), {c.arg});
        EXPECT_EQ(m.shell().settings.dataDirectory.str(), c.dataDirectory) << c.arg;
        // The refused directory must not have become current either; setting and current directory
        // have to agree.
        EXPECT_EQ(m.currentDirectory(), c.dataDirectory) << c.arg;
    }
}

}  // namespace
}  // namespace mrl

namespace mrl {
namespace {

// Covers directories given as host paths. These begin with a slash just as switches do, so the
// table holds both kinds: "/Colour" and "/x" remain switches, while "/proc" is taken as a folder
// and reported.
TEST(CommandLine, HostFoldersAndWhyAGivenDirectoryIsNotUsed) {
    struct Case {
        std::vector<std::string> args;  // "@" stands for the drive's host folder
        std::uint8_t colorChoice;
        std::string dataDirectory;
        std::string given, reason;  // of the directory not used; both empty when all is well
    };
    // With "C:\" in front this makes 83 characters. The folder is created below, so that its
    // length is the only thing wrong with it.
    const std::string tooLong(80, 'L');
    const std::vector<Case> cases = {
        {{"@/START/DATA"}, 0, "C:\\START\\DATA", "", ""},
        {{"@/DATA/"}, 0, "C:\\DATA", "", ""},
        {{"/C", "@/START/../DATA"}, 1, "C:\\DATA", "", ""},
        {{"@/DATA", "/m"}, 2, "C:\\DATA", "", ""},
        {{"/Colour", "/M"}, 2, "C:\\START", "", ""},  // switches stay switches
        {{"/x", "/"}, 0, "C:\\START", "", ""},
        {{"@/Noten-\xC3\x9C"
          "bersicht"},
         0,
         "C:\\Noten-\x9A"
         "bersicht",
         "",
         ""},  // code page 437
        {{"@/NOWHERE/X"}, 0, "C:\\START", "@/NOWHERE/X", "no such folder"},
        {{"NOWHERE"}, 0, "C:\\START", "NOWHERE", "no such folder"},
        {{"@/START/NOTES.TXT"}, 0, "C:\\START", "@/START/NOTES.TXT", "not a folder"},
        {{"@/LOCKED"}, 0, "C:\\START", "@/LOCKED", "cannot be entered"},
        {{"/proc"}, 0, "C:\\START", "/proc", "not on a DOS drive (see MRL_DRIVES)"},
        {{"C:\\" + tooLong}, 0, "C:\\START", "C:\\" + tooLong, "name too long (79 characters at most)"},
        {{"@/Fa\xFFl"}, 0, "C:\\START", "@/Fa?l", "no such folder"},  // not UTF-8: "?" in the message
        {{"NOWHERE", "@/DATA"}, 0, "C:\\DATA", "", ""},               // the last one counts
        // Through a link, ".." is taken as the kernel takes it (as mrlimport
        // and mrlreport take --data): the folder above where LINK leads,
        // in every form of the name.
        {{"@/LINK/.."}, 0, "C:\\START", "", ""},
        {{"C:\\LINK\\.."}, 0, "C:\\START", "", ""},
        {{"..\\LINK\\.."}, 0, "C:\\START", "", ""},
        {{"../LINK/../DATA"}, 0, "C:\\START\\DATA", "", ""},
        {{"@/OUT/.."}, 0, "C:\\START", "@/OUT/..", "not on a DOS drive (see MRL_DRIVES)"},
    };
    for (const Case& c : cases) {
        Machine m;
        const std::string root = m.tmp.root().string();
        auto expand = [&](std::string s) {
            // The temporary root is known only at run time, so the table writes "@" and the path
            // is completed here.
            if (s.starts_with("@")) s = root + s.substr(1);
            return s;
        };
        SCOPED_TRACE(c.args.back());
        m.tmp.dir("START/DATA");
        m.tmp.file("START/NOTES.TXT", "x");
        // The literal is split because a hex escape takes in as many hex digits as follow, and the
        // "b" would count as one.
        m.tmp.dir("Noten-\xC3\x9C" "bersicht");
        m.tmp.dir(tooLong);
        // LINK leads to START/DATA, so "LINK/.." is START. Merely striking out the two parts would
        // give the root; "../LINK/../DATA" would then end in C:\DATA, which exists too, so the
        // result shows which way was taken.
        std::filesystem::create_directory_symlink(m.tmp.root() / "START" / "DATA", m.tmp.root() / "LINK");
        // The parent of /proc/self is /proc, so "OUT/.." leaves the drive although its name begins
        // inside it.
        std::filesystem::create_directory_symlink("/proc/self", m.tmp.root() / "OUT");
        const std::filesystem::path locked = m.tmp.dir("LOCKED");
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        m.start();
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(expand(a));
        ReadCommandLine(m.shell(), args);
        // Restored before the first check, so that a failing assertion cannot return with the
        // folder still locked.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        const ShellSettings& s = m.shell().settings;
        EXPECT_EQ(s.colorChoice, c.colorChoice);
        EXPECT_EQ(s.dataDirectory.str(), c.dataDirectory);
        EXPECT_EQ(m.currentDirectory(), c.dataDirectory);
        const auto& unused = m.shell().unusedDataDirectory;
        if (c.reason.empty()) {
            // The streamed reason is evaluated only if the expectation fails, and then there is a
            // value to read it from.
            EXPECT_FALSE(unused.has_value()) << unused->reason;
        } else {
            // An assertion rather than an expectation, because the next lines read the value.
            ASSERT_TRUE(unused.has_value());
            // The directory is reported as it was typed, as a host path and not as a DOS name.
            EXPECT_EQ(unused->given, expand(c.given));
            EXPECT_EQ(unused->reason, c.reason);
        }
    }
}

}  // namespace
}  // namespace mrl
