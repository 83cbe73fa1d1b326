#include "platform/termgfx/graphics_kitty.h"

#include <gtest/gtest.h>

#include "platform/termgfx/graphics_output.h"
#include "platform/termgfx/kitty_writer.h"
#include "platform/termgfx/png_snapshot.h"
#include "tests/termgfx/test_frames.h"
#include "tools/showchart/sample_chart.h"

namespace mrl {
namespace {

std::vector<std::uint8_t> base64Decode(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    std::vector<std::uint8_t> out;
    unsigned acc = 0;
    int bits = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0) break;  // '=' padding ends the data
        acc = acc << 6 | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits & 0xFF));
        }
    }
    return out;
}

struct Chunk {
    std::string keys;
    std::string payload;
};

// The graphics escape sequences (ESC _ G keys ; payload ESC \) in `out`.
std::vector<Chunk> graphicsCommands(const std::string& out) {
    std::vector<Chunk> chunks;
    for (std::size_t at = out.find("\x1b_G"); at != std::string::npos; at = out.find("\x1b_G", at + 1)) {
        const std::size_t end = out.find("\x1b\\", at);
        const std::string body = out.substr(at + 3, end - at - 3);
        const std::size_t semi = body.find(';');
        chunks.push_back(semi == std::string::npos ? Chunk{body, ""} : Chunk{body.substr(0, semi), body.substr(semi + 1)});
    }
    return chunks;
}

TEST(Kitty, Base64MatchesTheStandardVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [plain, encoded] : cases)
        EXPECT_EQ(base64Encode(std::vector<std::uint8_t>(plain.begin(), plain.end())), encoded) << encoded;
}

TEST(Kitty, ScreenGoesInChunksThatRebuildThePng) {
    Framebuffer frame(640, 480);  // noise: busy enough for many chunks
    unsigned seed = 12345;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            seed = seed * 1103515245u + 12345u;
            frame.set(x, y, static_cast<std::uint8_t>(seed >> 16 & 15));
        }
    // 100x30 cells of 8x20 pixels: 800x580 of room, the frame at its own size.
    const std::string out = renderGraphics(GraphicsProtocol::Kitty, frame, TerminalSize{100, 30, 800, 600});
    std::vector<Chunk> chunks = graphicsCommands(out);
    ASSERT_GE(chunks.size(), 3u);
    // The earlier picture is deleted first.
    EXPECT_EQ(chunks.front().keys, "a=d,d=I,i=1,q=2");
    chunks.erase(chunks.begin());
    // Centred: 80 pixels of room each side (10 cells), 50 above and below (2 cells and 10 pixels).
    EXPECT_NE(out.find("\x1b[3;11H\x1b_G"), std::string::npos);
    EXPECT_NE(chunks.front().keys.find("a=T,f=100,i=1,Y=10,C=1,q=2"), std::string::npos) << chunks.front().keys;

    std::string payload;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const bool last = i + 1 == chunks.size();
        EXPECT_LE(chunks[i].payload.size(), kKittyChunkBytes);
        if (!last) {
            EXPECT_EQ(chunks[i].payload.size() % 4, 0u);
        }
        EXPECT_TRUE(chunks[i].keys.ends_with(last ? "m=0" : "m=1")) << i << ": " << chunks[i].keys;
        if (i > 0) {
            EXPECT_EQ(chunks[i].keys.find("f="), std::string::npos);
        }
        payload += chunks[i].payload;
    }
    const std::vector<std::uint8_t> png = base64Decode(payload);
    EXPECT_EQ(png, encodePng(frame, kKittyPngLevel));
    EXPECT_EQ(testing::firstDifference(testing::decodePng(png), frame), "");
}

