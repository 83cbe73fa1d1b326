/*
 * Runs the class file picker against scripted keys and checks both the screen it drew and the
 * slots it left in ClassData. Picker puts together the data folder, a headless display, the
 * console and the shell context; a test fills slots, queues its keys and only then calls run.
 * After the run, fileNames shows which slots survived and where, and the display holds the screens
 * recorded at the key waits.
 */
#include "classdata/select_class_files.h"

#include <gtest/gtest.h>

#include "data_folder.h"
#include "platform/bios/fake_bios.h"
#include "platform/console/headless_display.h"

namespace mrl {
namespace {

using testing::DataFolder;

// The order of the members matters: the console is built on the display, and the shell on the
// console, the DOS of the folder and the BIOS, so each must exist before its user. data is a
// reference into folder, not a copy.
struct Picker {
    DataFolder folder;
    HeadlessDisplay display;
    Console console{display};
    FakeBios bios;
    ShellContext shell{console, folder.dos(), bios};
    ClassData& data = folder.data;

    // Only the first category of the slot is set, which is enough to see whether categories move
    // along with the file name.
    void use(int slot, const std::string& name, const std::string& category = "", std::int16_t weight = 0,
             char drops = '0') {
        ClassSlot& s = data.slots[static_cast<std::size_t>(slot)];
        s.fileName = name;
        s.categoryName[0] = category;
        s.categoryWeight[0] = weight;
        s.dropCount[0] = drops;
    }
    std::vector<std::string> fileNames() const {
        std::vector<std::string> out;
        for (const ClassSlot& s : data.slots) out.push_back(s.fileName.str());
        return out;
    }
    bool run() { return SelectClassFiles(shell, data); }
};

// Fills up with empty names to kClassSlots entries, so that a comparison also proves the remaining
// slots empty.
std::vector<std::string> names(std::initializer_list<const char*> front) {
    std::vector<std::string> out(front.begin(), front.end());
    out.resize(kClassSlots);
    return out;
}

TEST(SelectClassFiles, ChosenSlotsMoveToTheFrontWithTheirCategories) {
    Picker p;
    p.use(0, "ALGEBRA", "TESTS", 60, '1');
    p.use(3, "BIOLOGY", "LABS", 40, '2');
    p.use(7, "CHEM", "QUIZZES", 30, '3');
    p.display.key(keys::Down).key(keys::Space).key(keys::Down).key(keys::Insert).key(keys::Enter);
    ASSERT_TRUE(p.run());
    // A chosen class goes to the slot with its number in the list, not to the next free one. Slots
    // 0, 3 and 7 are entries 0, 1 and 2; ALGEBRA was not marked, so slot 0 is left empty.
    EXPECT_EQ(p.fileNames(), names({"", "BIOLOGY", "CHEM"}));
    EXPECT_EQ(p.data.slots[1].categoryName[0], "LABS");
    EXPECT_EQ(p.data.slots[1].categoryWeight[0], 40);
    EXPECT_EQ(p.data.slots[1].dropCount[0], '2');
    EXPECT_EQ(p.data.slots[2].categoryName[0], "QUIZZES");
    EXPECT_EQ(p.data.slots[2].dropCount[0], '3');

    // The screen while the teacher chose: the list in slot order, the marked
    // entries between the markers, and the fixed texts.
    const TextScreen& s = p.display.textWaits().back();
    // The row text counts from 0 and the screen columns from 1, so position 12 is column 13.
    EXPECT_EQ(s.rowText(1).substr(12, 41), "Marklore -- Selecting Class Grading Files");
    EXPECT_EQ(s.rowText(4).substr(40, 30), "Press SPACE  to Toggle a file.");
    EXPECT_EQ(s.rowText(7).substr(40, 31), "Press CTRL+ENTER to Toggle all.");
    EXPECT_EQ(s.rowText(8).substr(40, 36), "When done, press ENTER to run report");
    EXPECT_EQ(s.rowText(9).substr(40), "or press ESCAPE to skip the report. " + std::string(4, ' '));
    EXPECT_EQ(s.rowText(5).substr(1, 9), " ALGEBRA ");
    // The marker is a literal of its own because the B of BIOLOGY is a hexadecimal digit and would
    // become part of the escape. Names are padded to the longest one, here 7 characters.
    EXPECT_EQ(s.rowText(6).substr(1, 9), "\x10" "BIOLOGY\x11");
    EXPECT_EQ(s.rowText(7).substr(1, 9), "\x10" "CHEM   \x11");
    EXPECT_NE(s.rowText(4).find("Files"), std::string::npos);
    // The title and instructions stay once the list is gone.
    EXPECT_EQ(p.display.lastText().rowText(1).substr(12, 8), "Marklore");
}

TEST(SelectClassFiles, NothingChosenEmptiesEverySlot) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        bool chosen;
    };
    // Escape gives up marks already made, and Enter with no mark left has the same outcome.
    // Ctrl+Enter marks all entries, and pressing it again unmarks them.
    const Case cases[] = {
        {"Escape", {keys::Space, keys::Escape}, false},
        {"Enter with nothing marked", {keys::Enter}, false},
        {"marked and unmarked", {keys::Space, keys::Delete, keys::Enter}, false},
        {"Ctrl+Enter twice", {keys::CtrlEnter, keys::CtrlEnter, keys::Enter}, false},
        {"Ctrl+Enter once", {keys::CtrlEnter, keys::Enter}, true},
    };
    for (const auto& c : cases) {
        Picker p;
        p.use(2, "ONE");
        p.use(5, "TWO");
        for (Key k : c.keys) p.display.key(k);
        EXPECT_EQ(p.run(), c.chosen) << c.what;
        // When all are chosen, the classes of slots 2 and 5 close up to slots 0 and 1.
        EXPECT_EQ(p.fileNames(), c.chosen ? names({"ONE", "TWO"}) : names({})) << c.what;
        EXPECT_EQ(p.display.scriptLeft(), 0u) << c.what;
    }
}

