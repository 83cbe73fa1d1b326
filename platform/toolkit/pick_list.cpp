/*
 * Shows a scrolling list whose texts come from a callback, and lets the user choose one item or
 * mark several. process reads commands and ends on Select or Quit; handle applies the others to
 * the cursor and the marks, after which the rows are repainted. Item numbers are 1-based in the
 * calls and in the callback, while cursor_ and marked_ count from 0.
 */
#include "platform/toolkit/pick_list.h"

#include <algorithm>

#include "platform/toolkit/status.h"

namespace mrl::tk {

PickList::PickList(Console& console, Rect interior, const Palette& palette, int itemWidth, int itemCount,
                   ItemText itemText, PickMode mode, bool framed)
    : window_(console, interior, palette, framed),
      commands_(CommandProcessor::forPickList()),
      itemWidth_(itemWidth),
      itemText_(std::move(itemText)),
      mode_(mode) {
    status_ = window_.status();
    // Tests the member itemText_, because the parameter has been moved from by now.
    if (status_ == status::Ok && (itemCount < 1 || itemWidth < 1 || itemWidth > interior.width() || !itemText_))
        status_ = status::BadGeometry;
    // Leaves cursor_.count at 0 and marked_ empty, so the range checks in isMarked, setMarked and
    // itemText turn every item away.
    if (status_ != status::Ok) return;
    cursor_.count = itemCount;
    cursor_.rows = interior.height();
    marked_.assign(static_cast<std::size_t>(itemCount), false);
}

void PickList::setMarkers(std::uint8_t left, std::uint8_t right) {
    leftMarker_ = left;
    rightMarker_ = right;
}

// A number outside the list is clamped to the first or last item.
void PickList::setCurrent(int item) { cursor_.moveTo(item - 1); }

bool PickList::isMarked(int item) const {
    return item >= 1 && item <= cursor_.count && marked_[static_cast<std::size_t>(item - 1)];
}

void PickList::setMarked(int item, bool marked) {
    if (item >= 1 && item <= cursor_.count) marked_[static_cast<std::size_t>(item - 1)] = marked;
}

int PickList::markedCount() const { return static_cast<int>(std::count(marked_.begin(), marked_.end(), true)); }

std::vector<int> PickList::markedItems() const {
    std::vector<int> out;
    for (int i = 0; i < cursor_.count; ++i)
        if (marked_[static_cast<std::size_t>(i)]) out.push_back(i + 1);
    return out;
}

std::string PickList::itemText(int item) const {
    if (item < 1 || item > cursor_.count) return {};
    return itemText_(item);
}

void PickList::draw() {
    if (status_ != status::Ok) return;
    if (!window_.drawn()) window_.draw();
    drawItems();
}

// Each item: the left marker, the text in itemWidth - 2 columns, the right
// marker; in single-choice mode the text takes the whole width.
void PickList::drawItems() {
    const Palette& pal = window_.palette();
    const int rows = window_.interior().height();
    const bool markers = mode_ == PickMode::Multiple;
    // With markers, an itemWidth of 20 leaves 18 columns for text; a width of 1 would go negative
    // without the max.
    const int textWidth = markers ? std::max(itemWidth_ - 2, 0) : itemWidth_;
    for (int r = 0; r < rows; ++r) {
        const int index = cursor_.top + r;
        if (index >= cursor_.count) {
            // Rows past the last item are blanked over the full interior width.
            window_.write(1, r + 1, std::string(static_cast<std::size_t>(window_.interior().width()), ' '),
                          pal.attr(Role::Text));
            continue;
        }
        const bool current = index == cursor_.current;
        const bool marked = marked_[static_cast<std::size_t>(index)];
        Role role = Role::Text;
        if (marked) role = current ? Role::MarkedSelectedItem : Role::MarkedItem;
        else if (current) role = Role::SelectedItem;
        // The callback runs for each visible item at every repaint, so its cost is felt on each
        // key.
        std::string text = itemText_(index + 1).substr(0, static_cast<std::size_t>(textWidth));
        text.resize(static_cast<std::size_t>(textWidth), ' ');
        std::string line;
        if (markers) line.push_back(static_cast<char>(marked ? leftMarker_ : ' '));
        line += text;
        if (markers) line.push_back(static_cast<char>(marked ? rightMarker_ : ' '));
        line.resize(static_cast<std::size_t>(window_.interior().width()), ' ');
        // Only itemWidth columns take the item's colour. In an interior of 30 with itemWidth 20,
        // columns 21 to 30 are written as plain text.
        window_.write(1, r + 1, line.substr(0, static_cast<std::size_t>(itemWidth_)), pal.attr(role));
        if (static_cast<int>(line.size()) > itemWidth_)
            window_.write(itemWidth_ + 1, r + 1, line.substr(static_cast<std::size_t>(itemWidth_)), pal.attr(Role::Text));
    }
}

void PickList::handle(const CommandEvent& e) {
    const bool multiple = mode_ == PickMode::Multiple;
    // Taken before any move. It is a valid index because process does not start on a list with a
    // failed status, and a good one has at least one item.
    const auto cur = static_cast<std::size_t>(cursor_.current);
    switch (e.command) {
    case Command::Up: cursor_.moveBy(-1); break;
    case Command::Down: cursor_.moveBy(1); break;
    case Command::PageUp: cursor_.pageUp(); break;
    case Command::PageDown: cursor_.pageDown(); break;
    case Command::Home:
    case Command::First: cursor_.moveTo(0); break;
    case Command::End:
    case Command::Last: cursor_.moveTo(cursor_.count - 1); break;
    case Command::Toggle:
        if (multiple) marked_[cur] = !marked_[cur];
        break;
    case Command::Mark:
        if (multiple) marked_[cur] = true;
        break;
    case Command::Unmark:
        if (multiple) marked_[cur] = false;
        break;
    case Command::ToggleAll:
        if (multiple) {
            // If 3 of 10 items are marked, the first press clears them all and the next marks all
            // ten.
            const bool none = markedCount() == 0;
            std::fill(marked_.begin(), marked_.end(), none);
        }
        break;
    case Command::MouseLeft: {
        Rect in = window_.interior();
        // With top at 5, a click on the third row gives 5 + 2 = 7, the eighth item. In
        // single-choice mode the click also sets last_ to Select, which process checks after
        // repainting.
        const int index = cursor_.top + e.event.mouse.row - in.row1;
        if (!in.contains(e.event.mouse.col, e.event.mouse.row) || index >= cursor_.count) break;
        cursor_.moveTo(index);
        if (multiple)
            marked_[static_cast<std::size_t>(index)] = !marked_[static_cast<std::size_t>(index)];
        else
            last_ = Command::Select;
        break;
    }
    default: break;
    }
}

void PickList::process() {
    if (status_ != status::Ok) {
        last_ = Command::Error;
        return;
    }
    draw();
    Console& console = window_.console();
    // A Select left over from an earlier run would otherwise end this one after its first handled
    // key.
    last_ = Command::None;
    for (;;) {
        Rect in = window_.interior();
        // Subtracting top turns the item's index into its row on the screen.
        console.screen().gotoXY(in.col1, in.row1 + cursor_.current - cursor_.top);
        CommandEvent e = commands_.read(console);
        if (e.command == Command::Select || e.command == Command::Quit) {
            last_ = e.command;
            return;
        }
        if (e.command == Command::Help) {
            commands_.callHelp(current());
            continue;
        }
        handle(e);
        drawItems();
        // Reached by a single-choice click; the repaint before it shows the clicked item as
        // current.
        if (last_ == Command::Select) return;
    }
}

}  // namespace mrl::tk
