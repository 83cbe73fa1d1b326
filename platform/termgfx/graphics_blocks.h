#pragma once
// The graphics screen drawn with Unicode half blocks, for terminals without
// pixels (tmux, the Linux console): every cell shows two vertically stacked
// "pixels", each lit when any framebuffer pixel under it is not background.
#include <string>

#include "platform/graphics/framebuffer.h"

namespace mrl {

// The ANSI colour number (0..15) that shows a palette index of `frame`
// (the PC numbers blue 1 .. grey 7 in another order than ANSI's).
int ansiColour(const Framebuffer& frame, int index);

// Full-screen text, cols x rows cells, each row placed by cursor positioning;
// ends with attributes reset and the cursor at the top-left.
std::string renderBlocks(const Framebuffer& frame, int cols, int rows);

}  // namespace mrl
