#pragma once
// The display of a real terminal: the text screen drawn on the alternate
// screen (only changed cells sent), the graphics screen as a picture, keys
// and mouse buttons read and decoded into PC keys. The terminal gets back its
// modes, cursor and normal screen when the display is destroyed or restore()
// is called, and when a signal ends or stops the process.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>

#include "platform/console/display.h"
#include "platform/term/key_decoder.h"
#include "platform/term/terminal_features.h"
#include "platform/term/terminal_modes.h"
#include "platform/term/terminal_pictures.h"
#include "platform/term/terminal_renderer.h"

namespace mrl {

struct TerminalOptions {
    bool mouse = true;         // report mouse buttons (MRL_MOUSE=off switches it off)
    bool monochrome = false;   // normal/bold/underline/reverse instead of colours
    bool colourCapable = true; // the terminal has 8 colours or more (colours when /C asks for them)
    bool backgroundErase = false;  // the terminal erases in the background colour (terminfo "bce")
    bool handleSignals = true; // restore the terminal on SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP
    std::chrono::milliseconds escapeTimeout{100};  // a lone Escape byte is the Escape key after this
    // What shows the graphics screen, made at the first one (see
    // terminalPictures() in platform/termgfx); without it nothing is drawn
    // for a graphics screen.
    MakeTerminalPictures pictures;
    // What the terminal has (terminfo and the locale); the modes it lacks are not asked for.
    TerminalFeatures features;
    // Ask an xterm-family terminal whether it speaks the kitty keyboard
    // protocol (at most this long; 0 asks nothing).
    std::chrono::milliseconds keyboardQueryTimeout{500};
};

// Options from the surroundings: MRL_MOUSE, NO_COLOR, the terminal's colour
// count (terminfo "colors" of TERM: fewer than 8 is monochrome), what
// terminfo and the locale say the terminal has (no mouse where it reports
// none); the pictures are the caller's.
TerminalOptions terminalOptionsFromEnvironment(MakeTerminalPictures pictures = {});

class TerminalDisplay final : public Display {
public:
    // Works on the terminal behind inFd (keys, terminal settings) and outFd
    // (output); neither is closed by the display unless adopted.
    TerminalDisplay(int inFd, int outFd, TerminalOptions options = {});
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    void showText(const TextScreen& screen, const MousePointer& pointer) override;
    void showGraphics(const Framebuffer& frame) override;
    void showProgress(const TextScreen& screen, const MousePointer& pointer, const Framebuffer* graphics) override;
    // Blocks until a key or mouse button arrives. Ends the program
    // (mrl::ProgramExit, code 1) when the terminal's input has ended. Ctrl+C,
    // Ctrl+Z and Ctrl+\ sent as key sequences raise their signals, as the
    // terminal's driver does for the plain control characters; keys typed
    // while the window is too small for the screen are dropped.
    InputEvent readEvent() override;
    void bell() override;
    [[nodiscard]] bool hasMouse() const override { return options_.mouse; }
    [[nodiscard]] bool isMonochrome() const override { return options_.monochrome; }
    void colourChosen() override;

    // The terminal's size is read again and what is shown drawn whole, as
    // after SIGWINCH.
    void resized();
    // Puts the terminal back as it was found; nothing is drawn after it.
    void restore();
    // `fd` is closed with the display.
    void adoptFd(int fd) { ownedFd_ = fd; }
    [[nodiscard]] TerminalSize size() const { return size_; }

private:
    void send(std::string_view bytes);
    void drawText();
    void drawGraphics(bool waiting = true);
    TerminalSize readSize() const;
    void takeSize();
    TerminalPictures* pictures();

    int inFd_;
    int outFd_;
    int ownedFd_ = -1;
    TerminalOptions options_;
    TerminalModes modes_;
    TerminalRenderer renderer_;
    KeyDecoder decoder_;
    std::unique_ptr<TerminalPictures> pictures_;
    TerminalSize size_;
    bool haveTermios_ = false;
    termios saved_{};
    termios raw_{};
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    bool signalsInstalled_ = false;
    bool restored_ = false;
    bool outputBroken_ = false;
    std::string startBytes_;
    std::string restoreBytes_;
    enum class Showing : std::uint8_t { Nothing, Text, Graphics } showing_ = Showing::Nothing;
    TextScreen lastScreen_;
    MousePointer lastPointer_;
    Framebuffer lastFrame_;
    std::string out_;
};

// The display of the terminal the program runs in (/dev/tty, else standard
// input and output when they are a terminal), with the options of the
// surroundings and the given pictures. Ends the program (ProgramExit, code 1,
// one line for standard error) when there is none, or when it cannot place
// the cursor (TERM unset, "dumb", or no "cup" in terminfo); the terminal is
// then left untouched.
std::unique_ptr<TerminalDisplay> openTerminalDisplay(MakeTerminalPictures pictures = {});

}  // namespace mrl
