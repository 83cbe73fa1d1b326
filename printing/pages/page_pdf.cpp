/*
 * Builds a PDF in two stages. Each add packs a page's dots into a compressed one-bit image and
 * appends three objects to a temporary file, noting where each begins. save then writes the
 * header, copies that file behind it, and ends with the catalog, page tree and cross-reference
 * table, which need the final page count and offsets. The first failure to write the temporary
 * file is kept in Doc::error, and later calls to add and save return it.
 */
#include "printing/pages/page_pdf.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "printing/pages/whole_file.h"

namespace mrl {

namespace {

// A dot is 1.2 points across and 1 point down, so the two directions scale differently.
constexpr double kPointsPerDotAcross = 72.0 / 60.0, kPointsPerDotDown = 1.0;
constexpr double kPrintLine = kPrintLineInches * 72.0;

// Objects 1 and 2 are the catalog and the page tree, written last; each
// sheet then takes three: the page, its content and its image.
constexpr int kObjectsBeforePages = 2;
constexpr int kObjectsPerPage = 3;

// A length in points as PDF writes a number: at most four decimals, no
// trailing zeros ("595.276", "792").
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string s = text;
    // The format leaves four decimals, so trimming stops at the point at the latest: 792.0000
    // becomes "792." and then "792", while the zeros of 100 survive.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// The sheets' objects go to an unnamed temporary file as they are added, so
// a document of thousands of sheets holds no more than one in memory; only
// each object's place is kept for the cross-reference table.
struct PdfPages::Doc {
    std::string error;
    std::FILE* body = std::tmpfile();
    std::vector<std::uint64_t> offsets;  // of objects 3 on, from the body's start
    std::uint64_t written = 0;
    Doc() {
        if (body == nullptr) error = "cannot start a PDF: no temporary file";
    }
    ~Doc() {
        if (body != nullptr) std::fclose(body);
    }
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;

