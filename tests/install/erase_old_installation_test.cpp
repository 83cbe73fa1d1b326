// Removal of an older installation from a directory of the host.
#include <gtest/gtest.h>

#include <set>

#include "install/erase_old_installation.h"
#include "tests/install/installer_fixture.h"

namespace mrl::testing {
namespace {

namespace fs = std::filesystem;

// Runs EraseOldInstallation against a temporary folder mapped to drive D and checks the names left
// behind, the count printed on row 11 and the searches made. The first test fills D:\MRL from a
// table and reads the result with namesIn, straight from the host folder, so the check does not go
// through the DOS layer. The second builds its own context around a recording DOS class and aims
// the removal at the root of the drive.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The names in left cover files and directories together, because namesIn does not tell them
// apart.
struct EraseCase {
    const char* what;
    std::vector<std::string> files;     // laid out in D:\MRL
    std::vector<std::string> readOnly;  // likewise, without write permission
    std::vector<std::string> dirs;      // likewise, directories
    std::set<std::string> left;
    const char* countLine;
};

TEST(EraseOldInstallation, ErasesWhatThePatternsNameAndNothingElse) {
    const std::vector<std::string> gradingFiles{"Scoring.!!!", "YearEnd.!01", "CLASS1.MRL", "README.TXT", "MRL",
                                                "MRL.DOCX",    "MRL.1",       "MRLX.COMS"};
    // MRL.0 is erased because a trailing ? also matches a missing character, and mrlold.exe
    // because case does not count. The word "files" stays plural even for a count of one.
    const EraseCase cases[] = {
        {"an older installation and another program's driver",
         {"MRLGRAPH.EXE", "mrlold.exe", "MRL.COM", "MRL.001", "MRL.0", "MRLHELP.002", "EGAVGA.BGI", "OTHER.BGI",
          ".hidden.bgi", "MRLGRAPH.HLP", "MRL.DOC"},
         {},
         {},
         {},
         "11 files erased."},
        {"grading files only", gradingFiles, {}, {}, {gradingFiles.begin(), gradingFiles.end()}, "No files were erased."},
        {"exactly one file", {"CGA.BGI", "Scoring.!!!"}, {}, {}, {"Scoring.!!!"}, "1 files erased."},
        {"a read-only guide stays and is not counted", {"MRLGRAPH.HLP"}, {"MRL.DOC"}, {}, {"MRL.DOC"},
         "1 files erased."},
        {"a directory whose name matches", {}, {}, {"MRL.DOC", "OLD.BGI"}, {"MRL.DOC", "OLD.BGI"},
         "No files were erased."},
        {"an empty directory", {}, {}, {}, {}, "No files were erased."},
    };
    for (const auto& c : cases) {
        InstallerFixture f;
        f.tmp.dir("hd/MRL");
        for (const auto& name : c.files) f.tmp.file("hd/MRL/" + name, "data of " + name);
        for (const auto& name : c.readOnly) f.tmp.readOnlyFile("hd/MRL/" + name, "kept");
        for (const auto& name : c.dirs) f.tmp.dir("hd/MRL/" + name);
        EraseOldInstallation(*f.ctx, 'D', "\\MRL");
        EXPECT_EQ(namesIn(f.hd / "MRL"), c.left) << c.what;
        EXPECT_EQ(f.finalRow(11), c.countLine) << c.what;
        EXPECT_EQ(f.ctx->screen().at(1, 11).attr, f.ctx->settings.textAttr) << c.what;
        for (const auto& name : c.left) {
            // Read-only files are laid out with the text "kept", so a case that has them skips the
            // content check.
            if (fs::is_regular_file(f.hd / "MRL" / name) && c.readOnly.empty()) {
                EXPECT_EQ(readFile(f.hd / "MRL" / name), "data of " + name) << c.what;
            }
        }
    }
}

// The search patterns as the removal asks for them.
class PatternRecordingDos : public InstallerDos {
public:
    using InstallerDos::InstallerDos;
    std::vector<std::string> patterns;
    std::vector<std::uint8_t> masks;
    // Records before passing the call on, so the real search still runs and files are still
    // erased. patterns[i] and masks[i] belong to the same call.
    int findFirst(const std::string& pattern, std::uint8_t mask, SearchRec& rec) override {
        patterns.push_back(pattern);
        masks.push_back(mask);
        return InstallerDos::findFirst(pattern, mask, rec);
    }
};

TEST(EraseOldInstallation, SearchesEveryKindOfEntryFromTheRootWithoutADoubledBackslash) {
    TempFolder tmp{"mrl-install"};
    tmp.file("root/MRLGRAPH.HLP");
    tmp.file("root/Scoring.!!!");
    HostDosOptions options;
    // Drive C covers the whole host tree, which gives the current directory a drive although it
    // lies outside D.
    options.drives = "C=/;D=" + (tmp.root() / "root").string();
    options.currentDirectory = tmp.root();
    PatternRecordingDos dos(options);
    HeadlessDisplay display;
    Console console(display);
    FakeBios bios;
    ShellContext ctx(console, dos, bios);

    // The root already ends in a backslash, so the pattern must be joined to it without adding
    // another.
    EraseOldInstallation(ctx, 'D', "\\");
    EXPECT_EQ(dos.patterns, (std::vector<std::string>{"D:\\MRL*.COM", "D:\\MRL*.EXE", "D:\\MRL.0??", "D:\\MRLHELP.0??",
                                                      "D:\\*.BGI", "D:\\MRL*.HLP", "D:\\MRL.DOC"}));
    // 63 is 1+2+4+8+16+32, the six DOS attribute bits, so hidden, system and directory entries
    // turn up as well.
    EXPECT_EQ(dos.masks, std::vector<std::uint8_t>(7, 63));
    EXPECT_EQ(namesIn(tmp.root() / "root"), (std::set<std::string>{"Scoring.!!!"}));
    EXPECT_EQ(console.screen().rowText(11).substr(0, 15), "1 files erased.");
}

}  // namespace
}  // namespace mrl::testing
