/*
 * Runs the sort engine through its two steps: an input step releases records into it, an ordering
 * test ranks them, and an output step retrieves them until none is left. Most tests use 30-byte
 * records and one ordering by key and name, and check that what comes out is in order and is
 * exactly what went in. The rest cover the limits: the maximum number of records, calls made
 * outside their step, storage that cannot be had, an ordering test that contradicts itself, and a
 * step that throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/sort/sort_engine.h"

namespace mrl {
namespace {

using Record = std::array<std::uint8_t, 30>;

// A 30-byte record: a key byte, a counted name, and a tag in the last byte
// that the ordering does not look at.
Record makeRecord(std::uint8_t key, const std::string& name, std::uint8_t tag) {
    // Zeroed so that unused bytes match when whole records are compared. The name starts at byte 2
    // and must stay clear of the tag at 29, so it may have 27 characters, or 26 where a test also
    // uses byte 28.
    Record r{};
    r[0] = key;
    r[1] = static_cast<std::uint8_t>(name.size());
    std::memcpy(r.data() + 2, name.data(), name.size());
    r[29] = tag;
    return r;
}

// Orders by key, then by name over the length both share, then by length. "Bo" and "Bob" agree in
// two bytes, and 2 < 3 puts "Bo" first. Two records equal in key and name give false both ways
// round, as a strict ordering must.
bool keyThenName(const void* a, const void* b) {
    auto* x = static_cast<const std::uint8_t*>(a);
    auto* y = static_cast<const std::uint8_t*>(b);
    if (x[0] != y[0]) return x[0] < y[0];
    // memcmp compares unsigned bytes, so B (66) comes before b (98).
    int c = std::memcmp(x + 2, y + 2, std::min(x[1], y[1]));
    return c != 0 ? c < 0 : x[1] < y[1];
}

// Copies the records in and out through both steps. The status comes back through the reference,
// and the result stays empty if the steps do not run. Input longer than max fails at the release
// check.
std::vector<Record> sortAll(const std::vector<Record>& in, int& status, std::size_t max = 4000) {
    std::vector<Record> out;
    status = sortRecords(
        max, 30,
        [&](SortEngine& e) {
            for (const auto& r : in) EXPECT_TRUE(e.release(r.data()));
        },
        keyThenName,
        [&](SortEngine& e) {
            Record r;
            while (e.retrieve(r.data())) out.push_back(r);
        });
    return out;
}

TEST(SortEngine, OrdersTheRecordsAndCopiesThemWhole) {
    const std::vector<Record> in{
        makeRecord(2, "Ann", 1), makeRecord(1, "bob", 2),  makeRecord(1, "Bob", 3),
        makeRecord(1, "Bo", 4),  makeRecord(2, "Ann", 5), makeRecord(0, "", 6),
    };
    // Starts at -1 so that a 0 must have come from the run.
    int status = -1;
    auto out = sortAll(in, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(out.size(), in.size());
    // Upper case before lower, the shorter name first; equals in any order.
    EXPECT_EQ(out[0], in[5]);
    // Among the records with key 1, "Bo" is a prefix of "Bob" and precedes it, and "bob" follows
    // for its lower case.
    EXPECT_EQ(out[1], in[3]);
    EXPECT_EQ(out[2], in[2]);
    EXPECT_EQ(out[3], in[1]);
    EXPECT_TRUE((out[4] == in[0] && out[5] == in[4]) || (out[4] == in[4] && out[5] == in[0]));
}

// Input in every shape the engine meets: already in order, in reverse, in
// ordered runs as the year's summary files hand them over, random, all
// equal. Each comes out in order, every record exactly once.
TEST(SortEngine, OrdersInputOfEveryShape) {
    // Builds n records, with keyOf giving the key and name for each index. The index itself goes
    // into bytes 28 and 29 as quotient and remainder by 251: record 3999 gets 15 and 234. The
    // ordering ignores both bytes, but they let a lost or doubled record be noticed.
    auto numbered = [](std::size_t n, auto keyOf) {
        std::vector<Record> in;
        for (std::size_t i = 0; i < n; ++i) {
            auto [key, name] = keyOf(i);
            in.push_back(makeRecord(key, name, static_cast<std::uint8_t>(i % 251)));
            in.back()[28] = static_cast<std::uint8_t>(i / 251);  // every record told apart
        }
        return in;
    };
    auto name = [](std::size_t i) { return "Student " + std::to_string(i); };
    // A fixed seed, so that a failure in the random shape can be repeated.
    std::uint32_t seed = 12345;
    // The comma steps the seed first and then yields 15 of its upper bits, a number from 0 to
    // 32767.
    auto random = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    // Keys repeat in most shapes, so ties are tested as well. Reversed runs from key 200 down to
    // 1, five records to a key. The period shape climbs from key 1 at i = 0 to 5 at i = 333 and
    // starts again at 334.
    const struct Shape {
        const char* what;
        std::vector<Record> in;
    } shapes[] = {
        {"one record", numbered(1, [&](std::size_t i) { return std::pair<std::uint8_t, std::string>(1, name(i)); })},
        {"in order", numbered(1000, [&](std::size_t i) { return std::pair<std::uint8_t, std::string>(static_cast<std::uint8_t>(i / 100), std::string(1, static_cast<char>('A' + i % 26))); })},
        {"reversed", numbered(999, [&](std::size_t i) { return std::pair<std::uint8_t, std::string>(static_cast<std::uint8_t>(200 - i / 5), "x"); })},
        {"twelve periods of five classes", numbered(4000, [&](std::size_t i) { return std::pair<std::uint8_t, std::string>(static_cast<std::uint8_t>(1 + (i % 334) / 67), name(i % 67)); })},
        {"random", numbered(3001, [&](std::size_t) { return std::pair<std::uint8_t, std::string>(static_cast<std::uint8_t>(random() % 16), name(random() % 300)); })},
        {"all equal", numbered(777, [&](std::size_t) { return std::pair<std::uint8_t, std::string>(3, "same"); })},
    };
    for (const auto& shape : shapes) {
        int status = -1;
        auto out = sortAll(shape.in, status);
        ASSERT_EQ(status, 0) << shape.what;
        ASSERT_EQ(out.size(), shape.in.size()) << shape.what;
        // Asks whether a record belongs before its predecessor, which is false for equals, so ties
        // pass in either order.
        for (std::size_t i = 1; i < out.size(); ++i)
            if (keyThenName(out[i].data(), out[i - 1].data())) {
                ADD_FAILURE() << shape.what << ": out of order at " << i;
                // One report per shape is enough; a broken sort would otherwise fail at thousands
                // of places.
                break;
            }
        // Sorting copies of both sides by all 30 bytes removes the freedom ties have, so equality
        // means the same records the same number of times.
        auto sortedIn = shape.in, sortedOut = out;
        std::sort(sortedIn.begin(), sortedIn.end());
        std::sort(sortedOut.begin(), sortedOut.end());
        EXPECT_EQ(sortedOut, sortedIn) << shape.what << ": not every record exactly once";
    }
}

// Record 4001 is refused by a false return, and the run still ends with status 0. The extra record
// has the lowest key, so had it been kept it would come out as a 4001st.
TEST(SortEngine, TakesAtMostTheMaximumNumberOfRecords) {
    std::size_t accepted = 0, returned = 0;
    bool refusedAtLimit = false;
    int status = sortRecords(
        4000, 30,
        [&](SortEngine& e) {
            for (int i = 0; i < 4000; ++i) {
                auto r = makeRecord(static_cast<std::uint8_t>(i % 7), std::to_string(4000 - i), 0);
                accepted += e.release(r.data()) ? 1 : 0;
            }
            auto extra = makeRecord(0, "extra", 0);
            refusedAtLimit = !e.release(extra.data());
        },
        keyThenName,
        [&](SortEngine& e) {
            Record prev{}, r{};
            bool first = true;
            while (e.retrieve(r.data())) {
                // The first record has no predecessor; the zeroed prev is not a real one.
                if (!first) {
                    EXPECT_FALSE(keyThenName(r.data(), prev.data())) << "out of order at " << returned;
                }
                prev = r;
                first = false;
                ++returned;
            }
            // Asking again after the end must keep returning false.
            EXPECT_FALSE(e.retrieve(r.data()));
        });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(accepted, 4000u);
    EXPECT_TRUE(refusedAtLimit);
    EXPECT_EQ(returned, 4000u);
}

// Follows one engine through its states. Before and after run it refuses both calls, the input
// step allows release alone, and the output step allows retrieve alone. A refusal is a false
// return and does not spoil the run, which still ends with 0.
TEST(SortEngine, ReleaseAndRetrieveOnlyInTheirOwnStep) {
    SortEngine engine(10, 30);
    Record r = makeRecord(1, "x", 0);
    EXPECT_FALSE(engine.release(r.data()));  // not running
    int outputs = 0;
    int status = engine.run(
        [&](SortEngine& e) {
            EXPECT_TRUE(e.release(r.data()));
            EXPECT_FALSE(e.retrieve(r.data()));
        },
        keyThenName,
        [&](SortEngine& e) {
            ++outputs;
            EXPECT_FALSE(e.release(r.data()));
            Record got{};
            EXPECT_TRUE(e.retrieve(got.data()));
            EXPECT_EQ(got, r);
        });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(outputs, 1);
    EXPECT_FALSE(engine.retrieve(r.data()));
}

// Records written straight into the engine and read where it holds them
// sort as copied ones do; a refused record is never written.
TEST(SortEngine, RecordsWrittenAndReadInPlace) {
    // Room for three, while the input step below offers four.
    SortEngine engine(3, 30);
    EXPECT_EQ(engine.retrieveInPlace(), nullptr);  // not running
    int writes = 0;
    std::vector<std::uint8_t> keys;
    int status = engine.run(
        [&](SortEngine& e) {
            for (std::uint8_t key : std::initializer_list<std::uint8_t>{3, 1, 2, 0}) {
                // The writer is called with the slot to fill, and only if there is room. The
                // fourth call returns false without running it, which is why writes stops at 3.
                bool taken = e.releaseInPlace([&](std::uint8_t* slot) {
                    ++writes;
                    const Record r = makeRecord(key, "n", key);
                    std::memcpy(slot, r.data(), r.size());
                });
                EXPECT_EQ(taken, key != 0) << "the fourth record is one too many";
            }
            EXPECT_EQ(e.retrieveInPlace(), nullptr);
        },
        keyThenName,
        [&](SortEngine& e) {
            while (const std::uint8_t* r = e.retrieveInPlace()) keys.push_back(r[29]);
        });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(writes, 3);
    // The tag was set to the key, so byte 29 shows the sorted order; key 0 would lead the list had
    // it been taken.
    EXPECT_EQ(keys, (std::vector<std::uint8_t>{1, 2, 3}));
}

// A size that cannot be provided is reported by a nonzero status before either step starts. A
// record length of 0 counts as such a size. In the two SIZE_MAX rows the product does not fit in
// size_t: SIZE_MAX / 2 times 4 wraps to SIZE_MAX - 3, so the bare product cannot be relied on.
TEST(SortEngine, NoStorageMeansNoStepRuns) {
    struct Case {
        std::size_t max, length;
    };
    const Case cases[] = {{4000, 0}, {SIZE_MAX, 30}, {SIZE_MAX / 2, 4}, {SortEngine::MaxStorage, 2}};
    for (const auto& c : cases) {
        bool ran = false;
        int status = sortRecords(
            c.max, c.length, [&](SortEngine&) { ran = true; }, keyThenName, [&](SortEngine&) { ran = true; });
        EXPECT_NE(status, 0) << c.max << " x " << c.length;
        EXPECT_FALSE(ran);
    }
}

// A test that always answers true claims that a precedes b and b precedes a, which can drive a
// sort that trusts it past the ends of its data. No order can be expected here, so the checks are
// that the run ends with 0 and that 500 records come back.
TEST(SortEngine, AnInconsistentOrderingTestStaysInsideTheRecords) {
    std::vector<Record> in;
    for (int i = 0; i < 500; ++i) in.push_back(makeRecord(static_cast<std::uint8_t>(i), "n", 0));
    std::size_t returned = 0;
    int status = sortRecords(
        4000, 30, [&](SortEngine& e) { for (auto& r : in) e.release(r.data()); },
        [](const void*, const void*) { return true; },
        [&](SortEngine& e) {
            Record r;
            while (e.retrieve(r.data())) ++returned;
        });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(returned, in.size());
}

// The exception passes through run to the caller, and the engine must not remain in its input
// step, or the release afterwards would be accepted.
TEST(SortEngine, AStepThatEndsTheProgramLeavesTheEngineIdle) {
    SortEngine engine(10, 30);
    Record r = makeRecord(1, "x", 0);
    // The output step can be null because the input step throws before it would be reached.
    EXPECT_THROW(engine.run([](SortEngine&) { throw std::runtime_error("ended"); }, keyThenName, nullptr),
                 std::runtime_error);
    EXPECT_FALSE(engine.release(r.data()));
}

}  // namespace
}  // namespace mrl
