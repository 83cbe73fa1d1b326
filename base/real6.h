#pragma once
// The 6-byte software real of the averages and chart scales: 40 significant
// bits (a hidden leading 1 and a 39-bit fraction), exponent biased by 129,
// 0 meaning the value 0; bit 7 of byte 5 is the sign. Every operation rounds
// its exact result to the nearest 40-bit value (ties to even). A result too
// small for the exponent becomes 0; one too large ends the program with the
// run time's error 205 (floating point overflow).
#include <array>
#include <compare>
#include <cstdint>

namespace mrl {

class Real6 {
public:
    constexpr Real6() = default;
    // Integers of more than 40 bits are rounded to nearest.
    static Real6 fromInt(std::int64_t value);
    // The file image: byte 0 exponent, bytes 1..5 fraction (least significant
    // first), sign in bit 7 of byte 5. Any image with byte 0 equal to 0 is 0.
    static Real6 fromBytes(const std::array<std::uint8_t, 6>& bytes);
    [[nodiscard]] std::array<std::uint8_t, 6> bytes() const;

    friend Real6 operator+(Real6 a, Real6 b);
    friend Real6 operator-(Real6 a, Real6 b);
    friend Real6 operator*(Real6 a, Real6 b);
    friend Real6 operator/(Real6 a, Real6 b);  // division by zero yields 0
    Real6 operator-() const;
    Real6& operator+=(Real6 b) { return *this = *this + b; }
    Real6& operator-=(Real6 b) { return *this = *this - b; }
    Real6& operator*=(Real6 b) { return *this = *this * b; }
    Real6& operator/=(Real6 b) { return *this = *this / b; }

    friend bool operator==(Real6 a, Real6 b);
    friend std::partial_ordering operator<=>(Real6 a, Real6 b);

    // Nearest integer, halves away from zero (saturated to the 64-bit range).
    [[nodiscard]] std::int64_t round() const;
    // Toward zero (saturated to the 64-bit range).
    [[nodiscard]] std::int64_t trunc() const;
    // Exact conversion (every Real6 is a double).
    [[nodiscard]] double toDouble() const;
    [[nodiscard]] bool isZero() const { return exponent_ == 0; }
    [[nodiscard]] bool isNegative() const { return negative_; }

private:
    // value = (-1)^negative * mantissa * 2^(exponent - 129 - 39), mantissa has
    // bit 39 set; the value 0 has exponent 0, mantissa 0 and no sign.
    std::uint8_t exponent_ = 0;
    bool negative_ = false;
    std::uint64_t mantissa_ = 0;

    friend struct Real6Access;
};

}  // namespace mrl
