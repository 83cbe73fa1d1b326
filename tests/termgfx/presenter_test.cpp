#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/termgfx/graphics_output.h"
#include "tests/support/temp_folder.h"
#include "tests/termgfx/test_frames.h"

namespace mrl {
namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int filesIn(const std::filesystem::path& dir) {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
}

TEST(GraphicsPresenter, EachNewScreenIsDrawnAndSnappedOnce) {
    testing::TempFolder dir{"mrl-termgfx"};
    GraphicsPresenter presenter(GraphicsProtocol::Blocks, dir.root() / "shots");
    const TerminalSize size{80, 25};
    Framebuffer first = testing::chartLikeFrame(640, 480);
    Framebuffer second = first;
    second.set(100, 100, 12);

    EXPECT_EQ(presenter.present(first, size), renderGraphics(GraphicsProtocol::Blocks, first, size));
    EXPECT_TRUE(presenter.showing());
    EXPECT_EQ(presenter.present(first, size), "");  // an ignored key: nothing resent
    presenter.invalidate();                          // a resize
    EXPECT_NE(presenter.present(first, size), "");
    EXPECT_NE(presenter.present(first, TerminalSize{100, 30}), "");  // new size: drawn again
    EXPECT_EQ(presenter.snapshotCount(), 1);

    EXPECT_NE(presenter.present(second, size), "");  // the next chart
    EXPECT_EQ(presenter.snapshotCount(), 2);
    EXPECT_EQ(presenter.leave(), leaveGraphics(GraphicsProtocol::Blocks));
    EXPECT_EQ(presenter.leave(), "");
    EXPECT_NE(presenter.present(second, size), "");  // the same picture after text is a new screen
    EXPECT_EQ(presenter.snapshotCount(), 3);

    EXPECT_EQ(filesIn(dir.root() / "shots"), 3);
    EXPECT_EQ(testing::firstDifference(testing::decodePng(readFile(dir.root() / "shots" / "chart-0001.png")), first), "");
    EXPECT_EQ(testing::firstDifference(testing::decodePng(readFile(dir.root() / "shots" / "chart-0002.png")), second), "");
}

TEST(GraphicsPresenter, AScreenThatWaitsForNoKeyIsShownButNotSnapped) {
    testing::TempFolder dir{"mrl-termgfx"};
    GraphicsPresenter presenter(GraphicsProtocol::Blocks, dir.root() / "shots");
    const TerminalSize size{80, 25};
    Framebuffer notice(640, 480);
    notice.set(8, 26, 15);
    Framebuffer chart = testing::chartLikeFrame(640, 480);

    EXPECT_EQ(presenter.presentProgress(notice, size), renderGraphics(GraphicsProtocol::Blocks, notice, size));
    EXPECT_EQ(presenter.snapshotCount(), 0);
    EXPECT_NE(presenter.present(chart, size), "");  // the chart that follows is the first snapshot
    EXPECT_EQ(presenter.snapshotCount(), 1);
    EXPECT_EQ(filesIn(dir.root() / "shots"), 1);
}

// Two equal charts in a row (two slots naming one class file): the second is
// drawn anew into the framebuffer, so it waits as a screen of its own and gets
// the next snapshot, though the terminal already shows its pixels.
TEST(GraphicsPresenter, AChartEqualToTheOneBeforeGetsItsOwnSnapshot) {
    testing::TempFolder dir{"mrl-termgfx"};
    GraphicsPresenter presenter(GraphicsProtocol::Blocks, dir.root() / "shots");
    const TerminalSize size{80, 25};
    Framebuffer screen = testing::chartLikeFrame(640, 480);
    const Framebuffer drawing = screen;

    EXPECT_NE(presenter.present(screen, size), "");
    EXPECT_EQ(presenter.present(screen, size), "");  // an ignored key
    screen.clear();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) screen.set(x, y, drawing.at(x, y));
    ASSERT_EQ(screen, drawing);
    EXPECT_EQ(presenter.present(screen, size), "");  // same pixels: nothing to resend
    EXPECT_EQ(presenter.present(screen, size), "");
    EXPECT_EQ(presenter.snapshotCount(), 2);
    EXPECT_EQ(filesIn(dir.root() / "shots"), 2);
    EXPECT_EQ(testing::firstDifference(testing::decodePng(readFile(dir.root() / "shots" / "chart-0002.png")), drawing), "");
}

// A notice shown while the program works that then waits for a key, untouched,
// is snapped once it waits.
TEST(GraphicsPresenter, AProgressScreenThatComesToWaitIsSnapped) {
    testing::TempFolder dir{"mrl-termgfx"};
    GraphicsPresenter presenter(GraphicsProtocol::Blocks, dir.root() / "shots");
    const Framebuffer notice = testing::chartLikeFrame(640, 480);
    EXPECT_NE(presenter.presentProgress(notice, TerminalSize{}), "");
    EXPECT_EQ(presenter.present(notice, TerminalSize{}), "");
    EXPECT_EQ(presenter.present(notice, TerminalSize{}), "");
    EXPECT_EQ(presenter.snapshotCount(), 1);
}