TEST(SelectClassFiles, NoUsedSlotShowsNoList) {
    Picker p;
    p.use(4, "   ");  // blanks only: not a class
    EXPECT_FALSE(p.run());
    // No key was scripted, so the picker must return without waiting for one; the blank name is
    // cleared as well.
    EXPECT_EQ(p.display.waits(), 0);
    EXPECT_EQ(p.fileNames(), names({}));
}

TEST(SelectClassFiles, ListWidthFollowsTheLongestName) {
    struct Case {
        const char* name;
        int frameRight;  // column of the frame's right edge: W + 4
    };
    // W is the longest name but at least 5: ABC and ABCDE both end at column 9, six letters at
    // column 10.
    const Case cases[] = {{"ABC", 9}, {"ABCDE", 9}, {"ABCDEF", 10}, {"ABCDEFGHIJKLMNOPQRST", 24}};
    for (const auto& c : cases) {
        Picker p;
        p.use(0, c.name);
        p.display.key(keys::Escape);
        p.run();
        const TextScreen& s = p.display.textWaits().back();
        const std::string top = s.rowText(4), bottom = s.rowText(25);
        const auto right = static_cast<std::size_t>(c.frameRight - 1);
        EXPECT_EQ(top[0], '\xDA') << c.name;  // frame corners at column 1 and W + 4
        EXPECT_EQ(top[right], '\xBF') << c.name;
        EXPECT_EQ(bottom[0], '\xC0') << c.name;
        EXPECT_EQ(bottom[right], '\xD9') << c.name;
        EXPECT_EQ(bottom[right + 1], ' ') << c.name;  // nothing beyond the frame
    }
}

TEST(SelectClassFiles, NamesTrimmedAndFifteenEntries) {
    Picker p;
    for (int i = 0; i < kClassSlots; ++i) p.use(i, "  C" + std::to_string(i));
    // Mark the last entry only.
    for (int i = 0; i < 14; ++i) p.display.key(keys::Down);
    // Fourteen steps down from the first entry reach the fifteenth, shown on row 5 + 14 = 19.
    p.display.key(keys::Space).key(keys::Enter);
    ASSERT_TRUE(p.run());
    EXPECT_EQ(p.fileNames(), names({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "C14"}));
    const TextScreen& s = p.display.textWaits().back();
    EXPECT_EQ(s.rowText(5).substr(2, 5), "C0   ");
    EXPECT_EQ(s.rowText(19).substr(1, 7), "\x10" "C14  \x11");
}

}  // namespace
}  // namespace mrl
