/*
 * Runs TerminalDisplay on real pseudo-terminals and judges its output by what an emulator then
 * shows. In a PtyRig, the display writes to the slave, a thread gathers the bytes from the master,
 * and sync() feeds them to term; a test must therefore sync() between a display call and a look at
 * term. Keys go the other way, from type() on the master to readEvent() on the slave. The rig is
 * declared before the display, so the display is destroyed first, while its terminal is still open
 * and read. The ending-signal test forks a child on its own pty instead.
 */
#include "platform/term/terminal_display.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "base/program_exit.h"
#include "platform/termgfx/graphics_output.h"
#include "tests/term/emulated_terminal.h"

namespace mrl {
namespace {

using testing::EmulatedTerminal;
using namespace std::chrono_literals;

// An OSC the emulator ignores; written straight to the terminal after a call
// of the display, so that seeing it means everything before has arrived.
constexpr std::string_view kSync = "\x1b]777;sync\x07";

void setSize(int fd, int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(fd, TIOCSWINSZ, &ws);
}

// One write may take only part of the bytes, so the rest is offered again. An error ends the loop
// silently; the caller notices only by what fails to arrive.
void writeAll(int fd, std::string_view s) {
    while (!s.empty()) {
        const ssize_t n = ::write(fd, s.data(), s.size());
        if (n <= 0) return;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A pseudo-terminal whose far side is read all the time (so the display
// never blocks on a full buffer) and fed to an emulator on request.
class PtyRig {
public:
    // The size is set before any display can ask for it, and the thread starts last because it
    // reads master_.
    PtyRig() {
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        setSize(master_, 80, 25);
        reader_ = std::thread([this] { readLoop(); });
    }
    // The thread is joined before master_ is closed, so it never polls a closed descriptor.
    ~PtyRig() {
        stop_ = true;
        reader_.join();
        if (slave_ >= 0) ::close(slave_);
        ::close(master_);
    }
    int slave() const { return slave_; }
    int master() const { return master_; }
    void closeSlave() {
        ::close(slave_);
        // Tells the destructor that the slave is already closed; a second close could hit a
        // descriptor reused by then.
        slave_ = -1;
    }

    // Everything the display wrote so far, fed to the emulator.
    std::string sync() {
        writeAll(slave_, kSync);
        std::unique_lock lock(mutex_);
        // The marker may arrive in pieces, so the whole buffer is searched after each append. Ten
        // seconds is only the limit for a failing run.
        const bool seen = arrived_.wait_for(lock, 10s, [&] { return buffer_.find(kSync) != std::string::npos; });
        std::string bytes;
        if (seen) {
            const std::size_t at = buffer_.find(kSync);
            bytes = buffer_.substr(0, at);
            // Bytes after the marker stay in the buffer for the next sync().
            buffer_.erase(0, at + kSync.size());
        } else {
            bytes.swap(buffer_);
            ADD_FAILURE() << "the display's output never arrived";
        }
        lock.unlock();
        // The mutex guards buffer_ but not term, so only one thread at a time may call sync() or
        // look at term.
        term.feed(bytes);
        return bytes;
    }
    void type(std::string_view keys) { writeAll(master_, keys); }
    // Waits until typed bytes can be read on the display's side.
    bool waitForInput() const {
        // A key without a line end becomes readable here only because the display has switched
        // ICANON off; in line mode this would wait the full ten seconds and return false.
        pollfd p{slave_, POLLIN, 0};
        return ::poll(&p, 1, 10000) == 1;
    }
    // Sizes the pty and the emulator together. The tests follow it with resized(), showText() or
    // SIGWINCH, to make the display look at the new size.
    void resize(int cols, int rows) {
        setSize(master_, cols, rows);
        term.resize(cols, rows);
    }

    EmulatedTerminal term;

private:
    void readLoop() {
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            // The 20 ms limit lets the loop notice stop_ soon even when nothing is written.
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[8192];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) {
                // With the slave closed, poll returns at once and read fails, so without this
                // pause the loop would spin.
                std::this_thread::sleep_for(5ms);
                continue;
            }
            std::lock_guard lock(mutex_);
            buffer_.append(buf, static_cast<std::size_t>(n));
            arrived_.notify_all();
        }
    }

    int master_ = -1, slave_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string buffer_;
};

// Signal handlers stay off except in the two tests that raise signals, and a lone Escape is
// settled after 20 ms so that the tests stay quick.
TerminalOptions testOptions() {
    TerminalOptions o;
    o.handleSignals = false;
    o.escapeTimeout = 20ms;
    o.pictures = terminalPictures(GraphicsSettings{}, GraphicsProtocol::Blocks);
    o.keyboardQueryTimeout = 0ms;  // the emulator answers no queries
    return o;
}

termios settingsOf(int fd) {
    termios t{};
    tcgetattr(fd, &t);
    return t;
}

TEST(TerminalDisplay, TakesTheTerminalAndGivesItBack) {
    PtyRig rig;
    // Put on the normal screen before the display starts, so that its return at the end shows that
    // the alternate screen was left again.
    writeAll(rig.slave(), "shell prompt");
    rig.sync();
    const termios before = settingsOf(rig.slave());
    {
        TerminalDisplay display(rig.slave(), rig.slave(), testOptions());
        rig.sync();
        EXPECT_TRUE(rig.term.altScreen());
        EXPECT_FALSE(rig.term.cursorVisible());
        const termios during = settingsOf(rig.slave());
        EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ(during.c_iflag & ICRNL, 0u);  // Enter and Ctrl+J stay apart

        TextScreen s;
        s.write(1, 1, "Marklore", 0x1E);
        display.showText(s, MousePointer{});
        rig.sync();
        EXPECT_EQ(rig.term.rowText(1).substr(0, 8), "Marklore");
        // Attribute 0x1E has foreground 14, the PC's yellow. The terminal swaps the red and blue
        // bits, so binary 1110 becomes 1011, which is 11.
        EXPECT_EQ(rig.term.cell(1, 1).fg, 11);
    }
    rig.sync();
    EXPECT_FALSE(rig.term.altScreen());
    EXPECT_TRUE(rig.term.cursorVisible());
    EXPECT_EQ(rig.term.rowText(1).substr(0, 12), "shell prompt");
    const termios after = settingsOf(rig.slave());
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST(TerminalDisplay, ReadsKeysAndMouseFromTheTerminal) {
    PtyRig rig;
    TerminalDisplay display(rig.slave(), rig.slave(), testOptions());
    EXPECT_TRUE(display.hasMouse());
    // Four keys arrive in one write, so what the first readEvent() does not return must be kept
    // for the next ones.
    rig.type("\x1b[A" "p\r\n");
    EXPECT_EQ(display.readEvent().key, keys::Up);
    EXPECT_EQ(display.readEvent().key, keys::ch('p'));
    EXPECT_EQ(display.readEvent().key, keys::Enter);
    EXPECT_EQ(display.readEvent().key, keys::CtrlEnter);

    rig.type("\x1b");  // a lone Escape comes after the time-out
    EXPECT_EQ(display.readEvent().key, keys::Escape);

    rig.type("\x1b[<0;12;7M");
    const InputEvent e = display.readEvent();
    ASSERT_EQ(e.kind, InputEvent::Kind::Mouse);
    EXPECT_EQ(e.mouse.button, MouseButton::Left);
    EXPECT_EQ(e.mouse.col, 12);
    EXPECT_EQ(e.mouse.row, 7);
}

TEST(TerminalDisplay, EndedInputEndsTheProgram) {
    PtyRig rig;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // Input is a pipe and not the pty, so closing its write end gives a true end of input. The
    // byte sent before that must still be delivered first.
    TerminalDisplay display(pipeFds[0], rig.slave(), testOptions());
    writeAll(pipeFds[1], "x");
    ::close(pipeFds[1]);
    EXPECT_EQ(display.readEvent().key, keys::ch('x'));
    try {
        display.readEvent();
        ADD_FAILURE() << "readEvent returned after the input ended";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 1);
        EXPECT_FALSE(e.stderrText.empty());
    }
    ::close(pipeFds[0]);
}

TEST(TerminalDisplay, MouseCanBeSwitchedOff) {
    PtyRig rig;
    TerminalOptions o = testOptions();
    o.mouse = false;
    {
        TerminalDisplay display(rig.slave(), rig.slave(), o);
        EXPECT_FALSE(display.hasMouse());
        rig.sync();
        EXPECT_EQ(rig.term.mouseMode(), VTERM_PROP_MOUSE_NONE);
    }
    // The second display shows that the emulator does report a mouse mode when asked, so the NONE
    // above comes from the option.
    TerminalDisplay display(rig.slave(), rig.slave(), testOptions());
    rig.sync();
    EXPECT_EQ(rig.term.mouseMode(), VTERM_PROP_MOUSE_CLICK);
}

TEST(TerminalDisplay, ResizeRedrawsWholeAndSmallWindowsAskForRoom) {
    PtyRig rig;
    TerminalDisplay display(rig.slave(), rig.slave(), testOptions());
    TextScreen s;
    s.fill(1, 1, 80, 25, 0xB1, 0x17);
    s.write(30, 12, "grade book", 0x4E);
    display.showText(s, MousePointer{});
    rig.sync();

    rig.resize(50, 20);
    display.resized();
    rig.sync();
    EXPECT_EQ(rig.term.rowText(1).substr(0, 20), "Please make this win");
    EXPECT_EQ(rig.term.rowText(12), std::string(50, ' '));

    // Centred: five columns and two rows of surround before the screen.
    rig.resize(90, 30);
    display.resized();
    rig.sync();
    EXPECT_EQ(rig.term.rowText(14).find("grade book"), 5u + 29u * 3);  // after 29 three-byte shade characters
    // Half the spare room is (90-80)/2 = 5 columns and (30-25)/2 = 2 rows, so screen cell 80,25
    // lands on 85,27 and its neighbour 86,27 is surround. Background 1 of attribute 0x17 is the
    // PC's blue, which the terminal numbers 4.
    EXPECT_EQ(rig.term.cell(85, 27).ch, U'\u2592');
    EXPECT_EQ(rig.term.cell(85, 27).bg, 4);
    EXPECT_EQ(rig.term.cell(86, 27).ch, U' ');
    EXPECT_EQ(rig.term.cell(5, 3).ch, U' ');

    // A size change seen at the next wait also redraws whole.
    rig.term.feed("\x1b[2J");
    rig.resize(80, 25);
    // The text is the same as before and resized() is not called, so sending only differences
    // would leave the wiped emulator blank. showText() must notice the new size itself.
    display.showText(s, MousePointer{});
    rig.sync();
    EXPECT_EQ(rig.term.rowText(12).find("grade book"), 29u * 3);  // after 29 three-byte shade characters
    EXPECT_EQ(rig.term.cell(1, 1).ch, U'\u2592');
}

TEST(TerminalDisplay, TextComesBackWholeAfterGraphics) {
    PtyRig rig;
    TerminalDisplay display(rig.slave(), rig.slave(), testOptions());
    TextScreen s;
    s.write(1, 1, "menu", 0x07);
    s.write(1, 25, "status", 0x4E);
    display.showText(s, MousePointer{});
    rig.sync();

    Framebuffer frame(640, 480);
    for (int x = 0; x < 640; ++x) frame.set(x, 240, 15);
    display.showGraphics(frame);
    rig.sync();
    EXPECT_NE(rig.term.rowText(1).substr(0, 4), "menu");
    EXPECT_FALSE(rig.term.cursorVisible());

    display.showText(s, MousePointer{});
    rig.sync();
    EXPECT_EQ(rig.term.rowText(1).substr(0, 4), "menu");
    EXPECT_EQ(rig.term.rowText(25).substr(0, 6), "status");
    // The line at y 240 of 480 crosses the middle of the picture, around row 13 of 25. That row is
    // empty in the text screen, so any remains of the picture would show here.
    EXPECT_EQ(rig.term.rowText(13), std::string(80, ' '));
}

TEST(TerminalDisplay, BellRingsTheTerminal) {
    PtyRig rig;
    TerminalDisplay display(rig.slave(), rig.slave(), testOptions());
    rig.sync();
    display.bell();
    rig.sync();
    EXPECT_EQ(rig.term.bells(), 1);
}

TEST(TerminalDisplay, WindowChangeSignalRedrawsAtTheNextRead) {
    PtyRig rig;
    TerminalOptions o = testOptions();
    o.handleSignals = true;
    {
        TerminalDisplay display(rig.slave(), rig.slave(), o);
        TextScreen s;
        s.write(5, 5, "roster", 0x1E);
        display.showText(s, MousePointer{});
        rig.sync();
        // Too small: the key typed then is not for the hidden screen. The
        // resize's wake and the key are both waiting before the read starts
        // (the key has reached the terminal's input queue), and the wake is
        // taken first.
        rig.resize(70, 25);
        ::raise(SIGWINCH);
        rig.type("k");
        ASSERT_TRUE(rig.waitForInput());
        // The next key is typed only once the grown window is drawn again, so
        // it cannot be read while the request still shows.
        std::thread grow([&] {
            // Syncs until the text stands at this row and zero-based column, or ten seconds pass.
            // It runs beside the blocked readEvent(), so the main thread keeps away from term
            // until the join.
            const auto shows = [&](int row, std::size_t col, std::string_view text) {
                const auto deadline = std::chrono::steady_clock::now() + 10s;
                while (rig.term.rowText(row).substr(col, text.size()) != text &&
                       std::chrono::steady_clock::now() < deadline)
                    rig.sync();
            };
            shows(1, 0, "Please make");
            // raise() signals the calling thread, so the handler runs here while readEvent() waits
            // in the other thread and has to be woken from there.
            rig.resize(80, 25);
            ::raise(SIGWINCH);
            shows(5, 4, "roster");
            rig.type("m");
        });
        // This one call draws the request for room, drops the k, redraws the roster after the
        // second signal and returns only with the m.
        const InputEvent e = display.readEvent();
        grow.join();
        EXPECT_EQ(e.key, keys::ch('m'));
        rig.sync();
        EXPECT_EQ(rig.term.rowText(5).substr(4, 6), "roster");
    }
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);  // the handlers went with the display
}

TEST(TerminalDisplay, EndingSignalRestoresTheTerminal) {
    // No PtyRig here: fork copies only the calling thread, so the child would own a rig without
    // its reader.
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    setSize(master, 80, 25);
    const termios before = settingsOf(slave);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(master);
        TerminalOptions o = testOptions();
        o.handleSignals = true;
        TerminalDisplay display(slave, slave, o);
        TextScreen s;
        s.write(1, 1, "about to be ended", 0x1E);
        display.showText(s, MousePointer{});
        ::raise(SIGTERM);
        // _exit keeps the child from running on into the parent's tests, and its exit status would
        // fail the WIFSIGNALED check below.
        _exit(3);  // not reached: the signal ends the process
    }
    // Read everything until the child is gone.
    std::string out;
    int status = 0;
    bool done = false;
    // At most 500 waits of 20 ms, about ten seconds. Reading goes on while the child lives, so it
    // cannot block on a full terminal buffer.
    for (int rounds = 0; rounds < 500; ++rounds) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
            char buf[8192];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) out.append(buf, static_cast<std::size_t>(n));
        } else if (done) {
            // Leaves only when the child is gone and a poll finds nothing more, so its last bytes
            // are kept. The parent's own open slave prevents a hang-up, which would make poll
            // return at once.
            break;
        }
        if (!done && waitpid(child, &status, WNOHANG) == child) done = true;
    }
    if (!done) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child did not end";
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EmulatedTerminal term;
    term.feed(out);
    EXPECT_FALSE(term.altScreen());
    EXPECT_TRUE(term.cursorVisible());
    EXPECT_EQ(term.mouseMode(), VTERM_PROP_MOUSE_NONE);
    // The settings belong to the terminal and not to a process, so whatever the child left behind
    // is visible here.
    const termios after = settingsOf(slave);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    ::close(slave);
    ::close(master);
}

