/*
 * Formats the cursor move; it appends, so bytes already in `out` stay.
 */
#include "platform/termgfx/picture_writer.h"

namespace mrl::picture_bytes {

void appendMove(std::string& out, int row, int col) {
    out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}

}  // namespace mrl::picture_bytes
