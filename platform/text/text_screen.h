#pragma once
// The PC text screen: 80x25 cells of a code page 437 character and an
// attribute byte (background high nibble, foreground low nibble), the text
// cursor, and whole-screen save buffers. Positions are 1-based: column 1,
// row 1 is the top left.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mrl {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// A colour value and a monochrome value; which one is used is the colour choice's business.
struct AttrPair {
    std::uint8_t color = 0x07;
    std::uint8_t mono = 0x07;
};

// colorChoice 0 = automatic (monochrome when the display has fewer than 8
// colours or NO_COLOR is set), 1 = colour, 2 = monochrome.
struct AttrChoice {
    std::uint8_t colorChoice = 0;
    bool displayIsMono = false;
    [[nodiscard]] bool mono() const { return colorChoice == 2 || (colorChoice == 0 && displayIsMono); }
    [[nodiscard]] std::uint8_t pick(AttrPair p) const { return mono() ? p.mono : p.color; }
};

struct CursorState {
    int col = 1;
    int row = 1;
    std::uint8_t startLine = 6;  // cursor shape: start and end scan lines
    std::uint8_t endLine = 7;
    bool hidden = false;
};

class TextScreen {
public:
    static constexpr int kWidth = 80;
    static constexpr int kHeight = 25;
    using Buffer = std::vector<Cell>;  // a whole-screen save

    TextScreen();
    [[nodiscard]] int width() const { return kWidth; }
    [[nodiscard]] int height() const { return kHeight; }

    [[nodiscard]] Cell at(int col, int row) const;
    void put(int col, int row, Cell cell);  // outside the screen: ignored
    // Writes a text from (col, row) on one row; what passes column 80 is cut.
    void write(int col, int row, std::string_view text, std::uint8_t attr);
    // Fills the rectangle with one character in one attribute.
    void fill(int col1, int row1, int col2, int row2, std::uint8_t ch, std::uint8_t attr);
    // Writes a text from the cursor as DOS does: wraps after column 80,
    // scrolls at the bottom (the new row blank in `attr`), CR to column 1,
    // LF a row down, BS a column back (not past column 1); the cursor moves
    // on. BEL writes nothing: the number of bells the text rang is returned,
    // for the caller to ring.
    int teletype(std::string_view text, std::uint8_t attr);

    [[nodiscard]] Buffer save() const { return cells_; }
    void restore(const Buffer& buffer);
    // Saves or restores the rectangle (inclusive bounds).
    [[nodiscard]] Buffer saveRect(int col1, int row1, int col2, int row2) const;
    void restoreRect(int col1, int row1, int col2, int row2, const Buffer& buffer);

    CursorState& cursor() { return cursor_; }
    [[nodiscard]] const CursorState& cursor() const { return cursor_; }
    void gotoXY(int col, int row) {
        cursor_.col = col;
        cursor_.row = row;
    }

    // Text of one row (1-based), characters as stored; for tests and logs.
    [[nodiscard]] std::string rowText(int row) const;

private:
    Buffer cells_;
    CursorState cursor_;
};

}  // namespace mrl
