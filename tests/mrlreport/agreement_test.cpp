// The three reports through the interactive program and through mrlreport
// agree chart for chart: every ChartInput field, the letter set, the screen
// pixel for pixel (also through the PNG files) and the printer bytes (also
// through the prn files).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "mrlreport/program.h"
#include "mrlreport/report_run.h"
#include "tests/mrlreport/data_sets.h"
#include "tests/mrlreport/interactive_run.h"
#include "tests/support/temp_folder.h"
#include "tests/mrlreport/png_pixels.h"

namespace mrl {
namespace {

using testing::Report;
using testing::ShownChart;

// One data set and one report on it. The function fills an empty folder, and period is 0 for the
// reports that take none.
struct Case {
    std::string name;
    void (*write)(const std::filesystem::path&);
    Report report;
    int period;
    // The demo rows leave this empty and rest on the agreement alone; the worked cases also fix
    // the numbers, so both ways being wrong alike would be noticed.
    std::vector<std::vector<int>> expectedCounts;  // counters 1..5 per chart; empty: not checked
};

// The tally counts from 1, so t[1] becomes element 0 of the vector.
std::vector<int> firstFive(const LetterTally& t) { return {t[1], t[2], t[3], t[4], t[5]}; }

// The interactive driver and mrlreport name the reports by different enums; this and commandOf
// keep them in step, so a new report needs a branch in both.
ReportKind kindOf(Report r) {
    if (r == Report::Period) return ReportKind::Period;
    if (r == Report::Year) return ReportKind::Year;
    return ReportKind::Current;
}

// The word is the command and also the start of the output file names, so the test uses it for
// both.
const char* commandOf(Report r) { return r == Report::Current ? "current" : r == Report::Period ? "period" : "year"; }

std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
    std::string s = testing::readFile(p);
    return {s.begin(), s.end()};
}

class Agreement : public ::testing::TestWithParam<Case> {};

TEST_P(Agreement, InteractiveChartsAndMrlreportAgreeFieldForField) {
    const Case& c = GetParam();
    testing::TempFolder tmp{"mrl-report-agree"};
    const auto data = tmp.dir("data");
    c.write(data);

    // The interactive run is the reference for both comparisons that follow, first in-process and
    // then through the files.
    const std::vector<ShownChart> shown = testing::runInteractiveReport(data, c.report, c.period);
    // With no charts the loops below would compare nothing and the test would pass.
    ASSERT_FALSE(shown.empty());
    if (!c.expectedCounts.empty()) {
        ASSERT_EQ(shown.size(), c.expectedCounts.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(firstFive(shown[i].input.counts), c.expectedCounts[i]) << "chart " << i + 1;
    }

    // In-process, through the collecting presenter.
    report::RunRequest request;
    request.kind = kindOf(c.report);
    request.period = c.period;
    request.data = data;
    // The frame and the printout compared below are asked for here.
    request.collect.pictures = request.collect.printouts = true;
    request.programDirectory = MRL_BIN_DIR;
    std::vector<report::CollectedChart> collected;
    // The chart is only lent to the callback by reference, so it is copied to outlast the run.
    report::runReport(request, [&collected](const report::CollectedChart& chart) { collected.push_back(chart); });
    ASSERT_EQ(collected.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("chart " + std::to_string(i + 1) + ": " + shown[i].input.title.str());
        const report::CollectedChart& got = collected[i];
        EXPECT_EQ(got.input.title, shown[i].input.title);
        EXPECT_EQ(got.input.subtitle, shown[i].input.subtitle);
        EXPECT_EQ(got.input.counts, shown[i].input.counts);
        EXPECT_EQ(got.input.largest, shown[i].input.largest);
        EXPECT_EQ(got.input.tickStep, shown[i].input.tickStep);
        EXPECT_EQ(got.letterSet(), shown[i].letterSet);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole screens.
        EXPECT_TRUE(got.frame == shown[i].frame) << "the screens differ";
        EXPECT_EQ(got.printout, shown[i].printout);
        // The overall chart has to be the last one, and no other may be marked so.
        EXPECT_EQ(got.overall, i + 1 == shown.size());
    }

    // Through the whole program: JSON, PNG and prn files.
    const auto out = tmp.root() / "out";
    std::vector<std::string> args = {commandOf(c.report)};
    if (c.report == Report::Period) args.push_back(std::to_string(c.period));
    // emplace_back builds a std::string from each pointer, so args does not depend on the paths
    // afterwards.
    for (const char* a : {"--data", data.c_str(), "--out", out.c_str(), "--format", "json,png,prn"}) args.emplace_back(a);
    std::ostringstream stdoutText, stderrText;
    ASSERT_EQ(report::runMrlreport(args, stdoutText, stderrText, MRL_BIN_DIR), 0) << stderrText.str();

    std::string base = commandOf(c.report);
    // The period is padded to two digits: period 2 gives the base "period-02", and its first
    // picture is then "period-02-01.png".
    if (c.report == Report::Period) base += c.period < 10 ? "-0" + std::to_string(c.period) : "-" + std::to_string(c.period);
    const auto doc = nlohmann::json::parse(testing::readFile(out / (base + ".json")));
    ASSERT_EQ(doc["charts"].size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("file chart " + std::to_string(i + 1));
        const auto& chart = doc["charts"][i];
        const ChartInput& in = shown[i].input;
        EXPECT_EQ(chart["title"], in.title.str());
        EXPECT_EQ(chart["subtitle"], in.subtitle.str());
        std::string letters;
        for (const auto& l : chart["letters"]) letters += l.get<std::string>();
        EXPECT_EQ(letters, shown[i].letterSet);
        // The sizes must agree before the loop indexes the JSON array. That array counts from 0
        // and the tally from 1, so entry 0 is compared with in.counts[1].
        ASSERT_EQ(chart["counts"].size(), shown[i].letterSet.size());
        for (std::size_t p = 0; p < shown[i].letterSet.size(); ++p)
            EXPECT_EQ(chart["counts"][p].get<int>(), in.counts[static_cast<int>(p) + 1]);
        EXPECT_EQ(chart["largest"].get<int>(), in.largest);
        EXPECT_EQ(chart["tickStep"].get<int>(), in.tickStep);

        const std::string number = (i + 1 < 10 ? "-0" : "-") + std::to_string(i + 1);
        // An empty result means that no pixel differs; otherwise the text appears in the failure.
        EXPECT_EQ(testing::firstPixelDifference(testing::readFile(out / (base + number + ".png")), shown[i].frame), "");
        EXPECT_EQ(readBytes(out / (base + number + ".prn")), shown[i].printout);
    }
}

// In each worked case the last row is the overall chart, the sum of the class rows: for the
// breakdown {1,1,1,0,0} and {0,1,0,0,1} give {1,2,1,0,1}. The third row of the current case shows
// that a class without any letters still gets its chart. The names end up in the test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    DemoAndWorkedCases, Agreement,
    ::testing::Values(
        Case{"DemoCurrent", testing::writeDemoData, Report::Current, 0, {}},
        Case{"DemoPeriod2", testing::writeDemoData, Report::Period, 2, {}},
        Case{"DemoYear", testing::writeDemoData, Report::Year, 0, {}},
        Case{"CurrentWorkedCase", testing::writeCurrentWorkedCase, Report::Current, 0,
             {{1, 2, 0, 0, 1}, {1, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {2, 2, 1, 0, 1}}},
        Case{"BreakdownWorkedCase", testing::writeBreakdownWorkedCase, Report::Period, 3,
             {{1, 1, 1, 0, 0}, {0, 1, 0, 0, 1}, {1, 2, 1, 0, 1}}},
        // MATH 2: Ann 89.5 -> 90 (A), ann 70 (C), Cy 89 (B); ART 5: Bo 90 (A), Cy 59 (F).
        Case{"YearWorkedCase", testing::writeYearWorkedCase, Report::Year, 0,
             {{1, 1, 1, 0, 0}, {1, 0, 0, 0, 1}, {2, 1, 1, 0, 1}}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
}  // namespace mrl
