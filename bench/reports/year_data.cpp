#include "bench/reports/year_data.h"

#include <string>

#include "formats/data_files.h"

namespace mrl::bench {

void writeYearData(const std::filesystem::path& dir) {
    datafiles::ScoringIndex index;
    for (int c = 0; c < 5; ++c) index.slots.push_back({"CLASS" + std::to_string(c), {{"TESTS", 100}}});
    datafiles::writeScoringIndex(dir / "Scoring.!!!", index);
    std::vector<datafiles::SummaryClass> classes;
    for (int c = 0; c < 5; ++c) {
        datafiles::ClassFile cls;
        cls.subject = "SUBJECT" + std::to_string(c);
        cls.period = std::to_string(c + 1);
        datafiles::writeClassFile(dir / ("CLASS" + std::to_string(c)), cls);
        datafiles::SummaryClass sc{cls.subject, cls.period, {}};
        // 5 classes x 66 or 67 students x 12 periods = 4000 records.
        int students = c < 4 ? 67 : 64;
        for (int s = 0; s < students; ++s)
            sc.students.push_back({"Student " + std::to_string(s), static_cast<std::int16_t>(60 + (s * 7 + c) % 41)});
        classes.push_back(sc);
    }
    for (int p = 1; p <= kYearPeriods; ++p) datafiles::writePeriodSummary(dir / datafiles::periodSummaryName(p), classes);
}

std::vector<std::filesystem::path> yearSummaryFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (int p = 1; p <= kYearPeriods; ++p) files.push_back(dir / datafiles::periodSummaryName(p));
    return files;
}

}  // namespace mrl::bench
