#include "platform/term/terminal_renderer.h"

#include "base/text.h"

#include <algorithm>

namespace mrl {
namespace {

constexpr int kW = TextScreen::kWidth;
constexpr int kH = TextScreen::kHeight;
// Unchanged cells up to this many are written again rather than jumped over,
// when they need no attribute change: cheaper than a cursor move.
constexpr int kMaxRewrite = 4;
// A run of blanks in the middle of a row is erased (ECH, then a move past
// it) from this length on; one that reaches the row's end (EL) from 3.
constexpr int kMinErase = 9;
constexpr int kMinEraseToEnd = 3;

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

std::size_t indexOf(int col, int row) { return static_cast<std::size_t>((row - 1) * kW + (col - 1)); }

}  // namespace

void TerminalRenderer::invalidate() {
    valid_ = false;
    curCol_ = curRow_ = 0;
    style_.reset();
    cursorVisible_.reset();
    cursorShape_ = 0;
}

void TerminalRenderer::hideCursor(std::string& out) {
    if (cursorVisible_ != false) out += "\x1b[?25l";
    cursorVisible_ = false;
}

void TerminalRenderer::renderTooSmall(TerminalSize size, std::string& out) {
    if (tooSmallShown_ && tooSmallCols_ == size.cols && tooSmallRows_ == size.rows) return;
    invalidate();
    hideCursor(out);
    out += "\x1b[0m\x1b[2J\x1b[1;1H";
    const auto room = static_cast<std::size_t>(size.cols > 1 ? size.cols - 1 : 0);
    out += kTooSmallText.substr(0, room);
    tooSmallShown_ = true;
    tooSmallCols_ = size.cols;
    tooSmallRows_ = size.rows;
    curCol_ = curRow_ = 0;
}

void TerminalRenderer::render(const TextScreen& screen, const MousePointer& pointer, TerminalSize size,
                              std::string& out) {
    if (size.cols < kW || size.rows < kH) {
        renderTooSmall(size, out);
        return;
    }
    if (tooSmallShown_) {
        tooSmallShown_ = false;
        invalidate();
    }

    std::vector<Cell> frame = screen.save();  // row by row, as indexOf counts
    if (pointer.visible && pointer.col >= 1 && pointer.col <= kW && pointer.row >= 1 && pointer.row <= kH)
        frame[indexOf(pointer.col, pointer.row)] = Cell{pointer.ch, pointer.attr};

    // Only cells that differ from what the terminal shows are sent; after a
    // clear that is known only when the clear left a blank of our own.
    bool compare = valid_;
    if (!valid_) {
        hideCursor(out);
        style_.reset();
        curCol_ = curRow_ = 0;
        compare = clearScreen(frame, out);
    }
    for (int row = 1; row <= kH; ++row) {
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
    valid_ = true;

    const CursorState& cursor = screen.cursor();
    const bool wantCursor = !cursor.hidden && cursor.col >= 1 && cursor.col <= kW && cursor.row >= 1 &&
                            cursor.row <= kH;
    if (!wantCursor) {
        hideCursor(out);
        return;
    }
    const int shape = (cursor.endLine >= cursor.startLine && cursor.endLine - cursor.startLine >= 3) ? 2 : 4;
    if (shape != cursorShape_) {
        out += "\x1b[";
        appendNumber(out, shape);
        out += " q";
        cursorShape_ = shape;
    }
    if (curCol_ != cursor.col || curRow_ != cursor.row) {
        out += "\x1b[";
        appendNumber(out, cursor.row);
        out += ';';
        appendNumber(out, cursor.col);
        out += 'H';
        curCol_ = cursor.col;
        curRow_ = cursor.row;
    }
    if (cursorVisible_ != true) out += "\x1b[?25h";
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
    if (bce_) {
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
    const bool toEnd = last == kW;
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
        out += "\x1b[";
        appendNumber(out, row);
        if (col > 1) {
            out += ';';
            appendNumber(out, col);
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

void TerminalRenderer::appendGlyph(Cell cell, std::string& out) const {
    if (styleOf(cell.attr, mono_).hidden) {
        out += ' ';
        return;
    }
    appendUtf8(out, cp437ToUnicode(cell.ch));
}

void TerminalRenderer::putCell(const std::vector<Cell>& frame, int col, int row, std::string& out) {
    moveTo(frame, col, row, out);
    const Cell cell = frame[indexOf(col, row)];
    setStyle(styleOf(cell.attr, mono_), out);
    appendGlyph(cell, out);
    if (col < kW) {
        curCol_ = col + 1;
    } else {
        curCol_ = curRow_ = 0;  // after the last column the terminal waits to wrap: position it anew
    }
}

}  // namespace mrl
