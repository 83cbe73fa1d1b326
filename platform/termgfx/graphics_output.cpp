/*
 * Builds the bytes or the picture object that put the graphics screen on a terminal.
 * terminalPictures returns a callable that settles the protocol only when it is run, asks for
 * pixel sizes where they are needed, and hands the results to picturesFor, which puts a presenter
 * around the writer. renderGraphics goes without the presenter and draws one frame with a fresh
 * writer.
 */
#include "platform/termgfx/graphics_output.h"

#include <sys/ioctl.h>

#include "platform/termgfx/snapshot_pictures.h"

namespace mrl {

std::string renderGraphics(GraphicsProtocol protocol, const Framebuffer& frame, const TerminalSize& size) {
    if (frame.width() <= 0 || frame.height() <= 0) return std::string(picture_bytes::kClearScreen);
    return makePictureWriter(protocol, PixelSize{})->draw(frame, size);
}

std::unique_ptr<TerminalPictures> picturesFor(GraphicsProtocol protocol, const std::filesystem::path& snapshotDir,
                                              std::optional<CellPixels> cell, std::optional<PixelSize> largest) {
    std::unique_ptr<TerminalPictures> pictures =
        std::make_unique<GraphicsPresenter>(makePictureWriter(protocol, largest), cell);
    if (!snapshotDir.empty()) pictures = std::make_unique<SnapshotPictures>(std::move(pictures), snapshotDir);
    return pictures;
}

MakeTerminalPictures terminalPictures(GraphicsSettings settings, std::optional<GraphicsProtocol> forced) {
    return [settings = std::move(settings), forced](PicturesRequest& request) -> std::unique_ptr<TerminalPictures> {
        // The last listed protocol stands when nothing is forced, no setting parses, and the
        // terminal is inside tmux or cannot be asked.
        GraphicsProtocol protocol = pictureProtocols().back().protocol;
        bool asked = false;
        if (forced) {
            protocol = *forced;
        } else if (auto chosen = parseGraphicsSetting(settings.graphics)) {
            protocol = *chosen;
        } else if (!settings.insideTmux && request.canAsk) {
            request.reply = queryTerminalGraphics(request.inFd, request.outFd);
            protocol = protocolFromReply(request.reply);
            asked = true;
        }
        // Pictures are laid out in pixels: a terminal whose TIOCGWINSZ has
        // none tells a cell's size when asked, and a sixel terminal the
        // largest image it shows (a larger one it drops whole).
        const PictureProtocol& kind = pictureProtocol(protocol);
        std::optional<CellPixels> cell;
        std::optional<PixelSize> largest;
        winsize ws{};
        if (kind.drawsPixels && request.canAsk && ::ioctl(request.outFd, TIOCGWINSZ, &ws) == 0) {
            const bool needCell = ws.ws_xpixel == 0 || ws.ws_ypixel == 0;
            // The graphics query already includes the pixel requests, so a second query, with its
            // own wait, is sent only when the protocol was chosen without asking.
            if (!asked && (needCell || kind.hasLargest))
                request.reply += queryTerminalPixels(request.inFd, request.outFd);
            // If only the text area was answered, say 800 x 480 pixels, 80 columns and 24 rows
            // give a cell of 10 x 20.
            if (needCell) cell = cellPixelsFromReply(request.reply, ws.ws_col, ws.ws_row);
            if (kind.hasLargest) largest = sixelLimitFromReply(request.reply);
        }
        return picturesFor(protocol, settings.snapshotDir, cell, largest);
    };
}

}  // namespace mrl
