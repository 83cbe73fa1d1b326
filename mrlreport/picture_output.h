#pragma once
// The pictures of a chart: its screen as a PNG, its printer dump as
// PrintGraph sends it (a run's printouts make its PDF, PrintStreamPdf).
#include <string>

#include "mrlreport/report_document.h"

namespace mrl::report {

// One PNG pixel per framebuffer pixel, in the screen's palette.
std::string pngOfChart(const CollectedChart& chart);
// The printer dump's bytes.
std::string printoutOfChart(const CollectedChart& chart);

}  // namespace mrl::report
