#include "mrlreport/exact_decimal.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace mrl::report {

namespace {

// A whole number as decimal digits, least significant first.
using Digits = std::vector<int>;

void multiply(Digits& d, std::int64_t factor) {
    std::int64_t carry = 0;
    for (int& digit : d) {
        const std::int64_t v = digit * factor + carry;
        digit = static_cast<int>(v % 10);
        carry = v / 10;
    }
    while (carry) {
        d.push_back(static_cast<int>(carry % 10));
        carry /= 10;
    }
}

// d times base to the power n, in steps of at most `step` at a time.
void multiplyByPower(Digits& d, int base, int n) {
    const int step = base == 5 ? 13 : 30;  // 5^13 and 2^30 keep every product in 64 bits
    while (n > 0) {
        const int k = n < step ? n : step;
        std::int64_t factor = 1;
        for (int i = 0; i < k; ++i) factor *= base;
        multiply(d, factor);
        n -= k;
    }
}

Digits digitsOf(std::uint64_t v) {
    Digits d;
    do {
        d.push_back(static_cast<int>(v % 10));
        v /= 10;
    } while (v);
    return d;
}

}  // namespace

std::string exactDecimal(double value) {
    if (value == 0) return "0";
    const bool negative = value < 0;
    int exponent = 0;
    // value = mantissa * 2^exponent with a 53-bit whole mantissa.
    const double fraction = std::frexp(std::fabs(value), &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    while (mantissa % 2 == 0 && exponent < 0) {
        mantissa /= 2;
        ++exponent;
    }
    Digits d = digitsOf(mantissa);
    int fractionDigits = 0;
    if (exponent >= 0) {
        multiplyByPower(d, 2, exponent);
    } else {
        // m / 2^k = m * 5^k / 10^k
        fractionDigits = -exponent;
        multiplyByPower(d, 5, fractionDigits);
    }
    while (static_cast<int>(d.size()) <= fractionDigits) d.push_back(0);
    std::string text = negative ? "-" : "";
    for (int i = static_cast<int>(d.size()) - 1; i >= 0; --i) {
        if (i == fractionDigits - 1) text += '.';
        text += static_cast<char>('0' + d[static_cast<std::size_t>(i)]);
    }
    return text;
}

}  // namespace mrl::report
