#include "base/text.h"

#include <gtest/gtest.h>

namespace mrl {
namespace {

TEST(NumberConversion, AcceptsAndRefuses) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {"7", 7},         {"  13 ", 13},        {"-5", -5},         {"+8", 8},           {"$1F", 31},
        {"$ff", 255},     {"$FFFFFFFF", std::nullopt}, {"-$10", -16}, {"$7FFFFFFF", 2147483647},    {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},           {"", std::nullopt}, {"x", std::nullopt}, {"1 2", std::nullopt},
        {"-", std::nullopt}, {"$", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << "text \"" << c.text << "\"";
}

TEST(TextHelpers, TrimAndUpperCase) {
    EXPECT_EQ(trim("\t  B+ \x01"), "B+");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(upperCase("math 3b"), "MATH 3B");
    EXPECT_EQ(upperCase(std::string("\x87\x81\x94")), std::string("\x80\x9A\x99"));
    EXPECT_EQ(upperCase(std::string("\xE1")), std::string("\xE1"));  // sharp s has no capital here
}

}  // namespace
}  // namespace mrl