// The picture is sent at the size it is shown at, so kitty never scales it:
// twice the frame when the room holds that, and 4:3 whatever the window.
TEST(Kitty, PictureIsSentAtItsShownSize) {
    const Framebuffer frame = testing::chartLikeFrame(640, 480);
    struct Case {
        TerminalSize size;
        int width, height;
    };
    const Case cases[] = {
        {{80, 25, 640, 500}, 640, 480},
        {{80, 25, 720, 450}, 576, 432},     // kitty's 80x25 of 9x18 cells: reduced, no row lost
        {{80, 40, 720, 720}, 640, 480},     // tall window: 4:3, no factor but whole ones
        {{200, 60, 1600, 1200}, 1280, 960},
    };
    for (const Case& c : cases) {
        std::string payload;
        for (const Chunk& chunk : graphicsCommands(renderGraphics(GraphicsProtocol::Kitty, frame, c.size))) {
            EXPECT_EQ(chunk.keys.find("c="), std::string::npos) << chunk.keys;
            payload += chunk.payload;
        }
        const testing::RgbImage image = testing::decodePng(base64Decode(payload));
        EXPECT_EQ(image.width, c.width) << c.size.cols << "x" << c.size.rows;
        EXPECT_EQ(image.height, c.height) << c.size.cols << "x" << c.size.rows;
    }
    // A terminal that does not tell its pixels scales it over 4:3 of its cells
    // (cells twice as high as wide), clear of the last row.
    const std::vector<Chunk> chunks = graphicsCommands(renderGraphics(GraphicsProtocol::Kitty, frame, TerminalSize{80, 25}));
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_NE(chunks[1].keys.find(",c=64,r=24,"), std::string::npos) << chunks[1].keys;
}

TEST(Kitty, TheChartCostsFewBytes) {
    const std::string out = renderGraphics(GraphicsProtocol::Kitty, drawSampleChart("VGA"), TerminalSize{80, 25, 640, 500});
    EXPECT_LE(out.size(), 4500u);
}

TEST(Kitty, ChunkEdges) {
    // Payloads of exactly one and of one-and-a-bit chunks.
    for (const std::size_t bytes : {std::size_t{3}, std::size_t{3072}, std::size_t{3075}}) {
        const std::vector<Chunk> chunks =
            graphicsCommands(kittyTransmitPng(std::vector<std::uint8_t>(bytes, 7), KittyPlacement{80, 25}));
        ASSERT_EQ(chunks.size(), bytes <= 3072 ? 1u : 2u) << bytes;
        EXPECT_TRUE(chunks.back().keys.ends_with("m=0"));
        if (chunks.size() == 2) {
            EXPECT_TRUE(chunks.front().keys.ends_with("m=1"));
        }
    }
}

TEST(Kitty, LeavingDeletesThePicture) {
    const std::vector<Chunk> chunks = graphicsCommands(makePictureWriter(GraphicsProtocol::Kitty)->erase());
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].keys, "a=d,d=I,i=1,q=2");
    EXPECT_TRUE(graphicsCommands(makePictureWriter(GraphicsProtocol::Sixel)->erase()).empty());
}

// Kitty keeps the image it was sent: after a resize that keeps the picture's
// size it is only placed again; a new size or a new chart sends a new one.
TEST(Kitty, PlacesAnImageItHoldsAgain) {
    KittyWriter writer;
    const Framebuffer chart = testing::chartLikeFrame(640, 480);
    const std::string first = writer.draw(chart, TerminalSize{80, 25, 640, 500});
    EXPECT_NE(first.find("a=T,f=100"), std::string::npos);
    const std::string again = writer.draw(chart, TerminalSize{90, 26, 720, 520});  // still 640x480
    EXPECT_EQ(again.find("a=T"), std::string::npos);
    EXPECT_NE(again.find("\x1b_Ga=d,d=i,i=1,q=2\x1b\\"), std::string::npos) << "the old placement goes";
    EXPECT_NE(again.find("\x1b[1;6H\x1b_Ga=p,i=1,Y=10,C=1,q=2\x1b\\"), std::string::npos);
    EXPECT_LT(again.size(), 100u);
    EXPECT_NE(writer.draw(chart, TerminalSize{200, 60, 1600, 1200}).find("a=T,f=100"), std::string::npos);
    writer.erase();  // deletes the image: it is sent anew
    EXPECT_NE(writer.draw(chart, TerminalSize{200, 60, 1600, 1200}).find("a=T,f=100"), std::string::npos);
}

}  // namespace
}  // namespace mrl
