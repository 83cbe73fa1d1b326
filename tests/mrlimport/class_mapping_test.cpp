/*
 * Checks how gradebook text becomes a class file, without running the program: the helper mapped()
 * takes CSV text through readCsv, readGradebook and mapClass. The tests then compare the
 * categories, the assignments and the facts about the class with what the CSV and the options ask
 * for. Doubtful input that is still accepted shows up in a Changes list, while input the format
 * cannot hold must throw ImportError.
 */
#include <gtest/gtest.h>

#include "mrlimport/class_mapping.h"
#include "mrlimport/export_kind.h"
#include "tests/support/numbered.h"

namespace mrl::import {
namespace {

// options is a copy, so filling in the file name does not touch the caller's object. The name
// CLASS also serves as the subject when neither the gradebook nor the options give one, as a later
// test expects. Callers that pass no list have their changes collected in own and dropped.
MappedClass mapped(const std::string& csv, ClassOptions options, Changes* changes = nullptr) {
    Changes own;
    if (options.fileName.empty()) options.fileName = "CLASS";
    return mapClass(readGradebook(readCsv(csv)), options, changes ? *changes : own);
}

std::vector<std::string> codes(const MappedClass& m) {
    std::vector<std::string> out;
    for (const auto& a : m.file.assignments) out.push_back(a.categoryCode);
    return out;
}

// Writes each category as name=weight:drops, the form parseCategories reads, so 40 percent with
// nothing dropped is "QUIZZES=40:0".
std::vector<std::string> categoryNames(const MappedClass& m) {
    std::vector<std::string> out;
    for (const auto& c : m.categories) out.push_back(c.name + "=" + std::to_string(c.weight) + ":" + c.dropCount);
    return out;
}

TEST(ClassMapping, CategoriesComeFromTheOptionsTheFileOrOneDefault) {
    EXPECT_EQ(categoryNames(mapped("Name,A,B\nAnn,1,2\n", {})), std::vector<std::string>{"SCORES=100:0"});
    EXPECT_EQ(codes(mapped("Name,A,B\nAnn,1,2\n", {})), (std::vector<std::string>{"SCORES", "SCORES"}));

    // The category row's codes, in order of first appearance, share 100 evenly.
    MappedClass fromFile = mapped("Name,A,B,C,D,E\nCategory,labs,TESTS,+b,,HW\nAnn,1,2,3,4,5\n", {});
    // 100 divided by 3 leaves 1 over, which goes to the first category, so the weights still add
    // up to 100. The code "+b" and the empty cell create no category and take no share.
    EXPECT_EQ(categoryNames(fromFile), (std::vector<std::string>{"LABS=34:0", "TESTS=33:0", "HW=33:0"}));
    EXPECT_EQ(codes(fromFile), (std::vector<std::string>{"LABS", "TESTS", "+B", "", "HW"}));

    ClassOptions options;
    options.categories = parseCategories("tests=60:1, quizzes=40");
    // "Quiz 1" fits both Quiz* and Q*, so the order of the rules decides its category, while "Q2"
    // fits only the second and the last.
    options.categoryRules = {{"Quiz*", "QUIZZES"}, {"Q*", "TESTS"}, {"*", "TESTS"}, {"Puzzle", "+PUZZLE"}};
    MappedClass ruled = mapped("Name,Quiz 1,Q2,Test,Puzzle\nAnn,1,2,3,4\n", options);
    EXPECT_EQ(categoryNames(ruled), (std::vector<std::string>{"TESTS=60:1", "QUIZZES=40:0"}));
    // The first matching pattern wins, so the last rule never reaches Puzzle.
    EXPECT_EQ(codes(ruled), (std::vector<std::string>{"QUIZZES", "TESTS", "TESTS", "TESTS"}));
}

TEST(ClassMapping, ACodeOfTheFileThatNamesNoCategoryIsKeptAndListed) {
    ClassOptions options;
    options.categories = parseCategories("LABS=100");
    options.defaultMaximum = 100;
    Changes changes;
    MappedClass m = mapped("Name,A,B\nCategory,LABS,LAB\nAnn,1,2\n", options, &changes);
    EXPECT_EQ(codes(m), (std::vector<std::string>{"LABS", "LAB"}));
    ASSERT_EQ(changes.size(), 1u);
    // The change points at the cell with the unknown code: row 2 is the Category row and column 3
    // belongs to B.
    EXPECT_EQ(changes[0].at.row, 2);
    EXPECT_EQ(changes[0].at.column, 3);
    EXPECT_EQ(changes[0].message,
              "the category \"LAB\" is none of the class's categories: the scores of \"B\" count in no average");
}

TEST(ClassMapping, MaximaExtraCreditAndFacts) {
    ClassOptions options;
    options.defaultMaximum = 20;
    options.extraCredit = {"bonus*"};
    // The empty Max cell of Lab takes the default of 20, while Bonus keeps its own 5. The pattern
    // bonus* matches Bonus regardless of case, and a description that starts with ++ must not get
    // the mark twice.
    MappedClass m = mapped("Subject,Biology\nPeriod,3b\nMethod,G\nName,Lab,Bonus,Test\nMax,,5,\n"
                           "Description,,++ already,\nAnn,1,2,3\n",
                           options);
    EXPECT_EQ(m.file.subject, "Biology");
    EXPECT_EQ(m.file.period, "3b");
    EXPECT_EQ(m.file.gradingMethod, "G");
    ASSERT_EQ(m.file.assignments.size(), 3u);
    EXPECT_EQ(m.file.assignments[0].maxPoints, 20);
    EXPECT_EQ(m.file.assignments[1].maxPoints, 5);
    EXPECT_EQ(m.file.assignments[1].description, "++ already");
    EXPECT_EQ(m.file.assignments[2].description, "");

    // The same options object goes on with a subject and a method set, and both must win over the
    // rows of the file. Bonus has no description this time, so the mark ++ becomes the whole of
    // it.
    options.subject = "Chemistry";
    options.method = "P";
    MappedClass overridden = mapped("Subject,Biology\nMethod,G\nName,Bonus\nAnn,1\n", options);
    EXPECT_EQ(overridden.file.subject, "Chemistry");
    EXPECT_EQ(overridden.file.gradingMethod, "P");
    EXPECT_EQ(overridden.file.assignments[0].description, "++");
    EXPECT_EQ(overridden.file.assignments[0].maxPoints, 20);

    MappedClass old = mapped("Format,none\nName,A\nAnn,1\n", {});
    EXPECT_FALSE(old.file.formatMarker);
    MappedClass level = mapped("Format,32\nName,A\nAnn,1\n", {});
    EXPECT_TRUE(level.file.formatMarker);
    EXPECT_EQ(level.file.formatLevel, 32);
    EXPECT_EQ(mapped("Name,A\nAnn,1\n", {}).file.subject, "CLASS");
}

TEST(ClassMapping, WeightedScoresOutOfAnotherMaximumArePointedOut) {
    ClassOptions options;
    options.method = "G";
    Changes changes;
    mapped("Name,Lab,Test\nMax,100,50\nAnn,90,40\n", options, &changes);
    ASSERT_EQ(changes.size(), 1u);
    // The change is reported at the heading of Test in row 1, not at its 50 in the Max row. Lab,
    // with a maximum of 100, causes none.
    EXPECT_EQ(changes[0].at.row, 1);
    EXPECT_EQ(changes[0].at.column, 3);
    EXPECT_EQ(changes[0].message, "the weighted method takes every score as a percentage, but \"Test\" has a maximum "
                                  "of 50 (--method points counts the maxima)");
    // Emptied so that the check below speaks for the second run alone.
    changes.clear();
    options.method = "P";
    mapped("Name,Lab,Test\nMax,100,50\nAnn,90,40\n", options, &changes);
    EXPECT_TRUE(changes.empty());
}

struct FactFault {
    std::string csv;
    std::string message;
};

TEST(ClassMapping, FactsTheFormatCannotHoldAreRefused) {
    std::string thirteen = "Name";
    std::string codesRow = "Category";
    std::string scores = "Ann";
    // Gives each of 13 assignments a code of its own, C1 to C13, which makes one category more
    // than the 12 a class holds.
    for (int i = 1; i <= 13; ++i) {
        thirteen += ",A" + std::to_string(i);
        codesRow += ",C" + std::to_string(i);
        scores += ",1";
    }
    std::string thirtyOne = "Records,45\nName,A\n";
    for (int i = 1; i <= 31; ++i) thirtyOne += mrl::testing::numbered("S", i) + ",1\n";
    const std::vector<FactFault> cases = {
        {"Format,256\nName,A\nAnn,1\n", "\"256\" is not a format level (0 to 255, or none)"},
        {"Records,50\nName,A\nAnn,1\n", "\"50\" is not a class file size (45 or 60 records)"},
        {thirtyOne, "45 records hold at most 30 students; this class has 31"},
        {"Method,GP\nName,A\nAnn,1\n",
         "the grading method \"GP\" is 2 characters long; it holds at most 1 (--shorten-names cuts it)"},
        {thirteen + "\n" + codesRow + "\n" + scores + "\n", "a 13th category; a class holds at most 12"},
    };
    for (const FactFault& c : cases) {
        SCOPED_TRACE(c.csv.substr(0, 40));
        try {
            mapped(c.csv, {});
            // Reached only when nothing was thrown; without it a fault that goes unnoticed would
            // pass.
            ADD_FAILURE() << "mapped without a fault";
        } catch (const ImportError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            // Rows count from 1, so this asks that the error points at a row of the gradebook.
            EXPECT_GT(e.at().row, 0);
        }
    }
}

}  // namespace
}  // namespace mrl::import
