#include "platform/termgfx/graphics_sixel.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/termgfx/graphics_colour.h"

namespace mrl {

namespace {

constexpr int kColours = 16;
constexpr std::uint8_t kFullSixel = 63;  // all six rows

int percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

// A run of `count` equal sixel characters.
void appendRun(std::string& out, std::uint8_t bits, int count) {
    const char sixel = static_cast<char>(63 + bits);
    if (count >= 4) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// One six-row band: per colour, which of the six rows each column holds.
struct Band {
    int width = 0;
    int rows = 6;  // fewer in the last band of an image whose height is not a multiple of six
    std::vector<std::uint8_t> bits;  // colour-major: bits[c * width + x]
    std::array<int, kColours> pixels{};
    // The colour registers: the colours the image uses, numbered 0.. in
    // order, so that most selections take one digit.
    std::array<int, kColours> registerOf{};

    [[nodiscard]] const std::uint8_t* of(int colour) const { return bits.data() + static_cast<std::size_t>(colour * width); }
};

void fillBand(const Framebuffer& frame, int band, Band& b) {
    const auto w = static_cast<std::size_t>(b.width);
    std::fill(b.bits.begin(), b.bits.end(), 0);
    b.pixels.fill(0);
    b.rows = std::min(6, frame.height() - band * 6);
    for (int k = 0; k < b.rows; ++k) {
        const std::uint8_t* row = frame.pixels().data() + static_cast<std::size_t>(band * 6 + k) * w;
        for (std::size_t x = 0; x < w; ++x) {
            const auto c = static_cast<std::size_t>(paletteIndex(frame, row[x]));
            b.bits[c * w + x] = static_cast<std::uint8_t>(b.bits[c * w + x] | (1u << k));
            ++b.pixels[c];
        }
    }
}

// A stretch of one colour's columns in a band, between gaps of blank columns.
struct Piece {
    int colour = 0;
    int begin = 0, end = 0;  // columns [begin, end)
};

// A colour's columns cut at gaps of at least kSplitGap blank columns: the
// pieces between can share a pass with other colours' pieces.
constexpr int kSplitGap = 8;

void appendPieces(const std::uint8_t* bits, int colour, int width, std::vector<Piece>& out) {
    int x = 0;
    while (x < width) {
        while (x < width && bits[x] == 0) ++x;
        if (x == width) break;
        Piece p{colour, x, x};
        int blank = 0;
        for (; x < width; ++x) {
            if (bits[x] != 0) {
                blank = 0;
                p.end = x + 1;
            } else if (++blank >= kSplitGap) {
                break;
            }
        }
        out.push_back(p);
    }
}

// The sixels of a piece. `free` marks pixels that a later pass paints over
// anyway: they may be painted too where that makes a longer run.
void appendPieceRuns(std::string& out, const std::uint8_t* must, const std::uint8_t* free, int begin, int end) {
    for (int x = begin; x < end;) {
        // Grow the run while one value fits every column: all of the run's own
        // pixels, nothing beyond what each column allows.
        std::uint8_t need = must[x];
        std::uint8_t allow = static_cast<std::uint8_t>(must[x] | free[x]);
        int run = 1;
        while (x + run < end) {
            const std::uint8_t n = static_cast<std::uint8_t>(need | must[x + run]);
            const std::uint8_t a = static_cast<std::uint8_t>(allow & (must[x + run] | free[x + run]));
            if ((n & ~a) != 0) break;
            need = n;
            allow = a;
            ++run;
        }
        appendRun(out, need, run);
        x += run;
    }
}

void selectColour(std::string& out, int colourRegister, int& current) {
    if (current == colourRegister) return;
    out += '#';
    out += std::to_string(colourRegister);
    current = colourRegister;
}

// One band. The first pass paints every column in full: a column of one
// colour in that colour (and it is done), every other column in the band's
// most frequent colour. Then the pixels of the other colours, cut into
// pieces and packed left to right into as few passes as they fit (a colour
// change costs less than a carriage return and a skip). Pieces of one pass
// never share a column, so a piece may only spill onto pixels that a later
// pass paints.
// Which columns the first pass paints in their own colour (the rest in the
// band's most frequent colour).
enum class FirstPass : std::uint8_t {
    Background,  // none
    Edges,       // the columns of one colour at the band's two ends (the frame's sides)
    Whole,       // every column of one colour
};

void appendBandWith(std::string& out, const Band& b, int& current, FirstPass mode) {
    int background = 0;
    for (int c = 1; c < kColours; ++c)
        if (b.pixels[static_cast<std::size_t>(c)] > b.pixels[static_cast<std::size_t>(background)]) background = c;
    const auto full = static_cast<std::uint8_t>(kFullSixel >> (6 - b.rows));
    const auto w = static_cast<std::size_t>(b.width);
    std::vector<int> whole(w, -1);  // the colour of a column of one colour
    for (int c = 0; c < kColours; ++c) {
        if (b.pixels[static_cast<std::size_t>(c)] == 0) continue;
        const std::uint8_t* bits = b.of(c);
        for (std::size_t x = 0; x < w; ++x)
            if (bits[x] == full) whole[x] = c;
    }
    std::vector<int> first(w, background);
    if (mode == FirstPass::Whole) {
        for (std::size_t x = 0; x < w; ++x)
            if (whole[x] >= 0) first[x] = whole[x];
    } else if (mode == FirstPass::Edges) {
        for (std::size_t x = 0; x < w && whole[x] >= 0 && whole[x] == whole[0]; ++x) first[x] = whole[x];
        for (std::size_t x = w; x-- > 0 && whole[x] >= 0 && whole[x] == whole[w - 1];) first[x] = whole[x];
    }
    for (std::size_t x = 0; x < w;) {
        std::size_t run = 1;
        while (x + run < w && first[x + run] == first[x]) ++run;
        selectColour(out, b.registerOf[static_cast<std::size_t>(first[x])], current);
        appendRun(out, full, static_cast<int>(run));
        x += run;
    }

    // What is left for the later passes: pixels not of the first pass's colour.
    std::vector<std::uint8_t> rest(static_cast<std::size_t>(kColours) * w, 0);
    auto restOf = [&](int c) { return rest.data() + static_cast<std::size_t>(c) * w; };
    std::vector<Piece> pieces;
    for (int c = 0; c < kColours; ++c) {
        if (c == background || b.pixels[static_cast<std::size_t>(c)] == 0) continue;
        const std::uint8_t* bits = b.of(c);
        std::uint8_t* left = restOf(c);
        for (std::size_t x = 0; x < w; ++x)
            if (first[x] != c) left[x] = bits[x];
        appendPieces(left, c, b.width, pieces);
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& x, const Piece& y) { return x.begin < y.begin; });
    // First fit: each piece goes into the first pass whose last piece ends
    // before it begins.
    std::vector<std::vector<Piece>> passes;
    for (const Piece& p : pieces) {
        auto fits = std::find_if(passes.begin(), passes.end(),
                                 [&](const std::vector<Piece>& pass) { return pass.back().end <= p.begin; });
        if (fits == passes.end())
            passes.push_back({p});
        else
            fits->push_back(p);
    }
    // later[x]: the pixels that the passes after the one being written paint.
    std::vector<std::uint8_t> later(w, 0);
    std::vector<std::vector<std::uint8_t>> laterOf(passes.size());
    for (std::size_t i = passes.size(); i-- > 0;) {
        laterOf[i] = later;
        for (const Piece& p : passes[i])
            for (int x = p.begin; x < p.end; ++x)
                later[static_cast<std::size_t>(x)] =
                    static_cast<std::uint8_t>(later[static_cast<std::size_t>(x)] | restOf(p.colour)[x]);
    }
    for (std::size_t i = 0; i < passes.size(); ++i) {
        out += '$';
        int at = 0;
        for (const Piece& p : passes[i]) {
            if (p.begin > at) appendRun(out, 0, p.begin - at);
            selectColour(out, b.registerOf[static_cast<std::size_t>(p.colour)], current);
            appendPieceRuns(out, restOf(p.colour), laterOf[i].data(), p.begin, p.end);
            at = p.end;
        }
    }
}

// The band with each kind of first pass, whichever is shortest.
void appendBand(std::string& out, const Band& b, int& current) {
    std::string best;
    int bestCurrent = current;
    for (const FirstPass mode : {FirstPass::Background, FirstPass::Edges, FirstPass::Whole}) {
        std::string candidate;
        int after = current;
        appendBandWith(candidate, b, after, mode);
        if (best.empty() || candidate.size() < best.size()) {
            best = std::move(candidate);
            bestCurrent = after;
        }
    }
    out += best;
    current = bestCurrent;
}

}  // namespace

std::string encodeSixel(const Framebuffer& frame) {
    const int width = frame.width(), height = frame.height();
    std::string out = "\x1bP0;1q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
    if (width <= 0 || height <= 0) return out + "\x1b\\";

    // Colour registers only for the colours the image uses.
    Band band;
    std::array<bool, kColours> used{};
    for (const std::uint8_t p : frame.pixels()) used[static_cast<std::size_t>(paletteIndex(frame, p))] = true;
    int registers = 0;
    for (int i = 0; i < kColours; ++i) {
        if (!used[static_cast<std::size_t>(i)]) continue;
        band.registerOf[static_cast<std::size_t>(i)] = registers;
        const Rgb c = paletteColour(frame, i);
        out += '#' + std::to_string(registers++) + ";2;" + std::to_string(percent(c.r)) + ';' +
               std::to_string(percent(c.g)) + ';' + std::to_string(percent(c.b));
    }

    band.width = width;
    band.bits.resize(static_cast<std::size_t>(kColours * width));
    int current = -1;  // the colour register selected: it stays across bands
    for (int i = 0; i * 6 < height; ++i) {
        fillBand(frame, i, band);
        if (i > 0) out += '-';
        appendBand(out, band, current);
    }
    out += "\x1b\\";
    return out;
}

}  // namespace mrl
