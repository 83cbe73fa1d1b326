#include "printing/print_stream.h"

#include <algorithm>
#include <string>

#include "printing/escape_commands.h"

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

// The dots of the page being printed, grown as they are laid down.
class Canvas {
public:
    void set(long long x, long long row) {
        if (x < 0 || row < 0 || x >= kMaxPageDots || row >= kMaxPageDots) return;
        auto& r = rowAt(static_cast<std::size_t>(row));
        if (r.size() <= static_cast<std::size_t>(x)) r.resize(static_cast<std::size_t>(x) + 1, 0);
        r[static_cast<std::size_t>(x)] = 1;
    }
    // What a line of image data covers, printed or not, makes the page.
    void cover(long long xEnd, long long rowEnd) {
        width_ = std::max(width_, static_cast<int>(std::clamp<long long>(xEnd, 0, kMaxPageDots)));
        height_ = std::max(height_, static_cast<int>(std::clamp<long long>(rowEnd, 0, kMaxPageDots)));
        printed_ = true;
    }
    [[nodiscard]] bool printed() const { return printed_; }
    [[nodiscard]] PrintedPage page() const {
        PrintedPage page;
        page.width = width_;
        page.height = height_;
        page.dots.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
        for (std::size_t y = 0; y < rows_.size() && y < static_cast<std::size_t>(height_); ++y)
            for (std::size_t x = 0; x < rows_[y].size() && x < static_cast<std::size_t>(width_); ++x)
                page.dots[y * static_cast<std::size_t>(width_) + x] = rows_[y][x];
        return page;
    }

private:
    std::vector<std::uint8_t>& rowAt(std::size_t row) {
        if (rows_.size() <= row) rows_.resize(row + 1);
        return rows_[row];
    }
    std::vector<std::vector<std::uint8_t>> rows_;
    int width_ = 0, height_ = 0;
    bool printed_ = false;
};

}  // namespace

struct PrintStreamReader::State {
    enum class Mode { Text, Letter, Arguments, Data, UntilNul };

    StreamModel set;
    PageSink sink;
    bool stopped = false;
    // Auto: the first command was ESC A n; the next one tells the set.
    bool deciding = false;
    std::size_t unknown = 0, pages = 0;

    long long x = 0, y = 0;  // dot column; 1/216 inch from the top
    int spacing = kSixthInch, pendingSpacing = kSixthInch;
    Canvas canvas;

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

    // Until the stream tells, its commands are read as an Epson's.
    [[nodiscard]] PrinterModel commands() const { return set.value_or(PrinterModel::EpsonFx); }

    void finishPage() {
        if (canvas.printed()) {
            ++pages;
            if (!sink(canvas.page())) stopped = true;
        }
        canvas = Canvas{};
        x = y = 0;
    }

    // The set is told by what follows the first ESC A n.
    void decide(bool ibm) {
        deciding = false;
        set = ibm ? PrinterModel::IbmGraphics : PrinterModel::EpsonFx;
        if (!ibm) spacing = pendingSpacing;
    }

    void text(unsigned char c) {
        if (deciding && c != ESC) decide(false);
        switch (c) {
            case CR: x = 0; return;
            case LF:
            case VT: y += spacing; return;
            case FF: finishPage(); return;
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
        // ESC C 0 n: the page length in inches takes one byte more.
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

    // A command whose arguments are all in.
    void run() {
        mode = Mode::Text;
        switch (shape.kind) {
            case EscapeKind::Plain: plain(); return;
            case EscapeKind::UntilNul: mode = Mode::UntilNul; return;
            case EscapeKind::Image:
            case EscapeKind::NineBitImage: {
                density = letter == '*' ? imageDensity(arg(0)) : letter == 'K' ? 60 : letter == 'Z' ? 240 : 120;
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

    void startData(long long bytes, bool image, bool printedText) {
        dataLeft = bytes;
        dataIsImage = image;
        dataIsText = printedText;
        column = 0;
        imageX = x;
        if (image) {
            const long long columns = bytes / bytesPerColumn;
            const long long row = y / kPerDotRow;
            if (x < kMaxPageDots && row < kMaxPageDots) canvas.cover(x + columns * 60 / density, row + 8);
        }
        if (dataLeft > 0) mode = Mode::Data;
        else finishData();
    }

    void data(unsigned char c) {
        if (dataIsText) x += kTextDots;
        if (dataIsImage) {
            const long long index = column++;
            const long long at = imageX + (index / bytesPerColumn) * 60 / density;
            const long long row = y / kPerDotRow;
            // ESC ^ sends the top eight pins, then the ninth in bit 7.
            if (bytesPerColumn == 1 || index % 2 == 0) {
                for (int pin = 0; pin < 8; ++pin)
                    if ((c & (0x80u >> pin)) != 0) canvas.set(at, row + pin);
            } else if ((c & 0x80u) != 0) {
                canvas.set(at, row + 8);
            }
        }
        if (--dataLeft == 0) finishData();
    }

    void finishData() {
        mode = Mode::Text;
        if (dataIsImage) x = imageX + (column / bytesPerColumn) * 60 / density;
        // The whole declared width is passed over, also when the data was cut short.
    }

    void plain() {
        const PrinterModelInfo& model = modelInfo(commands());
        const bool ibm = model.spacingWaitsForEsc2;
        switch (letter) {
            case 'A':
                pendingSpacing = (arg(0) & 0x7F) * kPerDotRow;
                if (!set) deciding = true;
                else if (!ibm) spacing = pendingSpacing;
                return;
            case '2': spacing = ibm ? pendingSpacing : kSixthInch; return;
            case '0': spacing = kEighthInch; return;
            case '1': spacing = kSevenSeventySeconds; return;
            case '3': spacing = arg(0); return;
            case 'J': y += arg(0); return;
            case '@':
                if (!ibm) spacing = pendingSpacing = kSixthInch;
                return;
            case '$':
                if (!ibm) x = arg(0) + 256LL * arg(1);
                return;
            case '\\':
                if (!ibm) x = std::max(0LL, x + static_cast<std::int16_t>(arg(0) + 256 * arg(1)) / 2);
                return;
            default: return;
        }
    }

    void untilNul(unsigned char c) {
        if (c == NUL) mode = Mode::Text;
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
    s.finishPage();
    return !s.stopped;
}

std::size_t PrintStreamReader::unknownBytes() const { return state_->unknown; }
std::size_t PrintStreamReader::pagesHandedOn() const { return state_->pages; }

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
