#pragma once
// A vertical menu in a framed window: one item per interior row, each with a
// hot letter and a key that is returned when the item is selected.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/commands.h"
#include "platform/toolkit/window.h"

namespace mrl::tk {

struct MenuItem {
    std::string text;
    int hotPosition = 0;  // 1-based position of the hot letter in text; 0 = none
    int key = 0;
};

class VerticalMenu {
public:
    using ErrorProc = std::function<void(int unitCode, int errorCode, std::string_view message)>;

    VerticalMenu(Console& console, Rect interior, const Palette& palette);

    [[nodiscard]] std::uint16_t status() const { return window_.status(); }
    Window& window() { return window_; }
    CommandProcessor& commands() { return commands_; }

    void addItem(std::string text, int hotPosition, int key);
    [[nodiscard]] const std::vector<MenuItem>& items() const { return items_; }
    void setErrorProc(ErrorProc proc) { error_ = std::move(proc); }

    // Draws the window (when not drawn) and the items.
    void draw();
    // Takes input until an item is selected (Enter, its hot letter, a left
    // click on it), the menu is quit (Escape, right button) or an error ends
    // it. The help command calls the help procedure and goes on.
    void process();
    [[nodiscard]] Command lastCommand() const { return last_; }
    // The key of the current item (the selected one after Select); 0 when there are no items.
    [[nodiscard]] int selectedKey() const;
    [[nodiscard]] int currentItem() const { return current_; }  // 0-based
    void setCurrentItem(int index);
    void erase() { window_.erase(); }

private:
    void drawItems();
    void reportError(int code, std::string_view message);

    Window window_;
    CommandProcessor commands_;
    std::vector<MenuItem> items_;
    ErrorProc error_;
    int current_ = 0;
    Command last_ = Command::None;
};

}  // namespace mrl::tk
