#include "platform/termgfx/graphics_layout.h"

#include <algorithm>

#include "platform/termgfx/graphics_scale.h"
#include "platform/termgfx/picture_texts.h"

namespace mrl {

namespace {

// The largest terminal side the layout takes seriously; beyond it the room is
// cut, so a bogus size cannot ask for a picture of gigabytes.
constexpr int kMaxPixels = 16384;

}  // namespace

std::optional<PictureLayout> layoutPicture(int frameWidth, int frameHeight, const TerminalSize& size) {
    if (frameWidth <= 0 || frameHeight <= 0 || size.cols <= 0 || size.rows <= 1) return std::nullopt;
    PictureLayout l;
    l.cellWidth = size.pixelWidth / size.cols;
    l.cellHeight = size.pixelHeight / size.rows;
    if (l.cellWidth <= 0 || l.cellHeight <= 0) return std::nullopt;
    // Whole cells only, and the last row left free: the window's pixel size
    // may hold padding or part of a row.
    int roomWidth = std::min(size.cols * l.cellWidth, kMaxPixels);
    int roomHeight = std::min((size.rows - 1) * l.cellHeight, kMaxPixels);
    // A terminal that drops pictures beyond a size gets none larger.
    const int fullWidth = roomWidth, fullHeight = roomHeight;
    if (size.maxPictureWidth > 0) roomWidth = std::min(roomWidth, size.maxPictureWidth);
    if (size.maxPictureHeight > 0) roomHeight = std::min(roomHeight, size.maxPictureHeight);
    // The frame's width at 4:3 is the shape shown at factor 1.
    const int baseWidth = frameWidth, baseHeight = frameWidth * 3 / 4;
    const int factor = std::min(roomWidth / baseWidth, roomHeight / baseHeight);
    if (factor >= 1) {
        l.width = baseWidth * factor;
        l.height = baseHeight * factor;
    } else if (roomWidth * 3 <= roomHeight * 4) {
        l.width = roomWidth;
        l.height = std::max(roomWidth * 3 / 4, 1);
    } else {
        l.height = roomHeight;
        l.width = std::max(roomHeight * 4 / 3, 1);
    }
    const int left = (fullWidth - l.width) / 2, top = (fullHeight - l.height) / 2;
    l.col = 1 + left / l.cellWidth;
    l.row = 1 + top / l.cellHeight;
    l.offsetX = left % l.cellWidth;
    l.offsetY = top % l.cellHeight;
    return l;
}

Framebuffer scaleToLayout(const Framebuffer& frame, const PictureLayout& layout) {
    if (frame.width() == layout.width && frame.height() == layout.height) return frame;
    return reduceLit(frame, layout.width, layout.height);
}

std::optional<Framebuffer> pictureForLayout(const Framebuffer& frame, const PictureLayout& layout) {
    if (layout.width < frame.width() || layout.height < frame.height())
        return reduceKeepingTexts(frame, layout.width, layout.height);
    return scaleToLayout(frame, layout);
}

}  // namespace mrl
