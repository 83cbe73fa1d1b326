#pragma once
// The graphics screen through the kitty graphics protocol. Every drawing
// sends the image anew after the screen is cleared: kitty shows nothing for
// a placement of a held image after a clear, and an image is lost with the
// alternate screen when the program is stopped (Ctrl+Z). A window with room
// for the picture at twice its size or more gets it at its own size with the
// cells to cover (c=, r=), and kitty scales it; a window too small for it
// gets it reduced with its texts legible, or else the block form.
#include "platform/termgfx/picture_writer.h"

namespace mrl {

class KittyWriter final : public PictureWriter {
public:
    std::string draw(const Framebuffer& frame, const TerminalSize& size) override;
    // Deletes the image with its data.
    std::string erase() override;
};

}  // namespace mrl
