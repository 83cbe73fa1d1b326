#pragma once
// A data folder as drive C, a headless display and the state of the three
// reports, with charts recorded instead of drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/report_world.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ten_point_scale.h"
#include "formats/data_files.h"

namespace mrl::testing {

class ReportFixture : public ::testing::Test {
protected:
    void scoringIndex(const std::vector<std::string>& files) {
        datafiles::ScoringIndex index;
        for (const auto& f : files) index.slots.push_back({f, {{"TESTS", 100}}});
        index.scale = tenPointScale();
        datafiles::writeScoringIndex(dir / "Scoring.!!!", index);
    }
    // A points-method class whose students score their average on one test of 100.
    void classFile(const std::string& name, const std::string& subject, const std::string& period,
                   const std::vector<std::pair<std::string, std::int16_t>>& students) {
        datafiles::ClassFile cls;
        cls.subject = subject;
        cls.period = period;
        cls.gradingMethod = "P";
        cls.assignments = {{"Test 1", "TESTS", "", 100}};
        for (const auto& [student, score] : students) cls.students.push_back({student, {score}});
        datafiles::writeClassFile(dir / name, cls);
    }
    void summary(int period, const std::vector<datafiles::SummaryClass>& classes) {
        datafiles::writePeriodSummary(dir / datafiles::periodSummaryName(period), classes);
    }

    TempFolder folder{"mrl-reports"};
    const std::filesystem::path dir = folder.root();
    ScriptedReportWorld scripted{dir};
    Dos* dos = &scripted.world.dos;
    HeadlessDisplay& display = scripted.display;
    ShellContext* shell = &scripted.world.shell;
    ClassData& classData = scripted.world.classData;
    ReportState& state = scripted.world.state;
    RecordingChartPresenter& charts = scripted.charts;
    ReportContext* report = &scripted.report;
};

// Counters 1..5 of a tally, for short comparisons.
inline std::vector<int> firstFive(const LetterTally& t) { return {t[1], t[2], t[3], t[4], t[5]}; }

}  // namespace mrl::testing
