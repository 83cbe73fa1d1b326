#include "printing/print_stream.h"

#include <algorithm>
#include <array>
#include <string>

#include "printing/escape_commands.h"
#include "printing/form_canvas.h"

namespace mrl {

namespace {

constexpr unsigned char NUL = 0, BS = 8, HT = 9, LF = 10, VT = 11, FF = 12, CR = 13, ESC = 27;
// Vertical positions are kept in 1/216 inch, the finest step (ESC 3 n, ESC J n).
constexpr int kSixthInch = 36, kEighthInch = 27, kSevenSeventySeconds = 21;
constexpr int kPerDotRow = 3;  // 1/216 inch steps in one dot row (1/72 inch)
constexpr int kTextDots = 6;   // a character at 10 per inch

bool isKnownControl(unsigned char c) {
    switch (c) {
        case 0: case 7: case 14: case 15: case 17: case 18: case 19: case 20: case 24: case 127: return true;
        default: return false;
    }
}

// The ESC * mode each of ESC K, L, Y and Z prints in until ESC ? says otherwise.
constexpr std::string_view kReassignable = "KLYZ";
constexpr std::array<int, 4> kPowerOnModes{0, 1, 2, 3};

std::string commandName(unsigned char letter) {
    if (letter > 32 && letter < 127) return std::string("ESC ") + static_cast<char>(letter);
    return "ESC " + std::to_string(letter);
}

}  // namespace

struct PrintStreamReader::State {
    enum class Mode { Text, Letter, Arguments, Data, UntilNul };

    StreamModel set;
    PageSink sink;
    bool stopped = false;
    // No model told: the first command was ESC A n; the next one tells it.
    bool deciding = false;
    std::size_t unknown = 0, pages = 0, clipped = 0;
    std::string endedInside;

    long long x = 0, y = 0;  // dot column; 1/216 inch from the top of the form
    int spacing = kSixthInch, pendingSpacing = kSixthInch;
    FormCanvas canvas{kFormInches * kDotsPerInchDown};
    std::array<int, 4> modes = kPowerOnModes;

    Mode mode = Mode::Text;
    unsigned char letter = 0;
    EscapeShape shape;
    std::string arguments;
    long long dataLeft = 0;
    // Image data: each byte is one column of 8 pins (two bytes for ESC ^).
    bool dataIsImage = false, dataIsText = false;
    int density = 60, bytesPerColumn = 1;
    long long column = 0;
    long long imageX = 0;
    int lastTab = 0;  // the last value of a tab list

    // Until the stream tells, its commands are read as an Epson's.
    [[nodiscard]] PrinterModel commands() const { return set.value_or(PrinterModel::EpsonFx); }
    [[nodiscard]] const PrinterModelInfo& model() const { return modelInfo(commands()); }

    // The rows above `row` leave the printer as a page (when anything was
    // printed on them); the rest of the paper moves up.
    void handOn(int row) {
        const bool printed = canvas.printedAbove(row);
        PrintedPage page = canvas.takeRowsAbove(row);
        if (!printed || stopped) return;
        ++pages;
        if (!sink(page)) stopped = true;
    }

    // To the top of the next form; what was printed across the end of this
    // one is at the top of the next.
    void nextForm() {
        handOn(canvas.formRows());
        while (canvas.spillsOver() && !stopped) handOn(canvas.formRows());
    }

    // The paper moves by `steps` 1/216 inch; past the end of the form the
    // page goes on on the next form, as continuous paper does.
    void feed(long long steps) {
        y += steps;
        const long long form = static_cast<long long>(canvas.formRows()) * kPerDotRow;
        while (y >= form && !stopped) {
            handOn(canvas.formRows());
            y -= form;
        }
    }

    void formFeed() {
        nextForm();
        x = y = 0;
    }

    // ESC C: the form is `rows` long from the current line, its new top.
    void setForm(int rows) {
        const int top = static_cast<int>(y / kPerDotRow);
        handOn(top);
        y -= static_cast<long long>(top) * kPerDotRow;
        canvas.setFormRows(std::max(rows, 1));
    }

    // The model is told by what follows the first ESC A n.
    void decide(bool ibm) {
        deciding = false;
        set = ibm ? PrinterModel::IbmGraphics : PrinterModel::EpsonFx;
        if (!model().spacingWaitsForEsc2) spacing = pendingSpacing;
    }

    void text(unsigned char c) {
        if (deciding && c != ESC) decide(false);
        switch (c) {
            case CR: x = 0; return;
            case LF:
            case VT: feed(spacing); return;
            case FF: formFeed(); return;
            case ESC: mode = Mode::Letter; return;
            case BS: x = std::max(0LL, x - kTextDots); return;
            case HT: x = (x / (8 * kTextDots) + 1) * 8 * kTextDots; return;
            default: break;
        }
        if ((c >= 32 && c < 127) || c >= 160) x += kTextDots;  // the viewer shows dot graphics only
        else if (!isKnownControl(c)) ++unknown;
    }

