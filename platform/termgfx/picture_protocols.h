#pragma once
// The picture protocols, in one table: each one's name (MRL_GRAPHICS), how a
// terminal's answer offers it, what the terminal is asked before drawing with
// it, and its writer. A new protocol is a writer class and one row here.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/termgfx/picture_writer.h"

namespace mrl {

enum class GraphicsProtocol : std::uint8_t { Kitty, Sixel, Blocks };

struct PictureProtocol {
    GraphicsProtocol protocol;
    std::string_view name;
    // The terminal's answer to graphicsQuery() offers it.
    bool (*offered)(std::string_view reply);
    bool drawsPixels;  // its pictures are laid out in the terminal's pixels
    bool hasLargest;   // the terminal drops an image larger than it says
    // Its writer; `largest`: the largest image the terminal said it shows,
    // nothing when it did not tell.
    std::unique_ptr<PictureWriter> (*makeWriter)(std::optional<PixelSize> largest);
};

// Most preferred first; the last row is offered by every terminal.
std::span<const PictureProtocol> pictureProtocols();
const PictureProtocol& pictureProtocol(GraphicsProtocol protocol);

// The first protocol the terminal's reply to graphicsQuery() offers.
GraphicsProtocol protocolFromReply(std::string_view reply);
// A protocol's name (any case); anything else: no override.
std::optional<GraphicsProtocol> parseGraphicsSetting(std::string_view value);

std::unique_ptr<PictureWriter> makePictureWriter(GraphicsProtocol protocol, std::optional<PixelSize> largest = {});

}  // namespace mrl
