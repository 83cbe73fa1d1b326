#include "mrlimport/code_page_437.h"

#include <array>
#include <cstdio>

#include "base/text.h"

namespace mrl::import {
namespace {

// Nearest plain forms of the Latin letters of U+00C0..U+017F; the code page
// has some of them itself, and those are taken first.
constexpr std::array<std::string_view, 64> kLatin1Letters = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // C0
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "Th", "ss",  // D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // E0
    "d", "n", "o", "o", "o", "o", "o", "/", "o", "u", "u", "u", "u", "y", "th", "y",   // F0
};
constexpr std::array<std::string_view, 128> kLatinExtendedA = {
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",    // 0100
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",    // 0110
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",    // 0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",  // 0130
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "'n", "N", "n", "O", "o", "O", "o",   // 0140
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",  // 0150
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",    // 0160
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",    // 0170
};

std::optional<std::string_view> plainForm(char32_t u) {
    if (u >= 0xC0 && u < 0x100) return kLatin1Letters[u - 0xC0];
    if (u >= 0x100 && u < 0x180) return kLatinExtendedA[u - 0x100];
    switch (u) {
        case 0x2018: case 0x2019: case 0x201B: case 0x2032: return "'";
        case 0x201C: case 0x201D: case 0x201F: case 0x2033: return "\"";
        case 0x201A: return ",";
        case 0x201E: return "\"";
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: return "-";
        case 0x2026: return "...";
        case 0x2002: case 0x2003: case 0x2009: case 0x202F: return " ";
        default: return std::nullopt;
    }
}

char32_t decodeAt(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t u = b & (0x3F >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k) u = (u << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return u;
}

}  // namespace

std::optional<unsigned char> cp437ByteOf(char32_t u) {
    if (u >= 0x20 && u < 0x7F) return static_cast<unsigned char>(u);
    if (u < 0x20 || u == 0x7F) return std::nullopt;
    if (auto high = unicodeToCp437(u)) return *high;
    // The glyphs of the control range stand for themselves too, so a name
    // exported with one comes back as the same byte.
    for (int b = 1; b < 0x20; ++b)
        if (cp437ToUnicode(static_cast<std::uint8_t>(b)) == u) return static_cast<unsigned char>(b);
    if (cp437ToUnicode(0x7F) == u) return 0x7F;
    return std::nullopt;
}

Cp437Text utf8ToCp437(std::string_view utf8, bool transliterate) {
    Cp437Text result;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t u = decodeAt(utf8, i);
        if (auto b = cp437ByteOf(u)) {
            result.text.push_back(static_cast<char>(*b));
            continue;
        }
        auto plain = transliterate ? plainForm(u) : std::nullopt;
        if (!plain) {
            if (!result.missing) result.missing = u;
            continue;
        }
        result.text += *plain;
        result.transliterated = true;
    }
    return result;
}

std::string describeCharacter(char32_t u) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u));
    std::string text = code;
    if (u >= 0x20 && u != 0x7F) {
        text += " (";
        appendUtf8(text, u);
        text += ")";
    }
    return text;
}

}  // namespace mrl::import
