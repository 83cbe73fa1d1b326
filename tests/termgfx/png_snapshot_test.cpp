/*
 * Frames are encoded to PNG, decoded again with libpng and compared pixel by pixel, so the encoder
 * is judged by what a reader gets. firstDifference gives an empty string for a match and otherwise
 * a size or position that tells where it failed. The tests that write files work under a
 * TempFolder of their own.
 */
#include "platform/termgfx/png_snapshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/temp_folder.h"
#include "tests/termgfx/test_frames.h"

namespace mrl {
namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngSnapshot, EveryPixelComesBackForScreenSizesAndOddWidths) {
    struct Case {
        int width, height;
    };
    // Widths 13 and 1 leave a part-filled last byte wherever a row packs several pixels to a byte.
    for (const Case c : {Case{640, 480}, Case{640, 350}, Case{640, 200}, Case{13, 7}, Case{1, 1}}) {
        const Framebuffer frame = testing::patternFrame(c.width, c.height);
        const testing::RgbImage image = testing::decodePng(encodePng(frame));
        EXPECT_EQ(testing::firstDifference(image, frame), "") << c.width << "x" << c.height;
    }
}

TEST(PngSnapshot, TwoColourFrameIsBlackAndWhite) {
    Framebuffer frame(16, 2);
    frame.setTwoColour(true);
    for (int x = 0; x < 16; ++x) frame.set(x, 1, static_cast<std::uint8_t>(x));  // 1..15 all show white
    const testing::RgbImage image = testing::decodePng(encodePng(frame));
    ASSERT_EQ(image.width, 16);
    EXPECT_EQ(testing::firstDifference(image, frame), "");
    // The expected colours above come from frame.rgb itself, so a fixed value is needed to pin
    // white: this pixel holds number 7.
    EXPECT_EQ(image.at(7, 1).g, 255);
}

TEST(PngSnapshot, ChartScreenIsSmall) {
    // A kitty payload of a few kilobytes, not the 1.2 MB of raw RGB.
    EXPECT_LT(encodePng(testing::chartLikeFrame(640, 480)).size(), 20000u);
}

TEST(PngSnapshot, EmptyFrameIsAnErrorNotACrash) { EXPECT_THROW(encodePng(Framebuffer{}), std::runtime_error); }

TEST(PngSnapshot, NumberedFilesHoldTheExactFrame) {
    testing::TempFolder dir{"mrl-termgfx"};
    // The number is padded to four digits, and a longer one is kept whole.
    EXPECT_EQ(snapshotFileName(1), "chart-0001.png");
    EXPECT_EQ(snapshotFileName(12345), "chart-12345.png");
    const Framebuffer frame = testing::chartLikeFrame(640, 480);
    const auto path = writePngSnapshot(dir.root(), 3, frame);
    EXPECT_EQ(path, dir.root() / "chart-0003.png");
    EXPECT_EQ(testing::firstDifference(testing::decodePng(readFile(path)), frame), "");
    // Nothing but the snapshot is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.root()), std::filesystem::directory_iterator()), 1);
}

// The folder has to exist beforehand: a missing one is an error, not created.
TEST(PngSnapshot, MissingFolderThrows) {
    testing::TempFolder dir{"mrl-termgfx"};
    EXPECT_THROW(writePngSnapshot(dir.root() / "absent", 1, testing::patternFrame(4, 4)), std::exception);
}

}  // namespace
}  // namespace mrl
