#pragma once
// The graphics screen drawn with characters (see graphics_blocks.h), for
// terminals without pixels.
#include "platform/termgfx/picture_writer.h"

namespace mrl {

class BlockWriter final : public PictureWriter {
public:
    std::string draw(const Framebuffer& frame, const TerminalSize& size) override;
    std::string erase() override { return std::string(picture_bytes::kClearScreen); }
};

}  // namespace mrl
