#pragma once
// How a code page 437 character is drawn on a terminal whose locale is not
// UTF-8: ASCII as it is, line and block characters through the terminal's
// own line-drawing set (terminfo "acsc") where it has them, everything else
// as the nearest ASCII character.
#include <cstdint>
#include <string_view>

namespace mrl {

struct NarrowGlyph {
    char ch = '?';
    bool lineDrawing = false;  // `ch` is sent inside the line-drawing set (smacs ... rmacs)
};

// `acsPairs` is terminfo's "acsc": pairs of a VT100 line-drawing letter and
// the terminal's character for it.
NarrowGlyph narrowGlyphOf(std::uint8_t cp437, std::string_view acsPairs);

}  // namespace mrl
