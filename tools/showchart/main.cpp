// showchart [VGA|EGA|CGA] [--no-wait] [--size COLSxROWS[:WIDTHxHEIGHT]]: shows the demo data's first chart on this terminal
// with the picture protocol the terminal offers (or MRL_GRAPHICS), waits for a
// key, and goes back to the text screen. MRL_SNAPSHOT_DIR also saves the PNG.
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "platform/termgfx/graphics_output.h"
#include "tools/showchart/sample_chart.h"

namespace {

// A write may take only part of the bytes, so the loop carries on from where it stopped. On an
// error or a zero result the rest is dropped silently.
void writeOut(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

// Draws the chart, puts the keyboard in raw mode, picks protocol and size, shows the picture on
// the alternate screen, and undoes these steps in reverse.
int main(int argc, char** argv) {
    std::string adapter = "VGA";
    bool wait = true;
    std::optional<mrl::TerminalSize> given;
    for (int i = 1; i < argc; ++i) {
        mrl::TerminalSize s;
        if (std::strcmp(argv[i], "--no-wait") == 0) {
            wait = false;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d:%dx%d", &s.cols, &s.rows, &s.pixelWidth, &s.pixelHeight) >= 2) {
            // "80x25:640x400" fills all four fields. "80x25" fills two, and the pixel fields keep
            // the values a new TerminalSize has.
            given = s;  // COLSxROWS or COLSxROWS:WIDTHxHEIGHT (pixels), for measuring without a terminal
            ++i;
        } else {
            // Any other argument is taken as the adapter name, and the last one given wins.
            adapter = argv[i];
        }
    }
    try {
        // Drawn before the terminal is touched, so an exception here leaves its settings
        // unchanged.
        const mrl::Framebuffer frame = mrl::drawSampleChart(adapter);
        termios saved{};
        // True only when the old settings were really fetched, since they are what gets put back
        // at the end.
        const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
        if (tty) {
            termios raw = saved;
            ::cfmakeraw(&raw);
            ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        }
        const mrl::GraphicsSettings settings = mrl::graphicsSettingsFromEnvironment();
        // Chosen after raw mode is on, as the choice is handed the keyboard's descriptor as well
        // as the output's.
        const mrl::GraphicsProtocol protocol = mrl::chooseGraphicsProtocol(settings, STDIN_FILENO, STDOUT_FILENO);
        mrl::TerminalSize size;
        winsize ws{};
        // A size from the command line wins over the terminal's. If neither is there, or the
        // terminal reports zero columns, the defaults of TerminalSize stay.
        if (given) {
            size = *given;
        } else if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) {
            size = {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
        }
        const auto presenter = mrl::picturesFor(protocol, settings.snapshotDir);
        // Switches to the alternate screen and hides the cursor, so the user's text is kept for
        // the return.
        writeOut("\x1b[?1049h\x1b[?25l");
        writeOut(presenter->present(frame, size));
        // Without a terminal on the input there is no key to wait for. In raw mode one byte is
        // enough, without Enter, and Ctrl-C counts as a key too.
        if (wait && tty) {
            char key = 0;
            while (::read(STDIN_FILENO, &key, 1) < 0) {
            }
        }
        // The presenter's closing bytes go out while the alternate screen is still showing, before
        // the text screen returns.
        writeOut(presenter->leave());
        writeOut("\x1b[?25h\x1b[?1049l");
        if (tty) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // When the input is no terminal the report goes to stderr, which keeps it out of the
        // picture bytes on stdout.
        std::fprintf(tty ? stdout : stderr, "showchart: %s, %dx%d cells, %dx%d pixels\n",
                     std::string(mrl::pictureProtocol(protocol).name).c_str(), size.cols, size.rows, size.pixelWidth,
                     size.pixelHeight);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "showchart: %s\n", e.what());
        return 1;
    }
}
