#pragma once
// The data folders the mrlreport tests chart: the demo data and the worked
// cases of the three reports, written by the format writer.
#include <filesystem>
#include <string>

#include "formats/data_files.h"
#include "tests/support/demo_data.h"
#include "tests/support/ten_point_scale.h"

namespace mrl::testing {

// Points-method classes whose students score their average on one test of 100.
struct SimpleClass {
    std::string file, subject, period;
    std::vector<std::pair<std::string, std::int16_t>> students;
};

inline void writeSimpleClasses(const std::filesystem::path& dir, const std::vector<SimpleClass>& classes) {
    datafiles::ScoringIndex index;
    index.scale = tenPointScale();
    for (const SimpleClass& c : classes) {
        index.slots.push_back({c.file, {{"TESTS", 100}}});
        datafiles::ClassFile cls;
        cls.subject = c.subject;
        cls.period = c.period;
        cls.gradingMethod = "P";
        cls.assignments = {{"Test 1", "TESTS", "", 100}};
        for (const auto& [name, score] : c.students) cls.students.push_back({name, {score}});
        datafiles::writeClassFile(dir / c.file, cls);
    }
    datafiles::writeScoringIndex(dir / "Scoring.!!!", index);
}

// The current report's worked case: three classes, the first with averages
// 95, 85, 85, 59 (A 1, B 2, F 1), and a subject kept in its stored case.
inline void writeCurrentWorkedCase(const std::filesystem::path& dir) {
    writeSimpleClasses(dir, {{"CLASS1", "Algebra", "2", {{"Ann", 95}, {"Bo", 85}, {"Cy", 85}, {"Di", 59}}},
                             {"PHYS", "PHYSICS", "3", {{"Ed", 72}, {"Flo", 91}}},
                             {"EMPTY", "Art", "5", {}}});
}

// The breakdown's worked case: period 3 with MATH 2 (95, 85, 72) and
// science 4b (88, 55).
inline void writeBreakdownWorkedCase(const std::filesystem::path& dir) {
    writeSimpleClasses(dir, {{"MATH", "MATH", "2", {{"Ann", 95}}}});
    datafiles::writePeriodSummary(dir / datafiles::periodSummaryName(3),
                                  {{"MATH", "2", {{"Ann", 95}, {"Bo", 85}, {"Cy", 72}}},
                                   {"science", "4b", {{"Di", 88}, {"Ed", 55}}}});
}

// The year-to-date worked case: MATH 2 in periods 01 and 02, ART 5 only in
// 02; a student with 89 and 90 (mean 89.5, rounds to 90), one with 89, 89
// and 90 across classes, two names that differ in case only.
inline void writeYearWorkedCase(const std::filesystem::path& dir) {
    writeSimpleClasses(dir, {{"MATH", "Math", "2", {{"Ann", 90}}}, {"ART", "Art", "5", {{"Bo", 80}}}});
    datafiles::writePeriodSummary(dir / datafiles::periodSummaryName(1),
                                  {{"MATH", "2", {{"Ann", 89}, {"ann", 70}, {"Cy", 89}}}});
    datafiles::writePeriodSummary(dir / datafiles::periodSummaryName(2),
                                  {{"math", "2", {{"Ann", 90}, {"Cy", 89}}}, {"ART", "5", {{"Bo", 90}, {"Cy", 59}}}});
}

}  // namespace mrl::testing
