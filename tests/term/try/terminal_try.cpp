// A small program for trying the terminal front end by hand or in tmux: a
// menu whose highlight moves with Up and Down, the last key or mouse button
// shown as PC codes, F1 for a graphics screen (any key goes back), Escape
// to end. The mouse pointer follows clicks.
#include <cstdio>
#include <exception>
#include <string>

#include "base/program_exit.h"
#include "platform/term/terminal_display.h"
#include "platform/termgfx/graphics_output.h"

namespace {

void drawMenu(mrl::TextScreen& s, int highlight) {
    static const char* const kItems[] = {"display Current grade average graphs",
                                         "display Prior period grade average graphs",
                                         "display Year-end grade average graphs"};
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t attr = i == highlight ? 0x70 : 0x1F;
        // The bar is filled to its full width first and the text written over it, so the highlight
        // reaches past the end of a short item.
        s.fill(2, 2 + i, 44, 2 + i, ' ', attr);
        s.write(3, 2 + i, kItems[i], attr);
    }
}

int run() {
    // Declared before the console that is built on it, so it is destroyed after it.
    auto display = mrl::openTerminalDisplay(mrl::terminalPictures(mrl::graphicsSettingsFromEnvironment()));
    mrl::Console console(*display);
    mrl::TextScreen& s = console.screen();
    s.fill(1, 1, 80, 25, ' ', 0x37);
    s.fill(1, 1, 45, 1, 0xCD, 0x1F);
    s.fill(1, 5, 45, 5, 0xCD, 0x1F);
    s.write(10, 1, " MRL Graph -- Main Menu ", 0x1E);
    s.write(21, 24, "F1  or  Left+Right Mouse Buttons  =  Help", 0x37);
    s.write(1, 25, std::string(80, ' '), 0x4E);
    s.write(30, 25, display->isMonochrome() ? "monochrome" : "colour", 0x4E);
    s.cursor().hidden = true;
    console.pointer().visible = display->hasMouse();
    int highlight = 0;
    mrl::Framebuffer frame(640, 480);
    // A diagonal from the bottom left to the top right: x = 0 gives y = 479 and x = 639 gives 479
    // - 479 = 0.
    for (int x = 0; x < 640; ++x) frame.set(x, 479 - x * 3 / 4, 14);
    for (int y = 100; y < 400; ++y)
        for (int x = 100; x < 160; ++x) frame.set(x, y, 4);
    for (;;) {
        drawMenu(s, highlight);
        const mrl::InputEvent e = console.waitEvent();
        char line[80];
        if (e.kind == mrl::InputEvent::Kind::Mouse) {
            static const char* const kButtons[] = {"none", "left", "right", "both"};
            // The button's number picks its name, so the names must stay in the order of the enum.
            std::snprintf(line, sizeof line, "mouse %-5s %-4s at %2d,%2d", kButtons[static_cast<int>(e.mouse.button)],
                          e.mouse.pressed ? "down" : "up", e.mouse.col, e.mouse.row);
        } else {
            // The blanks at the end bring this to 30 characters, enough to cover a mouse line of
            // 25 left from before.
            std::snprintf(line, sizeof line, "key ch=%3d scan=0x%02X          ", e.key.ch, e.key.scan);
        }
        s.write(10, 20, line, 0x3F);
        if (e.kind != mrl::InputEvent::Kind::Key) continue;
        if (e.key == mrl::keys::Escape) break;
        // Adding 2 is one step back modulo 3 without going negative: from 0 the highlight goes to
        // 2.
        if (e.key == mrl::keys::Up) highlight = (highlight + 2) % 3;
        if (e.key == mrl::keys::Down) highlight = (highlight + 1) % 3;
        if (e.key == mrl::keys::F1) {
            console.setGraphics(&frame);
            // The key that ends the picture is used up here, so Escape goes back to the menu and
            // does not end the program.
            console.waitKey();
            console.setGraphics(nullptr);
        }
        if (e.key == mrl::keys::ch('b')) console.bell();
    }
    return 0;
}

}  // namespace

int main() {
    try {
        // An exception leaves run first, which destroys the display, and only then is its text
        // printed by a handler below.
        return run();
    } catch (const mrl::ProgramExit& e) {
        std::fputs(e.stderrText.c_str(), stderr);
        return e.code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
