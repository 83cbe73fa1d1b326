#include "platform/termgfx/graphics_scale.h"

#include "platform/termgfx/graphics_colour.h"

#include <algorithm>
#include <array>
#include <vector>

namespace mrl {

namespace {

// Source edges of `count` target pixels over `source` pixels: target i covers
// [edge[i], edge[i + 1]); when there are more targets than sources a box
// may come out empty and is then widened to one pixel.
std::vector<int> boxEdges(int source, int count) {
    std::vector<int> edge(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i)
        edge[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<long long>(i) * source / count);
    return edge;
}

}  // namespace

Framebuffer reduceLit(const Framebuffer& frame, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Framebuffer out(width, height);
    out.setTwoColour(frame.twoColour());
    if (frame.width() <= 0 || frame.height() <= 0) return out;

    const std::vector<int> xs = boxEdges(frame.width(), width);
    const std::vector<int> ys = boxEdges(frame.height(), height);
    const std::uint8_t* pixels = frame.pixels().data();
    const auto fw = static_cast<std::size_t>(frame.width());
    for (int ty = 0; ty < height; ++ty) {
        const int y0 = ys[static_cast<std::size_t>(ty)];
        const int y1 = std::max(ys[static_cast<std::size_t>(ty) + 1], y0 + 1);
        for (int tx = 0; tx < width; ++tx) {
            const int x0 = xs[static_cast<std::size_t>(tx)];
            const int x1 = std::max(xs[static_cast<std::size_t>(tx) + 1], x0 + 1);
            std::array<int, 16> votes{};
            bool lit = false;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * fw;
                for (int x = x0; x < x1; ++x) {
                    const int c = paletteIndex(frame, row[x]);
                    if (c != 0) {
                        ++votes[static_cast<std::size_t>(c)];
                        lit = true;
                    }
                }
            }
            if (!lit) continue;
            // Most frequent colour; a tie goes to the higher number, which is
            // the brighter of the PC's colour pairs.
            int best = 1;
            for (int c = 1; c < 16; ++c)
                if (votes[static_cast<std::size_t>(c)] >= votes[static_cast<std::size_t>(best)]) best = c;
            out.set(tx, ty, static_cast<std::uint8_t>(best));
        }
    }
    return out;
}

}  // namespace mrl
