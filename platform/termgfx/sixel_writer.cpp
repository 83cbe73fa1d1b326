#include "platform/termgfx/sixel_writer.h"

#include "platform/termgfx/graphics_blocks.h"
#include "platform/termgfx/graphics_layout.h"
#include "platform/termgfx/graphics_sixel.h"

namespace mrl {

std::string SixelWriter::draw(const Framebuffer& frame, const TerminalSize& told) {
    TerminalSize size = told;
    if (largest_.width > 0) {
        size.maxPictureWidth = largest_.width;
        size.maxPictureHeight = largest_.height;
    }
    std::string out(picture_bytes::kBlackScreen);
    if (const auto layout = layoutPicture(frame.width(), frame.height(), size)) {
        const std::optional<Framebuffer> picture = pictureForLayout(frame, *layout);
        if (!picture) return renderBlocks(frame, size.cols, size.rows);
        picture_bytes::appendMove(out, layout->row, layout->col);
        out += encodeSixel(*picture);
    } else {
        out += "\x1b[H";
        out += encodeSixel(frame);
    }
    out += picture_bytes::kResetHome;
    return out;
}

}  // namespace mrl
