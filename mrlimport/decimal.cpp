/*
 * Does exact decimal arithmetic on a 64-bit count of units and a number of decimals. Parsing and
 * percentOf strip trailing zeros, which isWhole and the equality test rely on: 9.0 kept as {90, 1}
 * would not count as whole. Scaling multiplies first and divides by the power of ten last, so the
 * remainder shows whether a result is exact, and commonFactor tries its factors by that test.
 */
#include "mrlimport/decimal.h"

#include "base/text.h"

namespace mrl::import {
namespace {

// A parsed value of 15 digits times the largest scale factor, 100, stays below 10^17 and so fits
// 64 bits.
constexpr std::size_t kMostDigits = 15;

std::int64_t powerOfTen(int n) {
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

Decimal normalised(Decimal d) {
    while (d.decimals > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.decimals;
    }
    return d;
}

}  // namespace

std::optional<Decimal> parseDecimal(std::string_view text) {
    std::string t = trim(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    // Only the first mark splits the number; a second one lands in the fraction and fails the
    // digit test, so 1,234.5 is refused.
    std::size_t point = t.find_first_of(".,");
    std::string whole = t.substr(0, point), fraction = point == std::string::npos ? "" : t.substr(point + 1);
    auto digits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    if (!digits(whole) || !digits(fraction) || (whole.empty() && fraction.empty())) return std::nullopt;
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (whole.size() + fraction.size() > kMostDigits) return std::nullopt;
    Decimal d;
    for (char c : whole + fraction) d.units = d.units * 10 + (c - '0');
    d.decimals = static_cast<int>(fraction.size());
    if (negative) d.units = -d.units;
    return d;
}

Decimal wholeDecimal(std::int64_t value) { return Decimal{value, 0}; }

bool isWhole(const Decimal& d) { return d.decimals == 0; }

Decimal percentOf(const Decimal& percent, const Decimal& maximum) {
    // The 2 is the division by 100: 85.5 % of 40 is 855 * 40 = 34200 with 3 decimals, normalised
    // to {342, 1}.
    return normalised(Decimal{percent.units * maximum.units, percent.decimals + maximum.decimals + 2});
}

std::optional<std::int64_t> scaledExactly(const Decimal& d, int factor) {
    const std::int64_t p = powerOfTen(d.decimals);
    const std::int64_t product = d.units * factor;
    if (product % p != 0) return std::nullopt;
    return product / p;
}

std::int64_t scaledRounded(const Decimal& d, int factor, bool halfUp) {
    const std::int64_t p = powerOfTen(d.decimals);
    const std::int64_t product = d.units * factor;
    std::int64_t q = product / p, r = product % p;
    // Division truncates toward zero, so a half moves away from it: -2.5 times 1 gives q = -2, r =
    // -5 and then -3.
    if (halfUp && 2 * (r < 0 ? -r : r) >= p) q += product < 0 ? -1 : 1;
    return q;
}

std::string decimalText(const Decimal& d) {
    const std::int64_t magnitude = d.units < 0 ? -d.units : d.units;
    const std::int64_t p = powerOfTen(d.decimals);
    std::string text;
    // Written apart from the digits, since the whole part of -0.5 is 0 and carries no sign.
    if (d.units < 0) text.push_back('-');
    text += std::to_string(magnitude / p);
    if (d.decimals > 0) {
        std::string fraction = std::to_string(magnitude % p + p);  // a leading 1 keeps the zeros
        text.push_back('.');
        text.append(fraction, 1, std::string::npos);
    }
    return text;
}

// 9.5 and 8.25 give 4 (38 and 33), as 1 and 2 leave 8.25 with a fraction. An empty list gives 1.
std::optional<int> commonFactor(const std::vector<Decimal>& values, std::int64_t low, std::int64_t high) {
    for (int factor : kScaleFactors) {
        bool fits = true;
        for (const Decimal& v : values) {
            std::optional<std::int64_t> s = scaledExactly(v, factor);
            if (!s || *s < low || *s > high) {
                fits = false;
                break;
            }
        }
        if (fits) return factor;
    }
    return std::nullopt;
}

}  // namespace mrl::import
