#include "platform/termgfx/graphics_output.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "platform/termgfx/graphics_blocks.h"
#include "platform/termgfx/graphics_kitty.h"
#include "platform/termgfx/graphics_scale.h"
#include "platform/termgfx/graphics_sixel.h"
#include "platform/termgfx/png_snapshot.h"

namespace mrl {

namespace {

constexpr std::string_view kClearScreen = "\x1b[0m\x1b[2J\x1b[H";

// The sixel picture: the frame itself, or reduced to fit the terminal's
// pixels when it knows them and the frame is larger. The last text row is
// kept free, so the image never reaches the bottom and scrolls the screen.
std::string renderSixel(const Framebuffer& frame, const TerminalSize& size) {
    int width = frame.width(), height = frame.height();
    if (size.pixelWidth > 0 && size.pixelHeight > 0 && size.rows > 1) {
        width = std::min(width, size.pixelWidth);
        height = std::min(height, static_cast<int>(static_cast<long long>(size.pixelHeight) * (size.rows - 1) / size.rows));
    }
    std::string out(kClearScreen);
    if (width == frame.width() && height == frame.height())
        out += encodeSixel(frame);
    else
        out += encodeSixel(reduceLit(frame, width, height));
    out += "\x1b[H";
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
    case GraphicsProtocol::Kitty: {
        std::string out = kittyDeleteImage();
        out += kClearScreen;
        out += kittyTransmitPng(encodePng(frame), size.cols, size.rows);
        return out;
    }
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

GraphicsPresenter::GraphicsPresenter(GraphicsProtocol protocol, std::filesystem::path snapshotDir)
    : protocol_(protocol), snapshotDir_(std::move(snapshotDir)) {}

std::string GraphicsPresenter::present(const Framebuffer& frame, const TerminalSize& size) {
    return show(frame, size, true);
}

std::string GraphicsPresenter::presentProgress(const Framebuffer& frame, const TerminalSize& size) {
    return show(frame, size, false);
}

std::string GraphicsPresenter::show(const Framebuffer& frame, const TerminalSize& size, bool snapshot) {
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
    return redraw ? renderGraphics(protocol_, frame, size) : std::string();
}

std::string GraphicsPresenter::leave() {
    if (!showing_) return {};
    showing_ = false;
    snapshotTaken_ = false;
    onScreen_ = false;
    return leaveGraphics(protocol_);
}

}  // namespace mrl

namespace mrl {

MakeTerminalPictures terminalPictures(GraphicsSettings settings, std::optional<GraphicsProtocol> forced) {
    return [settings = std::move(settings), forced](PicturesRequest& request) -> std::unique_ptr<TerminalPictures> {
        GraphicsProtocol protocol = GraphicsProtocol::Blocks;
        if (forced) {
            protocol = *forced;
        } else if (auto chosen = parseGraphicsSetting(settings.graphics)) {
            protocol = *chosen;
        } else if (!settings.insideTmux && request.canAsk) {
            request.reply = queryTerminalGraphics(request.inFd, request.outFd);
            protocol = protocolFromReply(request.reply);
        }
        return std::make_unique<GraphicsPresenter>(protocol, settings.snapshotDir);
    };
}

}  // namespace mrl
