#include "mrlreport/chart_collector.h"

#include "graph/graph_screen.h"
#include "graph/print_graph.h"

namespace mrl::report {

ChartCollector::ChartCollector(ShellContext& shell, CollectOptions options)
    : options_(std::move(options)), graph_(options_.graphics), graphContext_(shell, graph_, printer_) {
    // The interactive program shows the kernel's error text in the error box
    // and goes on to fail at the first chart; here it ends the run at once.
    graphContext_.errorBox = [](const std::string& message) { throw GraphicsUnavailable(message); };
}

void ChartCollector::startGraphics() {
    if (draws()) StartGraphics(graphContext_);
}

void ChartCollector::drawChart(const ChartInput& input) {
    CollectedChart chart;
    chart.input = input;
    chart.letterSet = input.letters.str();
    chart.overall = overallNext_;
    all_.insert(all_.end(), pending_.begin(), pending_.end());
    chart.students = overallNext_ ? all_ : pending_;
    pending_.clear();
    overallNext_ = false;

    if (draws()) {
        // The same steps as the interactive chart with P pressed at its key
        // wait: the picture, the whole screen as the viewport, the dump, and
        // the screen cleared for the next chart.
        graph_.chart = input;
        DrawLetterChartPicture(graphContext_);
        GraphicsKernel& kernel = graph_.kernel;
        if (options_.pictures) chart.frame = kernel.framebuffer();
        if (options_.printouts) {
            kernel.setViewport(0, 0, kernel.maxX(), kernel.maxY(), true);
            PrintGraph(kernel, printer_, options_.printMode);
            chart.printout = printer_.bytes();
            printer_.clear();
        }
        kernel.clearDevice();
    }
    charts_.push_back(std::move(chart));
}

void ChartCollector::closeGraphics() {
    if (draws()) CloseGraphics(graphContext_);
}

void ChartCollector::showNotice(std::string_view text) {
    if (draws()) ShowGraphicsNotice(graphContext_, text);
}

void ChartCollector::classFileUnreadable(const CountedString<20>& fileName) {
    std::string note(1, '"');
    note.append(fileName.view()).append("\" cannot be read as a class grading file (");
    note.append(whyUnreadable(fileName.str())).append("); charted without students");
    notes_.push_back(std::move(note));
}

void ChartCollector::countedStudent(const CountedStudent& student) { pending_.push_back(student); }

void ChartCollector::endsWithoutCharts(std::string_view why) {
    if (!why.empty()) throw ReportEndedEarly(std::string(why));
    std::string last = notes_.empty() ? std::string("the report has nothing to chart") : notes_.back();
    if (!notes_.empty()) notes_.pop_back();
    throw ReportEndedEarly(last);
}

}  // namespace mrl::report
