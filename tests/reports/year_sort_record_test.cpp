// The year-to-date report's sort order, on records and on the 30-byte images
// the sort engine compares in place: the two must always agree.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string_view>

#include "reports/year_sort_record.h"

namespace mrl {
namespace {

YearSortRecord record(std::uint8_t classNumber, std::string_view name, std::uint8_t period) {
    YearSortRecord r;
    r.classNumber = classNumber;
    r.gradingPeriod = period;
    r.studentName = name;
    r.periodGrade = 77;
    return r;
}

TEST(YearSortOrder, ClassThenCountedNameThenPeriodOnRecordsAndImages) {
    const struct Case {
        const char* what;
        YearSortRecord a, b;
        bool before;
    } cases[] = {
        {"lower class first", record(1, "Zed", 9), record(2, "Ann", 1), true},
        {"higher class later", record(3, "Ann", 1), record(2, "Zed", 9), false},
        {"class numbers unsigned", record(200, "Ann", 1), record(2, "Ann", 1), false},
        {"name byte order", record(1, "Ann", 5), record(1, "Bo", 1), true},
        {"upper case before lower", record(1, "Zed", 1), record(1, "ann", 1), true},
        {"code page 437 bytes after ASCII", record(1, "\x8E", 1), record(1, "z", 1), false},
        {"the shorter name first", record(1, "Bo", 3), record(1, "Bob", 1), true},
        {"equal names: lower period first", record(1, "Ann", 1), record(1, "Ann", 2), true},
        {"equal records", record(1, "Ann", 2), record(1, "Ann", 2), false},
        {"empty names", record(1, "", 2), record(1, "", 3), true},
        {"names differing in their ninth byte", record(1, "Student 1A", 2), record(1, "Student 1B", 1), true},
        {"names differing in their last byte",
         record(1, "AAAAAAAAAAAAAAAAAAAZ", 1), record(1, "AAAAAAAAAAAAAAAAAAAB", 2), false},
        {"a name of 16 bytes before its longer form",
         record(1, "AAAAAAAABBBBBBBB", 2), record(1, "AAAAAAAABBBBBBBB\x01", 1), true},
        {"a zero byte in a name is a character",
         record(1, std::string_view("Ann\0", 4), 1), record(1, "Ann", 2), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YearRecordBefore(c.a, c.b), c.before) << c.what;
        auto a = c.a.toImage(), b = c.b.toImage();
        EXPECT_EQ(YearImageBefore(a.data(), b.data()), c.before) << c.what << " (images)";
        EXPECT_EQ(YearImageBefore(b.data(), a.data()), YearRecordBefore(c.b, c.a)) << c.what << " (swapped)";
    }
}

// A length byte above the capacity reads as 20 characters, in the image
// order as in the record read from it.
TEST(YearSortOrder, AnOversizedNameLengthCountsAsTwentyCharacters) {
    auto a = record(1, "AAAAAAAAAAAAAAAAAAAA", 1).toImage();
    auto b = a;
    b[2] = 255;  // the name's length byte
    b[1] = 0;    // an earlier period
    EXPECT_EQ(YearImageBefore(b.data(), a.data()),
              YearRecordBefore(YearSortRecord::fromImage(b.data()), YearSortRecord::fromImage(a.data())));
    EXPECT_TRUE(YearImageBefore(b.data(), a.data()));
}

// Bytes past a name's length are not part of it: two images of one name
// with different leftovers are ordered by period alone.
TEST(YearSortOrder, BytesPastTheNameLengthAreIgnored) {
    auto a = record(1, "Student 12", 1).toImage();
    auto b = record(1, "Student 12", 2).toImage();
    for (std::size_t i = 3 + 10; i < 3 + 20; ++i) a[i] = 0xFF;
    a[25] = b[27] = 0x7F;  // the unused tail
    EXPECT_TRUE(YearImageBefore(a.data(), b.data()));
    EXPECT_FALSE(YearImageBefore(b.data(), a.data()));
}

// Random images of names that share long prefixes (a small alphabet with
// a zero byte and a high byte), lengths past the capacity and leftovers past
// the length: the in-place order and the record order never disagree.
TEST(YearSortOrder, ImagesAndRecordsAgreeOnRandomNames) {
    std::mt19937 random(2026);
    auto byte = [&random](unsigned below) { return static_cast<std::uint8_t>(random() % below); };
    auto image = [&] {
        std::array<std::uint8_t, YearSortRecord::kSize> img{};
        for (auto& b : img) b = byte(256);  // leftovers everywhere
        img[0] = byte(2);
        img[1] = byte(2);
        img[2] = byte(24);  // up to 23: beyond the capacity of 20 too
        const std::uint8_t alphabet[] = {'A', 'B', 0, 0xFF};
        // Mostly 'A' for 16 bytes, so that names often agree into their third word.
        for (std::size_t i = 0; i < 20; ++i) img[3 + i] = i < 16 ? (byte(16) == 0 ? 'B' : 'A') : alphabet[byte(4)];
        return img;
    };
    int disagreements = 0;
    for (int i = 0; i < 200000; ++i) {
        const auto a = image(), b = image();
        const bool inPlace = YearImageBefore(a.data(), b.data());
        const bool records = YearRecordBefore(YearSortRecord::fromImage(a.data()), YearSortRecord::fromImage(b.data()));
        if (inPlace != records && ++disagreements <= 3) ADD_FAILURE() << "disagree at pair " << i;
    }
    EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace mrl
