/*
 * Runs the breakdown report for one grading period against summary files written into a test
 * folder, then checks the recorded charts, the graphics starts and closes, and the bells. Keys are
 * queued before each run in the order the report asks: the print question, then the period, then
 * any key for a message. The cases go from a full set of classes through classes without letters
 * and stray student records to a missing file and refused periods.
 */
#include "report_fixture.h"

namespace mrl::testing {
namespace {

using BreakdownReport = ReportFixture;

TEST_F(BreakdownReport, ChartsEveryClassOfThePeriodThenTheSum) {
    // The index names no class files: the classes charted here come from the period summary alone.
    scoringIndex({});
    summary(3, {{"MATH", "2", {{"Ann", 95}, {"Bo", 85}, {"Cy", 72}}}, {"science", "4b", {{"Di", 88}, {"Ed", 55}}}});
    display.keys("n").keys("3\r");

    GradingPeriodBreakdownReport(*report);

    ASSERT_EQ(charts.charts.size(), 3u);
    const auto& c = charts.charts;
    EXPECT_EQ(c[0].title.str(), "Subject:  MATH  Period:  2");
    EXPECT_EQ(firstFive(c[0].counts), (std::vector<int>{1, 1, 1, 0, 0}));
    // The summary was given "science" and "4b", yet the title is expected in upper case.
    EXPECT_EQ(c[1].title.str(), "Subject:  SCIENCE  Period:  4B");
    EXPECT_EQ(firstFive(c[1].counts), (std::vector<int>{0, 1, 0, 0, 1}));
    EXPECT_EQ(c[2].title.str(), "Overall Summary");
    // The two class rows added letter by letter: 1+0, 1+1, 1+0, 0+0 and 0+1.
    EXPECT_EQ(firstFive(c[2].counts), (std::vector<int>{1, 2, 1, 0, 1}));
    EXPECT_EQ(c[2].tickStep, 10);
    EXPECT_EQ(c[2].largest, 2);
    for (const auto& chartInput : c) EXPECT_EQ(chartInput.subtitle.str(), "Grading Period:  3");
    EXPECT_EQ(charts.starts, 1);
    EXPECT_EQ(charts.closes, 1);
    // The typed 3 is kept as two digits.
    EXPECT_EQ(state.reading.periodText.str(), "03");
}

TEST_F(BreakdownReport, ClassWithoutCountedLettersIsChartedOnlyWhenNotLast) {
    scoringIndex({});
    // Grades below every cutoff earn nothing: the cutoffs of this test start at 50.
    datafiles::ScoringIndex index;
    index.scale = tenPointScale();
    index.scale.cutoffs[12] = 50;
    datafiles::writeScoringIndex(dir / "Scoring.!!!", index);
    // Ann's 10 and Cy's 20 lie below the lowest cutoff of 50. The first LOW class still gets a
    // chart, with a largest count of 0, but the last one gets none, so three classes give two
    // class charts and the summary.
    summary(12, {{"LOW", "1", {{"Ann", 10}}}, {"MATH", "2", {{"Bo", 95}}}, {"LOW", "9", {{"Cy", 20}}}});
    display.keys("n").keys("12\r");

    GradingPeriodBreakdownReport(*report);

    ASSERT_EQ(charts.charts.size(), 3u);
    EXPECT_EQ(charts.charts[0].title.str(), "Subject:  LOW  Period:  1");
    EXPECT_EQ(charts.charts[0].largest, 0);
    EXPECT_EQ(charts.charts[1].title.str(), "Subject:  MATH  Period:  2");
    EXPECT_EQ(charts.charts[2].title.str(), "Overall Summary");
}

TEST_F(BreakdownReport, NothingToChart) {
    struct Case {
        const char* what;
        bool writeFile;
        std::vector<datafiles::SummaryClass> classes;
        // The two cases differ here: an empty file never starts the graphics, while a class
        // without a counted letter starts them once and still draws no chart.
        int expectedStarts;
    };
    const std::vector<Case> cases = {
        {"empty file", true, {}, 0},
        {"one class without a counted letter", true, {{"LOW", "1", {{"Ann", 10}}}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        datafiles::ScoringIndex index;
        index.scale = tenPointScale();
        index.scale.cutoffs[12] = 50;
        datafiles::writeScoringIndex(dir / "Scoring.!!!", index);
        summary(5, c.classes);
        // The cases share one fixture, so the recorder is cleared to keep one case's charts and
        // starts out of the next.
        charts = RecordingChartPresenter{};
        display.keys("n").keys("5\r");
        GradingPeriodBreakdownReport(*report);
        EXPECT_TRUE(charts.charts.empty());
        EXPECT_EQ(charts.starts, c.expectedStarts);
        EXPECT_EQ(display.bells(), 0);
    }
}

TEST_F(BreakdownReport, MissingFileIsReportedAndNothingIsDrawn) {
    scoringIndex({});
    display.keys("n").keys("7\r").key(keys::Enter);  // the key acknowledges the message
    std::string shown;
    // Row 12 is copied while the report waits for a key, so the check after the run does not
    // depend on what the screen holds by then.
    display.onWait = [&](const HeadlessDisplay& d) {
        if (d.row(12).find("not found") != std::string::npos) shown = d.row(12);
    };
    GradingPeriodBreakdownReport(*report);
    EXPECT_NE(shown.find("Grading Period Summary file not found.  Press any key..."), std::string::npos) << shown;
    EXPECT_TRUE(charts.charts.empty());
    EXPECT_EQ(charts.starts, 0);
    EXPECT_GE(display.bells(), 1);
}

TEST_F(BreakdownReport, StudentsBeforeTheFirstClassBelongToNoChart) {
    // Student records ahead of the first class-start record belong to no
    // class: they are in no chart, and no chart is drawn before the graphics
    // have started.
    auto orphans = [](int n) {
        // Builds n student records of 44 bytes by hand: a space marks a student, where a class
        // start has '+', and the 3 is the length of the name "Ann". Byte 23 stays 0, so the grade
        // reads 95 + 0 * 256 = 95.
        datafiles::Bytes bytes;
        for (int i = 0; i < n; ++i) {
            datafiles::Bytes r(44, 0);
            r[0] = ' ';
            r[1] = 3;
            r[2] = 'A';
            r[3] = 'n';
            r[4] = 'n';
            r[22] = 95;  // the period grade, low byte first
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
        return bytes;
    };
    struct Case {
        const char* what;
        datafiles::Bytes image;
        std::vector<std::string> titles;
        std::vector<std::vector<int>> counts;
    };
    // Two stray grades of 95 come before a class holding a single 85. If they were counted, the
    // first letter would show 2 instead of the expected 0, in the class chart or in the sum.
    datafiles::Bytes withClass = orphans(2);
    auto math = datafiles::periodSummaryImage({{"MATH", "2", {{"Bo", 85}}}});
    withClass.insert(withClass.end(), math.begin(), math.end());
    const std::vector<Case> cases = {
        {"students only", orphans(3), {}, {}},
        {"students, then a class",
         withClass,
         {"Subject:  MATH  Period:  2", "Overall Summary"},
         {{0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scoringIndex({});
        // The image is written as raw bytes under the name for period 4, matching the period typed
        // below.
        datafiles::writeBytes(dir / "YearEnd.!04", c.image);
        charts = RecordingChartPresenter{};
        display.keys("n").keys("4\r");
        GradingPeriodBreakdownReport(*report);
        std::vector<std::string> titles;
        std::vector<std::vector<int>> counts;
        for (const auto& chartInput : charts.charts) {
            titles.push_back(chartInput.title.str());
            counts.push_back(firstFive(chartInput.counts));
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(counts, c.counts);
        // Stray students alone must not start the graphics, unlike a class start without counted
        // letters, which does.
        EXPECT_EQ(charts.starts, c.titles.empty() ? 0 : 1);
    }
}

TEST_F(BreakdownReport, PeriodPromptRefusesOutOfRangeAndEscapeEndsTheReport) {
    scoringIndex({});
    // Period 1 has a file with a countable grade, but no entry here selects it, so no chart may
    // appear.
    summary(1, {{"MATH", "2", {{"Ann", 95}}}});
    // 13 and 0 are refused (bell, prompt stays), Escape gives up.
    display.keys("n").keys("13\r").keys("0\r").key(keys::Escape);
    GradingPeriodBreakdownReport(*report);
    EXPECT_TRUE(charts.charts.empty());
    EXPECT_EQ(charts.starts, 0);
    // One bell each for 13 and 0; Escape rings none.
    EXPECT_EQ(display.bells(), 2);
}

}  // namespace
}  // namespace mrl::testing
