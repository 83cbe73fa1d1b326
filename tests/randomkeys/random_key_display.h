#pragma once
// A display for long random runs: its input comes from a RandomTerminal
// (which a session of runs shares) for at most a given number of events,
// then from a closing pattern (blocks of Escapes, one more in each, each
// block followed by an Enter) that walks any screen of the programs back to
// their end. It keeps no screens (a run shows thousands), only the last text
// screen for a failure message. A run that is still waiting after the closing pattern has run its
// course throws RunDidNotEnd, so a test can never hang on input.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/console/display.h"
#include "tests/randomkeys/random_terminal.h"

namespace mrl::testing {

struct RunDidNotEnd : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class RandomKeyDisplay : public Display {
public:
    RandomKeyDisplay(RandomTerminal& terminal, std::size_t randomEvents, bool mouse)
        : terminal_(terminal), randomEvents_(randomEvents), mouse_(mouse) {}

    void showText(const TextScreen& screen, const MousePointer&) override {
        lastText_ = screen;
        inGraphics_ = false;
    }
    void showGraphics(const Framebuffer&) override {
        inGraphics_ = true;
        ++graphicsShown_;
    }
    InputEvent readEvent() override;
    void bell() override { ++bells_; }
    [[nodiscard]] bool hasMouse() const override { return mouse_; }
    [[nodiscard]] bool isMonochrome() const override { return false; }

    // Events the program took: all of them, and the random ones among them.
    [[nodiscard]] std::size_t eventsRead() const { return eventsRead_; }
    [[nodiscard]] std::size_t randomEventsRead() const { return std::min(eventsRead_, randomEvents_); }
    [[nodiscard]] int bells() const { return bells_; }
    [[nodiscard]] int graphicsShown() const { return graphicsShown_; }
    // The last screen, as text, and the last random events, for a failure message.
    [[nodiscard]] std::string lastScreen() const;
    [[nodiscard]] std::string lastEvents() const;

    // Closing events given before a run counts as not ending.
    static constexpr std::size_t kClosingEvents = 2000;

private:
    RandomTerminal& terminal_;
    std::size_t randomEvents_;
    bool mouse_;
    std::size_t eventsRead_ = 0;
    int bells_ = 0;
    int graphicsShown_ = 0;
    bool inGraphics_ = false;
    TextScreen lastText_;
    std::deque<InputEvent> recent_;
    std::size_t closingBlock_ = 0;  // Escapes in the current block of the closing pattern
    std::size_t closingLeft_ = 0;   // events left in it, its Enter included
};

}  // namespace mrl::testing
