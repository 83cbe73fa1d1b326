// The display's pictures made over a pseudo-terminal whose size report has no
// pixels: the terminal is asked for a cell's pixels and its largest sixel
// image, and the picture is laid out with its answers.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/termgfx/graphics_output.h"
#include "tests/termgfx/test_frames.h"

namespace mrl {
namespace {

// A terminal on the master side that answers the pixel questions once DA1
// comes, then keeps quiet.
class AnsweringTerminal {
public:
    explicit AnsweringTerminal(std::string answer) : answer_(std::move(answer)) {
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        winsize ws{};
        ws.ws_col = 200;
        ws.ws_row = 60;
        ::ioctl(master_, TIOCSWINSZ, &ws);
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
        reader_ = std::thread([this] {
            std::string seen;
            char buffer[256];
            while (seen.find("\x1b[c") == std::string::npos) {
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n <= 0) return;
                seen.append(buffer, static_cast<std::size_t>(n));
            }
            if (::write(master_, answer_.data(), answer_.size()) < 0) return;
        });
    }
    ~AnsweringTerminal() {
        ::close(slave_);
        reader_.join();
        ::close(master_);
    }
    int slave() const { return slave_; }

private:
    std::string answer_;
    int master_ = -1, slave_ = -1;
    std::thread reader_;
};

TEST(PicturesOverAPty, TheTerminalsAnswersLayOutTheSixelPicture) {
    AnsweringTerminal term("\x1b[6;20;8t\x1b[?2;0;2000;2000S\x1b[?62;4c");
    PicturesRequest request{term.slave(), term.slave(), true, {}};
    const std::unique_ptr<TerminalPictures> pictures =
        terminalPictures(GraphicsSettings{}, GraphicsProtocol::Sixel)(request);
    ASSERT_NE(pictures, nullptr);
    // What came back goes to the key decoder.
    EXPECT_NE(request.reply.find("\x1b[6;20;8t"), std::string::npos);
    // 200x60 cells of 8x20 pixels, the sixel limit 2000x2000: twice the frame.
    const std::string out = pictures->present(testing::chartLikeFrame(640, 480), TerminalSize{200, 60});
    EXPECT_NE(out.find("\"1;1;1280;960"), std::string::npos);
}

}  // namespace
}  // namespace mrl
