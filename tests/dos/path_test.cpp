/*
 * Checks the text rules behind DOS paths with tables of inputs and expected results, without
 * touching the disk. One part expands a written path against a current drive and directory. The
 * other reads the setting that maps drive letters to host folders, then uses such a map to turn
 * host paths into a drive and names.
 */
#include <gtest/gtest.h>

#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"

namespace mrl {
namespace {

struct ExpandCase {
    const char* path;
    const char* expected;
};

TEST(DosPath, ExpandsAgainstTheCurrentDriveAndDirectory) {
    // Current drive C, its current directory C:\HOME\ANN; other drives at their root.
    const std::vector<std::string> homeAnn{"HOME", "ANN"};
    // A trailing backslash survives expansion, except that a root has just its own. For
    // \WORK\.\X\..\Y the dot is dropped, X is removed by the two dots, and C:\WORK\Y remains.
    const ExpandCase cases[] = {
        {"C:\\", "C:\\"},
        {"C:", "C:\\HOME\\ANN"},
        {"D:\\", "D:\\"},
        {"D:", "D:\\"},
        {"D:\\DATA\\", "D:\\DATA\\"},
        {"D:\\DATA", "D:\\DATA"},
        {"..\\DATA", "C:\\HOME\\DATA"},
        {"..\\DATA\\", "C:\\HOME\\DATA\\"},
        {"DATA", "C:\\HOME\\ANN\\DATA"},
        {"DATA\\", "C:\\HOME\\ANN\\DATA\\"},
        {".", "C:\\HOME\\ANN"},
        {".\\", "C:\\HOME\\ANN\\"},
        {"..", "C:\\HOME"},
        {"..\\..\\..\\..", "C:\\"},
        {"..\\..\\..\\..\\", "C:\\"},
        {"\\", "C:\\"},
        {"\\WORK\\.\\X\\..\\Y", "C:\\WORK\\Y"},
        {"/home/ann/grades", "C:\\home\\ann\\grades"},
        {"c:/Work//Data/", "C:\\Work\\Data\\"},
        {"c:data", "C:\\HOME\\ANN\\data"},
        {"MRLGRAPH.HLP", "C:\\HOME\\ANN\\MRLGRAPH.HLP"},
        {"C:\\MRL\\", "C:\\MRL\\"},
    };
    for (const auto& c : cases) {
        // The caller must supply the directory of the drive the path names, not of the current
        // one. For c:data this works only because driveOf gives a capital C.
        char drive = dospath::driveOf(c.path).value_or('C');
        auto dir = drive == 'C' ? homeAnn : std::vector<std::string>{};
        EXPECT_EQ(dospath::format(dospath::expandWith(c.path, 'C', dir)), c.expected) << "path " << c.path;
    }
}

TEST(DriveMap, ParsesTheSettingAndSkipsWhatItCannotUse) {
    struct Case {
        const char* setting;
        const char* text;
    };
    // The text form lists drives by letter, whatever their order in the setting, with capital
    // letters and no slash at the end of a folder.
    const Case cases[] = {
        {"", "C=/"},
        {"C=/", "C=/"},
        {"C=/;A=/media/floppy", "A=/media/floppy;C=/"},
        {"c=/srv/dos/;d=/srv/data", "C=/srv/dos;D=/srv/data"},
        {"C=relative;1=/x;CC=/y;=/z;;D=", "C=/"},  // nothing usable: the default
        {"E=/a/./b/../c", "E=/a/c"},
    };
    for (const auto& c : cases) EXPECT_EQ(DriveMap::parse(c.setting).text(), c.text) << c.setting;
}

TEST(DriveMap, LocatesAHostPathOnTheDriveWithTheLongestMatch) {
    // F is there as a trap: /srv/data begins with the text /srv/dat but does not lie in that
    // folder. /srv/data/classes/Math fits C, D and E, and E wins as the longest.
    auto map = DriveMap::parse("C=/;D=/srv/data;E=/srv/data/classes;F=/srv/dat");
    struct Case {
        const char* host;
        char drive;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"/", 'C', {}},
        {"/home/ann", 'C', {"home", "ann"}},
        {"/srv/data", 'D', {}},
        {"/srv/data/", 'D', {}},
        {"/srv/data/x", 'D', {"x"}},
        {"/srv/data/classes/Math", 'E', {"Math"}},
        {"/srv/database", 'C', {"srv", "database"}},  // a name prefix is not a folder prefix
    };
    for (const auto& c : cases) {
        auto loc = map.locate(c.host);
        ASSERT_TRUE(loc) << c.host;
        EXPECT_EQ(loc->drive, c.drive) << c.host;
        EXPECT_EQ(loc->names, c.names) << c.host;
    }
    // Without a drive on the host's root, some host paths belong to no drive, so callers must
    // handle an empty result.
    EXPECT_FALSE(DriveMap::parse("D=/srv/data").locate("/home/ann"));
    EXPECT_EQ(dosPathOf(map, "/home/Ann/Grades"), "C:\\home\\Ann\\Grades");
    EXPECT_EQ(dosPathOf(map, "/srv/data"), "D:\\");
    EXPECT_FALSE(dosPathOf(DriveMap::parse("D=/srv/data"), "/home"));
}

}  // namespace
}  // namespace mrl
