#include "mrlreport/picture_output.h"

#include "platform/termgfx/png_snapshot.h"
#include "printing/pages/print_pdf.h"

namespace mrl::report {

std::string pngOfChart(const CollectedChart& chart) {
    std::vector<std::uint8_t> png = encodePng(chart.frame);
    return {png.begin(), png.end()};
}

std::string printoutOfChart(const CollectedChart& chart) { return {chart.printout.begin(), chart.printout.end()}; }

std::string writeChartsPdf(const ReportDocument& doc, const std::filesystem::path& pdf, PrinterModel printMode,
                           PdfSheet sheet) {
    // Each printout ends with a form feed, so each chart is a page of its own.
    std::string stream;
    for (const CollectedChart& chart : doc.charts) stream += printoutOfChart(chart);
    return writePrintStreamPdf(stream, pdf, sheet, printMode);
}

}  // namespace mrl::report
