#pragma once
// The print viewer's printer: it reads what a 9-pin dot-matrix printer was
// sent (line spacing, bit-image data, CR, LF, form feed, and the other
// commands of the Epson FX and IBM Graphics/Proprinter sets, which it steps
// over) and lays the dots on pages: 60 dots per inch across, 72 down.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "printing/printer_model.h"

namespace mrl {

struct PrintedPage {
    int width = 0;   // dot columns (1/60 inch)
    int height = 0;  // dot rows (1/72 inch), from the top of the page
    std::vector<std::uint8_t> dots;  // width * height, 1 where a dot is printed

    [[nodiscard]] bool dot(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && dots[static_cast<std::size_t>(y * width + x)] != 0;
    }
};

// Which printer's commands a stream is for: a model, or none to tell from the
// stream (ESC 2 straight after the first ESC A n, before anything is
// printed, is the IBM way).
using StreamModel = std::optional<PrinterModel>;

// Pages are as wide and tall as what was printed on them; a page larger than
// kMaxPageDots either way is cut there. Pages with nothing printed are left out.
constexpr int kMaxPageDots = 4096;

// Reads a stream in pieces of any size and hands on each page as soon as it
// ends (form feed, or the end of the stream), so only one page is held.
class PrintStreamReader {
public:
    // Called with each finished page; a false answer stops the reading.
    using PageSink = std::function<bool(const PrintedPage&)>;
    PrintStreamReader(StreamModel model, PageSink sink);
    ~PrintStreamReader();
    PrintStreamReader(const PrintStreamReader&) = delete;
    PrintStreamReader& operator=(const PrintStreamReader&) = delete;

    // False once the sink has said stop.
    bool feed(std::string_view bytes);
    // The end of the stream: the page in progress is handed on.
    bool finish();

    // Bytes the printer does not know: ESC and the letter of a command of
    // neither command set, and control codes that are no command.
    [[nodiscard]] std::size_t unknownBytes() const;
    [[nodiscard]] std::size_t pagesHandedOn() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole stream at once: every printed page.
std::vector<PrintedPage> renderPrintStream(std::string_view stream, StreamModel model = std::nullopt);

}  // namespace mrl
