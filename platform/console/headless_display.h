#pragma once
// The display of the tests: input comes from a script, every screen shown at
// a wait is kept, bells are counted. When the program waits and the script is
// used up, ScriptExhausted is thrown, naming what the screen showed, so a
// test can never hang.
#include <functional>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/display.h"

namespace mrl {

struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HeadlessDisplay : public Display {
public:
    HeadlessDisplay() = default;

    // Script building.
    HeadlessDisplay& key(Key k);
    HeadlessDisplay& keys(std::string_view typed);  // each character as a key; '\r' is Enter, '\x1b' Escape
    HeadlessDisplay& mouse(MouseEvent m);
    [[nodiscard]] std::size_t scriptLeft() const { return script_.size(); }

    void setMouse(bool present) { mouse_ = present; }
    void setMonochrome(bool mono) { mono_ = mono; }

    void showText(const TextScreen& screen, const MousePointer& pointer) override;
    void showGraphics(const Framebuffer& frame) override;
    InputEvent readEvent() override;
    void bell() override { ++bells_; bellAtWait_.push_back(waits_); }
    [[nodiscard]] bool hasMouse() const override { return mouse_; }
    [[nodiscard]] bool isMonochrome() const override { return mono_; }

    // What was shown. The text screen as last shown (pointer not drawn in).
    [[nodiscard]] const TextScreen& lastText() const { return lastText_; }
    [[nodiscard]] std::string row(int r) const { return lastText_.rowText(r); }
    [[nodiscard]] const std::vector<TextScreen>& textWaits() const { return textWaits_; }
    [[nodiscard]] const std::vector<Framebuffer>& graphicsWaits() const { return graphicsWaits_; }
    [[nodiscard]] int bells() const { return bells_; }
    // The number of waits made before each bell.
    [[nodiscard]] const std::vector<int>& bellsAtWait() const { return bellAtWait_; }
    [[nodiscard]] int waits() const { return waits_; }
    // Called at every wait, before the next event is taken from the script.
    std::function<void(const HeadlessDisplay&)> onWait;
    [[nodiscard]] bool lastWasGraphics() const { return lastWasGraphics_; }

private:
    std::deque<InputEvent> script_;
    TextScreen lastText_;
    std::vector<TextScreen> textWaits_;
    std::vector<Framebuffer> graphicsWaits_;
    bool mouse_ = false;
    bool mono_ = false;
    bool lastWasGraphics_ = false;
    int bells_ = 0;
    int waits_ = 0;
    std::vector<int> bellAtWait_;
};

}  // namespace mrl
