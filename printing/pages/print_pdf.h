#pragma once
// A printer byte stream (a chart printout) straight to a PDF file.
#include <filesystem>
#include <string>
#include <string_view>

#include "printing/pages/page_pdf.h"
#include "printing/print_stream.h"

namespace mrl {

// One sheet per printed page of `stream`, at its true size on the sheet.
// Empty on success, otherwise a one-line reason ("nothing printed", "cannot
// write FILE"); no file is left behind on failure.
std::string writePrintStreamPdf(std::string_view stream, const std::filesystem::path& pdf, PdfSheet sheet = {},
                                StreamModel model = std::nullopt);

}  // namespace mrl
