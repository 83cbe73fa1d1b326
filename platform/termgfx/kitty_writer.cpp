#include "platform/termgfx/kitty_writer.h"

#include <algorithm>

#include "platform/termgfx/graphics_kitty.h"
#include "platform/termgfx/graphics_layout.h"
#include "platform/termgfx/png_snapshot.h"

namespace mrl {

namespace {

// The kitty picture: the frame already at the size it is shown at, or, when
// the terminal does not tell its pixels, the frame over cells of the usual
// 1:2 shape, 4:3 and clear of the last row.
struct KittyPicture {
    Framebuffer image;
    KittyPlacement place;
    int row = 1, col = 1;
};

KittyPicture kittyPicture(const Framebuffer& frame, const TerminalSize& size) {
    KittyPicture p;
    if (const auto layout = layoutPicture(frame.width(), frame.height(), size)) {
        p.image = scaleToLayout(frame, *layout);
        p.place = KittyPlacement{0, 0, layout->offsetX, layout->offsetY};
        p.row = layout->row;
        p.col = layout->col;
        return p;
    }
    const int roomCols = std::max(size.cols, 1), roomRows = std::max(size.rows - 1, 1);
    int cols = roomCols, rows = std::max(cols * 3 / 8, 1);
    if (rows > roomRows) {
        rows = roomRows;
        cols = std::max(rows * 8 / 3, 1);
    }
    p.image = frame;
    p.place = KittyPlacement{cols, rows, 0, 0};
    p.row = 1 + (roomRows - rows) / 2;
    p.col = 1 + (roomCols - cols) / 2;
    return p;
}

bool samePicture(const Framebuffer& a, const Framebuffer& b) { return a.twoColour() == b.twoColour() && a == b; }

}  // namespace

std::string KittyWriter::draw(const Framebuffer& frame, const TerminalSize& size) {
    KittyPicture picture = kittyPicture(frame, size);
    // `again`: the terminal holds this very image from the last time.
    const bool again = holds_ && samePicture(picture.image, image_);
    std::string out = again ? kittyDeletePlacements() : kittyDeleteImage();
    out += picture_bytes::kBlackScreen;
    picture_bytes::appendMove(out, picture.row, picture.col);
    out += again ? kittyPlaceImage(picture.place)
                 : kittyTransmitPng(encodePng(picture.image, kKittyPngLevel), picture.place);
    out += picture_bytes::kResetHome;
    if (!again) {
        image_ = std::move(picture.image);
        holds_ = true;
    }
    return out;
}

std::string KittyWriter::erase() {
    holds_ = false;
    std::string out = kittyDeleteImage();
    out += picture_bytes::kClearScreen;
    return out;
}

}  // namespace mrl
