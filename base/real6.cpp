/*
 * Does 40-bit software real arithmetic with wide integers. Each operator reduces its operands to a
 * sign, an unsigned integer of up to 128 bits and a power of two, and Real6Access::make rounds and
 * packs these, so underflow and overflow are decided in one place. Operators deal with zero
 * operands first, because a zero has no leading mantissa bit. The byte image functions bypass
 * make, as their fields already have the right width.
 */
#include "base/real6.h"

#include <cmath>
#include <limits>

#include "base/program_exit.h"

namespace mrl {

namespace {

__extension__ typedef unsigned __int128 Wide;  // exact intermediate results

constexpr int kBits = 40;           // significant bits
// The value 1 has mantissa 2^39 and exponent 129: 2^39 * 2^(129 - 168) = 1.
constexpr int kScale = 129 + 39;    // value = mantissa * 2^(exponent - kScale)
constexpr std::uint64_t kHidden = std::uint64_t{1} << 39;
constexpr std::uint64_t kFractionMask = kHidden - 1;
constexpr int kFloatingPointOverflow = 205;

// Gives 0 for 0. The low half is tested before the count because __builtin_clzll is undefined for
// 0.
int bitLength(Wide n) {
    int length = 0;
    auto high = static_cast<std::uint64_t>(n >> 64);
    if (high != 0) {
        length = 64;
        n = high;
    }
    auto low = static_cast<std::uint64_t>(n);
    return low == 0 ? length : length + 64 - __builtin_clzll(low);
}

}  // namespace

struct Real6Access {
    // The value (-1)^negative * n * 2^e rounded to the nearest 40-bit real,
    // ties to even. Callers that lost bits below n have set its lowest bit
    // (the lost part then lies well below the rounding position).
    static Real6 make(bool negative, Wide n, int e) {
        Real6 r;
        if (n == 0) return r;
        int length = bitLength(n);
        std::uint64_t mantissa = 0;
        if (length > kBits) {
            int shift = length - kBits;
            Wide rest = n & ((Wide{1} << shift) - 1);
            Wide half = Wide{1} << (shift - 1);
            mantissa = static_cast<std::uint64_t>(n >> shift);
            // On a tie only an odd mantissa goes up: 2^40 + 1 becomes 2^40, but 2^40 + 3 becomes
            // 2^40 + 4.
            if (rest > half || (rest == half && (mantissa & 1) != 0)) ++mantissa;
            // Rounding up forty 1 bits carries into bit 40. Halving 2^40 loses nothing, and the
            // larger shift passes the factor of two on to the exponent.
            if (mantissa == (std::uint64_t{1} << kBits)) {
                mantissa >>= 1;
                ++shift;
            }
            e += shift;
        } else {
            // Short values move up until bit 39 is set. For 5 the length is 3, so the mantissa is
            // 5 * 2^37, e is -37 and the exponent 131.
            mantissa = static_cast<std::uint64_t>(n) << (kBits - length);
            e -= kBits - length;
        }
        int exponent = e + kScale;
        // Tested after rounding, since a carry above can raise the exponent by one.
        if (exponent < 1) return r;  // too small: 0
        if (exponent > 255) raiseRuntimeError(kFloatingPointOverflow);
        r.exponent_ = static_cast<std::uint8_t>(exponent);
        r.negative_ = negative;
        r.mantissa_ = mantissa;
        return r;
    }

    static int scale(const Real6& r) { return r.exponent_ - kScale; }

