#pragma once
// Framed windows with headers in the frame edges and see-through shadows.
// Drawing a window saves what is under it (shadow included); erasing it puts
// that back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/display.h"
#include "platform/toolkit/palette.h"

namespace mrl::tk {

// An inclusive rectangle of screen cells, 1-based.
struct Rect {
    int col1 = 1, row1 = 1, col2 = 1, row2 = 1;
    [[nodiscard]] int width() const { return col2 - col1 + 1; }
    [[nodiscard]] int height() const { return row2 - row1 + 1; }
    [[nodiscard]] bool contains(int col, int row) const {
        return col >= col1 && col <= col2 && row >= row1 && row <= row2;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class FrameStyle : std::uint8_t {
    Single,
    Double,
    DoubleHorizontal,  // double horizontal lines, single vertical lines
};

struct FrameChars {
    std::uint8_t upperLeft, lowerLeft, upperRight, lowerRight, horizontal, vertical;
};
[[nodiscard]] FrameChars frameChars(FrameStyle style);

enum class Edge : std::uint8_t { Top, Bottom };

struct Header {
    std::string text;
    Edge edge = Edge::Top;
    std::optional<AttrPair> attr;  // none: the palette's header colour
};

class Window {
public:
    // A window with the given interior; framed windows get a frame one cell
    // outside the interior. status() tells whether construction worked.
    Window(Console& console, Rect interior, const Palette& palette, bool framed = true);

    [[nodiscard]] std::uint16_t status() const { return status_; }
    [[nodiscard]] Rect interior() const { return interior_; }
    // The interior and the frame.
    [[nodiscard]] Rect outer() const;
    [[nodiscard]] bool framed() const { return framed_; }
    [[nodiscard]] bool drawn() const { return drawn_; }
    [[nodiscard]] const Palette& palette() const { return palette_; }
    [[nodiscard]] Console& console() { return console_; }

    void setFrameStyle(FrameStyle style) { style_ = style; }
    [[nodiscard]] FrameStyle frameStyle() const { return style_; }
    // A header centred in an edge of the frame; fails (BadGeometry) on an
    // unframed window or a text wider than the window.
    std::uint16_t addHeader(std::string_view text, Edge edge, std::optional<AttrPair> attr = std::nullopt);
    void clearHeaders() { headers_.clear(); }
    [[nodiscard]] const std::vector<Header>& headers() const { return headers_; }
    // A see-through shadow: two columns along the left side of the frame and
    // one row under the bottom edge, shifted two columns left. What falls
    // off the screen is not drawn.
    std::uint16_t addShadow();
    [[nodiscard]] bool hasShadow() const { return shadow_; }

    // Saves what is under the window, then draws shadow, frame, headers and
    // a cleared interior. Drawing a drawn window redraws it in place.
    void draw();
    // Redraws the frame and its headers only.
    void drawFrame();
    // Puts back what was under the window.
    void erase();

    // Interior-relative output (column 1, row 1 is the interior's top left),
    // cut at the interior's right edge.
    void write(int col, int row, std::string_view text, std::uint8_t attr);
    void clear(std::uint8_t attr);
    void clear() { clear(palette_.attr(Role::Text)); }
    // Screen position of an interior-relative cell.
    [[nodiscard]] int screenCol(int col) const { return interior_.col1 + col - 1; }
    [[nodiscard]] int screenRow(int row) const { return interior_.row1 + row - 1; }

private:
    [[nodiscard]] Rect savedArea() const;
    void drawShadow();

    Console& console_;
    Rect interior_;
    Palette palette_;
    bool framed_;
    std::uint16_t status_ = 0;
    FrameStyle style_ = FrameStyle::Single;
    std::vector<Header> headers_;
    bool shadow_ = false;
    bool drawn_ = false;
    Rect saved_{};
    TextScreen::Buffer under_;
};

}  // namespace mrl::tk
