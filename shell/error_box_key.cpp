/*
 * Shows an error in the dialogs' one-row window, rings the bell and hands back the key that closed
 * it, so that a loop such as waitForPrinter can take Escape as giving up.
 */
#include "shell/error_box_key.h"

#include <string>

#include "shell/dialogs.h"

namespace mrl {

namespace {
constexpr std::string_view kPressAnyKey = ".  Press any key...";
}

Key ErrorBoxKey(ShellContext& ctx, std::string_view message) {
    std::string text(message.substr(0, 255));
    const int width = ctx.screen().width();
    // The hint is 19 characters long: on 80 columns a message of 58 still gets it (58 + 19 = 77),
    // one of 59 goes without.
    if (static_cast<int>(text.size()) + 19 <= width - 3) text += kPressAnyKey;
    text = text.substr(0, 255);

    const auto minWidth = static_cast<std::uint8_t>(std::min<std::size_t>(text.size() + 1, 255));
    if (!OpenMessageWindow(ctx, "Error", minWidth) || !ctx.messageWindow) {
        ctx.console.bell();
        // Any other key would send a retry loop round again with no box to stop it.
        return keys::Escape;
    }
    tk::Window& w = *ctx.messageWindow;
    const int col = (w.interior().width() - static_cast<int>(text.size())) / 2 + 1;
    MousePointer& pointer = ctx.console.pointer();
    const bool pointerWasVisible = pointer.visible;
    pointer.visible = false;
    w.write(col, 1, text, ctx.settings.textAttr);
    pointer.visible = pointerWasVisible;
    ctx.console.bell();
    ctx.screen().gotoXY(w.screenCol(col + static_cast<int>(text.size())), w.screenRow(1));
    const Key key = ctx.console.waitKey();
    CloseMessageWindow(ctx);
    return key;
}

}  // namespace mrl
