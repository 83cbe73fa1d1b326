#include "platform/termgfx/sixel_writer.h"

#include <algorithm>

#include "platform/termgfx/graphics_blocks.h"
#include "platform/termgfx/graphics_layout.h"
#include "platform/termgfx/graphics_sixel.h"

namespace mrl {

namespace {

// The screen scrolled up a screen at a time and cleared each time until the
// rows down to `lastRow` (those of a picture drawn when the terminal was
// taller) have passed through it; nothing when they are all on the screen.
std::string clearingBelowScreen(int lastRow, int rows) {
    std::string out;
    for (int below = lastRow - rows; below > 0 && rows > 0; below -= rows) {
        out += "\x1b[";
        out += std::to_string(std::min(below, rows));
        out += "S\x1b[2J";
    }
    return out;
}

}  // namespace

std::string SixelWriter::draw(const Framebuffer& frame, const TerminalSize& told) {
    TerminalSize size = told;
    if (largest_.width > 0) {
        size.maxPictureWidth = largest_.width;
        size.maxPictureHeight = largest_.height;
    }
    const std::string belowScreen = clearingBelowScreen(lastPictureRow_, size.rows);
    lastPictureRow_ = 0;
    std::string out(picture_bytes::kBlackScreen);
    out += belowScreen;
    if (const auto layout = layoutPicture(frame.width(), frame.height(), size)) {
        const std::optional<Framebuffer> picture = pictureForLayout(frame, *layout);
        if (!picture) return (belowScreen.empty() ? std::string() : out) + renderBlocks(frame, size.cols, size.rows);
        picture_bytes::appendMove(out, layout->row, layout->col);
        out += encodeSixel(*picture);
        if (layout->cellHeight > 0)
            lastPictureRow_ = layout->row + (layout->height + layout->cellHeight - 1) / layout->cellHeight - 1;
    } else {
        out += "\x1b[H";
        out += encodeSixel(frame);
    }
    out += picture_bytes::kResetHome;
    return out;
}

}  // namespace mrl
