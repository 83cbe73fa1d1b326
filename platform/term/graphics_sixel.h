#pragma once
// The graphics screen as a sixel image: the frame's 16 palette colours as
// colour registers, every pixel painted (background included), runs of equal
// columns compressed.
#include <string>

#include "platform/graphics/framebuffer.h"

namespace mrl {

// One sixel image of `frame`, one pixel per pixel, from the DCS introducer
// to the string terminator.
std::string encodeSixel(const Framebuffer& frame);

}  // namespace mrl
