#pragma once
// The display of a program that runs without a teacher at the keyboard: it
// shows nothing and has no keys. A wait for a key is a fault of the program
// (every dialog of the reports is replaced), so it ends the run with an error
// instead of hanging.
#include <stdexcept>

#include "platform/console/display.h"

namespace mrl::report {

class NoInputDisplay : public Display {
public:
    void showText(const TextScreen&, const MousePointer&) override {}
    void showGraphics(const Framebuffer&) override {}
    InputEvent readEvent() override { throw std::logic_error("a report waited for a key"); }
    void bell() override {}
    [[nodiscard]] bool hasMouse() const override { return false; }
    [[nodiscard]] bool isMonochrome() const override { return false; }
};

}  // namespace mrl::report
