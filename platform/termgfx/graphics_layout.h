#pragma once
// Where the graphics screen goes on a terminal that shows pixels, and at what
// size. The PC showed every graphics mode at 4:3, so the picture keeps that
// shape: as large as the terminal's cells allow, centred, never reaching the
// last text row (a picture that touched it would scroll the screen). Inside
// that room the frame is enlarged by a whole factor when it fits at least
// once, otherwise reduced (keeping every thin line, see reduceLit).
#include <optional>

#include "platform/graphics/framebuffer.h"
#include "platform/term/terminal_pictures.h"

namespace mrl {

struct PictureLayout {
    int col = 1, row = 1;            // the cell of the picture's top-left corner
    int offsetX = 0, offsetY = 0;    // pixels into that cell (kitty can place there; sixel cannot)
    int width = 0, height = 0;       // the picture in the terminal's pixels
    int cellWidth = 0, cellHeight = 0;
    friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// The layout of a frame of frameWidth x frameHeight pixels; nothing when the
// terminal's pixel size is not known (or too small for one cell).
std::optional<PictureLayout> layoutPicture(int frameWidth, int frameHeight, const TerminalSize& size);

// `frame` resized to the layout's picture (the frame itself when the sizes agree).
Framebuffer scaleToLayout(const Framebuffer& frame, const PictureLayout& layout);

// The picture shown at `layout`: the frame itself, enlarged, or reduced with
// its texts unscaled (see picture_texts.h); nothing when a reduced picture
// cannot keep its texts whole and apart: the block form is shown instead.
std::optional<Framebuffer> pictureForLayout(const Framebuffer& frame, const PictureLayout& layout);

}  // namespace mrl