TEST(TerminalDisplay, TheColourSwitchWinsOverNoColourOnAColourTerminal) {
    for (const bool capable : {true, false}) {
        SCOPED_TRACE(capable ? "a colour terminal" : "a terminal of fewer than 8 colours");
        PtyRig rig;
        TerminalOptions o = testOptions();
        o.monochrome = true;  // NO_COLOR, or the terminal's own want of colours
        o.colourCapable = capable;
        TerminalDisplay display(rig.slave(), rig.slave(), o);
        TextScreen s;
        s.write(1, 1, "status", 0x4E);
        display.showText(s, MousePointer{});
        rig.sync();
        EXPECT_EQ(rig.term.cell(1, 1).bg, -1);  // monochrome: no colours
        display.colourChosen();
        // The same screen again: the cells must be sent anew for their colours alone. Background 4
        // of 0x4E, the PC's red, is the terminal's 1.
        display.showText(s, MousePointer{});
        rig.sync();
        EXPECT_EQ(rig.term.cell(1, 1).bg, capable ? 1 : -1);  // red where the terminal has it
        EXPECT_TRUE(display.isMonochrome());  // the automatic choice is not asked again
    }
}

TEST(TerminalDisplay, OptionsFromTheSurroundings) {
    PtyRig rig;
    struct Row {
        const char* term;
        const char* noColor;
        const char* mouse;
        bool mono, hasMouse;
    };
    // A null pointer means the variable is unset. The third row shows that an empty NO_COLOR does
    // not count and that OFF works in capitals.
    const Row rows[] = {
        {"xterm-256color", nullptr, nullptr, false, true},
        {"xterm-256color", "1", nullptr, true, true},
        {"xterm-256color", "", "OFF", false, false},
        {"vt100", nullptr, "on", true, false},  // a VT100 reports no mouse
        {"dumb", nullptr, nullptr, true, false},
    };
    // Copied into a string, because the setenv calls below may invalidate the pointer from getenv.
    const std::string savedTerm = std::getenv("TERM") ? std::getenv("TERM") : "";
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.term << " NO_COLOR=" << (r.noColor ? r.noColor : "(unset)"));
        setenv("TERM", r.term, 1);
        if (r.noColor != nullptr) {
            setenv("NO_COLOR", r.noColor, 1);
        } else {
            // Without this the value from an earlier row would still apply.
            unsetenv("NO_COLOR");
        }
        if (r.mouse != nullptr) {
            setenv("MRL_MOUSE", r.mouse, 1);
        } else {
            unsetenv("MRL_MOUSE");
        }
        const TerminalOptions o = terminalOptionsFromEnvironment();
        EXPECT_EQ(o.monochrome, r.mono);
        EXPECT_EQ(o.mouse, r.hasMouse);
    }
    setenv("TERM", savedTerm.c_str(), 1);
    unsetenv("NO_COLOR");
    unsetenv("MRL_MOUSE");
}

}  // namespace
}  // namespace mrl
