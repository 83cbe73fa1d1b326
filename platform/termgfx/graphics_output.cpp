#include "platform/termgfx/graphics_output.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include <sys/ioctl.h>

#include "platform/termgfx/graphics_blocks.h"
#include "platform/termgfx/graphics_kitty.h"
#include "platform/termgfx/graphics_layout.h"
#include "platform/termgfx/graphics_sixel.h"
#include "platform/termgfx/png_snapshot.h"

namespace mrl {

namespace {

constexpr std::string_view kClearScreen = "\x1b[0m\x1b[2J\x1b[H";
// The whole screen in black, the graphics screen's background: the room
// around the picture (terminals erase in the current background colour).
constexpr std::string_view kBlackScreen = "\x1b[0;40m\x1b[2J";
constexpr std::string_view kResetHome = "\x1b[0m\x1b[H";
constexpr PixelSize kUntoldSixelLimit{1000, 1000};

void appendMove(std::string& out, int row, int col) {
    out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}

// The sixel picture at its layout; a terminal that does not tell its pixels
// gets the frame as it is, from the top-left.
std::string renderSixel(const Framebuffer& frame, const TerminalSize& size) {
    std::string out(kBlackScreen);
    if (const auto layout = layoutPicture(frame.width(), frame.height(), size)) {
        appendMove(out, layout->row, layout->col);
        out += encodeSixel(scaleToLayout(frame, *layout));
    } else {
        out += "\x1b[H";
        out += encodeSixel(frame);
    }
    out += kResetHome;
    return out;
}

// The kitty picture: the frame already at the size it is shown at, or, when
// the terminal does not tell its pixels, the frame over cells of the usual
// 1:2 shape, 4:3 and clear of the last row.
struct KittyPicture {
    Framebuffer image;
    KittyPlacement place;
    int row = 1, col = 1;
};

KittyPicture kittyPicture(const Framebuffer& frame, const TerminalSize& size) {
    KittyPicture p;
    if (const auto layout = layoutPicture(frame.width(), frame.height(), size)) {
        p.image = scaleToLayout(frame, *layout);
        p.place = KittyPlacement{0, 0, layout->offsetX, layout->offsetY};
        p.row = layout->row;
        p.col = layout->col;
        return p;
    }
    const int roomCols = std::max(size.cols, 1), roomRows = std::max(size.rows - 1, 1);
    int cols = roomCols, rows = std::max(cols * 3 / 8, 1);
    if (rows > roomRows) {
        rows = roomRows;
        cols = std::max(rows * 8 / 3, 1);
    }
    p.image = frame;
    p.place = KittyPlacement{cols, rows, 0, 0};
    p.row = 1 + (roomRows - rows) / 2;
    p.col = 1 + (roomCols - cols) / 2;
    return p;
}

// `again`: the terminal holds this very image from the last time: it is only
// placed anew.
std::string renderKitty(const KittyPicture& picture, bool again) {
    std::string out = again ? kittyDeletePlacements() : kittyDeleteImage();
    out += kBlackScreen;
    appendMove(out, picture.row, picture.col);
    out += again ? kittyPlaceImage(picture.place) : kittyTransmitPng(encodePng(picture.image, kKittyPngLevel), picture.place);
    out += kResetHome;
    return out;
}

bool samePicture(const Framebuffer& a, const Framebuffer& b) { return a.twoColour() == b.twoColour() && a == b; }

bool sameSize(const TerminalSize& a, const TerminalSize& b) {
    return a.cols == b.cols && a.rows == b.rows && a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight;
}

}  // namespace

std::string renderGraphics(GraphicsProtocol protocol, const Framebuffer& frame, const TerminalSize& size) {
    if (frame.width() <= 0 || frame.height() <= 0) return std::string(kClearScreen);
    switch (protocol) {
    case GraphicsProtocol::Kitty:
        return renderKitty(kittyPicture(frame, size), false);
    case GraphicsProtocol::Sixel:
        return renderSixel(frame, size);
    case GraphicsProtocol::Blocks:
        break;
    }
    return renderBlocks(frame, size.cols, size.rows);
}

std::string leaveGraphics(GraphicsProtocol protocol) {
    std::string out;
    if (protocol == GraphicsProtocol::Kitty) out += kittyDeleteImage();
    out += kClearScreen;
    return out;
}

GraphicsPresenter::GraphicsPresenter(GraphicsProtocol protocol, std::filesystem::path snapshotDir,
                                     std::optional<CellPixels> cell)
    : protocol_(protocol), snapshotDir_(std::move(snapshotDir)), cell_(cell) {}

std::string GraphicsPresenter::present(const Framebuffer& frame, const TerminalSize& size) {
    return show(frame, size, true);
}

std::string GraphicsPresenter::presentProgress(const Framebuffer& frame, const TerminalSize& size) {
    return show(frame, size, false);
}

std::string GraphicsPresenter::show(const Framebuffer& frame, const TerminalSize& reported, bool snapshot) {
    TerminalSize size = reported;
    if ((size.pixelWidth <= 0 || size.pixelHeight <= 0) && cell_) {
        size.pixelWidth = size.cols * cell_->width;
        size.pixelHeight = size.rows * cell_->height;
    }
    // A sixel terminal that does not tell its largest image gets none larger
    // than xterm's default limit: xterm drops a larger one whole.
    const PixelSize limit = limit_.width > 0 || protocol_ != GraphicsProtocol::Sixel ? limit_ : kUntoldSixelLimit;
    size.maxPictureWidth = limit.width;
    size.maxPictureHeight = limit.height;
    const bool sameFrame = showing_ && samePicture(frame, last_);
    // The same pixels drawn anew (two equal charts in a row) are a screen of
    // their own: only a frame that was not touched since is the same wait.
    const bool sameDrawing = sameFrame && frame.revision() == last_.revision();
    if (!sameDrawing) snapshotTaken_ = false;
    if (snapshot && !snapshotTaken_ && !snapshotDir_.empty()) {
        snapshotTaken_ = true;
        ++counter_;
        try {
            std::error_code ignored;
            std::filesystem::create_directories(snapshotDir_, ignored);
            writePngSnapshot(snapshotDir_, counter_, frame);
        } catch (const std::exception&) {
            // The snapshot is a by-product; the chart is still shown.
        }
    }
    if (!sameDrawing) last_ = frame;
    const bool redraw = !(sameFrame && onScreen_ && sameSize(size, lastSize_));
    showing_ = true;
    onScreen_ = true;
    lastSize_ = size;
    if (!redraw) return {};
    if (protocol_ != GraphicsProtocol::Kitty || frame.width() <= 0 || frame.height() <= 0)
        return renderGraphics(protocol_, frame, size);
    // Kitty keeps what it was sent: the same picture at the same size (a
    // resize that keeps the scale) is only placed again.
    KittyPicture picture = kittyPicture(frame, size);
    const bool again = kittyHolds_ && samePicture(picture.image, kittyImage_);
    if (!again) {
        kittyImage_ = picture.image;
        kittyHolds_ = true;
    }
    return renderKitty(picture, again);
}

std::string GraphicsPresenter::leave() {
    if (!showing_) return {};
    showing_ = false;
    snapshotTaken_ = false;
    kittyHolds_ = false;  // leaving deletes the image
    onScreen_ = false;
    return leaveGraphics(protocol_);
}

}  // namespace mrl

