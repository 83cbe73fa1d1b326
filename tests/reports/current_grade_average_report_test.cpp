/*
 * Runs the current-average report against class files written into a test folder and checks the
 * charts that a recording presenter collected. Each test first writes the scoring index and class
 * files and queues the keys, because the report reads both while it runs. The cases cover readable
 * classes, class files that cannot be read, and a set-up that stops before graphics start.
 */
#include "report_fixture.h"

namespace mrl::testing {
namespace {

using CurrentReport = ReportFixture;

TEST_F(CurrentReport, ChartsEachClassThenTheSum) {
    scoringIndex({"MATH1", "PHYS3", "ART5"});
    classFile("MATH1", "MATH", "1", {{"Ann", 95}, {"Bo", 85}, {"Cy", 85}, {"Di", 59}});
    classFile("PHYS3", "PHYSICS", "3", {{"Ed", 72}, {"Flo", 91}});
    classFile("ART5", "Art", "5b", {});
    display.keys("n");  // no printing

    CurrentGradeAverageReport(*report);

    ASSERT_EQ(charts.charts.size(), 4u);
    EXPECT_EQ(charts.starts, 1);
    EXPECT_EQ(charts.closes, 1);
    const auto& c = charts.charts;
    EXPECT_EQ(c[0].title.str(), "Subject:  MATH  Period:  1");
    EXPECT_EQ(firstFive(c[0].counts), (std::vector<int>{1, 2, 0, 0, 1}));
    EXPECT_EQ(c[0].largest, 2);
    EXPECT_EQ(c[1].title.str(), "Subject:  PHYSICS  Period:  3");
    EXPECT_EQ(firstFive(c[1].counts), (std::vector<int>{1, 0, 1, 0, 0}));
    EXPECT_EQ(c[2].title.str(), "Subject:  Art  Period:  5b");  // as stored in the file
    EXPECT_EQ(c[2].largest, 0);
    EXPECT_EQ(c[3].title.str(), "Overall Summary");
    // Sum of the class rows, letter by letter: 1+1, 2+0, 0+1, 0+0 and 1+0; the empty class adds
    // nothing.
    EXPECT_EQ(firstFive(c[3].counts), (std::vector<int>{2, 2, 1, 0, 1}));
    EXPECT_EQ(c[3].largest, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c[static_cast<std::size_t>(i)].tickStep, 1);
    EXPECT_EQ(c[3].tickStep, 10);
    for (const auto& chartInput : c) EXPECT_EQ(chartInput.subtitle.str(), "Current Grading Period");
}

TEST_F(CurrentReport, UnreadableClassFileChartsAnEmptyClassNamingTheFile) {
    scoringIndex({"MATH1", "GONE", "SHORT"});
    classFile("MATH1", "MATH", "1", {{"Ann", 95}, {"Bo", 85}});
    // SHORT exists with 46 * 128 = 5888 bytes, while GONE is never written; both must lead to the
    // same kind of title.
    datafiles::writeBytes(dir / "SHORT", datafiles::Bytes(46 * 128, 0));
    display.keys("n");

    CurrentGradeAverageReport(*report);

    ASSERT_EQ(charts.charts.size(), 4u);
    EXPECT_EQ(charts.charts[1].title.str(), "File:  GONE  (cannot be read)");
    EXPECT_EQ(charts.charts[1].largest, 0);
    EXPECT_EQ(charts.charts[2].title.str(), "File:  SHORT  (cannot be read)");
    // Only MATH1's 95 and 85 reach the sum.
    EXPECT_EQ(firstFive(charts.charts[3].counts), (std::vector<int>{1, 1, 0, 0, 0}));
}

TEST_F(CurrentReport, EndsWithoutChartsWhenTheSetUpFails) {
    display.keys("n");
    CurrentGradeAverageReport(*report);  // no scoring index
    EXPECT_TRUE(charts.charts.empty());
    EXPECT_EQ(charts.starts, 0);

    // With an index in place, the missing file can no longer be what ends the second run; only the
    // refused choice can.
    scoringIndex({"MATH1"});
    struct AbandonedChoice : TeacherReportDialogs {
        using TeacherReportDialogs::TeacherReportDialogs;
        bool chooseClasses() override { return false; }
    } abandoned(*shell, classData);
    ReportContext ctx = scripted.world.context(charts, abandoned);
    CurrentGradeAverageReport(ctx);
    EXPECT_TRUE(charts.charts.empty());
    EXPECT_EQ(charts.starts, 0);
}

}  // namespace
}  // namespace mrl::testing
