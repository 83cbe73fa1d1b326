#pragma once
// A pick list in a framed window: one column of items supplied by a callback,
// in single-choice mode (Enter picks the current item) or multiple-choice
// mode (items are marked and unmarked; Enter ends the choice).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/commands.h"
#include "platform/toolkit/list_cursor.h"
#include "platform/toolkit/window.h"

namespace mrl::tk {

enum class PickMode : std::uint8_t { Single, Multiple };

class PickList {
public:
    using ItemText = std::function<std::string(int item)>;  // item 1..count

    // Fails (status BadGeometry) when the window does not fit, when there
    // are no items, or when the item width exceeds the interior width.
    PickList(Console& console, Rect interior, const Palette& palette, int itemWidth, int itemCount, ItemText itemText,
             PickMode mode = PickMode::Multiple, bool framed = true);

    [[nodiscard]] std::uint16_t status() const { return status_; }
    Window& window() { return window_; }
    CommandProcessor& commands() { return commands_; }

    // Characters shown left and right of a marked item (blanks otherwise).
    void setMarkers(std::uint8_t left, std::uint8_t right);
    // A header centred in the top edge of the frame.
    std::uint16_t addHeader(std::string_view text) { return window_.addHeader(text, Edge::Top); }

    void draw();
    // Takes input until Enter (Select), Escape or the right button (Quit).
    // Space toggles the current item's mark, Insert marks it, Delete unmarks
    // it, Ctrl+Enter marks all when none is marked and otherwise unmarks all;
    // a left click on an item makes it current (and toggles its mark in
    // multiple-choice mode). The help command calls the help procedure.
    void process();
    [[nodiscard]] Command lastCommand() const { return last_; }

    [[nodiscard]] int itemCount() const { return cursor_.count; }
    [[nodiscard]] int current() const { return cursor_.current + 1; }  // 1-based
    void setCurrent(int item);
    [[nodiscard]] int firstVisible() const { return cursor_.top + 1; }
    [[nodiscard]] bool isMarked(int item) const;
    void setMarked(int item, bool marked);
    [[nodiscard]] int markedCount() const;
    // Marked items in list order, 1-based.
    [[nodiscard]] std::vector<int> markedItems() const;
    [[nodiscard]] std::string itemText(int item) const;

    void erase() { window_.erase(); }

private:
    void drawItems();
    void handle(const CommandEvent& e);

    Window window_;
    CommandProcessor commands_;
    std::uint16_t status_ = 0;
    int itemWidth_;
    ItemText itemText_;
    PickMode mode_;
    ListCursor cursor_;
    std::vector<bool> marked_;
    std::uint8_t leftMarker_ = ' ';
    std::uint8_t rightMarker_ = ' ';
    Command last_ = Command::None;
};

}  // namespace mrl::tk
