#pragma once
// The graphics screen through the kitty graphics protocol. Kitty keeps the
// image it was sent: the same picture at the same size (a resize that keeps
// the scale) is only placed again.
#include "platform/termgfx/picture_writer.h"

namespace mrl {

class KittyWriter final : public PictureWriter {
public:
    std::string draw(const Framebuffer& frame, const TerminalSize& size) override;
    // Deletes the image with its data: the next picture is sent anew.
    std::string erase() override;

private:
    bool holds_ = false;  // the terminal holds image_ as its image
    Framebuffer image_;
};

}  // namespace mrl
