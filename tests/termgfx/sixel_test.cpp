#include "platform/term/graphics_sixel.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include "platform/term/graphics_output.h"
#include "tests/termgfx/test_frames.h"

namespace mrl {
namespace {

// libsixel's own reading of a sixel image, as RGB.
test::RgbImage decodeSixel(const std::string& sixel) {
    sixel_allocator_t* allocator = nullptr;
    if (SIXEL_FAILED(sixel_allocator_new(&allocator, nullptr, nullptr, nullptr, nullptr))) return {};
    std::string bytes = sixel;
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0, height = 0, colours = 0;
    test::RgbImage out;
    if (SIXEL_SUCCEEDED(sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                         &pixels, &width, &height, &palette, &colours, allocator))) {
        out.width = width;
        out.height = height;
        for (int i = 0; i < width * height; ++i) {
            const int index = pixels[i];
            for (int k = 0; k < 3; ++k) out.rgb.push_back(index < colours ? palette[index * 3 + k] : 0);
        }
    }
    sixel_allocator_free(allocator, pixels);
    sixel_allocator_free(allocator, palette);
    sixel_allocator_unref(allocator);
    return out;
}

TEST(Sixel, DecodesToTheFramePixelForPixel) {
    struct Case {
        const char* name;
        Framebuffer frame;
    };
    Framebuffer twoColour = test::patternFrame(40, 13);
    twoColour.setTwoColour(true);
    Framebuffer blank(20, 12);
    Framebuffer rightEdge(30, 6);  // a lit last column after a long blank run
    for (int y = 0; y < 6; ++y) rightEdge.set(29, y, 9);
    const Case cases[] = {
        {"chart 640x480", test::chartLikeFrame(640, 480)},
        {"pattern, height not a multiple of six", test::patternFrame(37, 17)},
        {"EGA 640x350", test::chartLikeFrame(640, 350)},
        {"two colours", twoColour},
        {"all background", blank},
        {"right edge", rightEdge},
        {"one pixel", test::patternFrame(1, 1)},
    };
    for (const Case& c : cases) {
        // Palette percentages round to within 2 of the 0..255 value.
        EXPECT_EQ(test::firstDifference(decodeSixel(encodeSixel(c.frame)), c.frame, 2), "") << c.name;
    }
}

TEST(Sixel, RunsAreCompressed) {
    const std::string sixel = encodeSixel(test::chartLikeFrame(640, 480));
    EXPECT_LT(sixel.size(), 60000u);
    EXPECT_NE(sixel.find("!640~"), std::string::npos);  // a full band of background
}

TEST(Sixel, ShrinksToTheTerminalsPixelsAndKeepsThinLines) {
    Framebuffer frame(640, 480);
    for (int x = 0; x < 640; ++x) frame.set(x, 241, 14);  // one pixel high
    // 80x25 cells of 6x12 pixels: 480 wide, 24 rows = 288 high for the image.
    const std::string out = renderGraphics(GraphicsProtocol::Sixel, frame, TerminalSize{80, 25, 480, 300});
    const std::size_t start = out.find("\x1bP");
    const std::size_t end = out.find("\x1b\\", start);
    ASSERT_NE(end, std::string::npos);
    const test::RgbImage image = decodeSixel(out.substr(start, end + 2 - start));
    ASSERT_EQ(image.width, 480);
    ASSERT_EQ(image.height, 288);
    int litRows = 0;
    for (int y = 0; y < image.height; ++y) litRows += image.at(100, y).r > 200 ? 1 : 0;
    EXPECT_EQ(litRows, 1);

    // A terminal that does not tell its pixels gets the frame as it is.
    const std::string native = renderGraphics(GraphicsProtocol::Sixel, frame, TerminalSize{80, 25});
    EXPECT_NE(native.find("\"1;1;640;480"), std::string::npos);
}

}  // namespace
}  // namespace mrl
