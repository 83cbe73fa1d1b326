#pragma once
// Text helpers shared by the programs: code page 437, trimming, upper-casing,
// number conversion.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mrl {

// The Unicode character that shows code page 437 character c (0..255; the
// control range shows the PC's graphic glyphs).
char32_t cp437ToUnicode(std::uint8_t c);
// UTF-8 encoding of a code page 437 text, for display and messages.
std::string cp437ToUtf8(std::string_view text);
// The code page 437 character from 0x80 up that shows Unicode character u,
// if there is one (the reverse of cp437ToUnicode for the upper half).
std::optional<std::uint8_t> unicodeToCp437(char32_t u);
// A host's UTF-8 text (a file or folder name) in code page 437: ASCII as it
// is, a character with a code page 437 form as that, anything else (and
// bytes that are no UTF-8) as "?".
std::string utf8ToCp437(std::string_view text);
// A text cut to at most `width` characters by putting "..." in its middle,
// so that both its start and its end stay readable (a folder's drive and
// its last name).
std::string shortenInMiddle(std::string_view text, std::size_t width);
// Appends the UTF-8 encoding of Unicode character u (up to U+10FFFF).
void appendUtf8(std::string& out, char32_t u);
// The first byte of a UTF-8 character: how many bytes the character has (2
// to 4) and the code point bits this byte holds. Nothing for ASCII, a
// continuation byte or a byte no character starts with.
struct Utf8Lead {
    std::size_t length;
    char32_t bits;
};
std::optional<Utf8Lead> utf8Lead(std::uint8_t b);

// a..z to A..Z, 128 and up through the fixed code page 437 upper-casing table.
char upperCase(char c);
std::string upperCase(std::string_view text);

// The parts one after another. Built by appending: GCC 12 at -O3 warns
// falsely of overlapping copies (-Wrestrict) in "text" + std::string.
template <typename... Parts>
std::string concat(const Parts&... parts) {
    std::string text;
    (text.append(std::string_view(parts)), ...);
    return text;
}

// Removes characters with a code of 32 or below from both ends.
std::string trim(std::string_view text);

// Reads a whole number as the number entry does: blanks around it ignored, an
// optional sign, decimal digits or "$" and hexadecimal digits; empty text,
// another character or a value outside the signed 32-bit range is no number.
std::optional<std::int32_t> parseNumber(std::string_view text);

// 16-bit little-endian fields of the data files.
inline std::int16_t readInt16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
inline void writeInt16(std::uint8_t* p, std::int16_t v) {
    auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u & 0xFF);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}

}  // namespace mrl
