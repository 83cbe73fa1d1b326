#pragma once
// The graphics screen as a sixel image, one pixel per pixel. Registers only
// for the colours the frame uses; each six-row band starts with a pass that
// paints every column in full (the band's most frequent colour, or a column's
// only colour), then the other colours' pixels packed into as few passes as
// they fit, runs of equal columns compressed.
#include <string>

#include "platform/graphics/framebuffer.h"

namespace mrl {

// One sixel image of `frame`, from the DCS introducer to the string terminator.
std::string encodeSixel(const Framebuffer& frame);

}  // namespace mrl
