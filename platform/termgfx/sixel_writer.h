#pragma once
// The graphics screen as a sixel image at its layout (see graphics_layout.h);
// a terminal that does not tell its pixels gets the frame as it is, from the
// top-left. A picture reduced below the frame's size keeps its texts legible,
// or else the block form is shown.
#include "platform/termgfx/picture_writer.h"

namespace mrl {

class SixelWriter final : public PictureWriter {
public:
    // `largest`: the largest image the terminal shows (it drops a larger one
    // whole); 0 x 0: the limit the terminal size tells, if any.
    explicit SixelWriter(PixelSize largest = {}) : largest_(largest) {}
    std::string draw(const Framebuffer& frame, const TerminalSize& size) override;
    std::string erase() override { return std::string(picture_bytes::kClearScreen); }

private:
    PixelSize largest_;
    // The last text row the last picture covered (0: none, or not known).
    // xterm keeps the part of a sixel image below the screen when the window
    // shrinks under it, and a clear erases only what is on the screen, so
    // after a shrink the screen is scrolled up over that part and cleared.
    int lastPictureRow_ = 0;
};

}  // namespace mrl
