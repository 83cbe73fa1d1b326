/*
 * Keeps the 80x25 cells row after row in one array and turns 1-based positions into indexes.
 * Single cells are read through at and written through put, which check the bounds, so text and
 * rectangles may reach past the screen. Of the writers, only teletype works from the stored
 * cursor, and it shifts whole rows in the array to scroll.
 */
#include "platform/text/text_screen.h"

#include <algorithm>
#include <string>

namespace mrl {

TextScreen::TextScreen() : cells_(kWidth * kHeight) {}

Cell TextScreen::at(int col, int row) const {
    if (col < 1 || col > kWidth || row < 1 || row > kHeight) return {};
    // Column 1 of row 2 is index (2 - 1) * 80 + 0 = 80.
    return cells_[static_cast<std::size_t>((row - 1) * kWidth + (col - 1))];
}

void TextScreen::put(int col, int row, Cell cell) {
    if (col < 1 || col > kWidth || row < 1 || row > kHeight) return;
    cells_[static_cast<std::size_t>((row - 1) * kWidth + (col - 1))] = cell;
}

void TextScreen::write(int col, int row, std::string_view text, std::uint8_t attr) {
    for (char c : text) put(col++, row, Cell{static_cast<std::uint8_t>(c), attr});
}

void TextScreen::fill(int col1, int row1, int col2, int row2, std::uint8_t ch, std::uint8_t attr) {
    for (int r = std::max(row1, 1); r <= std::min(row2, kHeight); ++r)
        for (int c = std::max(col1, 1); c <= std::min(col2, kWidth); ++c) put(c, r, Cell{ch, attr});
}

int TextScreen::teletype(std::string_view text, std::uint8_t attr) {
    int bells = 0;
    auto scroll = [&] {
        // Rows 2 to 25 move up one row; the target begins before the source, so this overlapping
        // forward move is well defined.
        std::move(cells_.begin() + kWidth, cells_.end(), cells_.begin());
        std::fill(cells_.end() - kWidth, cells_.end(), Cell{' ', attr});
    };
    int& col = cursor_.col;
    int& row = cursor_.row;
    // gotoXY and cursor() accept unchecked positions, so the cursor is first brought onto the
    // screen, and stays there even for an empty text.
    col = std::clamp(col, 1, kWidth);
    row = std::clamp(row, 1, kHeight);
    for (char c : text) {
        switch (c) {
            case '\r': col = 1; continue;
            case '\n':
                if (++row > kHeight) {
                    scroll();
                    row = kHeight;
                }
                continue;
            case '\b':
                if (col > 1) --col;
                continue;
            case '\a': ++bells; continue;
            default: break;
        }
        put(col, row, Cell{static_cast<std::uint8_t>(c), attr});
        // The wrap comes at once: a character at column 80 of row 25 scrolls and leaves the cursor
        // at column 1 of row 25.
        if (++col > kWidth) {
            col = 1;
            if (++row > kHeight) {
                scroll();
                row = kHeight;
            }
        }
    }
    return bells;
}

void TextScreen::restore(const Buffer& buffer) {
    // A buffer of another size is ignored, because at and put rely on 2000 cells.
    if (buffer.size() == cells_.size()) cells_ = buffer;
}

TextScreen::Buffer TextScreen::saveRect(int col1, int row1, int col2, int row2) const {
    Buffer out;
    // Positions off the screen give default cells, so the buffer keeps the rectangle's full shape
    // and restoreRect with the same bounds lines up.
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) out.push_back(at(c, r));
    return out;
}

void TextScreen::restoreRect(int col1, int row1, int col2, int row2, const Buffer& buffer) {
    std::size_t i = 0;
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2 && i < buffer.size(); ++c) put(c, r, buffer[i++]);
}

std::string TextScreen::rowText(int row) const {
    std::string s;
    for (int c = 1; c <= kWidth; ++c) s.push_back(static_cast<char>(at(c, row).ch));
    return s;
}

}  // namespace mrl
