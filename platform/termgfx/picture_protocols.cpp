/*
 * Chooses how pictures reach the terminal, from a constant table that every function here reads. A
 * protocol comes either from the terminal's reply or from a setting's text, and its row then makes
 * the writer. Both searches run from the top of the table.
 */
#include "platform/termgfx/picture_protocols.h"

#include <array>
#include <string>

#include "platform/termgfx/block_writer.h"
#include "platform/termgfx/graphics_output.h"
#include "platform/termgfx/kitty_writer.h"
#include "platform/termgfx/sixel_writer.h"

namespace mrl {

namespace {

// A sixel terminal that does not tell its largest image gets none larger
// than xterm's default limit: xterm drops a larger one whole.
constexpr PixelSize kUntoldSixelLimit{1000, 1000};

bool everyTerminal(std::string_view) { return true; }

// Row order is behaviour: a reply that offers both kitty and sixel gets kitty. The last row must
// accept every reply, because it is also the fallback of the lookups below.
const std::array<PictureProtocol, 3> kProtocols{{
    {GraphicsProtocol::Kitty, "kitty", kittyGraphicsOffered, true, false,
     [](std::optional<PixelSize>) -> std::unique_ptr<PictureWriter> { return std::make_unique<KittyWriter>(); }},
    {GraphicsProtocol::Sixel, "sixel", sixelOffered, true, true,
     [](std::optional<PixelSize> largest) -> std::unique_ptr<PictureWriter> {
         return std::make_unique<SixelWriter>(largest.value_or(kUntoldSixelLimit));
     }},
    {GraphicsProtocol::Blocks, "blocks", everyTerminal, false, false,
     [](std::optional<PixelSize>) -> std::unique_ptr<PictureWriter> { return std::make_unique<BlockWriter>(); }},
}};

}  // namespace

std::span<const PictureProtocol> pictureProtocols() { return kProtocols; }

const PictureProtocol& pictureProtocol(GraphicsProtocol protocol) {
    for (const PictureProtocol& p : kProtocols)
        if (p.protocol == protocol) return p;
    // Reached only for a value without a row; the reference stays valid because the table is
    // static.
    return kProtocols.back();
}

GraphicsProtocol protocolFromReply(std::string_view reply) {
    for (const PictureProtocol& p : kProtocols)
        if (p.offered(reply)) return p.protocol;
    return kProtocols.back().protocol;
}

std::optional<GraphicsProtocol> parseGraphicsSetting(std::string_view value) {
    std::string lower(value);
    // Only ASCII letters are folded, whatever the locale, so "KITTY" matches "kitty"; the names in
    // the table must therefore be lower case.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const PictureProtocol& p : kProtocols)
        if (lower == p.name) return p.protocol;
    return std::nullopt;
}

std::unique_ptr<PictureWriter> makePictureWriter(GraphicsProtocol protocol, std::optional<PixelSize> largest) {
    return pictureProtocol(protocol).makeWriter(largest);
}

}  // namespace mrl
