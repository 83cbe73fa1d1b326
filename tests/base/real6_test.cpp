/*
 * Pins down the six-byte real number: its byte layout, rounding, arithmetic, ordering, conversion
 * to integers and behaviour at the ends of its range. The cases build their values from integers
 * through R and ratio, then compare stored bytes, other Real6 values or plain integers. Quotients
 * are also checked against a separate integer calculation, so that an error in the division cannot
 * hide in its own expected value.
 */
#include "base/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "base/program_exit.h"

namespace mrl {
namespace {

using Bytes = std::array<std::uint8_t, 6>;

std::string hex(const Bytes& b) {
    std::string out;
    // Two hex digits, a blank and the terminating zero.
    char cell[4];
    for (auto byte : b) {
        std::snprintf(cell, sizeof cell, "%02X ", byte);
        out += cell;
    }
    // Drops the blank after the last byte; the six-byte array guarantees that there is one to
    // drop.
    out.pop_back();
    return out;
}

Real6 R(std::int64_t v) { return Real6::fromInt(v); }
// Integers below 2^40 in size are held exactly, so for such p and q the division is the only step
// that rounds.
Real6 ratio(std::int64_t p, std::int64_t q) { return R(p) / R(q); }

TEST(Real6, ByteImages) {
    struct Case {
        const char* what;
        Real6 value;
        const char* bytes;
    };
    // Byte 0 is the exponent, with 81 standing for 2^0, and the top bit of the last byte is the
    // sign. The leading 1 of the mantissa is not stored: 100 is 1.5625 * 2^6, which gives 81 + 6 =
    // 87, and .5625 * 128 = 72, or 48 in hex.
    const Case cases[] = {
        {"0", R(0), "00 00 00 00 00 00"},
        {"1", R(1), "81 00 00 00 00 00"},
        {"-1", R(-1), "81 00 00 00 00 80"},
        {"1/2", ratio(1, 2), "80 00 00 00 00 00"},
        {"100", R(100), "87 00 00 00 00 48"},
        // Rounded to nearest at the 40th bit: up for 1/3 and 2/3, down for 10/3.
        {"1/3", ratio(1, 3), "7F AB AA AA AA 2A"},
        {"2/3", ratio(2, 3), "80 AB AA AA AA 2A"},
        {"10/3", ratio(10, 3), "82 55 55 55 55 55"},
        {"1/10", ratio(1, 10), "7D CD CC CC CC 4C"},
        {"99.49", ratio(9949, 100), "87 AE 47 E1 FA 46"},
        {"-(1/3)", -ratio(1, 3), "7F AB AA AA AA AA"},
        {"-0", -R(0), "00 00 00 00 00 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(c.value.bytes()), c.bytes) << c.what;
}

TEST(Real6, BytesRoundTripAndZeroExponent) {
    for (auto v : {ratio(1, 3), ratio(-10, 3), R(12345), R(-1)})
        EXPECT_EQ(Real6::fromBytes(v.bytes()), v) << v.toDouble();
    // Byte 0 equal to 0 is the value 0 whatever the other bytes hold.
    EXPECT_TRUE(Real6::fromBytes({0, 0xFF, 1, 2, 3, 0x80}).isZero());
    // Equality must hold too, so the leftover bytes, sign bit included, may not make one zero
    // differ from another.
    EXPECT_EQ(Real6::fromBytes({0, 0xFF, 1, 2, 3, 0x80}), R(0));
}

TEST(Real6, IntegersBeyondFortyBitsRoundToNearestEven) {
    const std::int64_t top = std::int64_t{1} << 40;
    struct Case {
        std::int64_t in, out;
    };
    // From 2^40 to 2^41 the 40-bit mantissa can only step by 2, so every odd integer there is a
    // tie between two neighbours.
    const Case cases[] = {
        {top - 1, top - 1},  // 40 bits: exact
        {top + 1, top},      // tie, even mantissa kept
        {top + 3, top + 4},  // tie, odd mantissa rounded up
        {top + 2, top + 2},
        {-(top + 3), -(top + 4)},
    };
    for (const auto& c : cases) EXPECT_EQ(R(c.in).trunc(), c.out) << c.in;
}

// Quotients of integers against the exactly rounded value, computed here
// with integer arithmetic: mantissa = p * 2^k / q rounded to nearest even.
TEST(Real6, QuotientsAreCorrectlyRounded) {
    for (std::int64_t p = 1; p <= 300; p += 7) {
        for (std::int64_t q = 1; q <= 250; q += 3) {
            // Find k with 2^39 <= p*2^k/q < 2^40.
            int k = 0;
            // p < 2^9 and k < 48, so p * 2^k fits in 64 bits.
            const auto up = static_cast<std::uint64_t>(p), uq = static_cast<std::uint64_t>(q);
            while ((up << k) / uq < (std::uint64_t{1} << 39)) ++k;
            std::uint64_t m = (up << k) / uq;
            // Twice the remainder is compared with q to find the half without fractions. For 1/3,
            // k is 41 and the remainder is 2; 4 is more than 3, so the mantissa goes up from
            // AAAAAAAAAA to AAAAAAAAAB.
            std::uint64_t rem2 = (up << k) % uq * 2;
            if (rem2 > uq || (rem2 == uq && (m & 1) != 0)) ++m;
            // A mantissa of 40 bits, or 2^40 after rounding up, fits a double exactly, so the
            // comparison adds no rounding of its own.
            double expected = std::ldexp(static_cast<double>(m), -k);
            EXPECT_EQ(ratio(p, q).toDouble(), expected) << p << "/" << q;
        }
    }
}

TEST(Real6, SumsProductsAndCancellation) {
    // Both stored thirds are rounded up, so their exact sum is 1 + 2^-41, which has to round back
    // to 1.
    EXPECT_EQ(ratio(1, 3) + ratio(2, 3), R(1));
    EXPECT_EQ(R(7) - R(7), R(0));
    EXPECT_TRUE((R(7) - R(7)).isZero());
    EXPECT_EQ(R(-3) + R(5), R(2));
    EXPECT_EQ(R(3) - R(5), R(-2));
    EXPECT_EQ(R(5) - R(7), R(-2));  // same exponent, larger subtrahend
    EXPECT_EQ(R(-6) * R(7), R(-42));
    EXPECT_EQ(R(-42) / R(-6), R(7));
    // Division by zero is expected to give 0, not a run-time error.
    EXPECT_EQ(R(1) / R(0), R(0));
    // 1 + 2^-39 is representable; subtracting 1 leaves 2^-39 exactly.
    Real6 tiny = R(1) / R(std::int64_t{1} << 39);
    EXPECT_EQ((R(1) + tiny) - R(1), tiny);
    // 2^-41 is below half an ulp of 1: 1 + 2^-41 rounds back to 1.
    EXPECT_EQ(R(1) + R(1) / R(std::int64_t{1} << 41), R(1));
    // Far apart magnitudes: the small one vanishes in rounding either way.
    Real6 huge = R(std::int64_t{1} << 60);
    // Neighbours of 2^60 lie 2^21 apart above it and 2^20 below, so taking away 1 comes nowhere
    // near half a step.
    EXPECT_EQ(huge - R(1), huge);
    EXPECT_EQ(huge + ratio(1, 3), huge);
}

TEST(Real6, Comparisons) {
    EXPECT_LT(R(-2), R(-1));
    EXPECT_LT(R(-1), R(0));
    EXPECT_LT(R(0), ratio(1, 3));
    EXPECT_LT(ratio(1, 3), ratio(2, 3));
    EXPECT_GT(R(100), ratio(9949, 100));
    // Among negative numbers the larger magnitude is the smaller value, so the exponents must
    // compare the other way round.
    EXPECT_GT(-ratio(1, 3), R(-1));
    EXPECT_EQ(R(0), -R(0));
    EXPECT_LE(R(5), R(5));
}

TEST(Real6, RoundAndTrunc) {
    struct Case {
        const char* what;
        Real6 value;
        std::int64_t round, trunc;
    };
    // round takes halves away from zero (2.5 to 3, -2.5 to -3), unlike the ties to even of the
    // arithmetic; trunc drops the fraction towards zero.
    const Case cases[] = {
        {"2.5", ratio(5, 2), 3, 2},
        {"-2.5", ratio(-5, 2), -3, -2},
        {"0.5", ratio(1, 2), 1, 0},
        {"-0.5", ratio(-1, 2), -1, 0},
        {"0.49", ratio(49, 100), 0, 0},
        {"99.5", ratio(199, 2), 100, 99},
        {"99.49", ratio(9949, 100), 99, 99},
        {"-7.75", ratio(-31, 4), -8, -7},
        {"1e-30", R(1) / R(std::int64_t{1} << 62) / R(std::int64_t{1} << 40), 0, 0},
        {"2^50", R(std::int64_t{1} << 50), std::int64_t{1} << 50, std::int64_t{1} << 50},
        {"0", R(0), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.round(), c.round) << c.what;
        EXPECT_EQ(c.value.trunc(), c.trunc) << c.what;
    }
}

TEST(Real6, UnderflowIsZeroOverflowIsRunTimeError) {
    // The first product, 2^-124, is still in range; the second would be 2^-186, below the smallest
    // exponent, and becomes 0.
    Real6 small = R(1) / R(std::int64_t{1} << 62);
    EXPECT_TRUE((small * small * small).isZero());
    // Likewise 2^124 still fits, and it is the second product, 2^186, that overflows.
    Real6 big = R(std::int64_t{1} << 62);
    try {
        (void)(big * big * big);
        FAIL() << "no overflow";
    } catch (const ProgramExit& e) {
        // Overflow ends the program through an exception, and its exit code is part of what is
        // checked.
        EXPECT_EQ(e.code, 205);
    }
}

}  // namespace
}  // namespace mrl
