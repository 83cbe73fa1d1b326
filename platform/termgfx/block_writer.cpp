/*
 * Draws a frame as block characters by passing the terminal's size to renderBlocks.
 */
#include "platform/termgfx/block_writer.h"

#include "platform/termgfx/graphics_blocks.h"

namespace mrl {

std::string BlockWriter::draw(const Framebuffer& frame, const TerminalSize& size) {
    return renderBlocks(frame, size.cols, size.rows);
}

}  // namespace mrl
