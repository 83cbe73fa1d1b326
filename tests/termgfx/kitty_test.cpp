#include "platform/termgfx/graphics_kitty.h"

#include <gtest/gtest.h>

#include <cmath>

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

// Up to the frame's own size the picture is sent at the size it is shown at,
// 4:3 whatever the window; kitty does not scale it.
TEST(Kitty, PictureIsSentAtItsShownSize) {
    const Framebuffer frame = testing::chartLikeFrame(640, 480);
    struct Case {
        TerminalSize size;
        int width, height;
    };
    const Case cases[] = {
        {{80, 25, 640, 500}, 640, 480},
        {{80, 25, 720, 450}, 576, 432},  // kitty's 80x25 of 9x18 cells: reduced, no row lost
        {{80, 40, 720, 720}, 640, 480},  // tall window: 4:3, no factor but whole ones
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
    // A window with room for twice the frame gets the frame, and kitty scales
    // it over the cells of that room, centred: about the same bytes as 80x25.
    const std::string small = renderGraphics(GraphicsProtocol::Kitty, frame, TerminalSize{80, 25, 640, 500});
    const struct {
        TerminalSize size;
        const char* at;
        const char* keys;
    } large[] = {
        {{200, 60, 1600, 1200}, "\x1b[6;21H\x1b_G", "a=T,f=100,i=1,c=160,r=48,C=1,q=2"},
        {{200, 60, 1800, 1080}, "\x1b[4;30H\x1b_G", "a=T,f=100,i=1,c=142,r=53,C=1,q=2"},  // 9x18 cells
    };
    for (const auto& c : large) {
        const std::string out = renderGraphics(GraphicsProtocol::Kitty, frame, c.size);
        const std::vector<Chunk> sent = graphicsCommands(out);
        ASSERT_GE(sent.size(), 2u);
        EXPECT_NE(out.find(c.at), std::string::npos) << c.at;
        EXPECT_TRUE(sent[1].keys.starts_with(c.keys)) << sent[1].keys;
        std::string payload;
        for (std::size_t i = 1; i < sent.size(); ++i) payload += sent[i].payload;
        const testing::RgbImage image = testing::decodePng(base64Decode(payload));
        EXPECT_EQ(image.width, 640);
        EXPECT_EQ(image.height, 480);
        EXPECT_LE(out.size(), small.size() + 32);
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

// Kitty 0.26 shows nothing for a placement of an image it holds once the
// screen has been cleared, and the image goes with the alternate screen when
// the program is stopped: every drawing (after a resize, after Ctrl+Z and
// fg) deletes the old image, clears, and then sends the image whole.
TEST(Kitty, EveryDrawingSendsTheImageAfterTheClear) {
    KittyWriter writer;
    const Framebuffer chart = testing::chartLikeFrame(640, 480);
    for (const TerminalSize& size : {TerminalSize{80, 25, 640, 500}, TerminalSize{90, 26, 720, 520},
                                     TerminalSize{90, 26, 720, 520}, TerminalSize{200, 60, 1600, 1200}}) {
        const std::string out = writer.draw(chart, size);
        const std::size_t clear = out.find("\x1b[2J");
        ASSERT_NE(clear, std::string::npos);
        EXPECT_EQ(out.substr(0, clear).find("\x1b_Ga=d,d=I,i=1,q=2\x1b\\"), 0u) << "the old image goes first";
        const std::vector<Chunk> chunks = graphicsCommands(out.substr(clear));
        ASSERT_GE(chunks.size(), 1u);
        EXPECT_TRUE(chunks.front().keys.starts_with("a=T,f=100,i=1")) << chunks.front().keys;
        EXPECT_EQ(out.find("a=p"), std::string::npos);
    }
}

// The picture kitty was sent in `out`, decoded; empty when none was.
testing::RgbImage sentPicture(const std::string& out) {
    std::string payload;
    for (const Chunk& chunk : graphicsCommands(out))
        if (chunk.keys.find("a=d") == std::string::npos) payload += chunk.payload;
    return payload.empty() ? testing::RgbImage{} : testing::decodePng(base64Decode(payload));
}

// Whether `t` stands in `image` at its own size, pixel for pixel (its glyphs'
// pixels in its colour, the rest of its box black), with its middle within
// a character of where the reduction puts the middle of its box.
bool textShownWhole(const testing::RgbImage& image, const Framebuffer& frame, const DrawnText& t) {
    std::vector<char> mask(static_cast<std::size_t>(t.width * t.height), 0);
    forEachTextPixel(t, 0, 0, [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < t.width && y < t.height) mask[static_cast<std::size_t>(y * t.width + x)] = 1;
    });
    const Rgb ink = frame.rgb(t.colour);
    const double cx = (t.left + t.width / 2.0) * image.width / frame.width();
    const double cy = (t.top + t.height / 2.0) * image.height / frame.height();
    for (int top = 0; top + t.height <= image.height; ++top)
        for (int left = 0; left + t.width <= image.width; ++left) {
            if (std::abs(left + t.width / 2.0 - cx) > 8 || std::abs(top + t.height / 2.0 - cy) > 8) continue;
            bool same = true;
            for (int y = 0; y < t.height && same; ++y)
                for (int x = 0; x < t.width && same; ++x) {
                    const Rgb want = mask[static_cast<std::size_t>(y * t.width + x)] ? ink : Rgb{};
                    const Rgb got = image.at(left + x, top + y);
                    same = got.r == want.r && got.g == want.g && got.b == want.b;
                }
            if (same) return true;
        }
    return false;
}

// xterm's default window, 80x24 cells of 6x13 pixels: the picture must be
// reduced to 398x299. Its texts are drawn unscaled at their reduced places,
// every one legible; where they cannot be (a heading wider than the picture,
// tick labels closer than a character's height) the block form is shown,
// with the texts as characters.
TEST(Kitty, AReducedPictureKeepsItsTextsOrTheBlockFormIsShown) {
    const struct {
        const char* what;
        SampleChart chart;
        bool picture;
    } cases[] = {
        {"the demo data's first chart", {}, true},
        // Its heading line is 51 characters, 408 pixels: wider than the picture.
        {"a subject of 14 characters",
         {"Subject:  Earth Sciences  Period:  3", "Current Grading Period", {3, 9, 6, 2, 1}, 1},
         false},
        {"a short subject", {"Subject:  Art  Period:  3", "Current Grading Period", {3, 9, 6, 2, 1}, 1}, true},
        {"45 students in one letter",
         {"Subject:  Earth Sciences  Period:  3", "Current Grading Period", {45, 3, 2, 1, 0}, 1},
         false},
        {"30 students in one letter",
         {"Subject:  Algebra I  Period:  1", "Current Grading Period", {30, 2, 1, 0, 0}, 1},
         false},
        {"a heading of 53 characters",
         {"Subject:  Introductory Chemistry II  Period:  4", "Current Grading Period", {3, 2, 1, 0, 0}, 1},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Framebuffer frame = drawSampleChart("VGA", c.chart);
        ASSERT_FALSE(frame.texts().empty());
        const std::string out = renderGraphics(GraphicsProtocol::Kitty, frame, TerminalSize{80, 24, 480, 312});
        const testing::RgbImage image = sentPicture(out);
        if (!c.picture) {
            EXPECT_EQ(image.width, 0) << "a picture was sent";
            EXPECT_NE(out.find("Letter Grades"), std::string::npos) << "no block form";
            EXPECT_NE(out.find("\u2584"), std::string::npos);
            continue;
        }
        ASSERT_EQ(image.width, 398);
        ASSERT_EQ(image.height, 299);
        for (const DrawnText& t : frame.texts()) EXPECT_TRUE(textShownWhole(image, frame, t)) << t.text;
    }
}

}  // namespace
}  // namespace mrl
