/*
 * Shows the current screen before every wait, graphics if a framebuffer is set and text otherwise.
 * Mouse events update the pointer even when waitKey() passes them over, so the next round shows it
 * moved.
 */
#include "platform/console/display.h"

namespace mrl {

void Console::flush() {
    if (graphics_ != nullptr)
        display_.showGraphics(*graphics_);
    else
        display_.showText(screen_, pointer_);
}

InputEvent Console::waitEvent() {
    flush();
    InputEvent e = display_.readEvent();
    if (e.kind == InputEvent::Kind::Mouse) {
        pointer_.col = e.mouse.col;
        pointer_.row = e.mouse.row;
        pointer_.used = true;
    }
    return e;
}

Key Console::waitKey() {
    for (;;) {
        InputEvent e = waitEvent();
        if (e.kind == InputEvent::Kind::Key) return e.key;
    }
}

}  // namespace mrl
