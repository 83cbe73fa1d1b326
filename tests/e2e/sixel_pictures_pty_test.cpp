// The graphics program in sixel mode on a pseudo-terminal of the test's own,
// shrunk while a chart is shown: xterm keeps the part of a sixel image that a
// shrink leaves below the screen, a clear erases only what is on the screen,
// and that part comes back into view when a later program (tmux, less)
// scrolls. So after the shrink the screen is cleared, scrolled up over every
// row the old picture reached and cleared again, before the chart is drawn.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <regex>

#include "pty_run.h"

namespace mrl {
namespace {

using testing::KeySteps;
using testing::PtyOptions;
using testing::runInPty;

constexpr int kCellHeight = 13;  // xterm's default font, 6x13

// The first sixel image at or after `from`.
std::size_t sixelAt(const std::string& bytes, std::size_t from) { return bytes.find("\x1bP0;1q", from); }

// The last text row covered by the sixel image at `at`: the row the cursor
// was moved to before it, and its height in cells from its raster attributes.
int lastRowOfSixel(const std::string& bytes, std::size_t at) {
    const std::size_t move = bytes.rfind("\x1b[", at);
    std::smatch raster;
    const std::string image = bytes.substr(at, 64);
    static const std::regex attributes("^\x1bP0;1q\"1;1;\\d+;(\\d+)");
    if (move == std::string::npos || at == 0 || bytes[at - 1] != 'H' || !std::regex_search(image, raster, attributes))
        return -1;
    return std::stoi(bytes.substr(move + 2)) + (std::stoi(raster[1]) + kCellHeight - 1) / kCellHeight - 1;
}

// How many rows the bytes in [from, to) scroll the screen up (CSI n S), each
// scroll followed by a clear; -1 when a scroll is not cleared after.
int rowsScrolledAndCleared(const std::string& bytes, std::size_t from, std::size_t to) {
    static const std::regex scroll("\x1b\\[(\\d+)S(\x1b\\[2J)?");
    int rows = 0;
    const std::string part = bytes.substr(from, to - from);
    for (auto it = std::sregex_iterator(part.begin(), part.end(), scroll); it != std::sregex_iterator(); ++it) {
        if (!(*it)[2].matched) return -1;
        rows += std::stoi((*it)[1]);
    }
    return rows;
}

TEST(SixelPictures, AShrinkClearsThePartOfTheOldPictureBelowTheScreen) {
    PtyOptions o;
    o.setEnv = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "MRL_DRIVES=C=/", "MRL_GRAPHICS=sixel"};
    o.unsetEnv = {"TMUX", "MRL_SNAPSHOT_DIR"};
    // xterm at 700x560 pixels, then its default 80x24.
    o.cols = 116;
    o.rows = 42;
    o.pixelWidth = 116 * 6;
    o.pixelHeight = 42 * kCellHeight;
    auto keys = std::make_shared<KeySteps>();
    keys->steps = {{"\x1b[?u", "\x1b[?62;4;22c"},
                   {"MRL Graph -- Main Menu", "c"},
                   {"Toggle all", "\n\r"},
                   {"print selected", "n"}};
    o.respond = [keys](const std::string& seen) { return (*keys)(seen); };

    std::size_t firstAt = std::string::npos, resizedAt = std::string::npos, againAt = std::string::npos;
    int stage = 0;
    o.control = [&](const std::string& seen, int master, pid_t child) -> std::string {
        if (stage == 0 && (firstAt = sixelAt(seen, 0)) != std::string::npos &&
            seen.find("\x1b\\", firstAt) != std::string::npos) {
            resizedAt = seen.size();
            winsize ws{};
            ws.ws_col = 80;
            ws.ws_row = 24;
            ws.ws_xpixel = 80 * 6;
            ws.ws_ypixel = 24 * kCellHeight;
            ::ioctl(master, TIOCSWINSZ, &ws);  // the program gets SIGWINCH
            stage = 1;
        } else if (stage == 1 && (againAt = sixelAt(seen, resizedAt)) != std::string::npos) {
            ::kill(child, SIGTERM);
            stage = 2;
        }
        return {};
    };
    const testing::PtyRun r = runInPty(std::filesystem::path(MRL_BIN_DIR) / "mrlgraph", {MRL_DEMO_DIR}, o);
    ASSERT_EQ(stage, 2) << "the chart did not come back after the shrink:\n"
                        << r.bytes.substr(r.bytes.size() > 2000 ? r.bytes.size() - 2000 : 0);
    const int oldLastRow = lastRowOfSixel(r.bytes, firstAt);
    ASSERT_GT(oldLastRow, 24) << "the first picture fits the shrunk screen; the test shows nothing";
    const std::size_t cleared = r.bytes.find("\x1b[2J", resizedAt);
    ASSERT_LT(cleared, againAt) << "the screen is not cleared before the chart is drawn again";
    const int scrolled = rowsScrolledAndCleared(r.bytes, cleared, againAt);
    EXPECT_GE(scrolled, oldLastRow - 24) << "rows " << 25 << " to " << oldLastRow
                                         << " of the old picture are not scrolled into view and cleared";
    // The chart drawn again fits the shrunk screen.
    EXPECT_LE(lastRowOfSixel(r.bytes, againAt), 23);
    EXPECT_TRUE(r.settingsKept);
}

}  // namespace
}  // namespace mrl
