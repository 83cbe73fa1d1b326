#include "graph/chart_presenter.h"

#include "graph/graph_screen.h"

namespace mrl {

void KernelChartPresenter::startGraphics() { StartGraphics(graph_); }

void KernelChartPresenter::drawChart(const ChartInput& input) {
    // The graph program's reports fill the graph state's own ChartInput.
    if (&input != &graph_.state.chart) graph_.state.chart = input;
    DrawLetterChart(graph_);
}

void KernelChartPresenter::closeGraphics() { CloseGraphics(graph_); }

void KernelChartPresenter::showNotice(std::string_view text) { ShowGraphicsNotice(graph_, text); }

}  // namespace mrl
