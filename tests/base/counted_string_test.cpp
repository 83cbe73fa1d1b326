// Counted strings: the length byte and fixed room of every text in a data
// file record.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "base/counted_string.h"

namespace mrl {
namespace {

TEST(CountedString, KeepsAtMostItsCapacityAndWritesAWholeImage) {
    CountedString<5> s{"Anderson"};
    EXPECT_EQ(s.view(), "Ander");
    std::array<std::uint8_t, 6> image;
    image.fill(0xEE);
    CountedString<5>{"Bo"}.toImage(image.data());
    EXPECT_EQ(image, (std::array<std::uint8_t, 6>{2, 'B', 'o', 0, 0, 0}));  // nothing left over past the length
    s = "";
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s, CountedString<5>{});
}

TEST(CountedString, ReadsAnImageWithItsLengthCappedAtTheCapacity) {
    const std::uint8_t image[] = {200, 'a', 'b', 'c', 'd'};
    auto s = CountedString<4>::fromImage(image);
    EXPECT_EQ(s.view(), "abcd");
    const std::uint8_t shorter[] = {1, 'x', 'y', 'z', 'w'};
    s.readImage(shorter);
    EXPECT_EQ(s.view(), "x");
    EXPECT_EQ(s, std::string_view("x"));  // the bytes past the length are no part of it
}

TEST(CountedString, TakesAPartOfItsOwnText) {
    CountedString<10> s{"Mrs. Smith"};
    s = s.view().substr(5);
    EXPECT_EQ(s.view(), "Smith");
    s = s.view();
    EXPECT_EQ(s.str(), "Smith");
}

}  // namespace
}  // namespace mrl
