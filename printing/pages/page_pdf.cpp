#include "printing/pages/page_pdf.h"

#include <hpdf.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace mrl {

namespace {

constexpr double kPointsPerDotAcross = 72.0 / 60.0, kPointsPerDotDown = 1.0;
constexpr double kPrintLine = kPrintLineInches * 72.0;

// libharu reports errors through a handler; the first one is kept.
void onError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
    auto* text = static_cast<std::string*>(data);
    if (text->empty()) text->assign("PDF error " + std::to_string(error) + "/" + std::to_string(detail));
}

}  // namespace

struct PdfPages::Doc {
    std::string error;
    HPDF_Doc pdf = nullptr;
    Doc() : pdf(HPDF_New(onError, &error)) {
        if (pdf == nullptr) error = "cannot start a PDF";
        else HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    }
    ~Doc() {
        // libharu 2.3 frees the parameters of a 1-bit image only once the
        // document has been written: a document given up is written to its
        // memory stream first.
        if (pdf != nullptr && !saved) HPDF_SaveToStream(pdf);
        if (pdf != nullptr) HPDF_Free(pdf);
    }
    bool saved = false;
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;
};

std::pair<double, double> paperPoints(PaperSize paper) {
    return paper == PaperSize::Letter ? std::pair{612.0, 792.0} : std::pair{595.276, 841.89};
}

std::pair<double, double> pageOrigin(PaperSize paper) { return {(paperPoints(paper).first - kPrintLine) / 2, 0.0}; }

PdfPages::PdfPages(PdfSheet sheet) : doc_(std::make_unique<Doc>()), sheet_(sheet) {}
PdfPages::~PdfPages() = default;

std::string PdfPages::add(const PrintedPage& page) {
    if (!doc_->error.empty()) return doc_->error;
    if (page.width <= 0 || page.height <= 0) return "the page is empty";
    // One bit per dot, a set bit printed, rows from the top. (libharu 2.3
    // paints set bits black with its "black is 1" flag off: the test holds
    // a rendering of the PDF against the dots.)
    const std::size_t rowBytes = (static_cast<std::size_t>(page.width) + 7) / 8;
    std::vector<HPDF_BYTE> bits(rowBytes * static_cast<std::size_t>(page.height), 0);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.dot(x, y)) bits[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)] |= static_cast<HPDF_BYTE>(0x80u >> (x % 8));

    HPDF_Page sheet = HPDF_AddPage(doc_->pdf);
    const auto [paperWidth, paperLength] = paperPoints(sheet_.paper);
    const double paperHeight = std::max(paperLength, page.formRows * kPointsPerDotDown);
    HPDF_Page_SetWidth(sheet, static_cast<HPDF_REAL>(paperWidth));
    HPDF_Page_SetHeight(sheet, static_cast<HPDF_REAL>(paperHeight));
    if (sheet_.upright) HPDF_Page_SetRotate(sheet, 90);
    HPDF_Image image = HPDF_Image_LoadRaw1BitImageFromMem(doc_->pdf, bits.data(), static_cast<HPDF_UINT>(page.width),
                                                          static_cast<HPDF_UINT>(page.height),
                                                          static_cast<HPDF_UINT>(rowBytes), HPDF_FALSE, HPDF_TRUE);
    if (image == nullptr || !doc_->error.empty()) return doc_->error.empty() ? "cannot add the page" : doc_->error;
    const auto [left, top] = pageOrigin(sheet_.paper);
    const double width = page.width * kPointsPerDotAcross, height = page.height * kPointsPerDotDown;
    HPDF_Page_DrawImage(sheet, image, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(paperHeight - top - height),
                        static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height));
    if (!doc_->error.empty()) return doc_->error;
    ++pages_;
    return {};
}

std::string PdfPages::save(std::FILE* out) {
    if (!doc_->error.empty()) return doc_->error;
    doc_->saved = true;
    if (HPDF_SaveToStream(doc_->pdf) != HPDF_OK) return "cannot make the PDF";
    std::vector<HPDF_BYTE> buffer(65536);
    for (;;) {
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(buffer.size());
        HPDF_STATUS status = HPDF_ReadFromStream(doc_->pdf, buffer.data(), &size);
        if (size > 0 && std::fwrite(buffer.data(), 1, size, out) != size) return "cannot write the PDF";
        if (status == HPDF_STREAM_EOF) break;
        if (status != HPDF_OK) return "cannot make the PDF";
    }
    return std::fflush(out) == 0 ? std::string() : "cannot write the PDF";
}

std::string PdfPages::save(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) return "cannot write " + file.string();
    std::string error = save(out);
    if (std::fclose(out) != 0 && error.empty()) error = "cannot write " + file.string();
    if (error.empty() && std::rename(temporary.c_str(), file.c_str()) != 0) error = "cannot write " + file.string();
    if (!error.empty()) ::unlink(temporary.c_str());
    return error;
}

}  // namespace mrl
