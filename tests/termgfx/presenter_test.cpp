// The presenter's choice of when the graphics screen is drawn, and the
// snapshots around it, seen through a writer that notes each call.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "platform/termgfx/graphics_output.h"
#include "platform/termgfx/png_snapshot.h"
#include "platform/termgfx/snapshot_pictures.h"
#include "tests/support/temp_folder.h"
#include "tests/termgfx/test_frames.h"

namespace mrl {
namespace {

// Draws "<draw N: WxH on COLSxROWS, PWxPH px>", erases "<erase>".
class NotingWriter final : public PictureWriter {
public:
    std::string draw(const Framebuffer& frame, const TerminalSize& size) override {
        return "<draw " + std::to_string(++draws_) + ": " + std::to_string(frame.width()) + "x" +
               std::to_string(frame.height()) + " on " + std::to_string(size.cols) + "x" + std::to_string(size.rows) +
               ", " + std::to_string(size.pixelWidth) + "x" + std::to_string(size.pixelHeight) + " px>";
    }
    std::string erase() override { return "<erase>"; }

private:
    int draws_ = 0;
};

std::unique_ptr<GraphicsPresenter> notingPresenter(std::optional<CellPixels> cell = {}) {
    return std::make_unique<GraphicsPresenter>(std::make_unique<NotingWriter>(), cell);
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int filesIn(const std::filesystem::path& dir) {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
}

TEST(GraphicsPresenter, DrawsWhatTheTerminalDoesNotShowAlready) {
    auto presenter = notingPresenter();
    const TerminalSize size{80, 25};
    const Framebuffer first = testing::chartLikeFrame(640, 480);
    Framebuffer second = first;
    second.set(100, 100, 12);

    EXPECT_EQ(presenter->present(first, size), "<draw 1: 640x480 on 80x25, 0x0 px>");
    EXPECT_TRUE(presenter->showing());
    EXPECT_EQ(presenter->present(first, size), "");  // an ignored key: nothing resent
    presenter->invalidate();                         // a resize
    EXPECT_EQ(presenter->present(first, size), "<draw 2: 640x480 on 80x25, 0x0 px>");
    EXPECT_EQ(presenter->present(first, TerminalSize{100, 30}), "<draw 3: 640x480 on 100x30, 0x0 px>");
    EXPECT_EQ(presenter->present(first, TerminalSize{100, 30, 800, 600}), "<draw 4: 640x480 on 100x30, 800x600 px>");
    EXPECT_EQ(presenter->present(second, TerminalSize{100, 30, 800, 600}), "<draw 5: 640x480 on 100x30, 800x600 px>");
    EXPECT_EQ(presenter->presentProgress(second, TerminalSize{100, 30, 800, 600}), "");
    EXPECT_EQ(presenter->leave(), "<erase>");
    EXPECT_FALSE(presenter->showing());
    EXPECT_EQ(presenter->leave(), "");
    // The same picture after the text screen is drawn again.
    EXPECT_EQ(presenter->present(second, TerminalSize{100, 30, 800, 600}), "<draw 6: 640x480 on 100x30, 800x600 px>");

    Framebuffer mono = second;
    mono.setTwoColour(true);  // the same numbers in two colours are another picture
    EXPECT_EQ(presenter->present(mono, TerminalSize{100, 30, 800, 600}), "<draw 7: 640x480 on 100x30, 800x600 px>");
    EXPECT_EQ(presenter->present(Framebuffer{}, size), "\x1b[0m\x1b[2J\x1b[H");  // nothing to draw
}

// A terminal whose size report has no pixels: the cell size it told makes
// them; a report with pixels keeps its own.
TEST(GraphicsPresenter, CellPixelsToldByTheTerminalFillInTheSize) {
    const Framebuffer chart = testing::chartLikeFrame(640, 480);
    auto told = notingPresenter(CellPixels{8, 20});
    EXPECT_EQ(told->present(chart, TerminalSize{80, 25}), "<draw 1: 640x480 on 80x25, 640x500 px>");
    EXPECT_EQ(told->present(chart, TerminalSize{80, 25, 720, 450}), "<draw 2: 640x480 on 80x25, 720x450 px>");
}

struct SnappedPictures {
    testing::TempFolder dir{"mrl-termgfx"};
    SnapshotPictures pictures{notingPresenter(), dir.root() / "shots"};
    [[nodiscard]] std::filesystem::path shot(int n) const { return dir.root() / "shots" / snapshotFileName(n); }
};

TEST(SnapshotPictures, EachScreenThatWaitsIsSnappedOnce) {
    SnappedPictures s;
    const TerminalSize size{80, 25};
    const Framebuffer first = testing::chartLikeFrame(640, 480);
    Framebuffer second = first;
    second.set(100, 100, 12);

    EXPECT_EQ(s.pictures.present(first, size), "<draw 1: 640x480 on 80x25, 0x0 px>");  // passed through
    EXPECT_EQ(s.pictures.present(first, size), "");
    s.pictures.invalidate();
    EXPECT_NE(s.pictures.present(first, size), "");
    EXPECT_NE(s.pictures.present(first, TerminalSize{100, 30}), "");
    EXPECT_EQ(s.pictures.snapshotCount(), 1);  // redrawn, not snapped again

    EXPECT_NE(s.pictures.present(second, size), "");
    EXPECT_EQ(s.pictures.snapshotCount(), 2);
    EXPECT_EQ(s.pictures.leave(), "<erase>");
    EXPECT_EQ(s.pictures.leave(), "");
    EXPECT_NE(s.pictures.present(second, size), "");  // the same picture after text is a new screen
    EXPECT_EQ(s.pictures.snapshotCount(), 3);

    EXPECT_EQ(filesIn(s.dir.root() / "shots"), 3);
    EXPECT_EQ(testing::firstDifference(testing::decodePng(readFile(s.shot(1))), first), "");
    EXPECT_EQ(testing::firstDifference(testing::decodePng(readFile(s.shot(2))), second), "");
}

TEST(SnapshotPictures, AScreenThatWaitsForNoKeyIsShownButNotSnapped) {
    SnappedPictures s;
    const TerminalSize size{80, 25};
    Framebuffer notice(640, 480);
    notice.set(8, 26, 15);

    EXPECT_EQ(s.pictures.presentProgress(notice, size), "<draw 1: 640x480 on 80x25, 0x0 px>");
    EXPECT_EQ(s.pictures.snapshotCount(), 0);
    EXPECT_NE(s.pictures.present(testing::chartLikeFrame(640, 480), size), "");  // the chart that follows is the first
    EXPECT_EQ(s.pictures.snapshotCount(), 1);
    EXPECT_EQ(filesIn(s.dir.root() / "shots"), 1);
}

// Two equal charts in a row (two slots naming one class file): the second is
// drawn anew into the framebuffer, so it waits as a screen of its own and gets
// the next snapshot, though the terminal already shows its pixels.
TEST(SnapshotPictures, AChartEqualToTheOneBeforeGetsItsOwnSnapshot) {
    SnappedPictures s;
    const TerminalSize size{80, 25};
    Framebuffer screen = testing::chartLikeFrame(640, 480);
    const Framebuffer drawing = screen;

    EXPECT_NE(s.pictures.present(screen, size), "");
    EXPECT_EQ(s.pictures.present(screen, size), "");  // an ignored key
    screen.clear();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) screen.set(x, y, drawing.at(x, y));
    ASSERT_EQ(screen, drawing);
    EXPECT_EQ(s.pictures.present(screen, size), "");  // same pixels: nothing to resend
    EXPECT_EQ(s.pictures.present(screen, size), "");
    EXPECT_EQ(s.pictures.snapshotCount(), 2);
    EXPECT_EQ(filesIn(s.dir.root() / "shots"), 2);
    EXPECT_EQ(testing::firstDifference(testing::decodePng(readFile(s.shot(2))), drawing), "");
}

// A notice shown while the program works that then waits for a key, untouched,
// is snapped once it waits.
TEST(SnapshotPictures, AProgressScreenThatComesToWaitIsSnapped) {
    SnappedPictures s;
    const Framebuffer notice = testing::chartLikeFrame(640, 480);
    EXPECT_NE(s.pictures.presentProgress(notice, TerminalSize{}), "");
    EXPECT_EQ(s.pictures.present(notice, TerminalSize{}), "");
    EXPECT_EQ(s.pictures.present(notice, TerminalSize{}), "");
    EXPECT_EQ(s.pictures.snapshotCount(), 1);
}

TEST(SnapshotPictures, OnlyAFolderMakesSnapshots) {
    EXPECT_EQ(dynamic_cast<SnapshotPictures*>(picturesFor(GraphicsProtocol::Sixel).get()), nullptr);
    EXPECT_NE(dynamic_cast<SnapshotPictures*>(picturesFor(GraphicsProtocol::Sixel, "/nonexistent/shots").get()),
              nullptr);
}

TEST(SnapshotPictures, UnwritableSnapshotFolderStillShowsTheChart) {
    testing::TempFolder dir{"mrl-termgfx"};
    const auto blocker = dir.root() / "file";
    std::ofstream(blocker) << "x";
    SnapshotPictures pictures(notingPresenter(), blocker / "shots");
    EXPECT_EQ(pictures.present(testing::patternFrame(64, 48), TerminalSize{}), "<draw 1: 64x48 on 80x25, 0x0 px>");
    EXPECT_EQ(pictures.snapshotCount(), 1);
    EXPECT_EQ(filesIn(dir.root()), 1);
}

}  // namespace
}  // namespace mrl
