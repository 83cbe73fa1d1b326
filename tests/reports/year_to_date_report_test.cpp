/*
 * Runs the whole year-to-date report on small data folders and checks the charts it would have
 * drawn. A test writes the scoring index, the class files and the period summaries, scripts the
 * keys and then calls YearToDateReport; the recording presenter keeps charts and notices for
 * comparison. The cases cover grouping and averaging, runs with nothing to chart, and the limit of
 * the sort.
 */
#include "base/program_exit.h"
#include "report_fixture.h"

namespace mrl::testing {
namespace {

using YearReport = ReportFixture;

TEST_F(YearReport, ClassesInOrderOfFirstAppearanceWithPlainMeans) {
    // The index lists ART5 first, yet MATH is charted first because it turns up first in the
    // summaries.
    scoringIndex({"ART5", "MATH2"});
    classFile("ART5", "Art", "5", {});
    classFile("MATH2", "math", "2", {});
    // MATH 2 in both periods, ART 5 only in the second, HIST 1 not selected.
    summary(1, {{"MATH", "2", {{"Ann", 89}, {"Bo", 89}, {"bo", 70}}}, {"HIST", "1", {{"Zed", 99}}}});
    summary(2, {{"Math", "2", {{"Ann", 90}, {"Bo", 89}}}, {"ART", "5", {{"Ann", 95}}}});
    summary(3, {{"MATH", "2", {{"Bo", 90}, {"Cy", 60}}}});
    display.keys("n");

    YearToDateReport(*report);

    ASSERT_EQ(charts.charts.size(), 3u);
    ASSERT_EQ(charts.notices.size(), 1u);
    EXPECT_EQ(charts.notices[0], "Sorting....Please Wait");
    const auto& c = charts.charts;
    EXPECT_EQ(c[0].title.str(), "Subject:  MATH  Period:  2");
    // Ann 89, 90 -> 90 (A); Bo 89, 89, 90 -> 89 (B); bo 70 (C); Cy 60 (D).
    EXPECT_EQ(firstFive(c[0].counts), (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(c[0].tickStep, 1);
    EXPECT_EQ(c[1].title.str(), "Subject:  ART  Period:  5");
    EXPECT_EQ(firstFive(c[1].counts), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(c[2].title.str(), "Overall Summary");
    // The sum of the two class charts: Ann counts twice among the A grades, once for MATH and once
    // for ART.
    EXPECT_EQ(firstFive(c[2].counts), (std::vector<int>{2, 1, 1, 1, 0}));
    EXPECT_EQ(c[2].tickStep, 10);
    for (const auto& chartInput : c) EXPECT_EQ(chartInput.subtitle.str(), "Final Grade Average");
    EXPECT_EQ(charts.closes, 1);
}

TEST_F(YearReport, NoRecordOfTheSelectedClassesShowsOnlyTheOverallChart) {
    scoringIndex({"MATH2"});
    classFile("MATH2", "MATH", "2", {});
    summary(1, {{"HIST", "1", {{"Zed", 99}}}});
    display.keys("n");
    YearToDateReport(*report);
    ASSERT_EQ(charts.charts.size(), 1u);
    EXPECT_EQ(charts.charts[0].title.str(), "Overall Summary");
    // The summary file exists, so the report runs to its end; with HIST passed over, the tallies
    // stay empty.
    EXPECT_EQ(charts.charts[0].largest, 0);
}

TEST_F(YearReport, EndsQuietlyWithoutValidClassesOrFirstSummaryFile) {
    scoringIndex({"MATH2"});
    classFile("MATH2", "MATH", "2", {});
    // The periods are read from 1 upwards and stop at the first gap, so Ann's record is never
    // seen.
    summary(2, {{"MATH", "2", {{"Ann", 95}}}});  // no file 01
    display.keys("n");
    YearToDateReport(*report);
    EXPECT_TRUE(charts.charts.empty());
    EXPECT_EQ(charts.starts, 0);
    EXPECT_EQ(display.bells(), 0);
}

TEST_F(YearReport, TheSortTakes4000RecordsAndNotOneMore) {
    scoringIndex({"MATH2"});
    classFile("MATH2", "MATH", "2", {});
    auto classOf = [](int students) {
        datafiles::SummaryClass cls{"MATH", "2", {}};
        for (int i = 0; i < students; ++i) cls.students.push_back({std::string("S").append(std::to_string(i)), 90});
        return cls;
    };
    summary(1, {classOf(2000)});
    summary(2, {classOf(2000)});
    display.keys("n");
    YearToDateReport(*report);
    ASSERT_EQ(charts.charts.size(), 2u);
    // Both periods hold the same 2000 names, so 4000 records come down to 2000 averages of 90.
    EXPECT_EQ(charts.charts[0].counts[1], 2000);

    summary(3, {classOf(1)});
    // Clears what the first run recorded, so that the check for no charts speaks of the second run
    // alone.
    charts = RecordingChartPresenter{};
    display.keys("n").key(keys::Enter);
    std::string shown;
    display.onWait = [&](const HeadlessDisplay& d) {
        // Other waits may come before or after the message, so only a row that mentions the sort
        // is kept.
        if (d.row(12).find("Sorting") != std::string::npos) shown = d.row(12);
    };
    try {
        YearToDateReport(*report);
        FAIL() << "the 4001st record must end the program";
    } catch (const ProgramExit& e) {
        // The failed sort leaves by way of ProgramExit, but with the exit code of a normal end.
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_NE(shown.find("Error in Sorting routine;  status = 0"), std::string::npos) << shown;
    EXPECT_TRUE(charts.charts.empty());
}

}  // namespace
}  // namespace mrl::testing
