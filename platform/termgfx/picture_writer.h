#pragma once
// One picture protocol's way of putting the graphics screen on a terminal:
// the bytes that show a framebuffer over the whole terminal, and the bytes
// that take it away again. Each protocol (kitty graphics, sixel, Unicode
// blocks) is one class behind this interface; the terminal display's
// presenter decides when to draw, a writer only how.
#include <string>
#include <string_view>

#include "platform/graphics/framebuffer.h"
#include "platform/term/terminal_pictures.h"

namespace mrl {

struct PixelSize {
    int width = 0, height = 0;
};

class PictureWriter {
public:
    virtual ~PictureWriter() = default;
    // The bytes that show `frame` (not empty) over the whole terminal, the
    // cursor left at the top-left. `size` holds pixels when the terminal
    // told them.
    virtual std::string draw(const Framebuffer& frame, const TerminalSize& size) = 0;
    // The bytes that take the picture away before the text screen comes
    // back: attributes reset and the screen cleared.
    virtual std::string erase() = 0;
};

// Bytes the writers share.
namespace picture_bytes {
// Attributes reset, the screen cleared, the cursor home: the text screen's start.
inline constexpr std::string_view kClearScreen = "\x1b[0m\x1b[2J\x1b[H";
// The whole screen in black, the graphics screen's background: the room
// around the picture (terminals erase in the current background colour).
inline constexpr std::string_view kBlackScreen = "\x1b[0;40m\x1b[2J";
inline constexpr std::string_view kResetHome = "\x1b[0m\x1b[H";

// The cursor to (row, col), both 1-based.
void appendMove(std::string& out, int row, int col);
}  // namespace picture_bytes

}  // namespace mrl
