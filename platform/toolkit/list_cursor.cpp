/*
 * Clamps the current item to the list and scrolls just enough to show it, leaving no avoidable
 * blank rows at the end.
 */
#include "platform/toolkit/list_cursor.h"

#include <algorithm>

namespace mrl::tk {

void ListCursor::moveTo(int item) {
    if (count <= 0) {
        current = top = 0;
        return;
    }
    current = std::clamp(item, 0, count - 1);
    int visible = std::max(rows, 1);
    if (current < top) top = current;
    if (current >= top + visible) top = current - visible + 1;
    top = std::clamp(top, 0, std::max(0, count - visible));
}

}  // namespace mrl::tk
