#pragma once
// What one run of a report is, for the output formats: the report's name and
// the data folder. The charts come one by one, in the report's order, as the
// run makes them (ChartSink), and each output takes them in as they come.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "mrlreport/chart_collector.h"
#include "mrlreport/report_run.h"

namespace mrl::report {

struct ReportDocument {
    ReportKind kind = ReportKind::Current;
    int period = 0;  // a report that asks for a period
    std::filesystem::path data;
};

// Where an output's text goes, piece by piece.
using TextOut = std::function<void(std::string_view)>;

// The first part of every output file's name: "current", "period-03", "year".
std::string outputBaseName(const ReportDocument& doc);

// The letter a student earned under the chart's letter set; "" for none.
std::string earnedLetter(const CollectedChart& chart, const CountedStudent& student);

}  // namespace mrl::report
