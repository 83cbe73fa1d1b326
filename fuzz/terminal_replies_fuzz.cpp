// The parsers of what a terminal answers to the program's queries, over any
// bytes: DA1 (and the sixel attribute in it), the kitty keyboard protocol's
// CSI ? flags u, the cell and text-area sizes in pixels, the sixel geometry
// limit and the kitty graphics answer. A terminal (or whatever sits on the
// other end of the pty) may send anything; a fault is a crash or a size
// that is not positive.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/term/terminal_modes.h"
#include "platform/term/terminal_query.h"
#include "platform/termgfx/graphics_output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    (void)mrl::da1Answered(reply);
    (void)mrl::kittyKeyboardInReply(reply);
    (void)mrl::graphicsReplyComplete(reply);
    (void)mrl::kittyGraphicsOffered(reply);
    (void)mrl::sixelOffered(reply);
    for (const auto& [cols, rows] : {std::pair{80, 25}, std::pair{1, 1}, std::pair{500, 300}}) {
        if (auto cell = mrl::cellPixelsFromReply(reply, cols, rows); cell && (cell->width <= 0 || cell->height <= 0))
            std::abort();
    }
    if (auto limit = mrl::sixelLimitFromReply(reply); limit && (limit->width <= 0 || limit->height <= 0)) std::abort();
    return 0;
}
