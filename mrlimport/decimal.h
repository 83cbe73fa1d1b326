#pragma once
// Scores as exports write them ("9", "9.50", "9,5", "-2"), held exactly as
// a count of units of 10^-decimals, so that a class's fractional points can
// be scaled by one factor without any rounding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mrl::import {

struct Decimal {
    std::int64_t units = 0;
    int decimals = 0;  // no trailing zero: 9.50 is {95, 1}
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

// Blanks around the number are ignored; "." or "," before the fraction.
// Nothing else (no exponent, no percent sign) is a number. Values beyond
// 15 digits in all are none either: no class holds such a score.
std::optional<Decimal> parseDecimal(std::string_view text);

Decimal wholeDecimal(std::int64_t value);
bool isWhole(const Decimal& d);
// percent % of maximum, exactly.
Decimal percentOf(const Decimal& percent, const Decimal& maximum);
// d times factor, when that is whole.
std::optional<std::int64_t> scaledExactly(const Decimal& d, int factor);
// d times factor rounded: half away from zero, or toward zero.
std::int64_t scaledRounded(const Decimal& d, int factor, bool halfUp);
std::string decimalText(const Decimal& d);

// The factors tried, smallest first: halves, quarters, fifths, tenths ...
inline constexpr int kScaleFactors[] = {1, 2, 4, 5, 10, 20, 25, 50, 100};

// The smallest of kScaleFactors that makes every value whole and keeps it
// within `low`..`high`; nullopt when none does.
std::optional<int> commonFactor(const std::vector<Decimal>& values, std::int64_t low, std::int64_t high);

}  // namespace mrl::import
