#pragma once
// The exact decimal value of a binary floating-point number: every Real6 is a
// double, and every double is a finite decimal fraction, so a reader can see
// how close an average came to the next whole number.
#include <string>

namespace mrl::report {

// "88.3333333333284827135503292083740234375" for the Real6 nearest 265/3;
// "90" for 90; "-0.5" for -0.5. Not for infinities or NaN.
std::string exactDecimal(double value);

}  // namespace mrl::report
