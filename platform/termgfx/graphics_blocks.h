#pragma once
// The graphics screen drawn with characters, for terminals without pixels
// (tmux, the Linux console): the chart keeps its 4:3 shape over as much of
// the terminal as the cell grid allows (cells taken as twice as high as
// wide). Lines, bars, frame and ticks are half blocks: every cell shows two
// stacked "pixels", each lit when any framebuffer pixel under it is not
// background, in the most frequent of their colours. The texts the kernel
// drew are written as real characters at the cells nearest to where they
// were drawn, in their colours, whole (upward text one letter a cell,
// downward), in place of their pixels.
#include <string>

#include "platform/graphics/framebuffer.h"

namespace mrl {

// The ANSI colour number (0..15) that shows a palette index of `frame`
// (the PC numbers blue 1 .. grey 7 in another order than ANSI's).
int ansiColour(const Framebuffer& frame, int index);

// Where the chart lies on a terminal of cols x rows cells.
struct BlockLayout {
    int col = 0, row = 0;    // its top-left cell, 0-based
    int cols = 1, rows = 1;  // its size in cells
    friend bool operator==(const BlockLayout&, const BlockLayout&) = default;
};
BlockLayout blockLayout(int cols, int rows);

// The cell row or column (within the layout) that shows pixel row `y` of a
// frame `height` pixels high, or pixel column `x` of one `width` wide.
int blockRowOf(const BlockLayout& layout, int y, int height);
int blockColOf(const BlockLayout& layout, int x, int width);

// The whole screen: black where the chart is not, then the chart's cells;
// ends with attributes reset and the cursor at the top-left.
std::string renderBlocks(const Framebuffer& frame, int cols, int rows);

}  // namespace mrl
