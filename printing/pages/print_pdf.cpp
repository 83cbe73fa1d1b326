/*
 * Feeds a printer stream through a reader whose sink adds each page to a PDF, which save then
 * writes.
 */
#include "printing/pages/print_pdf.h"

namespace mrl {

PrintStreamPdf::PrintStreamPdf(PdfSheet sheet, StreamModel model)
    : document_(sheet), reader_(model, [this](const PrintedPage& page) {
          error_ = document_.add(page);
          return error_.empty();
      }) {}

void PrintStreamPdf::feed(std::string_view bytes) { reader_.feed(bytes); }

std::string PrintStreamPdf::save(const std::filesystem::path& pdf) {
    // The last page is handed on only here, and adding it can still set error_, so this comes
    // before the test.
    reader_.finish();
    if (!error_.empty()) return error_;
    if (document_.pages() == 0) return "nothing printed";
    return document_.save(pdf);
}

std::string writePrintStreamPdf(std::string_view stream, const std::filesystem::path& pdf, PdfSheet sheet,
                                StreamModel model) {
    PrintStreamPdf document(sheet, model);
    document.feed(stream);
    return document.save(pdf);
}

}  // namespace mrl
