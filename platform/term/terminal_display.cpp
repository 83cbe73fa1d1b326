/*
 * Runs a real terminal as the program's display, from raw mode and the start sequence through
 * drawing and key reading to putting the terminal back. Each show call copies what it is given,
 * rereads the size and draws from the copy, so a resize can draw the same screen again without the
 * caller. Bytes from the terminal, whether read while waiting for an event or during a query, go
 * through the one decoder, which keeps typed keys in order. A non-blocking pipe, whose write end
 * goes to the signal setup, wakes the waiting poll for a redraw. After restore() the show calls do
 * nothing.
 */
#include "platform/term/terminal_display.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "base/program_exit.h"
#include "platform/term/terminal_modes.h"
#include "platform/term/terminal_query.h"
#include "platform/term/terminal_signals.h"

namespace mrl {
namespace {

// Keys, not line editing: no echo, no canonical input, Enter arrives as CR
// (so Ctrl+J stays apart from it), no flow control, no output processing.
// Ctrl+C, Ctrl+Z and Ctrl+\ still raise their signals.
termios rawSettings(termios t) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // ISIG is left alone, which is why the signal characters keep working; with IEXTEN off the
    // driver no longer takes Ctrl+V for itself.
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    t.c_cflag |= CS8;
    // A read returns as soon as one byte is there; the waiting for the rest of a key sequence is
    // timed with poll instead.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// A variable that is set but empty counts as unset, so an empty NO_COLOR leaves the colours on.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

[[noreturn]] void inputEnded() { throw ProgramExit{1, "", "The terminal's input has ended.\n"}; }

}  // namespace

TerminalOptions terminalOptionsFromEnvironment(MakeTerminalPictures pictures) {
    TerminalOptions o;
    o.pictures = std::move(pictures);
    o.features = terminalFeaturesFromEnvironment();
    // The variable can only take the mouse away: no value of MRL_MOUSE brings it back where the
    // terminal reports none.
    o.mouse = o.features.mouseReports;
    if (const char* m = std::getenv("MRL_MOUSE")) o.mouse = o.mouse && strcasecmp(m, "off") != 0;
    o.colourCapable = o.features.colors < 0 || o.features.colors >= 8;  // no entry at all: an ANSI terminal
    // NO_COLOR asks for monochrome unless the program is told otherwise (/C).
    o.monochrome = envSet("NO_COLOR") || !o.colourCapable;
    o.backgroundErase = o.features.backgroundErase;
    return o;
}

// The members after options_ are built from options_, not from the parameter, which has been moved
// from by then; they must stay declared after it.
TerminalDisplay::TerminalDisplay(int inFd, int outFd, TerminalOptions options)
    : inFd_(inFd),
      outFd_(outFd),
      options_(std::move(options)),
      modes_{options_.mouse && options_.features.mouseReports, false},
      renderer_(options_.monochrome, options_.backgroundErase, options_.features),
      decoder_(options_.escapeTimeout) {
    int wake[2];
    // With both ends non-blocking, a full pipe cannot hold up a writer and draining ends when the
    // pipe is empty. If no pipe can be made, both ends stay -1 and readEvent() polls the input
    // alone.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = wake[0];
        wakeWrite_ = wake[1];
    }
    haveTermios_ = ::isatty(inFd_) && ::tcgetattr(inFd_, &saved_) == 0;
    if (haveTermios_) raw_ = rawSettings(saved_);
    // hasMouse() answers from the options, so they must agree with the mode that is really asked
    // for.
    options_.mouse = modes_.mouse;
    startBytes_ = terminalStartSequence(options_.features, modes_);
    restoreBytes_ = terminalRestoreSequence(options_.features, modes_);
    // The handlers first, so that no signal can leave the terminal in raw mode.
    if (options_.handleSignals) {
        TerminalSignalSetup setup;
        setup.inFd = inFd_;
        setup.outFd = outFd_;
        setup.haveTermios = haveTermios_;
        setup.saved = saved_;
        setup.raw = raw_;
        setup.restore = restoreBytes_;
        setup.start = startBytes_;
        setup.wakeFd = wakeWrite_;
        signalsInstalled_ = installTerminalSignals(setup);
    }
    // TCSADRAIN lets pending output go out first and, unlike TCSAFLUSH, keeps keys already typed.
    if (haveTermios_) ::tcsetattr(inFd_, TCSADRAIN, &raw_);
    // This needs raw mode: in line mode the answer would be echoed and held back until a line end.
    // It also comes before the start bytes are sent, because they depend on the answer.
    if (haveTermios_ && options_.features.keyboardExtensions && options_.keyboardQueryTimeout.count() > 0) {
        const std::string reply = queryTerminal(inFd_, outFd_, kKittyKeyboardQuery, da1Answered,
                                                static_cast<int>(options_.keyboardQueryTimeout.count()));
        decoder_.push(reply, KeyDecoder::Clock::now());  // keys typed meanwhile
        if (kittyKeyboardInReply(reply)) {
            modes_.kittyKeyboard = true;
            startBytes_ = terminalStartSequence(options_.features, modes_);
            restoreBytes_ = terminalRestoreSequence(options_.features, modes_);
            // The handlers must hold the new restore bytes before the new start bytes go out, or a
            // signal in between would leave the kitty protocol switched on.
            if (signalsInstalled_) updateTerminalSequences(restoreBytes_, startBytes_);
        }
    }
    send(startBytes_);
    size_ = readSize();
}

