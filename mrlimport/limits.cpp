#include "mrlimport/limits.h"

#include <cstdlib>

#include "base/text.h"
#include "mrlimport/code_page_437.h"

namespace mrl::import {
namespace {

constexpr std::int16_t kNoScore = -1;

struct Number {
    bool negative = false;
    std::string whole;     // digits
    std::string fraction;  // digits after the decimal point or comma
};

std::optional<Number> splitNumber(std::string_view text) {
    Number n;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        n.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t point = text.find_first_of(".,");
    n.whole = std::string(text.substr(0, point));
    if (point != std::string_view::npos) n.fraction = std::string(text.substr(point + 1));
    auto digits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    if (!digits(n.whole) || !digits(n.fraction) || (n.whole.empty() && n.fraction.empty())) return std::nullopt;
    return n;
}

std::int16_t readNumber(const Cell& cell, std::string_view what, const FitOptions& options, Changes& changes) {
    const std::string text = trim(cell.text);
    std::optional<Number> n = splitNumber(text);
    if (!n) throw ImportError(cell.at, inQuotes(text) + " is not a " + std::string(what));
    // Digits beyond the 16-bit range are refused before they can overflow.
    std::string whole = n->whole.empty() ? "0" : n->whole;
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    auto outOfRange = [&]() {
        return ImportError(cell.at, inQuotes(text) + " lies outside the range of a " + std::string(what) +
                                        " (-32768 to 32767)");
    };
    if (whole.size() > 5) throw outOfRange();
    long value = std::strtol(whole.c_str(), nullptr, 10);
    const bool hasFraction = n->fraction.find_first_not_of('0') != std::string::npos;
    if (hasFraction) {
        if (options.rounding == Rounding::Refuse)
            throw ImportError(cell.at, inQuotes(text) + " is not a whole number (--round half-up or --round down "
                                                      "rounds it)");
        if (options.rounding == Rounding::HalfUp && n->fraction[0] >= '5') ++value;
    }
    if (n->negative) value = -value;
    if (value < -32768 || value > 32767) throw outOfRange();
    if (hasFraction) changes.push_back({cell.at, inQuotes(text) + " rounded to " + std::to_string(value)});
    return static_cast<std::int16_t>(value);
}

}  // namespace

std::string fitText(const Cell& cell, std::size_t capacity, std::string_view what, const FitOptions& options,
                    Changes& changes) {
    Cp437Text converted = utf8ToCp437(cell.text, options.transliterate);
    if (converted.missing)
        throw ImportError(cell.at, "the " + std::string(what) + " " + inQuotes(trim(cell.text)) + " has " +
                                       describeCharacter(*converted.missing) +
                                       ", which code page 437 cannot hold" +
                                       (options.transliterate ? "" : " (--transliterate replaces it)"));
    std::string text = trim(converted.text);
    if (converted.transliterated)
        changes.push_back({cell.at, "the " + std::string(what) + " " + inQuotes(trim(cell.text)) + " stored as " +
                                        inQuotes(cp437ToUtf8(text))});
    if (text.size() <= capacity) return text;
    if (!options.shortenNames)
        throw ImportError(cell.at, "the " + std::string(what) + " " + inQuotes(cp437ToUtf8(text)) + " is " +
                                       std::to_string(text.size()) + " characters long; it holds at most " +
                                       std::to_string(capacity) + " (--shorten-names cuts it)");
    std::string shortened = trim(text.substr(0, capacity));
    changes.push_back({cell.at, "the " + std::string(what) + " " + inQuotes(cp437ToUtf8(text)) + " shortened to " +
                                    inQuotes(cp437ToUtf8(shortened))});
    return shortened;
}

std::int16_t readScore(const Cell& cell, const FitOptions& options, Changes& changes) {
    const std::string text = trim(cell.text);
    if (text.empty() || text == "-") return kNoScore;
    std::int16_t score = readNumber(cell, "score", options, changes);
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
