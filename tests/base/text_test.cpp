/*
 * Checks the text helpers with tables of inputs and results: number parsing, trimming,
 * upper-casing of code page 437 bytes, UTF-8 encoding and the conversion between code page 437 and
 * Unicode.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace mrl {
namespace {

TEST(NumberConversion, AcceptsAndRefuses) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // A sign may stand before the "$" of a hexadecimal number, so "-$10" is -16. The value must
    // fit in 32 signed bits: $FFFFFFFF is refused instead of wrapping to -1.
    const Case cases[] = {
        {"7", 7},         {"  13 ", 13},        {"-5", -5},         {"+8", 8},           {"$1F", 31},
        {"$ff", 255},     {"$FFFFFFFF", std::nullopt}, {"-$10", -16}, {"$7FFFFFFF", 2147483647},    {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},           {"", std::nullopt}, {"x", std::nullopt}, {"1 2", std::nullopt},
        {"-", std::nullopt}, {"$", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << "text \"" << c.text << "\"";
}

TEST(TextHelpers, TrimAndUpperCase) {
    // Control characters are trimmed like blanks, so the 0x01 goes too.
    EXPECT_EQ(trim("\t  B+ \x01"), "B+");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(upperCase("math 3b"), "MATH 3B");
    // In code page 437 these are c cedilla, u umlaut and o umlaut, whose capitals have no fixed
    // distance from them.
    EXPECT_EQ(upperCase(std::string("\x87\x81\x94")), std::string("\x80\x9A\x99"));
    EXPECT_EQ(upperCase(std::string("\xE1")), std::string("\xE1"));  // sharp s has no capital here
}

TEST(TextHelpers, Utf8EncodingOfEveryLength) {
    struct Case {
        char32_t u;
        const char* utf8;
    };
    // The values sit where the length changes: 0x7F takes one byte, 0x80 two, 0x800 three and
    // 0x10000 four.
    const Case cases[] = {
        {U'A', "A"}, {0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {0xE9, "\xC3\xA9"}, {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"}, {0x2591, "\xE2\x96\x91"}, {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"}, {0x1F600, "\xF0\x9F\x98\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        // The leading "x" shows that existing text is kept.
        std::string out = "x";
        appendUtf8(out, c.u);
        EXPECT_EQ(out, std::string("x") + c.utf8) << "U+" << std::hex << static_cast<unsigned>(c.u);
    }
}

TEST(TextHelpers, CodePage437ShowsThePcGlyphs) {
    EXPECT_EQ(cp437ToUnicode('A'), U'A');
    EXPECT_EQ(cp437ToUnicode(0x01), U'\u263A');  // the control range shows graphic glyphs
    EXPECT_EQ(cp437ToUnicode(0xB0), U'\u2591');
    EXPECT_EQ(cp437ToUnicode(0xC9), U'\u2554');
    EXPECT_EQ(cp437ToUnicode(0xFF), U'\u00A0');
    EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
}

TEST(TextHelpers, UnicodeBackToCodePage437) {
    // The round trip would fail if two of these bytes shared a character.
    for (int c = 0x80; c < 256; ++c)
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(c))), c) << "character " << c;
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign is not in the code page
    EXPECT_EQ(unicodeToCp437(U'A'), std::nullopt);        // the lower half is not looked up
}

}  // namespace
}  // namespace mrl
