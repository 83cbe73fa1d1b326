#pragma once
// The indexed pixel screen the graphics kernel draws into: one colour number
// per pixel, and the 16-colour palette that shows those numbers. Beside the
// pixels it keeps the lists of texts, bars and lines drawn since the last clear, and a
// revision that every change moves on, so a screen drawn again with the same
// pixels is still told apart from one that was not touched.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graphics/drawn_shapes.h"
#include "platform/graphics/drawn_text.h"

namespace mrl {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// The PC's 16 standard colours, 0 black .. 15 white.
const std::array<Rgb, 16>& standardPalette();

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), 0) {}

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] std::uint8_t at(int x, int y) const {
        return inside(x, y) ? pixels_[static_cast<std::size_t>(y * width_ + x)] : 0;
    }
    void set(int x, int y, std::uint8_t colour) {
        ++revision_;
        if (inside(x, y)) pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
    }
    // Every pixel in `colour`; the lists of texts, bars and lines are emptied.
    void clear(std::uint8_t colour = 0) {
        ++revision_;
        std::fill(pixels_.begin(), pixels_.end(), colour);
        texts_.clear();
        bars_.clear();
        lines_.clear();
    }
    [[nodiscard]] bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Colour numbers of a two-colour mode show as black and white.
    [[nodiscard]] Rgb rgb(std::uint8_t colour) const {
        if (twoColour_) return colour ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        return standardPalette()[colour & 15];
    }
    void setTwoColour(bool two) { twoColour_ = two; }
    [[nodiscard]] bool twoColour() const { return twoColour_; }

    // Records a text whose pixels the kernel has drawn.
    void addText(DrawnText text) {
        ++revision_;
        texts_.push_back(std::move(text));
    }
    [[nodiscard]] const std::vector<DrawnText>& texts() const { return texts_; }
    // Records a bar the kernel has filled.
    void addBar(DrawnBar bar) {
        ++revision_;
        bars_.push_back(bar);
    }
    [[nodiscard]] const std::vector<DrawnBar>& bars() const { return bars_; }
    // Records a line the kernel has drawn.
    void addLine(DrawnLine line) {
        ++revision_;
        lines_.push_back(line);
    }
    [[nodiscard]] const std::vector<DrawnLine>& lines() const { return lines_; }
    // Moves on with every set(), clear() and add...(); copies keep it.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

    // The pixels (size and colour numbers) only.
    friend bool operator==(const Framebuffer& a, const Framebuffer& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    bool twoColour_ = false;
    std::vector<DrawnText> texts_;
    std::vector<DrawnBar> bars_;
    std::vector<DrawnLine> lines_;
    std::uint64_t revision_ = 0;
};

}  // namespace mrl