    // Sum of a and b, b's sign flipped when `subtract`.
    static Real6 add(const Real6& a, const Real6& b, bool subtract) {
        bool bNegative = b.negative_ != subtract;
        // With b tested first, 0 - 0 returns a, and the sign flip below reaches only a nonzero b.
        if (b.isZero()) return a;
        if (a.isZero()) {
            Real6 r = b;
            r.negative_ = bNegative;
            return r;
        }
        // Line up on the larger exponent with 64 guard bits below it.
        const Real6* big = &a;
        const Real6* small = &b;
        bool bigNegative = a.negative_, smallNegative = bNegative;
        // The larger magnitude must come first: x - y is unsigned and would wrap otherwise. It
        // also supplies the sign of the result.
        if (b.exponent_ > a.exponent_ || (b.exponent_ == a.exponent_ && b.mantissa_ > a.mantissa_)) {
            std::swap(big, small);
            std::swap(bigNegative, smallNegative);
        }
        Wide x = Wide{big->mantissa_} << 64;
        int distance = big->exponent_ - small->exponent_;
        Wide y = 0;
        Wide shifted = Wide{small->mantissa_} << 64;
        // Exponents can differ by up to 254, but shifting this type by 128 or more is undefined.
        // From there on the small operand counts only as a sticky bit.
        if (distance < 128) {
            y = shifted >> distance;
            if ((y << distance) != shifted) y |= 1;  // bits lost: sticky
        } else {
            y = 1;
        }
        // Both terms are below 2^104, so the sum fits. Equal magnitudes of opposite sign give 0,
        // which make returns without a sign.
        Wide n = bigNegative == smallNegative ? x + y : x - y;
        return make(bigNegative, n, scale(*big) - 64);
    }
};

Real6 Real6::fromInt(std::int64_t value) {
    bool negative = value < 0;
    // Negating in unsigned arithmetic also covers the lowest 64-bit integer, whose magnitude 2^63
    // does not fit the signed type.
    std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                       : static_cast<std::uint64_t>(value);
    return Real6Access::make(negative, magnitude, 0);
}

Real6 Real6::fromBytes(const std::array<std::uint8_t, 6>& bytes) {
    Real6 r;
    if (bytes[0] == 0) return r;
    std::uint64_t field = 0;
    for (int i = 5; i >= 1; --i) field = (field << 8) | bytes[static_cast<std::size_t>(i)];
    r.exponent_ = bytes[0];
    // The image keeps the sign where the mantissa has its leading 1, so the sign is read before
    // that bit is set.
    r.negative_ = (field & kHidden) != 0;
    r.mantissa_ = (field & kFractionMask) | kHidden;
    return r;
}

std::array<std::uint8_t, 6> Real6::bytes() const {
    std::array<std::uint8_t, 6> out{};
    if (isZero()) return out;
    out[0] = exponent_;
    std::uint64_t field = (mantissa_ & kFractionMask) | (negative_ ? kHidden : 0);
    for (std::size_t i = 1; i <= 5; ++i) {
        out[i] = static_cast<std::uint8_t>(field & 0xFF);
        field >>= 8;
    }
    return out;
}

Real6 operator+(Real6 a, Real6 b) { return Real6Access::add(a, b, false); }
Real6 operator-(Real6 a, Real6 b) { return Real6Access::add(a, b, true); }

Real6 operator*(Real6 a, Real6 b) {
    if (a.isZero() || b.isZero()) return Real6{};
    // The product has at most 80 bits, so it is exact until make rounds it once.
    return Real6Access::make(a.negative_ != b.negative_, Wide{a.mantissa_} * b.mantissa_,
                             Real6Access::scale(a) + Real6Access::scale(b));
}

Real6 operator/(Real6 a, Real6 b) {
    if (a.isZero() || b.isZero()) return Real6{};
    // 80 quotient bits and one sticky bit for the remainder.
    Wide dividend = Wide{a.mantissa_} << 80;
    // The quotient is above 2^79, far longer than 40 bits, so the added lowest bit can break a tie
    // but not shift the rounding position. The 81 taken from the scale undoes the shifts by 80 and
    // 1.
    Wide quotient = dividend / b.mantissa_;
    bool inexact = dividend % b.mantissa_ != 0;
    return Real6Access::make(a.negative_ != b.negative_, (quotient << 1) | (inexact ? 1 : 0),
                             Real6Access::scale(a) - Real6Access::scale(b) - 81);
}

Real6 Real6::operator-() const {
    Real6 r = *this;
    // Zero stays unsigned because equality compares the sign too.
    if (!r.isZero()) r.negative_ = !r.negative_;
    return r;
}

bool operator==(Real6 a, Real6 b) {
    return a.exponent_ == b.exponent_ && a.negative_ == b.negative_ && a.mantissa_ == b.mantissa_;
}

std::partial_ordering operator<=>(Real6 a, Real6 b) {
    if (a == b) return std::partial_ordering::equivalent;
    // Order of magnitudes, then signs.
    auto magnitude = [](const Real6& r) { return std::pair{r.exponent_, r.mantissa_}; };
    bool aNegative = a.negative_ && !a.isZero(), bNegative = b.negative_ && !b.isZero();
    if (aNegative != bNegative) return aNegative ? std::partial_ordering::less : std::partial_ordering::greater;
    // Exponents compare first, which is enough because nonzero mantissas all have bit 39 set;
    // zero, with exponent 0, is the smallest.
    bool aSmaller = magnitude(a) < magnitude(b);
    if (aNegative) aSmaller = !aSmaller;
    return aSmaller ? std::partial_ordering::less : std::partial_ordering::greater;
}

namespace {

// |value| as an integer, saturated; `roundHalfUp` adds one half first.
std::int64_t wholePart(std::uint64_t mantissa, int scale, bool roundHalfUp) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (scale >= 0) {
        // A 40-bit mantissa shifted by up to 23 stays below 2^63; a larger shift saturates.
        if (scale > 63 - kBits) return static_cast<std::int64_t>(kMax);
        return static_cast<std::int64_t>(mantissa << scale);
    }
    int shift = -scale;
    if (shift >= 64) return 0;
    // For 2.5 the mantissa is 5 * 2^37 and shift is 38: adding 2^37 gives 3, without it 2. Callers
    // apply the sign afterwards, so -2.5 rounds to -3.
    std::uint64_t half = roundHalfUp ? std::uint64_t{1} << (shift - 1) : 0;
    return static_cast<std::int64_t>((mantissa + half) >> shift);
}

}  // namespace

std::int64_t Real6::round() const {
    if (isZero()) return 0;
    std::int64_t whole = wholePart(mantissa_, Real6Access::scale(*this), true);
    return negative_ ? -whole : whole;
}

std::int64_t Real6::trunc() const {
    if (isZero()) return 0;
    std::int64_t whole = wholePart(mantissa_, Real6Access::scale(*this), false);
    return negative_ ? -whole : whole;
}

double Real6::toDouble() const {
    if (isZero()) return 0.0;
    // A double has 53 significant bits and a much wider exponent range, so neither step rounds.
    double magnitude = std::ldexp(static_cast<double>(mantissa_), Real6Access::scale(*this));
    return negative_ ? -magnitude : magnitude;
}

}  // namespace mrl