TerminalDisplay::~TerminalDisplay() {
    // The descriptors are still needed here, and the signal handlers must be gone before the pipe
    // they were given is closed.
    restore();
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
    if (ownedFd_ >= 0) ::close(ownedFd_);
}

// Undoes the constructor's work in reverse: picture, modes, terminal settings, then the handlers,
// which stay until last so that a signal midway still finds them. A second call does nothing, so
// the destructor may follow an explicit call.
void TerminalDisplay::restore() {
    if (restored_) return;
    std::string bytes;
    if (pictures_) bytes += pictures_->leave();
    bytes += restoreBytes_;
    send(bytes);
    if (haveTermios_) ::tcsetattr(inFd_, TCSADRAIN, &saved_);
    if (signalsInstalled_) removeTerminalSignals();
    signalsInstalled_ = false;
    restored_ = true;
}

void TerminalDisplay::send(std::string_view bytes) {
    // A write may take only part: of 10000 bytes with 4096 accepted, the next turn sends the other
    // 5904. Once an error has set outputBroken_, later calls send nothing.
    while (!bytes.empty() && !outputBroken_) {
        const ssize_t n = ::write(outFd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{outFd_, POLLOUT, 0};
            ::poll(&p, 1, -1);
        } else {
            outputBroken_ = true;  // the terminal is gone; reading will notice and end the program
        }
    }
}

