#pragma once
// The data folder of the year-to-date measurements: a scoring index of five
// classes, their class grading files, and twelve summary files holding 4000
// student records in all.
#include <filesystem>
#include <vector>

namespace mrl::bench {

inline constexpr int kYearPeriods = 12;

void writeYearData(const std::filesystem::path& dir);
// The summary files writeYearData wrote, period 01 first.
std::vector<std::filesystem::path> yearSummaryFiles(const std::filesystem::path& dir);
// Every file the year-to-date report reads there: the scoring index, the
// class files and the summary files.
std::vector<std::filesystem::path> yearReportFiles(const std::filesystem::path& dir);

}  // namespace mrl::bench
