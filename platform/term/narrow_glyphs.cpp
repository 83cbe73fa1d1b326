#include "platform/term/narrow_glyphs.h"

#include <array>

namespace mrl {
namespace {

struct Narrow {
    char vt100;  // the VT100 line-drawing letter, 0 when there is none
    char ascii;  // the ASCII stand-in
};

// Box, block and symbol characters; double lines are drawn single.
Narrow narrowOfSymbol(std::uint8_t c) {
    switch (c) {
        case 218: case 201: case 213: case 214: return {'l', '+'};
        case 191: case 187: case 184: case 183: return {'k', '+'};
        case 192: case 200: case 212: case 211: return {'m', '+'};
        case 217: case 188: case 190: case 189: return {'j', '+'};
        case 195: case 204: case 198: case 199: return {'t', '+'};
        case 180: case 185: case 181: case 182: return {'u', '+'};
        case 194: case 203: case 209: case 210: return {'w', '+'};
        case 193: case 202: case 207: case 208: return {'v', '+'};
        case 197: case 206: case 216: case 215: return {'n', '+'};
        case 196: case 205: return {'q', '-'};
        case 179: case 186: return {'x', '|'};
        case 176: case 177: case 178: return {'a', '#'};
        case 219: return {'0', '#'};
        // No VT100 letter for these, so they skip the pair search and become '#'.
        case 220: case 223: case 221: case 222: case 254: return {0, '#'};
        case 4: return {'`', '*'};
        case 7: case 249: case 250: return {'~', '.'};
        case 248: return {'f', 'o'};
        case 241: return {'g', '+'};
        case 243: return {'y', '<'};
        case 242: return {'z', '>'};
        case 227: return {'{', 'p'};
        case 156: return {'}', 'L'};
        case 24: case 30: return {'-', '^'};
        case 25: case 31: return {'.', 'v'};
        case 26: case 16: return {'+', '>'};
        case 27: case 17: return {',', '<'};
        default: return {0, 0};
    }
}

// Accented letters and signs 128..168 as their plain letter.
constexpr std::string_view kLettersFrom128 = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?";

}  // namespace

NarrowGlyph narrowGlyphOf(std::uint8_t c, std::string_view acsPairs) {
    if (c >= 0x20 && c < 0x7F) return {static_cast<char>(c), false};
    const Narrow n = narrowOfSymbol(c);
    if (n.vt100 != 0) {
        // Requiring i + 1 to be in range ignores an odd last character and lets an empty string
        // fall through to ASCII. With pairs "qDxE", byte 196 maps to 'q' and returns 'D' with
        // lineDrawing set.
        for (std::size_t i = 0; i + 1 < acsPairs.size(); i += 2)
            if (acsPairs[i] == n.vt100) return {acsPairs[i + 1], true};
    }
    if (n.ascii != 0) return {n.ascii, false};
    if (c == 0 || c == 0xFF) return {' ', false};
    // Byte 130 reads index 2, 'e'. Byte 156 never gets here, as the symbol table answers it first.
    if (c >= 128 && static_cast<std::size_t>(c - 128) < kLettersFrom128.size()) return {kLettersFrom128[static_cast<std::size_t>(c - 128)], false};
    if (c == 225) return {'s', false};  // sharp s
    return {'?', false};
}

}  // namespace mrl
