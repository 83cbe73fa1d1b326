#pragma once
// The current item and the first visible item of a list shown in a number
// of rows: moving, paging, and scrolling so the current item stays visible.
namespace mrl::tk {

struct ListCursor {
    int count = 0;    // items
    int rows = 1;     // visible rows
    int current = 0;  // 0-based
    int top = 0;      // first visible item

    void moveTo(int item);
    void moveBy(int delta) { moveTo(current + delta); }
    void pageUp() { moveTo(current - rows); }
    void pageDown() { moveTo(current + rows); }
    [[nodiscard]] bool moreAbove() const { return top > 0; }
    [[nodiscard]] bool moreBelow() const { return top + rows < count; }
};

}  // namespace mrl::tk
