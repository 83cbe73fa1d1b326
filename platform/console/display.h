#pragma once
// What stands in for the PC's screen, keyboard and mouse: a real terminal
// (TerminalDisplay) or the scripted one of the tests (HeadlessDisplay).
#include "platform/graphics/framebuffer.h"
#include "platform/input/events.h"
#include "platform/text/text_screen.h"

namespace mrl {

// The mouse pointer of the text screen: a software pointer that replaces the
// cell under it by `ch` in `attr` while visible.
struct MousePointer {
    bool visible = false;
    int col = 1, row = 1;
    std::uint8_t ch = 4;
    std::uint8_t attr = 0x4F;
    int winCol1 = 1, winRow1 = 1, winCol2 = 80, winRow2 = 25;  // the mouse window
    // A mouse event has come. Until then a terminal shows only its own
    // pointer, so the software one would cover text for nothing.
    bool used = false;
};

class Display {
public:
    virtual ~Display() = default;
    // Brings the device up to date with the text screen (only changed cells go out).
    virtual void showText(const TextScreen& screen, const MousePointer& pointer) = 0;
    // Shows the graphics screen.
    virtual void showGraphics(const Framebuffer& frame) = 0;
    // Blocks until a key or a mouse button arrives.
    virtual InputEvent readEvent() = 0;
    // Shows the screen while the program works without waiting for input (a
    // "please wait" notice); the graphics screen when one is given. A display
    // that only shows what the program waits on leaves it out.
    virtual void showProgress(const TextScreen& screen, const MousePointer& pointer, const Framebuffer* graphics) {
        (void)screen;
        (void)pointer;
        (void)graphics;
    }
    virtual void bell() = 0;
    [[nodiscard]] virtual bool hasMouse() const = 0;
    [[nodiscard]] virtual bool isMonochrome() const = 0;
    // The program chose the colour attributes (switch /C): a device that can
    // show colours shows them, even where it would show monochrome unasked
    // (NO_COLOR).
    virtual void colourChosen() {}
};

// The program's view of the machine's screen and input: the text screen, the
// mouse pointer, and the switch to the graphics screen. Everything is shown
// when the program is about to wait for input.
class Console {
public:
    explicit Console(Display& display) : display_(display) {}

    TextScreen& screen() { return screen_; }
    MousePointer& pointer() { return pointer_; }
    Display& display() { return display_; }
    [[nodiscard]] bool hasMouse() const { return display_.hasMouse(); }

    // While a framebuffer is set the graphics screen is what is shown.
    void setGraphics(const Framebuffer* frame) { graphics_ = frame; }
    [[nodiscard]] bool inGraphics() const { return graphics_ != nullptr; }

    // Shows the current screen, then waits for a key or a mouse button.
    InputEvent waitEvent();
    // Keyboard only: mouse events are passed over.
    Key waitKey();
    void bell() { display_.bell(); }
    // Shows the current screen without waiting.
    void flush();
    // Shows the current screen while the program works on (nothing is waited for).
    void showProgress() { display_.showProgress(screen_, pointer_, graphics_); }

private:
    Display& display_;
    TextScreen screen_;
    MousePointer pointer_;
    const Framebuffer* graphics_ = nullptr;
};

}  // namespace mrl
