#pragma once
// One report run without a teacher: the data folder as the run's drive, the
// scoring index loaded, the classes of the command line chosen, an optional
// what-if scale, the period of the command line; the report's own code then
// runs and its charts are collected.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "mrlreport/chart_collector.h"
#include "mrlreport/letter_scale.h"
#include "reports/report_table.h"

namespace mrl::report {

struct RunRequest {
    ReportKind kind = ReportKind::Current;
    int period = 0;                          // a report that asks for a period: 1..12
    std::filesystem::path data;              // the data folder (a host path)
    std::vector<std::string> classes;        // empty: every used slot
    std::optional<std::vector<ScaleEntry>> scale;
    CollectOptions collect;
    std::filesystem::path programDirectory;  // where the graphics driver files are
};

struct RunResult {
    std::vector<std::string> notes;  // what the report passed over, one line each
};

// The data make the report end before its charts; the message says what.
struct BadData : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A class of --classes that the scoring index does not name.
struct UnknownClass : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Each chart goes to `sink` as the report makes it, in the report's order.
// Throws BadData, UnknownClass or GraphicsUnavailable (and whatever `sink`
// throws).
RunResult runReport(const RunRequest& request, const ChartSink& sink);

// The report's command name: "current", "period" or "year".
std::string reportName(ReportKind kind);

}  // namespace mrl::report
