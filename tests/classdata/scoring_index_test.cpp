/*
 * Checks how the scoring index file becomes the slots and grade scale of ClassData, and how a
 * score is turned into a letter position with that scale. Most tests take the two classes of
 * twoClasses, change one thing, write the file into a fresh DataFolder and load it again. A failed
 * load must leave empty slots and the default labels, which expectFallback checks in one place.
 * The letter position tests set up a scale by hand or load one, since the result depends on
 * cutoffs, labels and letter set together.
 */
#include "classdata/scoring_index.h"

#include <gtest/gtest.h>

#include "data_folder.h"

namespace mrl {
namespace {

using testing::DataFolder;
namespace df = datafiles;

// The stored text is untidy on purpose: blanks and a control character around names, mixed case,
// and drop counts given as digits, as Y or N, or left blank. CleansUpSlots checks what becomes of
// each.
df::ScoringIndex twoClasses() {
    df::ScoringIndex index;
    index.slots.push_back({"  MATH1 \x01", {{" quiz ", 40, 'Y'}, {"Tests", 60, 'y'}, {"lab", 0, '7'}, {"", 5, 'N'}, {"HW", 0, ' '}}});
    index.slots.push_back({"SCIENCE", {{"LABS", 100, '2'}}});
    // The last cutoff is 10 and not 0, so a loaded scale can be told from the fallback, whose
    // cutoffs are all 0.
    index.scale.cutoffs = {97, 93, 90, 87, 83, 80, 77, 73, 70, 67, 63, 60, 10};
    return index;
}

// What a failed load leaves: no class, no category, weights of 0, and drop counts of the character
// '0', not the number 0. The labels go back to the defaults, but the cutoffs do not get usable
// values.
void expectFallback(const ClassData& data) {
    for (const ClassSlot& slot : data.slots) {
        EXPECT_TRUE(slot.fileName.empty());
        for (std::size_t j = 0; j < 15; ++j) {
            EXPECT_TRUE(slot.categoryName[j].empty());
            EXPECT_EQ(slot.categoryWeight[j], 0);
            EXPECT_EQ(slot.dropCount[j], '0');
        }
    }
    for (auto cutoff : data.scale.cutoff) EXPECT_EQ(cutoff, 0);
    EXPECT_EQ(data.scale.letterSet, "ABCDF");
    EXPECT_EQ(data.scale.label[0], "A+");
    EXPECT_EQ(data.scale.label[12], "F");
}

// What counts is the number of whole records. 200 extra bytes are one short of a seventeenth
// record and the file still loads; 201 make 17 records and it is refused. One byte less leaves
// only 15 whole records.
TEST(ScoringIndex, LoadsOnlyExactlySixteenRecords) {
    struct Case {
        const char* what;
        long sizeChange;  // bytes added to (or cut from) 16 x 201
        bool loads;
    };
    const Case cases[] = {
        {"exactly 16 records", 0, true},
        {"200 bytes more", 200, true},
        {"one byte short", -1, false},
        {"17 records", 201, false},
        {"empty file", -16 * 201, false},
    };
    for (const auto& c : cases) {
        DataFolder folder;
        // A load that worked before must not leave its slots behind.
        folder.scoringIndex(twoClasses());
        ASSERT_TRUE(LoadScoringIndex(folder.dos(), folder.data, DataFolder::dataDirectory()));

        df::Bytes image = df::scoringIndexImage(twoClasses());
        // A negative change cuts the image and a positive one fills up with 0x55. The sum is done
        // in signed long, as the change may be below zero; -16 x 201 gives size 0.
        image.resize(static_cast<std::size_t>(static_cast<long>(image.size()) + c.sizeChange), 0x55);
        folder.bytes("Scoring.!!!", image);
        EXPECT_EQ(LoadScoringIndex(folder.dos(), folder.data, DataFolder::dataDirectory()), c.loads) << c.what;
        if (c.loads) {
            EXPECT_EQ(folder.data.slots[0].fileName, "MATH1") << c.what;
        } else {
            SCOPED_TRACE(c.what);
            expectFallback(folder.data);
        }
    }
}

TEST(ScoringIndex, MissingFileFallsBack) {
    DataFolder folder;
    // The folder is empty, so the file cannot be opened at all; the result has to be the same as
    // for a file of the wrong size.
    EXPECT_FALSE(LoadScoringIndex(folder.dos(), folder.data, DataFolder::dataDirectory()));
    expectFallback(folder.data);
}

TEST(ScoringIndex, CleansUpSlots) {
    DataFolder folder;
    folder.scoringIndex(twoClasses());
    ASSERT_TRUE(LoadScoringIndex(folder.dos(), folder.data, DataFolder::dataDirectory()));
    const ClassSlot& math = folder.data.slots[0];
    EXPECT_EQ(math.fileName, "MATH1");
    EXPECT_EQ(math.categoryName[0], "QUIZ");
    EXPECT_EQ(math.categoryName[1], "TESTS");
    EXPECT_EQ(math.categoryName[2], "LAB");
    EXPECT_TRUE(math.categoryName[3].empty());
    EXPECT_EQ(math.categoryWeight[1], 60);
    EXPECT_EQ(math.categoryWeight[3], 5);  // weights are taken as stored
    // Y and y both become 1, a digit stays, N and a blank become 0. The sixth category was never
    // given and is 0 as well.
    const char drops[] = {'1', '1', '7', '0', '0', '0'};
    for (std::size_t j = 0; j < sizeof drops; ++j) EXPECT_EQ(math.dropCount[j], drops[j]) << "category " << j;
    EXPECT_EQ(folder.data.slots[1].fileName, "SCIENCE");
    EXPECT_EQ(folder.data.slots[1].drops(0), 2);
    EXPECT_FALSE(folder.data.slots[2].used());
    EXPECT_EQ(folder.data.scale.cutoff[12], 10);
}

// The marker decides whether the labels of the file or the default ones are used. It is compared
// over its whole length, so a text that merely begins with it does not match.
TEST(ScoringIndex, GradeLabelMarkerMustMatchExactly) {
    const std::string marker(formats::scoring::kGradeLabelMarker);
    struct Case {
        const char* what;
        std::string marker;
        bool labelsFromFile;
    };
    const Case cases[] = {
        {"marker", marker, true},
        {"absent", "", false},
        {"one character altered", "\xAE=-5-=\xAF", false},
        {"outer byte altered", "\xAE=-4-=>", false},
        {"one character short", marker.substr(0, 6), false},
        {"one character more", marker + "x", false},
    };
    for (const auto& c : cases) {
        DataFolder folder;
        df::ScoringIndex index = twoClasses();
        index.scale.marker = c.marker;
        index.scale.labels = {"S", "T", "U", "", "", "", "", "", "", "", "", "", ""};
        // Cutoffs unlike those of twoClasses, to show that they are taken even when the labels are
        // not.
        index.scale.cutoffs = {90, 80, 70, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
        folder.scoringIndex(index);
        ASSERT_TRUE(LoadScoringIndex(folder.dos(), folder.data, DataFolder::dataDirectory())) << c.what;
        const GradeScale& scale = folder.data.scale;
        EXPECT_EQ(scale.cutoff[0], 90) << c.what;  // cutoffs come from the file either way
        EXPECT_EQ(scale.cutoff[12], 11) << c.what;
        EXPECT_EQ(scale.letterSet, c.labelsFromFile ? "STU" : "ABCDF") << c.what;
        EXPECT_EQ(scale.label[0], c.labelsFromFile ? "S" : "A+") << c.what;
    }
}

// The letter set holds the first letter of each label in upper case, in scale order and without
// repeats: A, a-, B, C and F give ABCF. The labels themselves keep their case, are trimmed and are
// cut to two characters.
TEST(ScoringIndex, LabelsBuildTheLetterSet) {
    struct Case {
        const char* what;
        std::array<std::string, 13> labels;
        const char* letterSet;
        const char* label1to3;  // labels 1..3 as loaded, joined by "|"
    };
    // The control character and the d are separate literals because \x01d would be read as one
    // hexadecimal escape.
    const Case cases[] = {
        {"four letters", {"A", "a-", "B", "", "C", "F", "", "", "", "", "", "", ""}, "ABCF", "A|a-|B"},
        {"trimmed and cut", {" B+ ", "C-X", "\x01" "d", "", "", "", "", "", "", "", "", "", ""}, "BCD", "B+|C-|d"},
        {"thirteen letters",
         {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"}, "ABCDEFGHIJKLM", "A|B|C"},
        {"all empty", {"", "", "", "", "", "", "", "", "", "", "", "", ""}, "", "||"},
    };
    for (const auto& c : cases) {
        DataFolder folder;
        df::ScoringIndex index = twoClasses();
        index.scale.labels = c.labels;
        folder.scoringIndex(index);
        ASSERT_TRUE(LoadScoringIndex(folder.dos(), folder.data, DataFolder::dataDirectory()));
        const GradeScale& scale = folder.data.scale;
        EXPECT_EQ(scale.letterSet, c.letterSet) << c.what;
        EXPECT_EQ(scale.label[0].str() + "|" + scale.label[1].str() + "|" + scale.label[2].str(), c.label1to3)
            << c.what;
    }
}

// The result is the 1-based place of the label's letter in the letter set, or 0 for no letter.
// With these cutoffs 89 first reaches 87 at the fourth label, a B, so the position is 2; 39
// reaches none and gives 0.
TEST(LetterPosition, FirstCutoffReachedInScaleOrder) {
    GradeScale scale;  // default labels and "ABCDF"
    scale.cutoff = {97, 93, 90, 87, 83, 80, 77, 73, 70, 67, 63, 60, 40};
    struct Case {
        std::int16_t average;
        int position;
    };
    const Case defaults[] = {{100, 1}, {97, 1}, {96, 1}, {93, 1}, {90, 1}, {89, 2}, {80, 2}, {79, 3},
                             {60, 4}, {59, 5}, {40, 5}, {39, 0}, {-5, 0}, {-32768, 0}, {32767, 1}};
    for (const auto& c : defaults) EXPECT_EQ(LetterPositionOfScore(scale, c.average), c.position) << c.average;

    // Unsorted cutoffs: label 1 is tried first.
    scale.cutoff = {90, 95, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A score of 96 reaches both 90 and 95. The first label wins, so the letter is B at position
    // 2, and not the A of the second label.
    scale.label[0] = "b";  // first letter upper-cased for the lookup
    scale.letterSet = "AB";
    EXPECT_EQ(LetterPositionOfScore(scale, 96), 2);
    // A label whose letter is not in the set counts for nothing.
    scale.label[0] = "Q";
    // The search ends at the first cutoff reached: it does not go on to the second label, although
    // 96 reaches 95 too.
    EXPECT_EQ(LetterPositionOfScore(scale, 96), 0);
    // An empty label counts for nothing, even with later labels reachable.
    scale.label[0] = "";
    EXPECT_EQ(LetterPositionOfScore(scale, 96), 0);
}

TEST(LetterPosition, EmptyLabelFromFileCountsForNoLetter) {
    DataFolder folder;
    df::ScoringIndex index = twoClasses();
    index.scale.labels = {"A", "a-", "B", "", "C", "F", "", "", "", "", "", "", ""};
    index.scale.cutoffs = {90, 85, 80, 75, 70, 0, 0, 0, 0, 0, 0, 0, 0};
    folder.scoringIndex(index);
    ASSERT_TRUE(LoadScoringIndex(folder.dos(), folder.data, DataFolder::dataDirectory()));
    const GradeScale& scale = folder.data.scale;
    // The letter set is ABCF here. 86 reaches 85, label a-, and counts as A; 77 reaches 75, whose
    // label is empty, and gives 0; 10 reaches the cutoff 0 of F, position 4.
    const std::pair<std::int16_t, int> cases[] = {{95, 1}, {86, 1}, {80, 2}, {77, 0}, {72, 3}, {10, 4}};
    for (auto [average, position] : cases) EXPECT_EQ(LetterPositionOfScore(scale, average), position) << average;
}

// A backslash is put in only when the directory is not empty and does not already end in a
// backslash or colon. After a bare C: it would turn the drive's current directory into its root.
TEST(ScoringIndex, PathInTheDataDirectory) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\DATA", "C:\\DATA\\Scoring.!!!"},
        {"C:\\DATA\\", "C:\\DATA\\Scoring.!!!"},
        {"C:", "C:Scoring.!!!"},
        {"C:\\", "C:\\Scoring.!!!"},
        {"", "Scoring.!!!"},
    };
    for (auto [dir, path] : cases) EXPECT_EQ(ScoringIndexPath(dir), path) << dir;

    DataFolder folder;
    std::filesystem::create_directories(folder.dir() / "grades");
    df::writeScoringIndex(folder.dir() / "grades" / "SCORING.!!!", twoClasses());  // any case of the name
    EXPECT_TRUE(LoadScoringIndex(folder.dos(), folder.data, CountedString<79>("C:\\grades")));
    // An empty directory means the current one, which is still the root of C, and there is no
    // index there. After the change to grades both the empty name and C: find it.
    EXPECT_FALSE(LoadScoringIndex(folder.dos(), folder.data, CountedString<79>("")));
    ASSERT_TRUE(folder.dos().changeDirectory("C:\\grades"));
    EXPECT_TRUE(LoadScoringIndex(folder.dos(), folder.data, CountedString<79>("")));
    EXPECT_TRUE(LoadScoringIndex(folder.dos(), folder.data, CountedString<79>("C:")));
}

}  // namespace
}  // namespace mrl
