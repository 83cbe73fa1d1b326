/*
 * Converts text between code page 437 and UTF-8, and trims, upper-cases, shortens and parses it.
 * One table serves both directions: decoding indexes it by byte, and the way back searches a copy
 * of its upper half sorted by code point. Upper-casing, trimming and shortening work on single
 * bytes, which suits code page text with its one byte per character; shortening UTF-8 this way
 * could split a character.
 */
#include "base/text.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace mrl {

namespace {

// Code page 437 as the PC shows it, control range included.
constexpr std::array<char32_t, 256> kCp437 = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Upper case of 128..255 in code page 437: the accented small letters map to
// their capitals where the code page has one; everything else stays.
std::uint8_t upperHigh(std::uint8_t c) {
    switch (c) {
        case 0x81: return 0x9A;  // u diaeresis
        case 0x82: return 0x90;  // e acute
        case 0x84: return 0x8E;  // a diaeresis
        case 0x86: return 0x8F;  // a ring
        case 0x87: return 0x80;  // c cedilla
        case 0x91: return 0x92;  // ae
        case 0x94: return 0x99;  // o diaeresis
        case 0xA4: return 0xA5;  // n tilde
        // Small letters without a capital in the code page, such as e grave (0x8A), stay small.
        default: return c;
    }
}


}  // namespace

// The ranges follow the payload of each form: 7, 11, 16 and 21 bits, the continuation bytes
// holding 6 each. U+2551 takes the third branch and becomes E2 95 91.
void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (u >> 18)));
        out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

char32_t cp437ToUnicode(std::uint8_t c) { return kCp437[c]; }

std::optional<std::uint8_t> unicodeToCp437(char32_t u) {
    using Entry = std::pair<char32_t, std::uint8_t>;
    // Built on the first call and then kept; the language runs this initialisation once, even with
    // several threads.
    static const std::vector<Entry> byUnicode = [] {
        std::vector<Entry> t;
        // Starting at 0x80 leaves out ASCII and the control range glyphs, so both 'A' and U+263A
        // find nothing here. utf8ToCp437 therefore copies ASCII itself before it asks.
        for (std::size_t c = 0x80; c < kCp437.size(); ++c) t.emplace_back(kCp437[c], static_cast<std::uint8_t>(c));
        std::sort(t.begin(), t.end());
        return t;
    }();
    // Pairs sort by code point first, and 0 is the lowest second part, so the search lands on the
    // entry for u if there is one.
    auto it = std::lower_bound(byUnicode.begin(), byUnicode.end(), Entry{u, 0});
    if (it == byUnicode.end() || it->first != u) return std::nullopt;
    return it->second;
}

std::optional<Utf8Lead> utf8Lead(std::uint8_t b) {
    // C0 and C1 are left out because they could only start overlong forms of ASCII; F5 and up
    // would lie beyond U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) return Utf8Lead{2, static_cast<char32_t>(b & 0x1F)};
    if (b >= 0xE0 && b <= 0xEF) return Utf8Lead{3, static_cast<char32_t>(b & 0x0F)};
    if (b >= 0xF0 && b <= 0xF4) return Utf8Lead{4, static_cast<char32_t>(b & 0x07)};
    return std::nullopt;
}

std::string utf8ToCp437(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const std::optional<Utf8Lead> lead = utf8Lead(b);
        const std::size_t len = lead ? lead->length : 0;
        char32_t cp = lead ? lead->bits : 0;
        // The length is checked before the loop reads ahead, so a character cut off by the end of
        // the text counts as broken.
        bool whole = lead && i + len <= text.size();
        for (std::size_t k = 1; whole && k < len; ++k) {
            const auto c = static_cast<std::uint8_t>(text[i + k]);
            // A wrong byte ends the loop. The bits merged into cp by then do not matter, as cp is
            // used only for a whole character.
            whole = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Just the lead byte is given up, so the bytes E2 41 become "?A" and the letter survives.
        if (!whole) {  // not UTF-8: one "?" for the byte, then go on with the next
            out += '?';
            ++i;
            continue;
        }
        const std::optional<std::uint8_t> c = unicodeToCp437(cp);
        // A valid character without a code page form costs one "?" however long it is: the three
        // bytes of the euro sign give a single one.
        out += c ? static_cast<char>(*c) : '?';
        i += len;
    }
    return out;
}

std::string shortenInMiddle(std::string_view text, std::size_t width) {
    if (text.size() <= width) return std::string(text);
    constexpr std::string_view kDots = "...";
    // With no room for text beside the dots, the start alone is kept. This also keeps the unsigned
    // subtraction below from wrapping.
    if (width <= kDots.size()) return std::string(text.substr(0, width));
    const std::size_t keep = width - kDots.size();
    // An odd remainder favours the end. With width 10, keep is 7, head 3 and tail 4, so
    // "C:\GAMES\CHESS" becomes "C:\...HESS".
    const std::size_t head = keep / 2;
    const std::size_t tail = keep - head;
    return std::string(text.substr(0, head)) + std::string(kDots) + std::string(text.substr(text.size() - tail));
}

std::string cp437ToUtf8(std::string_view text) {
    std::string out;
    // The cast comes before the indexing because char may be signed, which would make bytes from
    // 0x80 up negative indexes.
    for (char c : text) appendUtf8(out, kCp437[static_cast<std::uint8_t>(c)]);
    return out;
}

char upperCase(char c) {
    auto u = static_cast<std::uint8_t>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    if (u >= 128) return static_cast<char>(upperHigh(u));
    return c;
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperCase(c);
    return out;
}

std::string trim(std::string_view text) {
    // Compared as unsigned: with a signed char, accented letters would be negative, count as
    // blanks and be cut off.
    auto low = [](char c) { return static_cast<std::uint8_t>(c) <= 32; };
    while (!text.empty() && low(text.back())) text.remove_suffix(1);
    while (!text.empty() && low(text.front())) text.remove_prefix(1);
    return std::string(text);
}

std::optional<std::int32_t> parseNumber(std::string_view text) {
    std::string t = trim(text);
    // s is a view into t, so t has to live as long as the parsing goes on.
    std::string_view s = t;
    if (s.empty()) return std::nullopt;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    // The sign comes before the "$": "-$10" is -16, while "$-10" fails at the minus, which is no
    // digit.
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    // Catches a sign or "$" with no digits after it, such as "-" or "-$", which would otherwise
    // read as 0.
    if (s.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * base + d;
        // Checked at each digit, so value is at most 2^32 before the next multiplication and a
        // digit string of any length cannot overflow 64 bits.
        if (value > 0x100000000LL) return std::nullopt;
    }
    // The sign is applied before the range check, so -2147483648 is accepted and 2147483648 is
    // not. "$FFFFFFFF" is refused too, not read as -1.
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace mrl
