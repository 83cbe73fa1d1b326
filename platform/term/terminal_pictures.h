#pragma once
// What the terminal display hands the graphics screen to. The picture
// protocols (kitty graphics, sixel, Unicode blocks) and the PNG snapshots
// live in platform/termgfx; a program without graphics screens (the
// installer) gives its display none and links none of them.
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/framebuffer.h"

namespace mrl {

// What the terminal offers, in cells and (when the terminal tells) pixels.
struct TerminalSize {
    int cols = 80;
    int rows = 25;
    int pixelWidth = 0;   // 0: unknown
    int pixelHeight = 0;  // 0: unknown
    // The largest picture the terminal shows; 0: no limit known.
    int maxPictureWidth = 0, maxPictureHeight = 0;
};

class TerminalPictures {
public:
    virtual ~TerminalPictures() = default;
    // The bytes that show `frame` at a graphics wait; "" when the terminal
    // shows it already.
    virtual std::string present(const Framebuffer& frame, const TerminalSize& size) = 0;
    // The bytes that show a screen the program puts up while it works.
    virtual std::string presentProgress(const Framebuffer& frame, const TerminalSize& size) = 0;
    // The terminal lost what it showed (resize).
    virtual void invalidate() = 0;
    // Back to text: the bytes to write before the text screen is redrawn;
    // "" when no picture is showing.
    virtual std::string leave() = 0;
    [[nodiscard]] virtual bool showing() const = 0;
};

// Made by the display at its first graphics screen. When the terminal may be
// asked what it can show (`canAsk`: inFd is in raw mode), what was read
// while asking goes into `reply`, so the keys typed meanwhile are not lost.
struct PicturesRequest {
    int inFd = -1;
    int outFd = -1;
    bool canAsk = false;
    std::string reply;
};
using MakeTerminalPictures = std::function<std::unique_ptr<TerminalPictures>(PicturesRequest& request)>;

}  // namespace mrl
