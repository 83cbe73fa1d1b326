#include "platform/term/terminal_renderer.h"

#include "base/text.h"
#include "platform/term/narrow_glyphs.h"

#include <algorithm>

namespace mrl {
namespace {

constexpr int kW = TextScreen::kWidth;
constexpr int kH = TextScreen::kHeight;
// Unchanged cells up to this many are written again rather than jumped over,
// when they need no attribute change: cheaper than a cursor move.
constexpr int kMaxRewrite = 4;
constexpr std::uint8_t kArrowUp = 24, kArrowDown = 25;
// A run of blanks in the middle of a row is erased (ECH, then a move past
// it) from this length on; one that reaches the row's end (EL) from 3.
constexpr int kMinErase = 9;
constexpr int kMinEraseToEnd = 3;

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

std::size_t indexOf(int col, int row) { return static_cast<std::size_t>((row - 1) * kW + (col - 1)); }

// Text was written in the row: its characters changed (a clear to another
// colour writes nothing the teacher reads).
bool rowWritten(const std::vector<Cell>& now, const std::vector<Cell>& before, int row) {
    for (int col = 1; col <= kW; ++col)
        if (now[indexOf(col, row)].ch != before[indexOf(col, row)].ch) return true;
    return false;
}

// The marker of a hidden row: an arrow towards it, in the colours of the
// cell it covers turned round, so it stands out on any background.
Cell markerOver(Cell under, std::uint8_t arrow) {
    const auto attr = static_cast<std::uint8_t>(((under.attr & 0x07) << 4) | ((under.attr >> 4) & 0x07));
    return Cell{arrow, attr == 0 ? std::uint8_t{0x70} : attr};
}

}  // namespace

std::vector<std::string> TerminalRenderer::wrapTooSmallText(int width) {
    const auto w = static_cast<std::size_t>(width < 1 ? 1 : width);
    std::vector<std::string> lines;
    std::string line;
    std::string_view rest = kTooSmallText;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        std::string_view word = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        while (!word.empty()) {
            const std::size_t need = line.empty() ? word.size() : line.size() + 1 + word.size();
            if (need <= w) {
                if (!line.empty()) line += ' ';
                line += word;
                word = {};
            } else if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            } else {  // a word longer than the width is broken
                lines.emplace_back(word.substr(0, w));
                word.remove_prefix(w);
            }
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void TerminalRenderer::invalidate() {
    valid_ = false;
    curCol_ = curRow_ = 0;
    style_.reset();
    cursorVisible_.reset();
    cursorShape_ = 0;
    inLineDrawing_ = false;
}

void TerminalRenderer::hideCursor(std::string& out) {
    // Hidden only where the terminal can show it again (terminfo "civis";
    // the restore sequence shows it on the same condition).
    if (cursorVisible_ != false && features_.hideableCursor) out += "\x1b[?25l";
    cursorVisible_ = false;
}

void TerminalRenderer::leaveLineDrawing(std::string& out) {
    if (!inLineDrawing_) return;
    out += features_.leaveLineDrawing;
    inLineDrawing_ = false;
}

void TerminalRenderer::renderTooSmall(TerminalSize size, std::string& out) {
    if (tooSmallShown_ && tooSmallCols_ == size.cols && tooSmallRows_ == size.rows) return;
    invalidate();
    hideCursor(out);
    out += "\x1b[0m\x1b[2J";
    // One column is kept free: a character in the last column would leave
    // the terminal waiting to wrap.
    const std::vector<std::string> lines = wrapTooSmallText(size.cols > 1 ? size.cols - 1 : 1);
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < size.rows; ++i) {
        out += "\x1b[";
        appendNumber(out, static_cast<int>(i) + 1);
        out += ";1H";
        out += lines[i];
    }
    tooSmallShown_ = true;
    tooSmallCols_ = size.cols;
    tooSmallRows_ = size.rows;
    curCol_ = curRow_ = 0;
}

ScreenPlacement TerminalRenderer::placementFor(TerminalSize size) const {
    ScreenPlacement p;
    p.colOffset = (size.cols - kW) / 2;
    if (size.rows >= kH) {
        p.rowOffset = (size.rows - kH) / 2;
        return p;
    }
    if (panKeepsLastRow_) {
        p.firstRow = 2;
        p.rowOffset = -1;
    } else {
        p.lastRow = kH - 1;
    }
    return p;
}

void TerminalRenderer::render(const TextScreen& screen, const MousePointer& pointer, TerminalSize size,
                              std::string& out) {
    if (size.cols < kW || size.rows < kMinRows) {
        renderTooSmall(size, out);
        return;
    }
    if (tooSmallShown_) {
        tooSmallShown_ = false;
        invalidate();
    }

    std::vector<Cell> frame = screen.save();  // row by row, as indexOf counts
    const CursorState& cursor = screen.cursor();
    const bool wantCursor = !cursor.hidden && cursor.col >= 1 && cursor.col <= kW && cursor.row >= 1 &&
                            cursor.row <= kH;

    if (size.rows < kH) {
        // Which edge row stays in view: the cursor's, else the one just written.
        if (wantCursor && cursor.row == 1) {
            panKeepsLastRow_ = false;
        } else if (wantCursor && cursor.row == kH) {
            panKeepsLastRow_ = true;
        } else {
            // The first frame is compared with the blank screen the program starts on.
            if (lastScreen_.empty()) lastScreen_ = TextScreen{}.save();
            const bool firstWritten = rowWritten(frame, lastScreen_, 1);
            const bool lastWritten = rowWritten(frame, lastScreen_, kH);
            if (firstWritten != lastWritten) panKeepsLastRow_ = lastWritten;
        }
    }
    lastScreen_ = frame;
    const ScreenPlacement placement = placementFor(size);
    // Erasing to the line's end or clearing the whole terminal would paint
    // the surround too: only where the screen covers it.
    fillsWidth_ = size.cols == kW;
    fillsTerminal_ = fillsWidth_ && size.rows <= kH;
    if (placement != placement_) {
        placement_ = placement;
        valid_ = false;
    }

    if (pointer.visible && pointer.used && pointer.col >= 1 && pointer.col <= kW && pointer.row >= 1 &&
        pointer.row <= kH)
        frame[indexOf(pointer.col, pointer.row)] = Cell{pointer.ch, pointer.attr};
    if (placement_.firstRow > 1) {
        Cell& c = frame[indexOf(kW, placement_.firstRow)];
        c = markerOver(c, kArrowUp);
    } else if (placement_.lastRow < kH) {
        Cell& c = frame[indexOf(kW, placement_.lastRow)];
        c = markerOver(c, kArrowDown);
    }

    // Only cells that differ from what the terminal shows are sent; after a
    // clear that is known only when the clear left a blank of our own.
    bool compare = valid_;
    if (!valid_) {
        hideCursor(out);
        leaveLineDrawing(out);
        style_.reset();
        curCol_ = curRow_ = 0;
        compare = clearScreen(frame, out);
    }
    for (int row = placement_.firstRow; row <= placement_.lastRow; ++row) {
        for (int col = 1; col <= kW; ++col) {
            const std::size_t i = indexOf(col, row);
            if (compare && frame[i] == shown_[i]) continue;
            if (const int last = eraseRun(frame, col, row, out); last > 0) {
                col = last;
                continue;
            }
            putCell(frame, col, row, out);
            shown_[i] = frame[i];
        }
    }
    leaveLineDrawing(out);
    valid_ = true;

    if (!wantCursor || cursor.row < placement_.firstRow || cursor.row > placement_.lastRow) {
        hideCursor(out);
        return;
    }
    const int shape = (cursor.endLine >= cursor.startLine && cursor.endLine - cursor.startLine >= 3) ? 2 : 4;
    if (features_.cursorShapes && shape != cursorShape_) {
        out += "\x1b[";
        appendNumber(out, shape);
        out += " q";
        cursorShape_ = shape;
    }
    if (curCol_ != cursor.col || curRow_ != cursor.row) {
        out += "\x1b[";
        appendNumber(out, cursor.row + placement_.rowOffset);
        out += ';';
        appendNumber(out, cursor.col + placement_.colOffset);
        out += 'H';
        curCol_ = cursor.col;
        curRow_ = cursor.row;
    }
    if (cursorVisible_ != true && features_.hideableCursor) out += "\x1b[?25h";
    cursorVisible_ = true;
}

bool TerminalRenderer::erasable(Cell cell) const {
    const TerminalStyle style = styleOf(cell.attr, mono_);
    // An erased cell takes the background colour only: no reverse video,
    // no underline.
    return (cell.ch == ' ' || style.hidden) && !style.reverse && !style.underline;
}

bool TerminalRenderer::clearScreen(const std::vector<Cell>& frame, std::string& out) {
    // With background colour erase the screen is cleared in the style of its
    // commonest blank, and only what differs from that is sent.
    if (bce_ && fillsTerminal_) {
        std::vector<int> count(256, 0);
        for (const Cell& c : frame)
            if (erasable(c) && c.ch == ' ') ++count[c.attr];
        const auto most = std::max_element(count.begin(), count.end());
        if (*most > 0) {
            const Cell blank{' ', static_cast<std::uint8_t>(most - count.begin())};
            setStyle(styleOf(blank.attr, mono_), out);
            out += "\x1b[2J";
            std::fill(shown_.begin(), shown_.end(), blank);
            return true;
        }
    }
    out += "\x1b[0m\x1b[2J";
    style_.reset();
    return false;
}

int TerminalRenderer::eraseRun(const std::vector<Cell>& frame, int col, int row, std::string& out) {
    const Cell cell = frame[indexOf(col, row)];
    if (!bce_ || !erasable(cell)) return 0;
    int last = col;
    while (last < kW && frame[indexOf(last + 1, row)] == cell) ++last;
    const int n = last - col + 1;
    const bool toEnd = last == kW && fillsWidth_;
    if (n < (toEnd ? kMinEraseToEnd : kMinErase)) return 0;
    moveTo(frame, col, row, out);
    setStyle(styleOf(cell.attr, mono_), out);
    if (toEnd) {
        out += "\x1b[K";
    } else {
        out += "\x1b[";
        appendNumber(out, n);
        out += 'X';
    }
    for (int c = col; c <= last; ++c) shown_[indexOf(c, row)] = cell;
    return last;  // the cursor stays where the run begins
}

void TerminalRenderer::moveTo(const std::vector<Cell>& frame, int col, int row, std::string& out) {
    if (curRow_ == row && curCol_ == col) return;
    if (curRow_ == row && curCol_ > 0 && col > curCol_) {
        const int gap = col - curCol_;
        bool rewrite = gap <= kMaxRewrite && style_.has_value();
        for (int c = curCol_; rewrite && c < col; ++c)
            rewrite = styleOf(frame[indexOf(c, row)].attr, mono_) == *style_;
        if (rewrite) {
            for (int c = curCol_; c < col; ++c) appendGlyph(frame[indexOf(c, row)], out);
        } else {
            out += "\x1b[";
            if (gap > 1) appendNumber(out, gap);
            out += 'C';
        }
    } else {
        const int termRow = row + placement_.rowOffset;
        const int termCol = col + placement_.colOffset;
        out += "\x1b[";
        appendNumber(out, termRow);
        if (termCol > 1) {
            out += ';';
            appendNumber(out, termCol);
        }
        out += 'H';
    }
    curCol_ = col;
    curRow_ = row;
}

void TerminalRenderer::setStyle(const TerminalStyle& style, std::string& out) {
    if (style_ == style) return;
    appendSgr(out, style, mono_);
    style_ = style;
}

void TerminalRenderer::appendGlyph(Cell cell, std::string& out) {
    const bool hidden = styleOf(cell.attr, mono_).hidden;
    if (features_.utf8) {
        if (hidden)
            out += ' ';
        else
            appendUtf8(out, cp437ToUnicode(cell.ch));
        return;
    }
    // Without a way into the line-drawing set its characters are no use.
    const std::string_view pairs = features_.enterLineDrawing.empty() ? std::string_view{} : features_.lineDrawingPairs;
    const NarrowGlyph g = hidden ? NarrowGlyph{' ', false} : narrowGlyphOf(cell.ch, pairs);
    if (g.lineDrawing && !inLineDrawing_) {
        out += features_.enterLineDrawing;
        inLineDrawing_ = true;
    } else if (!g.lineDrawing) {
        leaveLineDrawing(out);
    }
    out += g.ch;
}

void TerminalRenderer::putCell(const std::vector<Cell>& frame, int col, int row, std::string& out) {
    moveTo(frame, col, row, out);
    const Cell cell = frame[indexOf(col, row)];
    setStyle(styleOf(cell.attr, mono_), out);
    appendGlyph(cell, out);
    if (col < kW) {
        curCol_ = col + 1;
    } else {
        curCol_ = curRow_ = 0;  // after the last column the terminal may wait to wrap: position it anew
    }
}

}  // namespace mrl
