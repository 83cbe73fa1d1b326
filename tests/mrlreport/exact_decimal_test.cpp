/*
 * Checks that exactDecimal writes the full value of a double in plain digits, without rounding or
 * an exponent, for a table of doubles and one Real6 quotient.
 */
#include "mrlreport/exact_decimal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/real6.h"

namespace mrl::report {
namespace {

TEST(ExactDecimal, EveryBinaryFractionAsItsWholeDecimal) {
    struct Case {
        double value;
        const char* expected;
    };
    for (const Case& c : {Case{0, "0"}, Case{90, "90"}, Case{-0.5, "-0.5"}, Case{89.5, "89.5"}, Case{0.1, "0.1000000000000000055511151231257827021181583404541015625"},
                          Case{std::ldexp(1.0, 70), "1180591620717411303424"}, Case{std::ldexp(1.0, -20), "0.00000095367431640625"},
                          Case{100, "100"}})
        EXPECT_EQ(exactDecimal(c.value), c.expected) << c.value;
    // A Real6 holds 40 significant bits: 265/3 ends after some 40 decimals.
    const Real6 third = Real6::fromInt(265) / Real6::fromInt(3);
    // 88 takes 7 of the 40 bits, which leaves 33 for the fraction and so at most 33 decimals.
    const std::string text = exactDecimal(third.toDouble());
    EXPECT_TRUE(text.starts_with("88.33333333")) << text;
    EXPECT_LT(text.size(), 50u);
}

}  // namespace
}  // namespace mrl::report
