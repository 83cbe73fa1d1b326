/*
 * Builds the escape bytes that show a frame as one kitty image, or that take it away, and keeps no
 * state between calls. A drawing deletes the earlier image first, then the layout decides: a large
 * area gets a small picture that kitty stretches over a count of cells, a tighter one gets a
 * picture made to fit. Without a layout, the cell count comes from the terminal's columns and rows
 * alone.
 */
#include "platform/termgfx/kitty_writer.h"

#include <algorithm>

#include "platform/termgfx/graphics_blocks.h"
#include "platform/termgfx/graphics_kitty.h"
#include "platform/termgfx/graphics_layout.h"
#include "platform/termgfx/png_snapshot.h"

namespace mrl {

namespace {

// The image at `place` from the cell (row, col).
std::string placed(const Framebuffer& image, const KittyPlacement& place, int row, int col) {
    std::string out(picture_bytes::kBlackScreen);
    picture_bytes::appendMove(out, row, col);
    out += kittyTransmitPng(encodePng(image, kKittyPngLevel), place);
    out += picture_bytes::kResetHome;
    return out;
}

// Nearest whole number of cells, at least 1: 1284 pixels over 9-pixel cells give (1284 + 4) / 9 =
// 143. `b` must not be zero.
int roundedDivision(int a, int b) { return std::max((a + b / 2) / b, 1); }

}  // namespace

std::string KittyWriter::draw(const Framebuffer& frame, const TerminalSize& size) {
    // The image an earlier drawing left goes first.
    std::string out = kittyDeleteImage();
    const int roomCols = std::max(size.cols, 1), roomRows = std::max(size.rows - 1, 1);
    if (const auto layout = layoutPicture(frame.width(), frame.height(), size)) {
        PictureLayout own = *layout;
        own.width = frame.width();
        own.height = frame.width() * 3 / 4;
        if (layout->width > own.width) {
            const int cols = roundedDivision(layout->width, layout->cellWidth);
            const int rows = roundedDivision(layout->height, layout->cellHeight);
            return out + placed(scaleToLayout(frame, own), KittyPlacement{cols, rows, 0, 0}, 1 + (roomRows - rows) / 2,
                                1 + (roomCols - cols) / 2);
        }
        const std::optional<Framebuffer> picture = pictureForLayout(frame, *layout);
        // `out` holds only the deletion here, so the old image goes before the blocks are written.
        if (!picture) return out + renderBlocks(frame, size.cols, size.rows);
        return out + placed(*picture, KittyPlacement{0, 0, layout->offsetX, layout->offsetY}, layout->row, layout->col);
    }
    // A terminal that does not tell its pixels: the frame over cells of the
    // usual 1:2 shape, 4:3 and clear of the last row.
    int cols = roomCols, rows = std::max(cols * 3 / 8, 1);
    // Too tall, so the height decides: 80x24 first gives 30 rows, over the 23 free, hence 23 rows
    // and 23 * 8 / 3 = 61 columns, starting at column 10.
    if (rows > roomRows) {
        rows = roomRows;
        cols = std::max(rows * 8 / 3, 1);
    }
    return out + placed(frame, KittyPlacement{cols, rows, 0, 0}, 1 + (roomRows - rows) / 2, 1 + (roomCols - cols) / 2);
}

std::string KittyWriter::erase() {
    std::string out = kittyDeleteImage();
    out += picture_bytes::kClearScreen;
    return out;
}

}  // namespace mrl