// Kitty keeps the image it was sent: after a resize that keeps the picture's
// size it is only placed again; a new size or a new chart sends a new one.
TEST(GraphicsPresenter, KittyPlacesAnImageItHoldsAgain) {
    GraphicsPresenter presenter(GraphicsProtocol::Kitty);
    const Framebuffer chart = testing::chartLikeFrame(640, 480);
    const std::string first = presenter.present(chart, TerminalSize{80, 25, 640, 500});
    EXPECT_NE(first.find("a=T,f=100"), std::string::npos);
    presenter.invalidate();
    const std::string again = presenter.present(chart, TerminalSize{90, 26, 720, 520});  // still 640x480
    EXPECT_EQ(again.find("a=T"), std::string::npos);
    EXPECT_NE(again.find("\x1b_Ga=d,d=i,i=1,q=2\x1b\\"), std::string::npos) << "the old placement goes";
    EXPECT_NE(again.find("\x1b[1;6H\x1b_Ga=p,i=1,Y=10,C=1,q=2\x1b\\"), std::string::npos);
    EXPECT_LT(again.size(), 100u);
    presenter.invalidate();
    EXPECT_NE(presenter.present(chart, TerminalSize{200, 60, 1600, 1200}).find("a=T,f=100"), std::string::npos);
    presenter.leave();  // deletes the image: it is sent anew
    EXPECT_NE(presenter.present(chart, TerminalSize{200, 60, 1600, 1200}).find("a=T,f=100"), std::string::npos);
}

// A terminal whose size report has no pixels: the cell size it told makes
// the layout (8x20 cells at 80x25: the frame as it is, from the top-left).
TEST(GraphicsPresenter, CellPixelsToldByTheTerminalMakeTheLayout) {
    const Framebuffer chart = testing::chartLikeFrame(640, 480);
    GraphicsPresenter told(GraphicsProtocol::Sixel, {}, CellPixels{8, 20});
    EXPECT_EQ(told.present(chart, TerminalSize{80, 25}), renderGraphics(GraphicsProtocol::Sixel, chart, TerminalSize{80, 25, 640, 500}));
    GraphicsPresenter untold(GraphicsProtocol::Sixel);
    EXPECT_EQ(untold.present(chart, TerminalSize{80, 25}), renderGraphics(GraphicsProtocol::Sixel, chart, TerminalSize{80, 25}));
}

// A sixel terminal drops an image larger than it shows: untold, the limit is
// xterm's default 1000x1000; told, the picture may grow to it.
TEST(GraphicsPresenter, SixelPicturesStayWithinTheTerminalsLargest) {
    const Framebuffer chart = testing::chartLikeFrame(640, 480);
    const TerminalSize large{220, 75, 1320, 975};
    GraphicsPresenter untold(GraphicsProtocol::Sixel);
    EXPECT_NE(untold.present(chart, large).find("\"1;1;640;480"), std::string::npos);
    GraphicsPresenter told(GraphicsProtocol::Sixel);
    told.limitPictures(PixelSize{2000, 2000});
    EXPECT_NE(told.present(chart, large).find("\"1;1;1280;960"), std::string::npos);
}

TEST(GraphicsPresenter, NoSnapshotFolderWritesNothing) {
    GraphicsPresenter presenter(GraphicsProtocol::Sixel);
    EXPECT_NE(presenter.present(testing::patternFrame(64, 48), TerminalSize{}), "");
    EXPECT_EQ(presenter.snapshotCount(), 0);
}

TEST(GraphicsPresenter, UnwritableSnapshotFolderStillShowsTheChart) {
    testing::TempFolder dir{"mrl-termgfx"};
    const auto blocker = dir.root() / "file";
    std::ofstream(blocker) << "x";
    GraphicsPresenter presenter(GraphicsProtocol::Kitty, blocker / "shots");
    EXPECT_NE(presenter.present(testing::patternFrame(64, 48), TerminalSize{}), "");
    EXPECT_EQ(filesIn(dir.root()), 1);
}

TEST(GraphicsPresenter, TwoColourFlagMakesANewPicture) {
    GraphicsPresenter presenter(GraphicsProtocol::Blocks);
    Framebuffer frame = testing::patternFrame(64, 48);
    EXPECT_NE(presenter.present(frame, TerminalSize{}), "");
    frame.setTwoColour(true);
    EXPECT_NE(presenter.present(frame, TerminalSize{}), "");
}

}  // namespace
}  // namespace mrl
