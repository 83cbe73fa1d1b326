#pragma once
// Fitting the graphics screen into fewer pixels (terminal cells, or a sixel
// area smaller than the screen) without losing thin lines: a target pixel is
// lit when ANY source pixel under it is not background (colour 0), and it
// takes the most frequent of those colours.
#include "platform/graphics/framebuffer.h"

namespace mrl {

// `frame` resampled to width x height (both at least 1). Each target pixel
// covers the source box [x*W/width, (x+1)*W/width) (at least one pixel wide),
// likewise in y. The result keeps the frame's two-colour flag.
Framebuffer reduceLit(const Framebuffer& frame, int width, int height);

}  // namespace mrl