    void put(std::string_view bytes) {
        // Also keeps fwrite away from a null body, since the constructor sets the error when no
        // temporary file could be opened.
        if (!error.empty()) return;
        if (std::fwrite(bytes.data(), 1, bytes.size(), body) != bytes.size()) error = "cannot hold the PDF's pages";
        written += bytes.size();
    }
    void beginObject(int object) {
        // An offset's position in the list stands for its object number, starting at 3, so objects
        // must be begun in number order without gaps.
        offsets.push_back(written);
        put(concat(std::to_string(object), " 0 obj\n"));
    }
};

std::pair<double, double> paperPoints(PaperSize paper) {
    return paper == PaperSize::Letter ? std::pair{612.0, 792.0} : std::pair{595.276, 841.89};
}

// On Letter, an 8-inch line of 576 points leaves (612 - 576) / 2 = 18 points at the left.
std::pair<double, double> pageOrigin(PaperSize paper) { return {(paperPoints(paper).first - kPrintLine) / 2, 0.0}; }

PdfPages::PdfPages(PdfSheet sheet) : doc_(std::make_unique<Doc>()), sheet_(sheet) {}
PdfPages::~PdfPages() = default;

std::string PdfPages::add(const PrintedPage& page) {
    if (!doc_->error.empty()) return doc_->error;
    // An empty page or a failed compression returns before anything is written, so the document
    // stays usable for further pages.
    if (page.width <= 0 || page.height <= 0) return "the page is empty";
    // One bit per dot, a set bit printed, rows from the top; /Decode [1 0]
    // paints a set bit black.
    const std::size_t rowBytes = (static_cast<std::size_t>(page.width) + 7) / 8;
    // Each row starts on a new byte: a page 10 dots wide takes 2 bytes a row, and the dot at x = 9
    // is bit 0x40 of the second.
    std::vector<std::uint8_t> bits(rowBytes * static_cast<std::size_t>(page.height), 0);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.dot(x, y))
                bits[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(0x80u >> (x % 8));
    // compressBound gives the largest size the result can need; compress2 then replaces packedSize
    // with the real one, and the string is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(bits.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, bits.data(), static_cast<uLong>(bits.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return "cannot compress the page";
    packed.resize(packedSize);

    const auto [paperWidth, paperLength] = paperPoints(sheet_.paper);
    // A form of 1008 rows on Letter makes the sheet 1008 points high instead of 792.
    const double paperHeight = std::max(paperLength, page.formRows * kPointsPerDotDown);
    const auto [left, top] = pageOrigin(sheet_.paper);
    const double width = page.width * kPointsPerDotAcross, height = page.height * kPointsPerDotDown;
    // The first page gets objects 3, 4 and 5, the second 6, 7 and 8; save works out the same
    // numbers for the page tree.
    const int first = kObjectsBeforePages + kObjectsPerPage * pages_ + 1;
    // The matrix stretches the unit-square image to its size in points. PDF measures up from the
    // bottom, so a 200-point image on Letter sits at 792 - 200 = 592 to touch the top.
    const std::string content = concat("q ", number(width), " 0 0 ", number(height), " ", number(left), " ",
                                       number(paperHeight - top - height), " cm /Im1 Do Q\n");

    Doc& d = *doc_;
    d.beginObject(first);
    d.put(concat("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ", number(paperWidth), " ", number(paperHeight), "]",
                 sheet_.upright ? " /Rotate 90" : "", " /Resources << /XObject << /Im1 ", std::to_string(first + 2),
                 " 0 R >> >> /Contents ", std::to_string(first + 1), " 0 R >>\nendobj\n"));
    d.beginObject(first + 1);
    d.put(concat("<< /Length ", std::to_string(content.size()), " >>\nstream\n", content, "endstream\nendobj\n"));
    d.beginObject(first + 2);
    d.put(concat("<< /Type /XObject /Subtype /Image /Width ", std::to_string(page.width), " /Height ",
                 std::to_string(page.height), " /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]",
                 " /Filter /FlateDecode /Length ", std::to_string(packed.size()), " >>\nstream\n"));
    d.put(packed);
    // This line break comes after the data and is not part of the /Length given above.
    d.put("\nendstream\nendobj\n");
    if (!d.error.empty()) return d.error;
    // Counted only once all three objects are written, so the page tree does not list a sheet that
    // failed.
    ++pages_;
    return {};
}

std::string PdfPages::save(std::FILE* out) {
    Doc& d = *doc_;
    if (!d.error.empty()) return d.error;
    const std::string header = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::string tail;
    // The table runs by object number, so objects 1 and 2 come first here although they lie behind
    // the pages in the file.
    std::vector<std::uint64_t> places;  // every object's offset in the file, from object 1
    const std::uint64_t bodyEnd = header.size() + d.written;
    places.push_back(bodyEnd);
    tail += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    places.push_back(bodyEnd + tail.size());
    tail += "2 0 obj\n<< /Type /Pages /Kids [";
    for (int p = 0; p < pages_; ++p)
        tail += concat(p ? " " : "", std::to_string(kObjectsBeforePages + kObjectsPerPage * p + 1), " 0 R");
    tail += concat("] /Count ", std::to_string(pages_), " >>\nendobj\n");
    // Body offsets move by the header's 15 bytes, so object 3 lies at 15.
    for (std::uint64_t offset : d.offsets) places.push_back(header.size() + offset);
    const std::uint64_t xref = bodyEnd + tail.size();
    tail += concat("xref\n0 ", std::to_string(places.size() + 1), "\n0000000000 65535 f \n");
    for (std::uint64_t place : places) {
        char entry[24];
        // Each entry must be exactly 20 bytes, hence the padded numbers and the space before the
        // line break.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(place));
        tail += entry;
    }
    tail += concat("trailer\n<< /Size ", std::to_string(places.size() + 1), " /Root 1 0 R >>\nstartxref\n",
                   std::to_string(xref), "\n%%EOF\n");

    if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) return "cannot write the PDF";
    // The stream has to be flushed and repositioned before it can change from writing to reading.
    if (std::fflush(d.body) != 0 || std::fseek(d.body, 0, SEEK_SET) != 0) return "cannot make the PDF";
    std::vector<char> buffer(65536);
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), d.body)) > 0;)
        if (std::fwrite(buffer.data(), 1, n, out) != n) return "cannot write the PDF";
    // fread returns 0 at the end and on an error alike; only this test tells a complete copy from
    // a broken one.
    if (std::ferror(d.body) != 0) return "cannot make the PDF";
    if (std::fwrite(tail.data(), 1, tail.size(), out) != tail.size()) return "cannot write the PDF";
    // Buffered bytes may fail to reach the file only now, so the flush decides success.
    return std::fflush(out) == 0 ? std::string() : "cannot write the PDF";
}

std::string PdfPages::save(const std::filesystem::path& file) {
    return writeWholeFile(file, [this](std::FILE* out) { return save(out); });
}

}  // namespace mrl
