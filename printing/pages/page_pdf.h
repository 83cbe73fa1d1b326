#pragma once
// Printed pages as a PDF: each form on a sheet of A4 or Letter at its true
// size (a dot is 1/60 inch across and 1/72 inch down), so it prints on any
// printer as the 9-pin printer would have printed it. The sheet only frames
// the form: the form's top at the sheet's top, its 8-inch print line
// centred across; a form longer than the sheet makes the sheet as long.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "printing/print_stream.h"

namespace mrl {

enum class PaperSize { A4, Letter };

struct PdfSheet {
    PdfSheet(PaperSize p = PaperSize::A4, bool turned = false) : paper(p), upright(turned) {}
    PaperSize paper;
    // The sheet shown turned a quarter turn clockwise (/Rotate 90), so a
    // chart, printed turned the other way, reads upright on the screen.
    bool upright;
};

// A PDF document being made, one sheet per added page. Each sheet is
// written out (to a temporary file) as it is added: a document of any
// number of sheets needs the memory of one.
class PdfPages {
public:
    explicit PdfPages(PdfSheet sheet);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // Empty on success, otherwise what went wrong.
    std::string add(const PrintedPage& page);
    [[nodiscard]] int pages() const { return pages_; }
    // Writes the document (through a temporary name beside `file`, so no
    // half-written PDF is left), or to `out`.
    std::string save(const std::filesystem::path& file);
    std::string save(std::FILE* out);

private:
    struct Doc;
    std::unique_ptr<Doc> doc_;
    PdfSheet sheet_;
    int pages_ = 0;
};

// The paper's size in points (1/72 inch): width, height.
std::pair<double, double> paperPoints(PaperSize paper);

// Where a form's top left corner lies on the paper, in points from the
// paper's top left: the 8-inch print line of the printer centred across,
// at the top.
std::pair<double, double> pageOrigin(PaperSize paper);

}  // namespace mrl
