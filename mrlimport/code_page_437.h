#pragma once
// Texts of the data files are code page 437; exports are UTF-8. This maps a
// UTF-8 text to code page 437 through the suite's code page table, and with
// transliteration replaces a character the code page lacks by its nearest
// plain form (Ł by L, ő by o, a curly quote by a straight one). Text is
// composed (NFC) first.
#include <optional>
#include <string>
#include <string_view>

namespace mrl::import {

struct Cp437Text {
    std::string text;                  // code page 437 bytes
    bool transliterated = false;       // some character was replaced
    std::optional<char32_t> missing;   // the first character without a form (text is then incomplete)
};

// `utf8` must be valid UTF-8. Control characters have no form.
Cp437Text utf8ToCp437(std::string_view utf8, bool transliterate);

// The code page 437 byte that shows `u`, if any (control characters excluded).
std::optional<unsigned char> cp437ByteOf(char32_t u);

// "U+0141" and the character itself, for messages: "U+0141 (Ł)".
std::string describeCharacter(char32_t u);

}  // namespace mrl::import