TerminalSize TerminalDisplay::readSize() const {
    winsize ws{};
    // Either descriptor may be the one that knows the size. If neither does, or it is given as
    // zero, the default of 80 by 25 is used.
    if (::ioctl(outFd_, TIOCGWINSZ, &ws) != 0 && ::ioctl(inFd_, TIOCGWINSZ, &ws) != 0) return TerminalSize{};
    if (ws.ws_col == 0 || ws.ws_row == 0) return TerminalSize{};
    return TerminalSize{ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
}

// Catches a size change before readEvent() has seen its wake-up. A change in pixels alone counts
// too, since pictures are given the pixel size.
void TerminalDisplay::takeSize() {
    const TerminalSize now = readSize();
    if (now.cols != size_.cols || now.rows != size_.rows || now.pixelWidth != size_.pixelWidth ||
        now.pixelHeight != size_.pixelHeight) {
        size_ = now;
        renderer_.invalidate();
        if (pictures_) pictures_->invalidate();
    }
}

void TerminalDisplay::showText(const TextScreen& screen, const MousePointer& pointer) {
    if (restored_) return;
    lastScreen_ = screen;
    lastPointer_ = pointer;
    showing_ = Showing::Text;
    takeSize();
    drawText();
}

void TerminalDisplay::drawText() {
    out_.clear();
    // The picture's closing bytes must precede the text, and the renderer must forget its cells,
    // as they no longer match what the terminal shows.
    if (pictures_ && pictures_->showing()) {
        out_ += pictures_->leave();
        renderer_.invalidate();
    }
    renderer_.render(lastScreen_, lastPointer_, size_, out_);
    const ScreenPlacement& at = renderer_.placement();
    // Only render() settles the placement, so this follows it. On a terminal 20 columns wider than
    // the screen the text is shifted by 10, and the decoder gets that offset for mouse positions.
    decoder_.setMouseOrigin(at.colOffset, at.rowOffset);
    send(out_);
}

TerminalPictures* TerminalDisplay::pictures() {
    // Made at first use, since making it may involve asking the terminal. The display keeps
    // ownership; the result is null when the options have no maker or the maker returns nothing.
    if (!pictures_ && options_.pictures) {
        PicturesRequest request{inFd_, outFd_, haveTermios_, {}};
        pictures_ = options_.pictures(request);
        // Keys typed while the terminal was asked are in the reply too; the
        // decoder drops the answers and keeps the keys.
        if (!request.reply.empty()) decoder_.push(request.reply, KeyDecoder::Clock::now());
    }
    return pictures_.get();
}

void TerminalDisplay::showGraphics(const Framebuffer& frame) {
    if (restored_) return;
    lastFrame_ = frame;
    showing_ = Showing::Graphics;
    takeSize();
    drawGraphics();
}

void TerminalDisplay::showProgress(const TextScreen& screen, const MousePointer& pointer, const Framebuffer* graphics) {
    if (graphics == nullptr) {
        showText(screen, pointer);
        return;
    }
    if (restored_) return;
    lastFrame_ = *graphics;
    showing_ = Showing::Graphics;
    takeSize();
    // A resize while this is showing draws the frame through present(), as resized() uses the
    // default argument.
    drawGraphics(false);
}

void TerminalDisplay::drawGraphics(bool waiting) {
    TerminalPictures* p = pictures();
    if (p == nullptr) return;
    out_.clear();
    const std::string picture = waiting ? p->present(lastFrame_, size_) : p->presentProgress(lastFrame_, size_);
    // An empty string means the terminal shows this frame already; nothing is sent then, not even
    // the cursor bytes.
    if (!picture.empty()) {
        if (options_.features.hideableCursor) out_ += "\x1b[?25l";  // shown again only where it can be hidden
        out_ += picture;
        renderer_.invalidate();  // the text screen is drawn whole when it comes back
    }
    send(out_);
}

// Unlike takeSize(), this invalidates even when the size is unchanged, because the terminal may
// have lost its contents; without it only the differences would be sent.
void TerminalDisplay::resized() {
    size_ = readSize();
    renderer_.invalidate();
    if (pictures_) pictures_->invalidate();
    if (restored_) return;
    if (showing_ == Showing::Text) drawText();
    if (showing_ == Showing::Graphics) drawGraphics();
}

// Overrides NO_COLOR for drawing, but not a terminal with fewer than 8 colours.
void TerminalDisplay::colourChosen() {
    if (options_.colourCapable) renderer_.setMonochrome(false);
}

void TerminalDisplay::bell() { send("\a"); }

InputEvent TerminalDisplay::readEvent() {
    using Clock = KeyDecoder::Clock;
    for (;;) {
        // The decoder is asked before polling: one read can bring several keys, and those left
        // over would otherwise wait for the next key press.
        const KeyDecoder::Result r = decoder_.next(Clock::now());
        if (r.status == KeyDecoder::Result::Status::Event) {
            // Without the handlers a raised signal would end or stop the process with the terminal
            // still in raw mode, so the key is then passed on as an ordinary one.
            if (r.event.kind == InputEvent::Kind::Key && haveTermios_ && signalsInstalled_) {
                if (const int sig = signalOfControlCharacter(r.event.key.ch, raw_)) {
                    ::raise(sig);  // ends the program, or stops it until it is continued
                    continue;
                }
            }
            // The screen the keys would act on is not in view.
            if (showing_ == Showing::Text && renderer_.showingTooSmall()) continue;
            return r.event;
        }
        int timeoutMs = -1;
        if (r.status == KeyDecoder::Result::Status::Incomplete) {
            // Rounded up, and at least 1: with 69.8 ms left the wait is 70. Rounding down would
            // make the last fraction a wait of 0 and spin until the deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(decoder_.deadline() - Clock::now());
            timeoutMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 1));
        }
        pollfd fds[2] = {{inFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        const int ready = ::poll(fds, wakeRead_ >= 0 ? 2 : 1, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            inputEnded();
        }
        if (wakeRead_ >= 0 && (fds[1].revents & POLLIN)) {
            char drain[64];
            // Emptied before the redraw, so several wake-ups cost one redraw, while one that
            // arrives during it is still seen on the next turn.
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
            resized();
        }
        // A hang-up is read as well, because bytes may still be waiting; the end shows when read
        // returns 0 or fails.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[4096];
            const ssize_t n = ::read(inFd_, buffer, sizeof buffer);
            if (n > 0) {
                decoder_.push(std::string_view(buffer, static_cast<std::size_t>(n)), Clock::now());
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                inputEnded();
            }
        } else if (fds[0].revents & POLLNVAL) {
            inputEnded();
        }
    }
}

std::unique_ptr<TerminalDisplay> openTerminalDisplay(MakeTerminalPictures pictures) {
    // Before the terminal is opened: a terminal that cannot be drawn on is left as it is.
    TerminalOptions options = terminalOptionsFromEnvironment(std::move(pictures));
    if (!options.features.cursorAddressing) {
        const char* term = std::getenv("TERM");
        const std::string which = term == nullptr || *term == '\0' ? std::string("TERM is not set")
                                                                   : "TERM=" + std::string(term);
        throw ProgramExit{1, "", std::string(program_invocation_short_name) + ": this terminal (" + which +
                                     ") cannot place the cursor; run the program in a terminal such as xterm\n"};
    }
    // Reaches the terminal even when standard input or output is redirected. The fallback needs
    // both to be terminals.
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    int inFd = fd, outFd = fd;
    if (fd < 0) {
        if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
            throw ProgramExit{1, "", "This program needs a terminal.\n"};
        inFd = STDIN_FILENO;
        outFd = STDOUT_FILENO;
    }
    auto display = std::make_unique<TerminalDisplay>(inFd, outFd, std::move(options));
    // Only the descriptor opened here is handed over; standard input and output stay open.
    if (fd >= 0) display->adoptFd(fd);
    return display;
}

}  // namespace mrl
