/*
 * Turns the text of one export cell into a value a class file can hold: a code page 437 text of
 * limited length, a score or a maximum. Scores and maxima share one path that parses, rounds and
 * range-checks the number, once empty cells have been dealt with. The three public functions
 * either return a fitting value, appending to the caller's `changes` when they had to round, trim,
 * replace or shorten, or throw ImportError with the cell's position. No state is kept between
 * calls.
 */
#include "mrlimport/limits.h"

#include <cstdlib>

#include "base/text.h"
#include "mrlimport/code_page_437.h"
#include "mrlimport/decimal.h"

namespace mrl::import {
namespace {

constexpr std::int16_t kNoScore = -1;

std::int16_t readNumber(const Cell& cell, std::string_view what, const FitOptions& options, Changes& changes) {
    const std::string text = trim(cell.text);
    std::optional<Decimal> d = parseDecimal(text);
    if (!d) throw ImportError(cell.at, inQuotes(text) + " is not a " + std::string(what));
    auto outOfRange = [&]() {
        return ImportError(cell.at, inQuotes(text) + " lies outside the range of a " + std::string(what) +
                                        " (-32768 to 32767)");
    };
    // Without a rounding option a fraction stops here, so further down a fraction means that
    // rounding was asked for.
    if (!isWhole(*d) && options.rounding == Rounding::Refuse)
        throw ImportError(cell.at, inQuotes(text) +
                                       " is not a whole number (--round half-up or --round down "
                                       "rounds it)");
    const std::int64_t value = scaledRounded(*d, 1, options.rounding == Rounding::HalfUp);
    // Checked after rounding, which can itself leave the range: under half-up 32767.4 becomes
    // 32767 and passes, while 32767.5 becomes 32768 and is refused. The cast below relies on this
    // check.
    if (value < -32768 || value > 32767) throw outOfRange();
    if (!isWhole(*d)) changes.push_back({cell.at, inQuotes(text) + " rounded to " + std::to_string(value)});
    return static_cast<std::int16_t>(value);
}

}  // namespace

namespace {

// Keeps the start of the text and spends three places on '~' and two base-36 digits, so `capacity`
// must be at least 3 or the unsigned subtraction wraps. With 20, up to 17 characters of the name
// stay.
std::string markedShortening(const std::string& text, std::size_t capacity) {
    // FNV-1a of the whole name: the mark depends on the name alone.
    std::uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Reduced to 0..1295, what two base-36 digits can show: 723 gives 723 / 36 = 20, 'K', and 723
    // % 36 = 3, '3'. Two different names can still get the same mark.
    const std::uint32_t mark = hash % (36 * 36);
    std::string cut = trim(text.substr(0, capacity - 3));
    cut.push_back('~');
    cut.push_back(kDigits[mark / 36]);
    cut.push_back(kDigits[mark % 36]);
    return cut;
}

}  // namespace

std::string fitText(const Cell& cell, std::size_t capacity, std::string_view what, const FitOptions& options,
                    Changes& changes, Shortening shortening) {
    // Converted before it is measured: code page 437 has one byte per character, so size() below
    // counts characters, where UTF-8 would count an accented letter as two.
    Cp437Text converted = utf8ToCp437(cell.text, options.transliterate);
    if (converted.missing)
        throw ImportError(cell.at, "the " + std::string(what) + " " + inQuotes(trim(cell.text)) + " has " +
                                       describeCharacter(*converted.missing) +
                                       ", which code page 437 cannot hold" +
                                       (options.transliterate ? "" : " (--transliterate replaces it)"));
    // The suite's own export comes back byte for byte; in an outside export
    // blanks at the ends are a spreadsheet's leftovers, dropped and said.
    std::string text = options.exact ? converted.text : trim(converted.text);
    if (text != converted.text)
        changes.push_back({cell.at, "blanks at the ends of the " + std::string(what) + " " +
                                        inQuotes(cp437ToUtf8(text)) + " dropped"});
    if (converted.transliterated)
        changes.push_back({cell.at, "the " + std::string(what) + " " + inQuotes(trim(cell.text)) + " stored as " +
                                        inQuotes(cp437ToUtf8(text))});
    if (text.size() <= capacity) return text;
    if (!options.shortenNames)
        throw ImportError(cell.at, "the " + std::string(what) + " " + inQuotes(cp437ToUtf8(text)) + " is " +
                                       std::to_string(text.size()) + " characters long; it holds at most " +
                                       std::to_string(capacity) + " (--shorten-names cuts it)");
    // Trimmed again because the cut can fall just after a blank: "Mary Ann" cut to 5 leaves "Mary
    // ".
    std::string shortened =
        shortening == Shortening::Marked ? markedShortening(text, capacity) : trim(text.substr(0, capacity));
    changes.push_back({cell.at, "the " + std::string(what) + " " + inQuotes(cp437ToUtf8(text)) + " shortened to " +
                                    inQuotes(cp437ToUtf8(shortened))});
    return shortened;
}

std::int16_t readScore(const Cell& cell, const FitOptions& options, Changes& changes) {
    const std::string text = trim(cell.text);
    if (text.empty() || text == "-") return kNoScore;
    std::int16_t score = readNumber(cell, "score", options, changes);
    // Tested on the rounded value, so -1.2 under half-up is refused like a plain -1.
    if (score == kNoScore)
        throw ImportError(cell.at, "a score of -1 reads as no score in a class file; leave the cell empty instead");
    return score;
}

std::int16_t readMaximum(const Cell& cell, std::int16_t fallback, const FitOptions& options, Changes& changes) {
    const std::string text = trim(cell.text);
    if (text.empty() || text == "-") return fallback;
    return readNumber(cell, "maximum", options, changes);
}

}  // namespace mrl::import
