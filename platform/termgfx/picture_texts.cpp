#include "platform/termgfx/picture_texts.h"

#include <vector>

#include "platform/termgfx/graphics_scale.h"

namespace mrl {

namespace {

// The point a text was justified about, on one axis: its box's start, middle
// or end, as the kernel placed the box (start = anchor - length / 2 for the
// middle, start = anchor - length + 1 for the end).
int anchorOf(int start, int length, int where) {
    return where == 0 ? start : where == 1 ? start + length / 2 : start + length - 1;
}
int startOf(int anchor, int length, int where) {
    return where == 0 ? anchor : where == 1 ? anchor - length / 2 : anchor - length + 1;
}
int horizontalWhere(HorizontalJustify j) {
    return j == HorizontalJustify::Left ? 0 : j == HorizontalJustify::Centre ? 1 : 2;
}
int verticalWhere(VerticalJustify j) { return j == VerticalJustify::Top ? 0 : j == VerticalJustify::Centre ? 1 : 2; }

// `v` of `from` pixels as a pixel of `to`, rounded.
int rescale(int v, int from, int to) { return static_cast<int>((2LL * v * to + from) / (2LL * from)); }

bool overlap(const TextBox& a, const TextBox& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

}  // namespace

Framebuffer withoutTextPixels(const Framebuffer& frame) {
    Framebuffer out = frame;
    for (const DrawnText& t : frame.texts())
        forEachTextPixel(t, t.left, t.top, [&](int x, int y) {
            if (out.at(x, y) == t.colour) out.set(x, y, 0);
        });
    return out;
}

std::optional<TextBox> reducedTextBox(const DrawnText& t, const Framebuffer& frame, int width, int height) {
    if (frame.width() <= 0 || frame.height() <= 0) return std::nullopt;
    const int h = horizontalWhere(t.horizontal), v = verticalWhere(t.vertical);
    TextBox box{0, 0, t.width, t.height};
    box.left = startOf(rescale(anchorOf(t.left, t.width, h), frame.width(), width), t.width, h);
    box.top = startOf(rescale(anchorOf(t.top, t.height, v), frame.height(), height), t.height, v);
    if (box.left < 0 || box.top < 0 || box.left + box.width > width || box.top + box.height > height)
        return std::nullopt;
    return box;
}

std::optional<Framebuffer> reduceKeepingTexts(const Framebuffer& frame, int width, int height) {
    std::vector<TextBox> boxes;
    for (const DrawnText& t : frame.texts()) {
        const std::optional<TextBox> box = reducedTextBox(t, frame, width, height);
        if (!box) return std::nullopt;
        for (const TextBox& other : boxes)
            if (overlap(*box, other)) return std::nullopt;
        boxes.push_back(*box);
    }
    Framebuffer out = reduceLit(withoutTextPixels(frame), width, height);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const DrawnText& t = frame.texts()[i];
        const TextBox& b = boxes[i];
        // On black: a line of the reduced graphics may run through the box.
        for (int y = b.top; y < b.top + b.height; ++y)
            for (int x = b.left; x < b.left + b.width; ++x) out.set(x, y, 0);
        forEachTextPixel(t, b.left, b.top, [&](int x, int y) { out.set(x, y, t.colour); });
    }
    return out;
}

}  // namespace mrl