    void commandLetter(unsigned char c) {
        letter = c;
        if (!set) {
            if (deciding) decide(c == '2');
            else if (c != 'A') set = PrinterModel::EpsonFx;
        }
        shape = escapeShape(commands(), c);
        arguments.clear();
        lastTab = 0;
        if (shape.kind == EscapeKind::Unknown) {
            unknown += 2;
            mode = Mode::Text;
            return;
        }
        mode = shape.kind == EscapeKind::UntilNul && shape.arguments == 0 ? Mode::UntilNul : Mode::Arguments;
        if (mode == Mode::Arguments && shape.arguments == 0) run();
    }

    void argument(unsigned char c) {
        arguments += static_cast<char>(c);
        // ESC C 0 n: the form length in inches takes one byte more.
        if (letter == 'C' && arguments.size() == 1 && c == 0) {
            shape.arguments = 2;
            return;
        }
        if (static_cast<int>(arguments.size()) >= shape.arguments) run();
    }

    [[nodiscard]] int arg(std::size_t i) const { return static_cast<unsigned char>(arguments[i]); }
    [[nodiscard]] long long count() const {  // n1 + 256 n2, the last two arguments
        const std::size_t n = arguments.size();
        return arg(n - 2) + 256LL * arg(n - 1);
    }

    // Dots per inch across of the image command whose arguments are in.
    [[nodiscard]] int imageCommandDensity() const {
        if (letter == '*') return imageDensity(arg(0));
        if (letter == '^') return arg(0) <= 1 ? imageDensity(arg(0)) : 0;  // single or double density
        return imageDensity(modes[kReassignable.find(static_cast<char>(letter))]);
    }

    // A command whose arguments are all in.
    void run() {
        mode = Mode::Text;
        switch (shape.kind) {
            case EscapeKind::Plain: plain(); return;
            case EscapeKind::UntilNul: mode = Mode::UntilNul; return;
            case EscapeKind::Image:
            case EscapeKind::NineBitImage: {
                density = imageCommandDensity();
                if (density == 0) density = 60;
                bytesPerColumn = shape.kind == EscapeKind::NineBitImage ? 2 : 1;
                startData(count() * bytesPerColumn, true, false);
                return;
            }
            case EscapeKind::TextBytes: startData(count(), false, true); return;
            case EscapeKind::SkipCount: startData(count(), false, false); return;
            case EscapeKind::Download: {
                const int first = arg(1), last = arg(2);
                startData(last >= first ? 12LL * (last - first + 1) : 0, false, false);
                return;
            }
            case EscapeKind::Unknown: return;
        }
    }

    [[nodiscard]] long long dotOfColumn(long long index) const { return imageX + index * 60 / density; }

    void startData(long long bytes, bool image, bool printedText) {
        dataLeft = bytes;
        dataIsImage = image;
        dataIsText = printedText;
        column = 0;
        imageX = x;
        // What a line of image data passes over makes the page, printed or
        // blank; nothing for a line of no columns.
        const long long columns = image ? bytes / bytesPerColumn : 0;
        if (columns > 0 && x < kLineDots) {
            const long long end = imageX + (columns * 60 + density - 1) / density;
            canvas.cover(static_cast<int>(y / kPerDotRow), bytesPerColumn == 2 ? 9 : 8,
                         static_cast<int>(std::min<long long>(end, kLineDots)));
        }
        if (dataLeft > 0) mode = Mode::Data;
        else finishData();
    }

    void data(unsigned char c) {
        if (dataIsText) x += kTextDots;
        if (dataIsImage) {
            const long long index = column++;
            const long long at = dotOfColumn(index / bytesPerColumn);
            const int row = static_cast<int>(y / kPerDotRow);
            // Beyond the print line the printer drops the data.
            if (at >= kLineDots) {
                if (index % bytesPerColumn == 0) ++clipped;
            } else if (bytesPerColumn == 1 || index % 2 == 0) {
                // ESC ^ sends the top eight pins, then the ninth in bit 7.
                for (int pin = 0; pin < 8; ++pin)
                    if ((c & (0x80u >> pin)) != 0) canvas.set(static_cast<int>(at), row + pin);
            } else if ((c & 0x80u) != 0) {
                canvas.set(static_cast<int>(at), row + 8);
            }
        }
        if (--dataLeft == 0) finishData();
    }

    void finishData() {
        mode = Mode::Text;
        if (dataIsImage) x = dotOfColumn(column / bytesPerColumn);
        // The whole declared width is passed over, also when the data was cut short.
    }

