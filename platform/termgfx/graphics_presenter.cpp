/*
 * Decides whether a frame must be sent again. show compares it and the size with the last ones
 * kept, and returns an empty string if the terminal still has them, otherwise the bytes to write.
 * leave resets both flags, so the next frame is drawn even if unchanged.
 */
#include "platform/termgfx/graphics_presenter.h"

namespace mrl {

namespace {

// The mode counts too: pixel 4 shows as colour 4, but as white in a two-colour frame.
bool samePicture(const Framebuffer& a, const Framebuffer& b) { return a.twoColour() == b.twoColour() && a == b; }

bool sameSize(const TerminalSize& a, const TerminalSize& b) {
    return a.cols == b.cols && a.rows == b.rows && a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight;
}

}  // namespace

GraphicsPresenter::GraphicsPresenter(std::unique_ptr<PictureWriter> writer, std::optional<CellPixels> cell)
    : writer_(std::move(writer)), cell_(cell) {}

std::string GraphicsPresenter::show(const Framebuffer& frame, const TerminalSize& reported) {
    TerminalSize size = reported;
    if ((size.pixelWidth <= 0 || size.pixelHeight <= 0) && cell_) {
        size.pixelWidth = size.cols * cell_->width;
        size.pixelHeight = size.rows * cell_->height;
    }
    const bool sameFrame = showing_ && samePicture(frame, last_);
    // Equal pixels under a new revision are stored again without causing a redraw.
    if (!sameFrame || frame.revision() != last_.revision()) last_ = frame;
    const bool redraw = !(sameFrame && onScreen_ && sameSize(size, lastSize_));
    showing_ = true;
    onScreen_ = true;
    lastSize_ = size;
    if (!redraw) return {};
    if (frame.width() <= 0 || frame.height() <= 0) return std::string(picture_bytes::kClearScreen);
    return writer_->draw(frame, size);
}

std::string GraphicsPresenter::leave() {
    if (!showing_) return {};
    showing_ = false;
    onScreen_ = false;
    return writer_->erase();
}

}  // namespace mrl