namespace mrl {

MakeTerminalPictures terminalPictures(GraphicsSettings settings, std::optional<GraphicsProtocol> forced) {
    return [settings = std::move(settings), forced](PicturesRequest& request) -> std::unique_ptr<TerminalPictures> {
        GraphicsProtocol protocol = GraphicsProtocol::Blocks;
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
        std::optional<CellPixels> cell;
        std::optional<PixelSize> sixelLimit;
        winsize ws{};
        if (protocol != GraphicsProtocol::Blocks && request.canAsk && ::ioctl(request.outFd, TIOCGWINSZ, &ws) == 0) {
            const bool needCell = ws.ws_xpixel == 0 || ws.ws_ypixel == 0;
            if (!asked && (needCell || protocol == GraphicsProtocol::Sixel))
                request.reply += queryTerminalPixels(request.inFd, request.outFd);
            if (needCell) cell = cellPixelsFromReply(request.reply, ws.ws_col, ws.ws_row);
            if (protocol == GraphicsProtocol::Sixel) sixelLimit = sixelLimitFromReply(request.reply);
        }
        auto presenter = std::make_unique<GraphicsPresenter>(protocol, settings.snapshotDir, cell);
        if (sixelLimit) presenter->limitPictures(*sixelLimit);
        return presenter;
    };
}

}  // namespace mrl
