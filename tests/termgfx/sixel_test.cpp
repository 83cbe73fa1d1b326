#include "platform/termgfx/graphics_sixel.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/termgfx/graphics_output.h"
#include "platform/termgfx/png_snapshot.h"
#include "tests/support/temp_folder.h"
#include "tests/support/required_tool.h"
#include "tests/termgfx/test_frames.h"
#include "tools/showchart/sample_chart.h"

namespace mrl {
namespace {

// libsixel's own reading of a sixel image: the colour register of every
// pixel and the registers' colours.
struct SixelImage {
    int width = 0, height = 0;
    std::vector<int> registers;         // one a pixel
    std::vector<std::uint8_t> palette;  // 3 bytes a register
};

SixelImage decodeSixelRegisters(const std::string& sixel) {
    SixelImage out;
    sixel_allocator_t* allocator = nullptr;
    if (SIXEL_FAILED(sixel_allocator_new(&allocator, nullptr, nullptr, nullptr, nullptr))) return out;
    std::string bytes = sixel;
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int colours = 0;
    if (SIXEL_SUCCEEDED(sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                         &pixels, &out.width, &out.height, &palette, &colours, allocator))) {
        out.registers.assign(pixels, pixels + out.width * out.height);
        out.palette.assign(palette, palette + colours * 3);
    }
    sixel_allocator_free(allocator, pixels);
    sixel_allocator_free(allocator, palette);
    sixel_allocator_unref(allocator);
    return out;
}

// The first pixel whose colour number and register do not correspond one to
// one (every pixel of a colour in one register, no register for two colours),
// as "x,y"; "" when they do.
std::string registersDiffer(const SixelImage& image, const Framebuffer& frame) {
    if (image.width != frame.width() || image.height != frame.height())
        return "size " + std::to_string(image.width) + "x" + std::to_string(image.height);
    std::map<int, int> registerOf, colourOf;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const int colour = frame.twoColour() ? (frame.at(x, y) != 0) : frame.at(x, y) & 15;
            const int reg = image.registers[static_cast<std::size_t>(y * frame.width() + x)];
            const auto [r, newColour] = registerOf.emplace(colour, reg);
            const auto [c, newRegister] = colourOf.emplace(reg, colour);
            if (r->second != reg || c->second != colour) return std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

// libsixel's own reading of a sixel image, as RGB.
testing::RgbImage decodeSixel(const std::string& sixel) {
    sixel_allocator_t* allocator = nullptr;
    if (SIXEL_FAILED(sixel_allocator_new(&allocator, nullptr, nullptr, nullptr, nullptr))) return {};
    std::string bytes = sixel;
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0, height = 0, colours = 0;
    testing::RgbImage out;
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
    Framebuffer twoColour = testing::patternFrame(40, 13);
    twoColour.setTwoColour(true);
    Framebuffer blank(20, 12);
    Framebuffer rightEdge(30, 6);  // a lit last column after a long blank run
    for (int y = 0; y < 6; ++y) rightEdge.set(29, y, 9);
    const Case cases[] = {
        {"chart 640x480", testing::chartLikeFrame(640, 480)},
        {"pattern, height not a multiple of six", testing::patternFrame(37, 17)},
        {"EGA 640x350", testing::chartLikeFrame(640, 350)},
        {"two colours", twoColour},
        {"all background", blank},
        {"right edge", rightEdge},
        {"one pixel", testing::patternFrame(1, 1)},
    };
    for (const Case& c : cases) {
        // Palette percentages round to within 2 of the 0..255 value.
        EXPECT_EQ(testing::firstDifference(decodeSixel(encodeSixel(c.frame)), c.frame, 2), "") << c.name;
    }
}

// Pixel for pixel: each colour number in a register of its own, whatever
// order the encoder paints them in.
TEST(Sixel, EveryPixelLandsInItsColoursRegister) {
    Framebuffer partial = testing::chartLikeFrame(97, 41);  // the last band is five rows high
    for (int x = 0; x < 97; ++x) partial.set(x, 40, static_cast<std::uint8_t>(x % 16));
    const Framebuffer frames[] = {drawSampleChart("VGA"), drawSampleChart("EGA"), drawSampleChart("CGA"),
                                  testing::patternFrame(37, 17), partial};
    for (const Framebuffer& frame : frames) {
        const SixelImage image = decodeSixelRegisters(encodeSixel(frame));
        EXPECT_EQ(registersDiffer(image, frame), "") << frame.width() << "x" << frame.height();
    }
}

// The chart's black background is painted as full sixels a band at a time,
// and only the colours the chart uses get a register.
TEST(Sixel, TheChartCostsFewBytes) {
    const Framebuffer chart = drawSampleChart("VGA");
    const std::string sixel = encodeSixel(chart);
    EXPECT_LE(sixel.size(), 14000u);
    EXPECT_NE(sixel.find("#0!640~"), std::string::npos);
    // Black, the five bar colours and white: seven registers.
    EXPECT_NE(sixel.find("#6;2;100;100;100"), std::string::npos);
    EXPECT_EQ(sixel.find("#7;2;"), std::string::npos);
    const std::string blank = encodeSixel(Framebuffer(640, 480));
    EXPECT_LT(blank.size(), 80u * 8 + 40) << "one run a band";
}

// img2sixel (libsixel) at its smallest setting, on the chart's PNG, in the
// same run: our encoder gives fewer bytes for the same pixels.
TEST(Sixel, FewerBytesThanLibsixelsSmallestForm) {
    ASSERT_TRUE(testing::toolInstalled("img2sixel", "libsixel-bin"));
    testing::TempFolder dir{"mrl-sixel"};
    const Framebuffer chart = drawSampleChart("VGA");
    const std::vector<std::uint8_t> png = encodePng(chart);
    std::ofstream(dir.root() / "chart.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const std::string command = "img2sixel -E size '" + (dir.root() / "chart.png").string() + "' > '" +
                                (dir.root() / "chart.six").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto theirs = std::filesystem::file_size(dir.root() / "chart.six");
    EXPECT_LT(encodeSixel(chart).size(), theirs);
}

TEST(Sixel, ShrinksToTheTerminalsPixelsAndKeepsThinLines) {
    Framebuffer frame(640, 480);
    for (int x = 0; x < 640; ++x) frame.set(x, 241, 14);  // one pixel high
    // 80x25 cells of 6x12 pixels: 480x288 of room above the last row, 384x288 at 4:3.
    const std::string out = renderGraphics(GraphicsProtocol::Sixel, frame, TerminalSize{80, 25, 480, 300});
    const std::size_t start = out.find("\x1bP");
    const std::size_t end = out.find("\x1b\\", start);
    ASSERT_NE(end, std::string::npos);
    // The room around it black, the picture from column 1 + 48 / 6.
    EXPECT_EQ(out.substr(0, start), "\x1b[0;40m\x1b[2J\x1b[1;9H");
    const testing::RgbImage image = decodeSixel(out.substr(start, end + 2 - start));
    ASSERT_EQ(image.width, 384);
    ASSERT_EQ(image.height, 288);
    int litRows = 0;
    for (int y = 0; y < image.height; ++y) litRows += image.at(100, y).r > 200 ? 1 : 0;
    EXPECT_EQ(litRows, 1);

    // A large window: twice the frame.
    const std::string large = renderGraphics(GraphicsProtocol::Sixel, frame, TerminalSize{220, 75, 1320, 975});
    EXPECT_NE(large.find("\"1;1;1280;960"), std::string::npos);

    // A terminal that does not tell its pixels gets the frame as it is.
    const std::string native = renderGraphics(GraphicsProtocol::Sixel, frame, TerminalSize{80, 25});
    EXPECT_NE(native.find("\"1;1;640;480"), std::string::npos);
}

// A sixel terminal drops an image larger than it shows: untold, the limit is
// xterm's default 1000x1000; told, the picture may grow to it.
TEST(Sixel, PicturesStayWithinTheTerminalsLargest) {
    const Framebuffer chart = testing::chartLikeFrame(640, 480);
    const TerminalSize large{220, 75, 1320, 975};
    EXPECT_NE(makePictureWriter(GraphicsProtocol::Sixel)->draw(chart, large).find("\"1;1;640;480"), std::string::npos);
    EXPECT_NE(
        makePictureWriter(GraphicsProtocol::Sixel, PixelSize{2000, 2000})->draw(chart, large).find("\"1;1;1280;960"),
        std::string::npos);
}

}  // namespace
}  // namespace mrl
