/*
 * Feeds a queue of scripted events to the program in place of a user and keeps copies of the
 * screens shown. Text is recorded when input is read, graphics each time it is shown, so the show
 * call must precede the read for a wait to record the right screen.
 */
#include "platform/console/headless_display.h"

#include "base/text.h"

namespace mrl {

HeadlessDisplay& HeadlessDisplay::key(Key k) {
    script_.push_back(InputEvent::of(k));
    return *this;
}

HeadlessDisplay& HeadlessDisplay::keys(std::string_view typed) {
    for (char c : typed) {
        if (c == '\r')
            key(keys::Enter);
        else if (c == '\x1b')
            key(keys::Escape);
        else
            key(keys::ch(c));
    }
    return *this;
}

HeadlessDisplay& HeadlessDisplay::mouse(MouseEvent m) {
    script_.push_back(InputEvent::of(m));
    return *this;
}

void HeadlessDisplay::showText(const TextScreen& screen, const MousePointer&) {
    lastText_ = screen;
    lastWasGraphics_ = false;
}

void HeadlessDisplay::showGraphics(const Framebuffer& frame) {
    graphicsWaits_.push_back(frame);
    lastWasGraphics_ = true;
}

InputEvent HeadlessDisplay::readEvent() {
    if (!lastWasGraphics_) textWaits_.push_back(lastText_);
    ++waits_;
    // The hook runs before the script is tested for being empty, so it can still add the event
    // this wait will return.
    if (onWait) onWait(*this);
    if (script_.empty()) {
        std::string msg = "key script used up while the program waits for input; screen:\n";
        if (lastWasGraphics_) {
            msg += "(graphics screen)\n";
        } else {
            for (int r = 1; r <= TextScreen::kHeight; ++r) msg += cp437ToUtf8(lastText_.rowText(r)) + "\n";
        }
        throw ScriptExhausted(msg);
    }
    InputEvent e = script_.front();
    script_.pop_front();
    return e;
}

}  // namespace mrl
