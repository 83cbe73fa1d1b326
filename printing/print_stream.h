#pragma once
// The print viewer's printer: it reads what a 9-pin dot-matrix printer was
// sent (line spacing, bit-image data, CR, LF, form feed, and the other
// commands of the Epson FX and IBM Graphics/Proprinter sets, which it steps
// over) and lays the dots on pages: 60 dots per inch across, 72 down.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printing/printer_model.h"

namespace mrl {

// A form as it leaves the printer: what was printed on it, from its top
// left corner, as wide and tall as the printing reaches.
struct PrintedPage {
    int width = 0;                   // dot columns (1/60 inch), at most the print line
    int height = 0;                  // dot rows (1/72 inch), from the top of the form
    int formRows = 0;                // the form's length in dot rows
    std::vector<std::uint8_t> dots;  // width * height, 1 where a dot is printed

    [[nodiscard]] bool dot(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && dots[static_cast<std::size_t>(y * width + x)] != 0;
    }
};

// Which printer's commands a stream is for: a model, or none to tell from the
// stream (ESC 2 straight after the first ESC A n, before anything is
// printed, is the IBM way).
using StreamModel = std::optional<PrinterModel>;

// Reads a stream in pieces of any size, as the printer prints it on
// continuous paper: a form is 11 inches long, or what ESC C sets; a form feed
// or the end of the form goes on to the next one, and a line printed across
// the end of a form goes on at the top of the next. Each form is handed on
// as a page as soon as the paper has left it, so only one is held; forms
// with nothing printed are left out. Image data beyond the 8-inch print
// line is dropped, as the printer drops it (and counted).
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
    // Image columns beyond the print line, left out.
    [[nodiscard]] std::size_t clippedColumns() const;
    // After finish: the command the stream ended inside ("ESC K in its image
    // data (12 bytes short)"), or empty when it ended between commands.
    [[nodiscard]] const std::string& endedInside() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole stream at once: every printed page.
std::vector<PrintedPage> renderPrintStream(std::string_view stream, StreamModel model = std::nullopt);

}  // namespace mrl
