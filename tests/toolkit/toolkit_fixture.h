#pragma once
// A headless console and a palette whose every role has its own attribute,
// so a test can tell from a cell which role coloured it.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/headless_display.h"
#include "platform/toolkit/palette.h"

namespace mrl::testing {

inline tk::Palette distinctPalette() {
    tk::ColorTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = AttrPair{static_cast<std::uint8_t>(0x40 + i), static_cast<std::uint8_t>(0x80 + i)};
    return tk::Palette{table, AttrChoice{1, false}};
}

class ToolkitTest : public ::testing::Test {
protected:
    HeadlessDisplay display;
    Console console{display};
    tk::Palette palette = distinctPalette();

    [[nodiscard]] std::uint8_t attr(tk::Role role) const { return palette.attr(role); }
    // Text of a row stretch of a screen.
    static std::string span(const TextScreen& s, int col, int row, int length) {
        return s.rowText(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(length));
    }
    // The screen as shown at the last wait.
    [[nodiscard]] const TextScreen& shown() const { return display.lastText(); }
    // Fills the screen with a pattern, so what a window covers and gives back is visible.
    void paintBackground() {
        TextScreen& s = console.screen();
        for (int r = 1; r <= s.height(); ++r)
            for (int c = 1; c <= s.width(); ++c)
                s.put(c, r, Cell{static_cast<std::uint8_t>('a' + (c + r) % 26), static_cast<std::uint8_t>(0x01 + r % 7)});
    }
};

}  // namespace mrl::testing
