#pragma once
// A chart presenter that hands every chart a report makes to the run's
// outputs instead of waiting for the teacher's key: its ChartInput and letter
// set, the students the report counted for it, and, when asked for, the
// screen as the chart drawing code leaves it and the printer dump PrintGraph
// makes of it. No chart is kept after it is handed on, so a damaged period
// file of thousands of class-start records costs the memory of one chart.
// It also watches the report (ReportObserver) for the students and for what
// the report passes over.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "graph/chart_presenter.h"
#include "graph/graph_state.h"
#include "platform/printer/lpt_port.h"
#include "printing/printer_model.h"
#include "reports/report_observer.h"
#include "shell/shell_context.h"

namespace mrl::report {

struct CollectedChart {
    ChartInput input;
    // The bars' letters, in order: the chart input's own.
    [[nodiscard]] std::string_view letterSet() const { return input.letters.view(); }
    bool overall = false;   // the summary of all classes
    // A class chart: the students counted for it. The overall chart: every
    // student counted in the run.
    std::vector<CountedStudent> students;
    Framebuffer frame;                  // when pictures were asked for
    std::vector<std::uint8_t> printout; // when printouts were asked for
};

// The report stopped before its first chart because of its data.
struct ReportEndedEarly : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The graphics kernel did not start (its error text).
struct GraphicsUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CollectOptions {
    bool pictures = false;   // draw each chart and keep the screen
    bool printouts = false;  // keep each chart's printer dump
    PrinterModel printMode = PrinterModel::EpsonFx;
    GraphicsOptions graphics;
};

// Takes each chart as it is made; it is gone once the call returns.
using ChartSink = std::function<void(const CollectedChart&)>;

class ChartCollector : public ChartPresenter, public ReportObserver {
public:
    ChartCollector(ShellContext& shell, CollectOptions options, ChartSink sink);

    void startGraphics() override;
    void drawChart(const ChartInput& input) override;
    void closeGraphics() override;
    void showNotice(std::string_view text) override;

    void countedStudent(const CountedStudent& student) override;
    void overallChartFollows() override { overallNext_ = true; }
    void passedOver(std::string_view what) override { note(std::string(what)); }
    void classFileUnreadable(const CountedString<20>& fileName) override;
    // Throws ReportEndedEarly (with the error box's last message when `why` is empty).
    void endsWithoutCharts(std::string_view why) override;

    // The error box's messages go here too (one note each kind).
    void note(std::string text);
    // Tells why a class file cannot be read ("not found", its size).
    std::function<std::string(const std::string& fileName)> whyUnreadable = [](const std::string&) {
        return std::string("cannot be read");
    };

    // What the report passed over, in order, one line each.
    // A note given more than once says how often.
    [[nodiscard]] std::vector<std::string> notes() const;

private:
    [[nodiscard]] bool draws() const { return options_.pictures || options_.printouts; }

    CollectOptions options_;
    ChartSink sink_;
    GraphState graph_;
    CapturePort printer_;
    GraphContext graphContext_;
    bool overallNext_ = false;
    std::vector<CountedStudent> pending_;  // counted since the last class chart
    std::vector<CountedStudent> all_;      // counted in the whole run
    std::size_t pendingLeftOut_ = 0, allLeftOut_ = 0;  // counted past what the lists keep
    CollectedChart chart_;                             // the chart being handed on; its room reused
    struct Note {
        std::string text;
        std::size_t count = 0;
    };
    std::vector<Note> notes_;
    std::map<std::string, std::size_t> noteIndex_;  // text: its place in notes_
};

}  // namespace mrl::report
