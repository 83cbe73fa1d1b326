/*
 * Encodes a collected chart's framebuffer as PNG bytes and copies its printer dump unchanged, each
 * returned as a byte string.
 */
#include "mrlreport/picture_output.h"

#include "platform/termgfx/png_snapshot.h"

namespace mrl::report {

std::string pngOfChart(const CollectedChart& chart) {
    std::vector<std::uint8_t> png = encodePng(chart.frame);
    return {png.begin(), png.end()};
}

std::string printoutOfChart(const CollectedChart& chart) { return {chart.printout.begin(), chart.printout.end()}; }

}  // namespace mrl::report
