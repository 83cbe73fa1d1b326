#pragma once
// What one run of a report gives, ready for the output formats: the report's
// name, the data folder, and every chart collected, in the report's order.
#include <filesystem>
#include <string>
#include <vector>

#include "mrlreport/chart_collector.h"
#include "mrlreport/report_run.h"

namespace mrl::report {

struct ReportDocument {
    ReportKind kind = ReportKind::Current;
    int period = 0;  // ReportKind::Period
    std::filesystem::path data;
    std::vector<CollectedChart> charts;
};

// The first part of every output file's name: "current", "period-03", "year".
std::string outputBaseName(const ReportDocument& doc);

// The letter a student earned under the chart's letter set; "" for none.
std::string earnedLetter(const CollectedChart& chart, const CountedStudent& student);

}  // namespace mrl::report
