// The graphics program in kitty mode on a pseudo-terminal of the test's own:
// after a resize and after Ctrl+Z and fg (SIGTSTP, SIGCONT) the chart is
// sent again as an image after the screen is cleared, never only placed:
// kitty 0.26 shows nothing for a placement of a held image after a clear,
// and drops the image with the alternate screen when the program stops.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "pty_run.h"

namespace mrl {
namespace {

using testing::KeySteps;
using testing::PtyOptions;
using testing::runInPty;

// The first kitty transmission (a=T) at or after `from`.
std::size_t imageSent(const std::string& bytes, std::size_t from) { return bytes.find("\x1b_Ga=T,", from); }

// `parts` in this order from `from` on; "" when they are, else the first missing.
std::string inOrder(const std::string& bytes, std::size_t from, const std::vector<std::string>& parts) {
    for (const std::string& p : parts) {
        from = bytes.find(p, from);
        if (from == std::string::npos) return p;
        from += p.size();
    }
    return "";
}

TEST(KittyPictures, TheChartIsSentAgainAfterAResizeAndAfterCtrlZ) {
    PtyOptions o;
    o.setEnv = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "MRL_DRIVES=C=/", "MRL_GRAPHICS=kitty"};
    o.unsetEnv = {"TMUX", "MRL_SNAPSHOT_DIR"};
    o.pixelWidth = 640;
    o.pixelHeight = 500;
    auto keys = std::make_shared<KeySteps>();
    keys->steps = {{"\x1b[?u", "\x1b[?62;22c"},  // no kitty keyboard protocol: DA1 only
                   {"MRL Graph -- Main Menu", "c"},
                   {"Toggle all", "\n\r"},
                   {"print selected", "n"}};
    o.respond = [keys](const std::string& seen) { return (*keys)(seen); };

    std::size_t resizedAt = std::string::npos, stoppedAt = std::string::npos;
    int stage = 0;
    o.control = [&](const std::string& seen, int master, pid_t child) -> std::string {
        if (stage == 0 && imageSent(seen, 0) != std::string::npos) {
            resizedAt = seen.size();
            winsize ws{};
            ws.ws_col = 100;
            ws.ws_row = 30;
            ws.ws_xpixel = 800;
            ws.ws_ypixel = 600;
            ::ioctl(master, TIOCSWINSZ, &ws);  // the program gets SIGWINCH
            stage = 1;
        } else if (stage == 1 && imageSent(seen, resizedAt) != std::string::npos) {
            stoppedAt = seen.size();
            ::kill(child, SIGTSTP);
            stage = 2;
        } else if (stage == 2) {
            // A program that leads its own session stops only where its
            // group is not orphaned; either way it puts the terminal back and
            // takes it again as after fg.
            int status = 0;
            if (::waitpid(child, &status, WUNTRACED | WNOHANG) == child && WIFSTOPPED(status)) {
                ::kill(child, SIGCONT);
                stage = 3;
            } else if (seen.find("\x1b[?1049h", stoppedAt) != std::string::npos) {
                stage = 3;
            }
        } else if (stage == 3 && imageSent(seen, stoppedAt) != std::string::npos) {
            ::kill(child, SIGTERM);
            stage = 4;
        }
        return {};
    };
    const testing::PtyRun r = runInPty(std::filesystem::path(MRL_BIN_DIR) / "mrlgraph", {MRL_DEMO_DIR}, o);
    ASSERT_EQ(stage, 4) << "the chart did not come back:\n"
                        << r.bytes.substr(r.bytes.size() > 2000 ? r.bytes.size() - 2000 : 0);
    EXPECT_EQ(r.bytes.find("a=p"), std::string::npos) << "an image placed again";
    // After the resize: the old image deleted, the screen cleared, the image sent.
    EXPECT_EQ(inOrder(r.bytes, resizedAt, {"\x1b_Ga=d,d=I,i=1", "\x1b[2J", "\x1b_Ga=T,f=100,i=1"}), "");
    // After Ctrl+Z: the normal screen back, then the alternate one, cleared, and the image sent.
    EXPECT_EQ(inOrder(r.bytes, stoppedAt, {"\x1b[?1049l", "\x1b[?1049h", "\x1b[2J", "\x1b_Ga=T,f=100,i=1"}), "");
    EXPECT_TRUE(r.settingsKept);
}

}  // namespace
}  // namespace mrl
