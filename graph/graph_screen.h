#pragma once
// The graph screen and the bar chart: starting graphics for a report, the
// heading and frame, the chart of one ChartInput and its key wait.
#include "base/counted_string.h"
#include "graph/graph_state.h"

namespace mrl {

// Starts the kernel with the driver and mode of GraphScreen and the program
// directory's driver files; a failure is shown with the error box.
void StartGraphics(GraphContext& g);
// Closes the kernel (nothing when it never started) and goes back to the text screen.
void CloseGraphics(GraphContext& g);
// Clears the screen, writes the heading, frames the area below it and leaves
// the inner area as the viewport.
void PrepareGraphScreen(GraphContext& g, const CountedString<255>& heading);
// A rectangle along the edges of the current viewport, colour 15.
void FrameViewport(GraphicsKernel& kernel);
// Draws the chart of g.state.chart, then AwaitNextOrPrint.
void DrawLetterChart(GraphContext& g);
// The picture of DrawLetterChart alone, without the key wait: the chart as
// the screen shows it, for a program that keeps it instead of showing it.
void DrawLetterChartPicture(GraphContext& g);
// Waits for Enter, P or p; P or p prints the screen when the print mode allows.
// Clears the screen before it returns.
void AwaitNextOrPrint(GraphContext& g);

// Text size 2, left and top, colour 15, on a cleared whole screen: the notice
// a report shows while it prepares its charts.
void ShowGraphicsNotice(GraphContext& g, std::string_view text);

}  // namespace mrl
