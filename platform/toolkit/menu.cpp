/*
 * Shows the items in a framed window and runs the input loop that ends in Select, Quit or Error.
 * process draws the menu, then moves current_ with each command and repaints; the caller reads the
 * outcome from lastCommand and selectedKey. current_ is kept between runs, so a menu opened again
 * starts on the item where it was left.
 */
#include "platform/toolkit/menu.h"

#include <algorithm>

#include "base/text.h"

namespace mrl::tk {

VerticalMenu::VerticalMenu(Console& console, Rect interior, const Palette& palette)
    : window_(console, interior, palette), commands_(CommandProcessor::forMenu()) {}

void VerticalMenu::addItem(std::string text, int hotPosition, int key) {
    items_.push_back(MenuItem{std::move(text), hotPosition, key});
}

int VerticalMenu::selectedKey() const {
    if (items_.empty()) return 0;
    return items_[static_cast<std::size_t>(current_)].key;
}

// Out-of-range indexes go to the nearest item; an empty menu ignores the call.
void VerticalMenu::setCurrentItem(int index) {
    if (!items_.empty()) current_ = std::clamp(index, 0, static_cast<int>(items_.size()) - 1);
}

void VerticalMenu::reportError(int code, std::string_view message) {
    if (error_) error_(0, code, message);
}

void VerticalMenu::draw() {
    if (window_.status() != 0) return;
    if (!window_.drawn()) window_.draw();
    drawItems();
}

void VerticalMenu::drawItems() {
    const Palette& pal = window_.palette();
    const int width = window_.interior().width();
    // Items beyond the window's height are not drawn, as the menu does not scroll, yet the keys in
    // process can still reach them.
    for (int i = 0; i < static_cast<int>(items_.size()) && i < window_.interior().height(); ++i) {
        const MenuItem& item = items_[static_cast<std::size_t>(i)];
        const bool current = i == current_;
        const std::uint8_t attr = pal.attr(current ? Role::SelectedItem : Role::Text);
        std::string line = item.text.substr(0, static_cast<std::size_t>(width));
        line.resize(static_cast<std::size_t>(width), ' ');
        window_.write(1, i + 1, line, attr);
        // Drawn over the finished line; the current item skips this, so its bar keeps one colour.
        if (!current && item.hotPosition >= 1 && item.hotPosition <= width &&
            item.hotPosition <= static_cast<int>(item.text.size()))
            window_.write(item.hotPosition, i + 1, item.text.substr(static_cast<std::size_t>(item.hotPosition - 1), 1),
                          pal.attr(Role::HotLetter));
    }
}

void VerticalMenu::process() {
    if (window_.status() != 0 || items_.empty()) {
        // The window's own status is reported if it failed, and 1 when the menu has no items.
        reportError(window_.status() != 0 ? window_.status() : 1, "menu cannot take input");
        last_ = Command::Error;
        return;
    }
    draw();
    Console& console = window_.console();
    const int count = static_cast<int>(items_.size());
    for (;;) {
        Rect in = window_.interior();
        console.screen().gotoXY(in.col1, in.row1 + current_);
        CommandEvent e = commands_.read(console);
        switch (e.command) {
        case Command::Select: last_ = Command::Select; return;
        case Command::Quit: last_ = Command::Quit; return;
        case Command::Help:
            commands_.callHelp(current_ + 1);
            break;
        // Adding count keeps the left side of % from going negative: with 5 items, Up from 0 gives
        // (0 + 5 - 1) % 5 = 4.
        case Command::Up: current_ = (current_ + count - 1) % count; break;
        case Command::Down: current_ = (current_ + 1) % count; break;
        case Command::Home:
        case Command::First:
        case Command::PageUp: current_ = 0; break;
        case Command::End:
        case Command::Last:
        case Command::PageDown: current_ = count - 1; break;
        case Command::MouseLeft: {
            // Row 0 is the first item. The test against count turns away clicks on blank rows
            // below the last one.
            const int row = e.event.mouse.row - in.row1;
            if (in.contains(e.event.mouse.col, e.event.mouse.row) && row < count) {
                current_ = row;
                drawItems();
                last_ = Command::Select;
                return;
            }
            break;
        }
        case Command::None: {
            const char typed = upperCase(static_cast<char>(e.event.key.ch));
            // The first match wins when items share a hot letter. A letter past the window's width
            // still works here, though it is not highlighted.
            for (int i = 0; i < count; ++i) {
                const MenuItem& item = items_[static_cast<std::size_t>(i)];
                if (e.event.key.ch != 0 && item.hotPosition >= 1 &&
                    item.hotPosition <= static_cast<int>(item.text.size()) &&
                    upperCase(item.text[static_cast<std::size_t>(item.hotPosition - 1)]) == typed) {
                    current_ = i;
                    // Needed before the return, which skips the repaint at the end of the loop.
                    drawItems();
                    last_ = Command::Select;
                    return;
                }
            }
            break;
        }
        default: break;
        }
        drawItems();
    }
}

}  // namespace mrl::tk
