#pragma once
// Brings a terminal from what it shows to a new text screen. It keeps a copy
// of the cells the terminal shows and sends only the cells that differ, with
// as few cursor moves and attribute changes as it can; the first frame, and
// every frame after invalidate(), is drawn whole. The 80x25 screen sits at the
// top left; a terminal smaller than that gets one line asking for a larger
// window instead.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/display.h"
#include "platform/term/terminal_pictures.h"
#include "platform/term/terminal_attributes.h"

namespace mrl {

class TerminalRenderer {
public:
    static constexpr std::string_view kTooSmallText =
        "Please make this window at least 80 columns wide and 25 rows high.";

    // `backgroundErase`: the terminal erases in the current background
    // colour (terminfo "bce"), so runs of blanks may be erased (EL, ECH, a
    // whole-screen clear) instead of written.
    explicit TerminalRenderer(bool monochrome, bool backgroundErase = false)
        : mono_(monochrome), bce_(backgroundErase) {}

    // Appends to `out` the bytes that show `screen`, with the mouse pointer
    // drawn in while it is visible, and the text cursor.
    void render(const TextScreen& screen, const MousePointer& pointer, TerminalSize size, std::string& out);
    // The terminal no longer shows what was sent (graphics, a resize, a
    // resumed job): the next render draws the whole screen.
    void invalidate();

    [[nodiscard]] bool monochrome() const { return mono_; }

private:
    void renderTooSmall(TerminalSize size, std::string& out);
    void putCell(const std::vector<Cell>& frame, int col, int row, std::string& out);
    void moveTo(const std::vector<Cell>& frame, int col, int row, std::string& out);
    void setStyle(const TerminalStyle& style, std::string& out);
    void appendGlyph(Cell cell, std::string& out) const;
    void hideCursor(std::string& out);
    // Clears the whole screen; true when every cell then shows a blank whose
    // cell is in shown_.
    bool clearScreen(const std::vector<Cell>& frame, std::string& out);
    // Erases the run of blanks equal to the cell at (col, row) when that is
    // cheaper than writing it; returns the run's last column, or 0.
    int eraseRun(const std::vector<Cell>& frame, int col, int row, std::string& out);
    [[nodiscard]] bool erasable(Cell cell) const;

    bool mono_;
    bool bce_;
    std::vector<Cell> shown_ = std::vector<Cell>(TextScreen::kWidth * TextScreen::kHeight);
    bool valid_ = false;
    int curCol_ = 0, curRow_ = 0;  // where the terminal's cursor is; 0 = not known
    std::optional<TerminalStyle> style_;
    std::optional<bool> cursorVisible_;
    int cursorShape_ = 0;  // 0 not known, 2 block, 4 underline
    bool tooSmallShown_ = false;  // the request for a larger window is on the screen
    int tooSmallCols_ = 0, tooSmallRows_ = 0;
};

}  // namespace mrl
