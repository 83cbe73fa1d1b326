#pragma once
// Brings a terminal from what it shows to a new text screen. It keeps a copy
// of the cells the terminal shows and sends only the cells that differ, with
// as few cursor moves and attribute changes as it can; the first frame, and
// every frame after invalidate(), is drawn whole.
//
// Where the 80x25 screen goes: on a larger terminal it is centred, the
// surround blank in the terminal's own background. On a terminal of 24 rows
// the screen is panned by one row: the row that holds the text cursor, else
// the edge row the program just wrote, stays in view, and a marker (an arrow
// in the last column next to the hidden row) shows that a row is out of
// view. A terminal smaller than 80x24 gets a request for a larger window,
// wrapped to its width.
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/display.h"
#include "platform/term/terminal_pictures.h"
#include "platform/term/terminal_attributes.h"
#include "platform/term/terminal_features.h"

namespace mrl {

// Where the virtual screen sits on the terminal.
struct ScreenPlacement {
    int colOffset = 0;  // terminal column = screen column + colOffset
    int rowOffset = 0;  // terminal row = screen row + rowOffset (negative when panned)
    int firstRow = 1;   // the screen rows in view
    int lastRow = 25;
    friend bool operator==(const ScreenPlacement&, const ScreenPlacement&) = default;
};

class TerminalRenderer {
public:
    static constexpr std::string_view kTooSmallText =
        "Please make this window at least 80 columns wide and 24 rows high.";
    static constexpr int kMinRows = 24;

    // `backgroundErase`: the terminal erases in the current background
    // colour (terminfo "bce"), so runs of blanks may be erased (EL, ECH, a
    // whole-screen clear) instead of written, where only the screen's cells
    // are touched.
    explicit TerminalRenderer(bool monochrome, bool backgroundErase = false, TerminalFeatures features = {})
        : mono_(monochrome), bce_(backgroundErase), features_(std::move(features)) {}

    // Appends to `out` the bytes that show `screen`, with the mouse pointer
    // drawn in while it is visible (once the mouse has been used), and the
    // text cursor.
    void render(const TextScreen& screen, const MousePointer& pointer, TerminalSize size, std::string& out);
    // The terminal no longer shows what was sent (graphics, a resize, a
    // resumed job): the next render draws the whole screen.
    void invalidate();

    [[nodiscard]] bool monochrome() const { return mono_; }
    // Colours or monochrome from now on; the next frame is drawn whole.
    void setMonochrome(bool monochrome) {
        if (monochrome == mono_) return;
        mono_ = monochrome;
        invalidate();
    }
    // True while the request for a larger window is what the terminal shows.
    [[nodiscard]] bool showingTooSmall() const { return tooSmallShown_; }
    // Where the last frame put the screen.
    [[nodiscard]] const ScreenPlacement& placement() const { return placement_; }

    // The request for a larger window in lines of at most `width` characters
    // (words kept whole where they fit).
    static std::vector<std::string> wrapTooSmallText(int width);

private:
    void renderTooSmall(TerminalSize size, std::string& out);
    ScreenPlacement placementFor(TerminalSize size) const;
    void putCell(const std::vector<Cell>& frame, int col, int row, std::string& out);
    void moveTo(const std::vector<Cell>& frame, int col, int row, std::string& out);
    void setStyle(const TerminalStyle& style, std::string& out);
    void appendGlyph(Cell cell, std::string& out);
    void leaveLineDrawing(std::string& out);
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
    TerminalFeatures features_;
    bool fillsWidth_ = true;      // the screen's 80 columns are the terminal's whole width
    bool fillsTerminal_ = true;   // the screen rows in view are the terminal's whole height too
    std::vector<Cell> shown_ = std::vector<Cell>(TextScreen::kWidth * TextScreen::kHeight);
    std::vector<Cell> lastScreen_;  // the program's last screen, without pointer or marker
    ScreenPlacement placement_;
    bool panKeepsLastRow_ = true;  // on a 24-row terminal: the screen's last row is in view
    bool valid_ = false;
    bool inLineDrawing_ = false;
    int curCol_ = 0, curRow_ = 0;  // where the terminal's cursor is (screen cells); 0 = not known
    std::optional<TerminalStyle> style_;
    std::optional<bool> cursorVisible_;
    int cursorShape_ = 0;  // 0 not known, 2 block, 4 underline
    bool tooSmallShown_ = false;  // the request for a larger window is on the screen
    int tooSmallCols_ = 0, tooSmallRows_ = 0;
};

}  // namespace mrl
