#pragma once
// The seam between the reports and the graph screen: the reports start the
// graphics, hand over one ChartInput per chart and close the graphics again,
// without knowing whether anything is drawn.
#include <string>
#include <string_view>
#include <vector>

#include "graph/chart_types.h"
#include "graph/graph_state.h"

namespace mrl {

class ChartPresenter {
public:
    virtual ~ChartPresenter() = default;
    virtual void startGraphics() = 0;
    // Draws the chart, waits for the teacher's key and prints on request.
    virtual void drawChart(const ChartInput& input) = 0;
    virtual void closeGraphics() = 0;
    // A notice on the cleared graphics screen while a report works.
    virtual void showNotice(std::string_view text) = 0;
};

// Over the real kernel: StartGraphics, DrawLetterChart, CloseGraphics.
class KernelChartPresenter : public ChartPresenter {
public:
    explicit KernelChartPresenter(GraphContext& graph) : graph_(graph) {}
    void startGraphics() override;
    void drawChart(const ChartInput& input) override;
    void closeGraphics() override;
    void showNotice(std::string_view text) override;

private:
    GraphContext& graph_;
};

// For tests of the reports: keeps every chart handed in, draws nothing.
class RecordingChartPresenter : public ChartPresenter {
public:
    void startGraphics() override { ++starts; }
    void drawChart(const ChartInput& input) override { charts.push_back(input); }
    void closeGraphics() override { ++closes; }
    void showNotice(std::string_view text) override { notices.emplace_back(text); }

    std::vector<ChartInput> charts;
    std::vector<std::string> notices;
    int starts = 0;
    int closes = 0;
};

}  // namespace mrl
