/*
 * Writes a small, repeatable year of data and names the files in it. The two listing functions
 * never look at the disk: they rebuild the paths from the same name patterns and the same
 * kYearPeriods as the writer, so a change to a name or a class count has to be made in both
 * places.
 */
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
        // Subject and period are set once here; the loop over the periods changes only the
        // students.
        classes.push_back({cls.subject, cls.period, {}});
    }
    // 4000 records: four classes of 67 students in every period, the fifth
    // with 66 in periods 1 to 4 and 65 after (334 and 333 a file).
    for (int p = 1; p <= kYearPeriods; ++p) {
        for (int c = 0; c < 5; ++c) {
            // Four files of 334 and eight of 333 make 1336 + 2664 = 4000.
            const int students = c < 4 ? 67 : p <= 4 ? 66 : 65;
            // The vector is reused for every period; without this, period 2 would also carry the
            // students of period 1.
            classes[c].students.clear();
            for (int s = 0; s < students; ++s)
                classes[c].students.push_back(
                    {"Student " + std::to_string(s), static_cast<std::int16_t>(60 + (s * 7 + c) % 41)});
        }
        datafiles::writePeriodSummary(dir / datafiles::periodSummaryName(p), classes);
    }
}

std::vector<std::filesystem::path> yearSummaryFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (int p = 1; p <= kYearPeriods; ++p) files.push_back(dir / datafiles::periodSummaryName(p));
    return files;
}

std::vector<std::filesystem::path> yearReportFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files{dir / "Scoring.!!!"};
    for (int c = 0; c < 5; ++c) files.push_back(dir / ("CLASS" + std::to_string(c)));
    for (const auto& summary : yearSummaryFiles(dir)) files.push_back(summary);
    return files;
}

}  // namespace mrl::bench
