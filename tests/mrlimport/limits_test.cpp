/*
 * Pins down what one imported cell may become before it is stored: a 16-bit whole score, a maximum
 * with a default, or a text in code page 437 that fits its field. The score and text tests walk a
 * table, and each row gets a fresh Changes, so the list size checked belongs to that row alone. A
 * row ends either in an ImportError or in a value plus the expected number of listed changes. The
 * last test takes the code page bytes to UTF-8 and back.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "mrlimport/code_page_437.h"
#include "mrlimport/limits.h"

namespace mrl::import {
namespace {

// A refused row never reaches the comparison with expected, so its 0 means nothing. In an accepted
// row -1 is the result for no score, which "", blanks and "-" all give; the text "-1" is refused
// because it could not be told from that.
struct ScoreCase {
    std::string text;
    Rounding rounding;
    int expected;        // when accepted
    bool accepted;
    bool listed = false;  // the change is listed
};

TEST(Limits, ScoresAreWholeSixteenBitNumbersOrNoScore) {
    // The range has to hold for the rounded value: "32767.5" with HalfUp would become 32768 and is
    // refused. Halves go away from zero, so "-2.5" gives -3. "87.00" loses nothing and is accepted
    // under Refuse without a listed change, while "87.49" becomes 87 and is listed.
    const std::vector<ScoreCase> cases = {
        {"", Rounding::Refuse, -1, true},
        {"  ", Rounding::Refuse, -1, true},
        {"-", Rounding::Refuse, -1, true},
        {"87", Rounding::Refuse, 87, true},
        {" 87 ", Rounding::Refuse, 87, true},
        {"87.00", Rounding::Refuse, 87, true},
        {"87,0", Rounding::Refuse, 87, true},
        {"+5", Rounding::Refuse, 5, true},
        {"-5", Rounding::Refuse, -5, true},
        {"0", Rounding::Refuse, 0, true},
        {"32767", Rounding::Refuse, 32767, true},
        {"-32768", Rounding::Refuse, -32768, true},
        {"0000000000042", Rounding::Refuse, 42, true},
        {"87.5", Rounding::Refuse, 0, false},
        {"87.5", Rounding::HalfUp, 88, true, true},
        {"87,5", Rounding::HalfUp, 88, true, true},
        {"87.49", Rounding::HalfUp, 87, true, true},
        {"87.9", Rounding::Down, 87, true, true},
        {".5", Rounding::HalfUp, 1, true, true},
        {"-2.5", Rounding::HalfUp, -3, true, true},
        {"32767.5", Rounding::HalfUp, 0, false},
        {"32768", Rounding::Refuse, 0, false},
        {"-32769", Rounding::Refuse, 0, false},
        {"99999999999999999999", Rounding::Refuse, 0, false},
        {"-1", Rounding::Refuse, 0, false},  // would read as no score
        {"abc", Rounding::Refuse, 0, false},
        {"85%", Rounding::Refuse, 0, false},
        {"1.2.3", Rounding::HalfUp, 0, false},
        {"1e3", Rounding::Refuse, 0, false},
        {".", Rounding::HalfUp, 0, false},
        {"EX", Rounding::Refuse, 0, false},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        Changes changes;
        FitOptions options;
        options.rounding = c.rounding;
        // A listed change has to carry the cell's own position, so the row 4 given here is looked
        // for again below.
        Cell cell{c.text, {4, 2}};
        if (!c.accepted) {
            EXPECT_THROW(readScore(cell, options, changes), ImportError);
            continue;
        }
        EXPECT_EQ(readScore(cell, options, changes), c.expected);
        EXPECT_EQ(changes.size(), c.listed ? 1u : 0u);
        // EXPECT_EQ on the size does not stop the test, so the list must not be indexed when it is
        // empty.
        if (!changes.empty()) {
            EXPECT_EQ(changes[0].at.row, 4);
        }
    }
}

TEST(Limits, AnEmptyMaximumTakesTheDefault) {
    Changes changes;
    EXPECT_EQ(readMaximum(Cell{"", {}}, 20, FitOptions{}, changes), 20);
    // A lone dash counts as empty here too, as it does for scores.
    EXPECT_EQ(readMaximum(Cell{"-", {}}, 20, FitOptions{}, changes), 20);
    EXPECT_EQ(readMaximum(Cell{"50", {}}, 20, FitOptions{}, changes), 50);
    EXPECT_EQ(readMaximum(Cell{"-1", {}}, 20, FitOptions{}, changes), -1);  // a maximum, not a score
}

struct TextCase {
    std::string utf8;
    std::size_t capacity;
    FitOptions options;
    // Because empty means refused, a row cannot expect an empty text to be stored.
    std::string stored;  // code page 437; empty: refused
    std::size_t changes = 0;
};

TEST(Limits, TextsFitTheirFieldOrAreRefused) {
    FitOptions shorten;
    shorten.shortenNames = true;
    FitOptions transliterate;
    transliterate.transliterate = true;
    // Shortening cuts first and then drops a blank left at the cut: the 21 characters of
    // "Abcdefghijklmnopqrs u" are cut to 20, the last of them a blank, and 19 are stored, with one
    // change listed for both steps. In the last row the literals are split before "b", since a hex
    // escape would take that letter as a further digit.
    const std::vector<TextCase> cases = {
        {"Ann Lee", 20, {}, "Ann Lee"},
        {"  Ann Lee  ", 20, {}, "Ann Lee", 1},                     // the blanks dropped are listed
        {"Abcdefghijklmnopqrst", 20, {}, "Abcdefghijklmnopqrst"},  // exactly 20
        {"Abcdefghijklmnopqrstu", 20, {}, ""},                     // 21
        {"Abcdefghijklmnopqrstu", 20, shorten, "Abcdefghijklmnopqrst", 1},
        {"Abcdefghijklmnopqrs u", 20, shorten, "Abcdefghijklmnopqrs", 1},  // no blank left at the end
        {"Zo\xC3\xAB \xC3\x9Cnal", 20, {}, "Zo\x89 \x9Anal"},              // both in the code page
        {"\xC5\x81ukasz", 20, {}, ""},                                     // Ł is not
        {"\xC5\x81ukasz", 20, transliterate, "Lukasz", 1},
        {"\xE2\x80\x9CRed\xE2\x80\x9D", 20, transliterate, "\"Red\"", 1},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 20, transliterate, ""},  // no plain form either
        {"Ann\tLee", 20, {}, ""},                             // a control character
        {"a\xE2\x98\xBA"
         "b",
         20,
         {},
         "a\x01"
         "b"},  // the code page's own glyph
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.utf8));
        Changes changes;
        Cell cell{c.utf8, {3, 1}};
        if (c.stored.empty()) {
            EXPECT_THROW(fitText(cell, c.capacity, "student name", c.options, changes), ImportError);
            continue;
        }
        EXPECT_EQ(fitText(cell, c.capacity, "student name", c.options, changes), c.stored);
        EXPECT_EQ(changes.size(), c.changes);
    }
}

TEST(Limits, EveryCodePageCharacterComesBackAsItsByte) {
    // A name exported from a class file as UTF-8 is stored as the same bytes again.
    std::string all;
    // The counter is an int because a one-byte type could not reach 256 and the loop would not
    // end. Byte 0 is left out.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    Cp437Text back = utf8ToCp437(cp437ToUtf8(all), false);
    EXPECT_FALSE(back.missing);
    EXPECT_FALSE(back.transliterated);
    EXPECT_EQ(back.text, all);
}

}  // namespace
}  // namespace mrl::import
