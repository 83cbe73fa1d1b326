#include "mrlreport/chart_collector.h"

#include "base/text.h"
#include "classdata/class_data.h"
#include "graph/graph_screen.h"
#include "printing/chart_dump.h"

namespace mrl::report {

namespace {

// The students a chart keeps for its list: far above any class (a class
// file holds 45), so that only a damaged file reaches it, and memory stays
// bounded by the charts rather than by the file. The counts are the chart's
// own and take in every student.
constexpr std::size_t kStudentsKept = 1000;
constexpr std::size_t kStudentsKeptOverall = kStudentsKept * kClassSlots;

}  // namespace

ChartCollector::ChartCollector(ShellContext& shell, CollectOptions options, ChartSink sink)
    : options_(std::move(options)),
      sink_(std::move(sink)),
      graph_(options_.graphics),
      graphContext_(shell, graph_, printer_) {
    // The interactive program shows the kernel's error text in the error box
    // and goes on to fail at the first chart; here it ends the run at once.
    graphContext_.errorBox = [](const std::string& message) { throw GraphicsUnavailable(message); };
}

void ChartCollector::startGraphics() {
    if (draws()) StartGraphics(graphContext_);
}

void ChartCollector::drawChart(const ChartInput& input) {
    CollectedChart& chart = chart_;
    chart.input = input;
    chart.overall = overallNext_;
    for (const CountedStudent& s : pending_) {
        if (all_.size() < kStudentsKeptOverall) all_.push_back(s);
        else ++allLeftOut_;
    }
    allLeftOut_ += pendingLeftOut_;
    chart.students = overallNext_ ? all_ : pending_;
    const std::size_t leftOut = overallNext_ ? allLeftOut_ : pendingLeftOut_;
    if (leftOut > 0)
        note(
            "a chart of more students than any class holds: it counts them all, its list of students shows the first " +
            std::to_string(chart.students.size()));
    pending_.clear();
    pendingLeftOut_ = 0;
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
    sink_(chart);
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
    this->note(std::move(note));
}

void ChartCollector::countedStudent(const CountedStudent& student) {
    if (pending_.size() < kStudentsKept) pending_.push_back(student);
    else ++pendingLeftOut_;
}

void ChartCollector::note(std::string text) {
    // A damaged file gives the same problem for record after record: one
    // line each kind, with the count.
    auto [at, added] = noteIndex_.try_emplace(text, notes_.size());
    if (added) {
        notes_.push_back({std::move(text), 1});
    } else {
        ++notes_[at->second].count;
    }
}

std::vector<std::string> ChartCollector::notes() const {
    std::vector<std::string> lines;
    for (const Note& n : notes_)
        lines.push_back(n.count == 1 ? n.text : n.text + " (" + std::to_string(n.count) + " times)");
    return lines;
}

void ChartCollector::endsWithoutCharts(std::string_view why) {
    if (!why.empty()) throw ReportEndedEarly(std::string(why));
    if (notes_.empty()) throw ReportEndedEarly("the report has nothing to chart");
    Note last = notes_.back();
    notes_.pop_back();
    noteIndex_.erase(last.text);
    throw ReportEndedEarly(last.text);
}

}  // namespace mrl::report
