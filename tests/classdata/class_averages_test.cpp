/*
 * Checks how student averages are computed and how the student table is filled. Most cases write a
 * scoring index and a class file, load the index first because it supplies the slot's file name
 * and categories, and then load the class. The table tests fill the slots by hand instead, and the
 * last test calls StudentAverage directly on tables built in memory. The loaded state is shared
 * through the folder's data member, so each load sees what the one before it left there.
 */
#include "classdata/class_averages.h"

#include <gtest/gtest.h>

#include <cmath>

#include "classdata/scoring_index.h"
#include "data_folder.h"

namespace mrl {
namespace {

using testing::DataFolder;
namespace df = datafiles;

// One assignment of the class and the student's score on it (-1: none).
struct Entry {
    // Matched against the category names. A code that matches none but starts with "+" makes the
    // score a bonus.
    const char* code;
    // A leading "++" makes the score extra credit.
    const char* description;
    std::int16_t maxPoints;
    std::int16_t score;
};

struct AverageCase {
    const char* what;
    std::vector<df::Category> categories;
    // "G" weights the categories, while "P" and "g" go by points. Without the format marker the
    // class is weighted in any case.
    const char* method;
    std::vector<Entry> entries;
    std::int16_t average;
    bool formatMarker = true;
};

// Writes the scoring index and the class file of one student, loads both
// the way a report does and returns the student's average.
std::int16_t averageThroughFiles(DataFolder& folder, const AverageCase& c) {
    df::ScoringIndex index;
    index.slots = {{"", {}}, {"CLASS", c.categories}};  // slot 1, so slot order matters
    folder.scoringIndex(index);
    df::ClassFile file;
    file.subject = "Test";
    file.period = "1";
    file.gradingMethod = c.method;
    file.formatMarker = c.formatMarker;
    df::Student student{"Pat Doe", {}};
    for (const Entry& e : c.entries) {
        file.assignments.push_back({"A", e.code, e.description, e.maxPoints});
        // Scores belong to assignments by position, so both lists must grow together.
        student.scores.push_back(e.score);
    }
    file.students = {student};
    folder.classFile("CLASS", file);

    EXPECT_TRUE(LoadScoringIndex(folder.dos(), folder.data, DataFolder::dataDirectory()));
    // A class that cannot be read leaves the table as it was. Starting from an empty one makes
    // such a failure show as a count of 0.
    folder.data.students = StudentTable{};
    LoadClassAverages(folder.dos(), folder.data, 1);
    EXPECT_EQ(folder.data.students.studentCount, 1) << c.what;
    EXPECT_EQ(folder.data.classFile, nullptr) << c.what;  // closed
    return folder.data.students.average[0];
}

// By points, the average is the sum of the scores over the sum of their maxima; weighted, it is
// the sum of the rounded category means times their weights. Bonus points are added to the
// percentage, not to the sum of scores: 175 of 200 is 87.5, plus 3 is 90.5, reported as 91.
// Without any ordinary score the result is 0 even if there is a bonus, but an ordinary score of 0
// is enough for the bonus to count.
TEST(ClassAverages, WorkedCases) {
    // Filler without a score, which puts the two equal scores of the drop case at positions 4 and
    // 9.
    const Entry none{"", "", 100, -1};
    // Some cases traced: 80 and 91 have the mean 85.5, rounded to 86, and 86 * 0.6 + 70 * 0.4 =
    // 79.6 gives 80. An unscored category A takes B's mean of 60, so 12 + 24 + 36 = 72. Of two
    // equal scores, dropping the later one with its maximum of 50 leaves 70 of 100; dropping the
    // earlier one would leave 70 of 50, capped at 100. For -3, adding one half gives -2.5, which
    // truncates to -2.
    const AverageCase cases[] = {
        {"points: 53 of 60 is 88.33", {{"A", 100}}, "P", {{"A", "", 10, 8}, {"A", "", 50, 45}}, 88},
        {"points: 87.5 and a bonus of 3", {{"A", 100}}, "P",
         {{"A", "", 100, 90}, {"A", "", 100, 85}, {"+1", "", 0, 3}}, 91},
        {"points: only bonus and extra credit", {{"A", 100}}, "P", {{"A", "++", 100, 5}, {"+B", "", 100, 3}}, 0},
        {"points: no score at all", {{"A", 100}}, "P", {{"A", "", 100, -1}}, 0},
        {"weighted: no score at all", {{"A", 60}, {"B", 40}}, "G", {{"A", "", 100, -1}}, 0},
        {"weighted: 51.6 + 28", {{"A", 60}, {"B", 40}}, "G",
         {{"A", "", 100, 80}, {"A", "", 100, 91}, {"B", "", 100, 70}}, 80},
        {"weighted: unscored category takes the first positive mean", {{"A", 20}, {"B", 40}, {"C", 40}}, "G",
         {{"B", "", 100, 60}, {"C", "", 100, 90}}, 72},
        {"weighted: category means are rounded", {{"A", 100}}, "G", {{"A", "", 100, 85}, {"A", "", 100, 86}}, 86},
        {"weighted: no positive mean, category 0 stands in", {{"A", 50}, {"B", 50}}, "G",
         {{"A", "", 100, 0}, {"+", "", 0, 5}}, 5},
        {"drop 2 of 50, 60, 70", {{"A", 100, '2'}}, "P",
         {{"A", "", 100, 50}, {"A", "", 100, 60}, {"A", "", 100, 70}}, 70},
        {"drop 2 of only 50, 60: nothing dropped", {{"A", 100, '2'}}, "P",
         {{"A", "", 100, 50}, {"A", "", 100, 60}}, 55},
        {"drop 1 of two equal scores: the later one and its maximum", {{"A", 100, '1'}}, "P",
         {none, none, none, none, {"A", "", 100, 70}, none, none, none, none, {"A", "", 50, 70}}, 70},
        {"drop counts per category (weighted)", {{"A", 50, '1'}, {"B", 50, '0'}}, "G",
         {{"A", "", 100, 10}, {"A", "", 100, 90}, {"B", "", 100, 10}, {"B", "", 100, 90}}, 70},
        {"extra credit, points", {{"A", 100}}, "P", {{"A", "", 100, 80}, {"A", "++", 100, 5}}, 85},
        {"extra credit, weighted", {{"A", 100}}, "G", {{"A", "", 100, 80}, {"A", "++", 100, 5}}, 85},
        {"extra credit is never dropped", {{"A", 100, '1'}}, "P",
         {{"A", "", 100, 90}, {"A", "", 100, 80}, {"A", "++ bonus", 100, 1}}, 91},
        {"103.2 is capped at 100", {{"A", 100}}, "P",
         {{"A", "", 100, 96}, {"A", "", 100, 96}, {"A", "", 100, 96}, {"A", "", 100, 96}, {"A", "", 100, 97},
          {"+X", "", 0, 7}},
         100},
        {"99.5 rounds up", {{"A", 50}}, "G", {{"A", "", 100, 199}}, 100},
        {"99.49 rounds down", {{"A", 1}}, "G", {{"A", "", 100, 9949}}, 99},
        {"G: weighted", {{"A", 50}, {"B", 50}}, "G",
         {{"A", "", 100, 100}, {"B", "", 100, 50}, {"B", "", 100, 50}, {"B", "", 100, 50}}, 75},
        {"g: points, 250 of 400", {{"A", 50}, {"B", 50}}, "g",
         {{"A", "", 100, 100}, {"B", "", 100, 50}, {"B", "", 100, 50}, {"B", "", 100, 50}}, 63},
        {"old format: weighted whatever the method says", {{"A", 50}, {"B", 50}}, "P",
         {{"A", "", 100, 100}, {"B", "", 100, 50}, {"B", "", 100, 50}, {"B", "", 100, 50}}, 75, false},
        {"negative scores are ordinary", {{"A", 100}}, "P", {{"A", "", 100, -10}, {"A", "", 100, 50}}, 20},
        {"uncategorised scores are ignored", {{"A", 100}}, "P", {{"ESSAY", "", 100, 10}, {"A", "", 100, 50}}, 50},
        {"a negative accumulator: one half added, then truncated", {{"A", 100}}, "P",
         {{"A", "", 100, -3}}, -2},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that no file or loaded table carries over.
        DataFolder folder;
        EXPECT_EQ(averageThroughFiles(folder, c), c.average) << c.what;
    }
}

// Scores whose exact average lies on a half: in 40 bits the quotient times
// 100 lands just below or exactly on it, where a double lands on the other
// side. The reported average is the 40-bit one.
TEST(ClassAverages, ComputedInRealNotDouble) {
    struct Case {
        std::int16_t score, maxPoints, real6, asDouble;
    };
    // 21 of 40 is exactly 52.5 percent: the 40-bit result is 52, the double one 53. 23 of 40 is
    // 57.5 and differs the other way, 58 against 57.
    const Case cases[] = {{21, 40, 52, 53}, {23, 40, 58, 57}, {29, 200, 15, 14}, {121, 200, 60, 61}};
    for (const auto& c : cases) {
        double d = static_cast<double>(c.score) / static_cast<double>(c.maxPoints) * 100.0;
        // Guards the table itself: a case proves something only while double arithmetic gives a
        // different answer.
        ASSERT_EQ(static_cast<int>(std::trunc(d + 0.5)), c.asDouble) << c.score << "/" << c.maxPoints;
        DataFolder folder;
        AverageCase ac{"points", {{"A", 100}}, "P", {{"A", "", c.maxPoints, c.score}}, 0};
        EXPECT_EQ(averageThroughFiles(folder, ac), c.real6) << c.score << "/" << c.maxPoints;
    }
}

// With one assignment worth 100 and grading by points, the average equals the score. The student
// at index i scores 50 + i, so an average also tells which record it came from. An empty name
// stands for an unused student record.
df::ClassFile classOf(int records, const std::vector<std::string>& names) {
    df::ClassFile file;
    file.recordCount = records;
    file.gradingMethod = "P";
    file.assignments = {{"T1", "A", "", 100}};
    for (std::size_t i = 0; i < names.size(); ++i)
        file.students.push_back({names[i], {static_cast<std::int16_t>(names[i].empty() ? 0 : 50 + i)}});
    return file;
}

// Does by hand what loading the scoring index would do. The category must be "A" to match the code
// in classOf, or no score would count.
void useSlot(ClassData& data, int slot, const std::string& fileName) {
    data.slots[static_cast<std::size_t>(slot)].fileName = fileName;
    data.slots[static_cast<std::size_t>(slot)].categoryName[0] = "A";
}

TEST(ClassAverages, StudentTableInFileOrderWithoutGaps) {
    DataFolder folder;
    std::vector<std::string> full;
    for (int i = 0; i < 45; ++i) full.push_back("Student " + std::to_string(i));
    // 45 students need the file of 60 records, since one of 45 records has room for 30. The last
    // student scores 50 + 44 = 94.
    folder.classFile("BIG", classOf(60, full));
    folder.classFile("GAPS", classOf(45, {"", "Ann", "", "", "Bo", "Cy", ""}));
    useSlot(folder.data, 0, "BIG");
    useSlot(folder.data, 1, "GAPS");

    LoadClassAverages(folder.dos(), folder.data, 0);
    EXPECT_EQ(folder.data.students.studentCount, 45);
    EXPECT_EQ(folder.data.students.studentName[44], "Student 44");
    EXPECT_EQ(folder.data.students.average[44], 94);

    // The second load must replace the first, so the count falls from 45 to 3. The averages 51, 54
    // and 55 show that each score stays with its name when empty records are skipped.
    LoadClassAverages(folder.dos(), folder.data, 1);
    const StudentTable& t = folder.data.students;
    ASSERT_EQ(t.studentCount, 3);
    EXPECT_EQ(t.studentName[0], "Ann");
    EXPECT_EQ(t.average[0], 51);
    EXPECT_EQ(t.studentName[1], "Bo");
    EXPECT_EQ(t.average[1], 54);
    EXPECT_EQ(t.studentName[2], "Cy");
    EXPECT_EQ(t.average[2], 55);
}

TEST(ClassAverages, UnreadableClassLeavesTheTableAsItWas) {
    DataFolder folder;
    folder.classFile("GOOD", classOf(45, {"Ann", "Bo"}));
    folder.classFile("WRONG", classOf(46, {"Cy"}));
    useSlot(folder.data, 0, "GOOD");
    useSlot(folder.data, 1, "WRONG");
    useSlot(folder.data, 2, "MISSING");
    LoadClassAverages(folder.dos(), folder.data, 0);
    ASSERT_EQ(folder.data.students.studentCount, 2);
    // One file has a wrong record count and the other does not exist. Neither may clear the table
    // or leave a file open.
    for (int slot : {1, 2}) {
        LoadClassAverages(folder.dos(), folder.data, slot);
        EXPECT_EQ(folder.data.students.studentCount, 2) << slot;
        EXPECT_EQ(folder.data.students.studentName[1], "Bo") << slot;
        EXPECT_EQ(folder.data.classFile, nullptr) << slot;
    }
}

TEST(ClassAverages, ExtremeScoresStayDefined) {
    // Every score at the 16-bit limits, every assignment of one category with
    // nine drops, bonus totals that wrap, negative maxima: no overflow, and a
    // result beyond 16 bits stays negative instead of wrapping to a high mark.
    ClassSlot slot;
    slot.categoryName[0] = "A";
    slot.categoryWeight[0] = 32767;
    // The drop count is a digit character, not a number.
    slot.dropCount[0] = '9';
    ClassHeader header;
    AssignmentTable assignments{};
    for (std::size_t c = 0; c < assignments.size(); ++c) {
        // Columns 0, 7, 14 and so on are bonus columns. Six of them at 32767 add up to 196602, far
        // beyond 16 bits.
        assignments[c].categoryIndex = c % 7 == 0 ? kBonusCategory : 0;
        assignments[c].maxPoints = c % 2 == 0 ? std::int16_t{32767} : std::int16_t{-32768};
    }
    ScoreRow scores{};
    for (auto method : {"G", "P"}) {
        header.gradingMethod = method;
        for (std::int16_t s : {std::int16_t{32767}, std::int16_t{-32768}, std::int16_t{-2}}) {
            scores.fill(s);
            std::int16_t average = StudentAverage(slot, header, assignments, scores);
            EXPECT_LE(average, 100) << method << " " << s;
            // The mean of -32768 times a weight of 32767 percent is about -10.7 million. The
            // result must stop at the lowest 16-bit value.
            if (std::string(method) == "G" && s == -32768) {
                EXPECT_EQ(average, INT16_MIN);
            }
        }
    }
}

}  // namespace
}  // namespace mrl
