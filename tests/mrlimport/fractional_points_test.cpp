#include <gtest/gtest.h>

#include "classdata/class_averages.h"
#include "classdata/class_file.h"
#include "import_fixture.h"

namespace mrl {
namespace {

using testing::TempFolder;

// Quarter and half points in the points method, with an extra-credit and a
// bonus column. Counted by hand from the fractions (maximum total 29.75 =
// 7.5 + 10 + 12.25, Bo 19.75 without Quiz 2):
//   Ann (6.25 + 8.5 + 9.75 + extra 0.5) / 29.75 + bonus 1 = 10119/119 = 85.03
//   Bo  (3.75 + 12.25) / 19.75                             =  6400/79  = 81.01
//   Cy  (0.5 + 10 + 6.75 + extra 2) / 29.75 + bonus 1      =  7819/119 = 65.71
//   Dee (7.5 + 4.5 + 6.25) / 29.75                         =  7300/119 = 61.34
// Rounding each value instead would give Dee 19/30 = 63.
constexpr std::string_view kFractions =
    "Name,Quiz 1,Quiz 2,Lab,Extra,Bonus\n"
    "Category,SCORES,SCORES,SCORES,SCORES,+BONUS\n"
    "Description,,,,++,\n"
    "Points possible,7.5,10,12.25,2,\n"
    "Ann,6.25,8.5,9.75,0.5,1\n"
    "Bo,3.75,,12.25,,0\n"
    "Cy,0.5,10,6.75,2,1\n"
    "Dee,7.5,4.5,6.25,,\n";

struct Exact {
    std::string name;
    std::int64_t numerator, denominator;
    int rounded;
};

TEST(FractionalPoints, TheScaledClassHasTheAveragesOfTheExactFractions) {
    TempFolder folder("mrl-import");
    const std::filesystem::path dir = folder.dir("data");
    const std::filesystem::path csv = folder.file("quarters.csv", std::string(kFractions));
    testing::ImportRun run = testing::runImport({"class", csv.string(), "--data", dir.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err,
              "mrlimport: quarters.csv: row 4, column 2 (B): fractional points (\"7.5\" and others) kept "
              "exact: every score and maximum of the class is stored times 4, which leaves every average "
              "as it is (bonus points stay as they are)\n");

    const std::vector<Exact> expected = {
        {"Ann", 10119, 119, 85}, {"Bo", 6400, 79, 81}, {"Cy", 7819, 119, 66}, {"Dee", 7300, 119, 61}};
    auto dos = testing::dosOn(dir);
    ClassData data;
    ASSERT_TRUE(LoadScoringIndex(*dos, data, CountedString<79>("C:\\")));
    ASSERT_TRUE(ReadClassHeader(*dos, data, 0));
    std::vector<std::uint8_t> record(formats::classfile::kRecordSize);
    std::size_t n = 0;
    for (int i = 0; i < data.studentRecords; ++i) {
        data.classFile->read(record.data());
        StudentRecord s = StudentRecordFromImage(record.data());
        if (s.studentName.empty()) continue;
        ASSERT_LT(n, expected.size());
        const Exact& e = expected[n++];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(s.studentName.str(), e.name);
        const double before =
            StudentAverageBeforeRounding(data.slots[0], data.header, data.assignments, s.scores).toDouble();
        EXPECT_NEAR(before, static_cast<double>(e.numerator) / static_cast<double>(e.denominator), 1e-9);
        EXPECT_EQ(StudentAverage(data.slots[0], data.header, data.assignments, s.scores), e.rounded);
    }
    data.classFile->close();
    EXPECT_EQ(n, expected.size());
    // Bonus points are added as they stand: Ann's 1 is stored as 1.
    EXPECT_EQ(testing::currentTallies(dir)[0].averages,
              (std::vector<std::pair<std::string, int>>{{"Ann", 85}, {"Bo", 81}, {"Cy", 66}, {"Dee", 61}}));
}

// Where no factor keeps the class exact, nothing is rounded in silence.
TEST(FractionalPoints, WhereScalingCannotHoldTheImportIsRefused) {
    struct Case {
        std::string what, csv, message;
    };
    const std::vector<Case> cases = {
        {"past 32767 when scaled", "Name,A\nMax,20000.5\nAnn,1\n",
         "row 2, column 2 (B): \"20000.5\" is not a whole number and no factor up to 100 makes the class's points "
         "whole within -32768 to 32767 (--round half-up or --round down rounds it)"},
        {"a score that would read as no score", "Name,A\nMax,10\nAnn,-0.5\n",
         "row 3, column 2 (B): \"-0.5\" is not a whole number and no factor up to 100 makes the class's points "
         "whole within -32768 to 32767 (--round half-up or --round down rounds it)"},
        {"a fractional bonus", "Name,A,B\nCategory,SCORES,+B\nMax,10,\nAnn,9,0.5\n",
         "row 4, column 3 (C): \"0.5\" is not a whole number and no factor up to 100 makes the class's points "
         "whole within -32768 to 32767 (--round half-up or --round down rounds it)"},
    };
    TempFolder folder("mrl-import");
    const std::filesystem::path dir = folder.dir("data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path csv = folder.file("bad.csv", c.csv);
        testing::ImportRun run = testing::runImport({"class", csv.string(), "--data", dir.string()});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "mrlimport: bad.csv: " + c.message + "\n");
        EXPECT_TRUE(testing::folderHashes(dir).empty());  // the lock file aside
    }
}

}  // namespace
}  // namespace mrl
