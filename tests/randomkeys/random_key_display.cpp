#include "tests/randomkeys/random_key_display.h"

#include "base/text.h"

namespace mrl::testing {

InputEvent RandomKeyDisplay::readEvent() {
    const std::size_t n = eventsRead_++;
    if (n < randomEvents_) {
        InputEvent e = terminal_.next();
        recent_.push_back(e);
        if (recent_.size() > 30) recent_.pop_front();
        return e;
    }
    const std::size_t closing = n - randomEvents_;
    if (closing >= kClosingEvents)
        throw RunDidNotEnd("still waiting for input after " + std::to_string(kClosingEvents) +
                           " closing keys; screen:\n" + lastScreen() + "last random events: " + lastEvents());
    // Escapes leave dialogs, reports and at last the menu; an Enter moves past
    // a chart. Each block has one Escape more than the last, so no round
    // through a report that takes a fixed number of Escapes (and an Enter
    // at the menu to start it) can go on for ever.
    if (closingLeft_ == 0) {
        ++closingBlock_;
        closingLeft_ = closingBlock_ + 1;
    }
    --closingLeft_;
    return InputEvent::of(closingLeft_ == 0 ? keys::Enter : keys::Escape);
}

std::string RandomKeyDisplay::lastScreen() const {
    if (inGraphics_) return "(graphics screen)\n";
    std::string text;
    for (int r = 1; r <= TextScreen::kHeight; ++r) text += cp437ToUtf8(lastText_.rowText(r)) + "\n";
    return text;
}

}  // namespace mrl::testing

namespace mrl::testing {

std::string RandomKeyDisplay::lastEvents() const {
    std::string text;
    for (const InputEvent& e : recent_) {
        if (e.kind == InputEvent::Kind::Key)
            text += "key " + std::to_string(e.key.ch) + "/" + std::to_string(e.key.scan);
        else
            text += "mouse " + std::to_string(static_cast<int>(e.mouse.button)) + (e.mouse.pressed ? " down " : " up ") +
                    std::to_string(e.mouse.col) + "," + std::to_string(e.mouse.row);
        text += "; ";
    }
    return text + "\n";
}

}  // namespace mrl::testing
