#include "printing/pages/print_pdf.h"

namespace mrl {

std::string writePrintStreamPdf(std::string_view stream, const std::filesystem::path& pdf, PdfSheet sheet,
                                StreamModel model) {
    PdfPages document(sheet);
    std::string error;
    PrintStreamReader reader(model, [&](const PrintedPage& page) {
        error = document.add(page);
        return error.empty();
    });
    reader.feed(stream);
    reader.finish();
    if (!error.empty()) return error;
    if (document.pages() == 0) return "nothing printed";
    return document.save(pdf);
}

}  // namespace mrl
