#pragma once
// The reports' questions answered from mrlreport's command line: the classes
// of --classes, the period of `period N`, a what-if scale in place of the
// index's, no printing; a missing scoring index or class is bad data, and an
// error box becomes a note.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classdata/class_data.h"
#include "mrlreport/chart_collector.h"
#include "mrlreport/letter_scale.h"
#include "reports/report_dialogs.h"
#include "shell/shell_context.h"

namespace mrl::report {

struct BatchAnswers {
    std::vector<std::string> classes;  // empty: every used slot
    std::optional<std::vector<ScaleEntry>> scale;
    int period = 0;                    // the breakdown report's; 0: none asked for
};

class BatchReportDialogs : public ReportDialogs {
public:
    BatchReportDialogs(ShellContext& shell, ClassData& data, ChartCollector& collector, BatchAnswers answers)
        : shell_(shell), data_(data), collector_(collector), answers_(std::move(answers)) {}
    void showSetupScreen(std::string_view) override {}
    void scoringIndexNotLoaded() override;  // throws BadData
    void scoringIndexLoaded() override;
    void noClassFile() override;  // throws BadData
    bool chooseClasses() override;  // throws UnknownClass
    void choosePrintMode() override {}
    bool askPeriod(std::uint8_t& period) override;
    void showError(const std::string& message) override;

private:
    ShellContext& shell_;
    ClassData& data_;
    ChartCollector& collector_;
    BatchAnswers answers_;
};

// "YearEnd.!03" for period 3, named as the reports name it.
std::string periodFileName(int period);

}  // namespace mrl::report
