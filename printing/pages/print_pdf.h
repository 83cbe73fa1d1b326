#pragma once
// A printer byte stream (a chart printout) straight to a PDF file.
#include <filesystem>
#include <string>
#include <string_view>

#include "printing/pages/page_pdf.h"
#include "printing/print_stream.h"

namespace mrl {

// A printer stream given piece by piece (one chart's printout at a time),
// each printed page added to the PDF as the paper leaves it: the stream
// itself is never held.
class PrintStreamPdf {
public:
    explicit PrintStreamPdf(PdfSheet sheet = {}, StreamModel model = std::nullopt);
    PrintStreamPdf(const PrintStreamPdf&) = delete;
    PrintStreamPdf& operator=(const PrintStreamPdf&) = delete;

    void feed(std::string_view bytes);
    // Ends the stream and writes the PDF. Empty on success, otherwise a
    // one-line reason ("nothing printed", "cannot write FILE"); no file is
    // left behind on failure.
    std::string save(const std::filesystem::path& pdf);

private:
    PdfPages document_;
    std::string error_;
    PrintStreamReader reader_;
};

// One sheet per printed page of `stream`, at its true size on the sheet.
// Empty on success, otherwise a one-line reason as PrintStreamPdf::save.
std::string writePrintStreamPdf(std::string_view stream, const std::filesystem::path& pdf, PdfSheet sheet = {},
                                StreamModel model = std::nullopt);

}  // namespace mrl
