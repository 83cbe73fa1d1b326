#pragma once
// The pictures of the charts: each chart's screen as a PNG, its printer dump
// as PrintGraph sends it, and all printouts of a run as one PDF.
#include <filesystem>
#include <string>

#include "mrlreport/report_document.h"
#include "printing/pages/page_pdf.h"
#include "printing/printer_model.h"

namespace mrl::report {

// One PNG pixel per framebuffer pixel, in the screen's palette.
std::string pngOfChart(const CollectedChart& chart);
// The printer dump's bytes.
std::string printoutOfChart(const CollectedChart& chart);
// The printouts as the print viewer shows them on paper: one A4 page per
// chart, read in the command set of the print mode. "" on success, else a
// one-line reason.
std::string writeChartsPdf(const ReportDocument& doc, const std::filesystem::path& pdf, PrinterModel printMode,
                           PdfSheet sheet);

}  // namespace mrl::report
