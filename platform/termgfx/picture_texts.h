#pragma once
// The chart's texts apart from its graphics, from the kernel's list of drawn
// texts: a picture smaller than the screen keeps its lines (see reduceLit)
// and its texts at their own size, 8x8 pixels a character, so they stay
// legible where scaled glyphs would not ("Subject" would read "Bubjoct").
#include <optional>

#include "platform/graphics/framebuffer.h"

namespace mrl {

// `frame` without the pixels of its texts' glyphs.
Framebuffer withoutTextPixels(const Framebuffer& frame);

// Where a text's box goes in a picture of width x height pixels made from
// `frame`: the point it was justified about moved with the picture, the box
// kept at its own size around it. Nothing when the box does not lie whole
// inside the picture.
struct TextBox {
    int left = 0, top = 0, width = 0, height = 0;
};
std::optional<TextBox> reducedTextBox(const DrawnText& text, const Framebuffer& frame, int width, int height);

// `frame` reduced to width x height with every text drawn unscaled at its
// box, on black; nothing when a text's box does not fit or two boxes overlap
// (a heading wider than the picture, tick labels closer than a character).
std::optional<Framebuffer> reduceKeepingTexts(const Framebuffer& frame, int width, int height);

}  // namespace mrl
