#include "platform/term/terminal_renderer.h"

#include "base/text.h"

namespace mrl {
namespace {

constexpr int kW = TextScreen::kWidth;
constexpr int kH = TextScreen::kHeight;
// Unchanged cells up to this many are written again rather than jumped over,
// when they need no attribute change: cheaper than a cursor move.
constexpr int kMaxRewrite = 4;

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

    const bool full = !valid_;
    if (full) {
        hideCursor(out);
        out += "\x1b[0m\x1b[2J";
        style_.reset();
        curCol_ = curRow_ = 0;
    }
    for (int row = 1; row <= kH; ++row) {
        for (int col = 1; col <= kW; ++col) {
            const std::size_t i = indexOf(col, row);
            if (!full && frame[i] == shown_[i]) continue;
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