    void plain() {
        const PrinterModelInfo& m = model();
        switch (letter) {
            case 'A':
                pendingSpacing = (arg(0) & 0x7F) * kPerDotRow;
                if (!set) deciding = true;
                else if (!m.spacingWaitsForEsc2) spacing = pendingSpacing;
                return;
            case '2': spacing = m.spacingWaitsForEsc2 ? pendingSpacing : kSixthInch; return;
            case '0': spacing = kEighthInch; return;
            case '1': spacing = kSevenSeventySeconds; return;
            case '3': spacing = arg(0); return;
            case 'J': feed(arg(0)); return;
            case 'C': formLength(); return;
            case '@':
                spacing = pendingSpacing = kSixthInch;
                modes = kPowerOnModes;
                return;
            case '?':
                if (const auto at = kReassignable.find(static_cast<char>(arg(0)));
                    m.hasDotPositioning && at != std::string_view::npos && imageDensity(arg(1)) != 0)
                    modes[at] = arg(1);
                return;
            case '$':
                if (m.hasDotPositioning) x = arg(0) + 256LL * arg(1);
                return;
            case '\\':
                if (m.hasDotPositioning) x = std::max(0LL, x + static_cast<std::int16_t>(arg(0) + 256 * arg(1)) / 2);
                return;
            default: return;
        }
    }

    // ESC C n: n lines (1 to 127) at the spacing of the moment; ESC C 0 n:
    // n inches (1 to 22). A length out of range is ignored, as the printer
    // ignores it.
    void formLength() {
        constexpr long long longest = static_cast<long long>(kLongestFormInches) * kDotsPerInchDown * kPerDotRow;
        if (arguments.size() == 2) {
            const int inches = arg(1);
            if (inches >= 1 && inches <= kLongestFormInches) setForm(inches * kDotsPerInchDown);
            return;
        }
        const long long length = static_cast<long long>(arg(0)) * spacing;
        if (arg(0) >= 1 && arg(0) <= kMostFormLines && length <= longest)
            setForm(static_cast<int>(length / kPerDotRow));
    }

    void untilNul(unsigned char c) {
        if (c == NUL) {
            mode = Mode::Text;
            return;
        }
        // Tab stops come in rising order; on an Epson a value not above the
        // one before it ends the list.
        if ((letter == 'D' || letter == 'B') && model().tabListEndsOutOfOrder) {
            if (c <= lastTab) mode = Mode::Text;
            lastTab = c;
        }
    }

    void take(unsigned char c) {
        switch (mode) {
            case Mode::Text: text(c); return;
            case Mode::Letter: commandLetter(c); return;
            case Mode::Arguments: argument(c); return;
            case Mode::Data: data(c); return;
            case Mode::UntilNul: untilNul(c); return;
        }
    }

    // Where the stream ended, when it ended inside a command.
    [[nodiscard]] std::string inside() const {
        switch (mode) {
            case Mode::Text: return {};
            case Mode::Letter: return "an ESC without its command";
            case Mode::Arguments: return commandName(letter) + " before all its arguments";
            case Mode::Data:
                return commandName(letter) + (dataIsImage ? " in its image data (" : " in its data (") +
                       std::to_string(dataLeft) + " bytes short)";
            case Mode::UntilNul: return commandName(letter) + " before the NUL that ends it";
        }
        return {};
    }
};

PrintStreamReader::PrintStreamReader(StreamModel model, PageSink sink) : state_(std::make_unique<State>()) {
    state_->set = model;
    state_->sink = std::move(sink);
}

PrintStreamReader::~PrintStreamReader() = default;

bool PrintStreamReader::feed(std::string_view bytes) {
    State& s = *state_;
    for (char c : bytes) {
        if (s.stopped) return false;
        s.take(static_cast<unsigned char>(c));
    }
    return !s.stopped;
}

bool PrintStreamReader::finish() {
    State& s = *state_;
    if (s.stopped) return false;
    s.endedInside = s.inside();
    s.mode = State::Mode::Text;
    s.nextForm();
    return !s.stopped;
}

std::size_t PrintStreamReader::unknownBytes() const { return state_->unknown; }
std::size_t PrintStreamReader::pagesHandedOn() const { return state_->pages; }
std::size_t PrintStreamReader::clippedColumns() const { return state_->clipped; }
const std::string& PrintStreamReader::endedInside() const { return state_->endedInside; }

std::vector<PrintedPage> renderPrintStream(std::string_view stream, StreamModel model) {
    std::vector<PrintedPage> pages;
    PrintStreamReader reader(model, [&](const PrintedPage& page) {
        pages.push_back(page);
        return true;
    });
    reader.feed(stream);
    reader.finish();
    return pages;
}

}  // namespace mrl
