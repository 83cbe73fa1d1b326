#include "mrlreport/exact_decimal.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace mrl::report {

namespace {

// A whole number as decimal digits, least significant first.
using Digits = std::vector<int>;

void multiply(Digits& d, int factor) {
    int carry = 0;
    for (int& digit : d) {
        int v = digit * factor + carry;
        digit = v % 10;
        carry = v / 10;
    }
    while (carry) {
        d.push_back(carry % 10);
        carry /= 10;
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
        for (int i = 0; i < exponent; ++i) multiply(d, 2);
    } else {
        // m / 2^k = m * 5^k / 10^k
        fractionDigits = -exponent;
        for (int i = 0; i < fractionDigits; ++i) multiply(d, 5);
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
