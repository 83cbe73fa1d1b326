#pragma once
// The text screen as a person sees it: every row in UTF-8 with the PC's
// glyphs (box lines, shading, arrows), trailing blanks dropped as tmux drops
// them, so a scripted screen and a tmux capture compare row for row and a
// failure message shows the screen readably.
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "platform/text/text_screen.h"

namespace mrl::testing {

// Row r (1-based) in UTF-8, trailing blanks dropped.
inline std::string screenRow(const TextScreen& screen, int r) {
    std::string text = screen.rowText(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return cp437ToUtf8(text);
}

// All rows, top first.
inline std::vector<std::string> screenRows(const TextScreen& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= TextScreen::kHeight; ++r) rows.push_back(screenRow(screen, r));
    return rows;
}

// All rows, one a line.
inline std::string screenText(const TextScreen& screen) {
    std::string out;
    for (const std::string& row : screenRows(screen)) out += row + "\n";
    return out;
}

// The rectangle of `width` columns and `height` rows from (col, row), a row
// of UTF-8 each, blanks kept: a window as a picture to compare.
inline std::vector<std::string> screenArea(const TextScreen& screen, int col, int row, int width, int height) {
    std::vector<std::string> rows;
    for (int r = row; r < row + height; ++r)
        rows.push_back(cp437ToUtf8(screen.rowText(r).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(width))));
    return rows;
}

// `glyph` (UTF-8) `count` times: a box line of a given width.
inline std::string repeated(std::string_view glyph, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += glyph;
    return out;
}

}  // namespace mrl::testing
