#pragma once
// The types through which the reports hand a chart to the graph screen.
#include <array>
#include <cstdint>

#include "base/counted_string.h"

namespace mrl {

// Thirteen counters, positions 1 to 13: position p counts the students whose
// letter is the p-th letter of the grade scale's letter set.
struct LetterTally {
    std::array<std::int16_t, 13> counter{};

    std::int16_t& operator[](int position) { return counter[static_cast<std::size_t>(position - 1)]; }
    std::int16_t operator[](int position) const { return counter[static_cast<std::size_t>(position - 1)]; }
    void clear() { counter.fill(0); }
    // The largest of the 13 counters, starting from 0.
    [[nodiscard]] std::int16_t largest() const {
        std::int16_t m = 0;
        for (std::int16_t c : counter) m = c > m ? c : m;
        return m;
    }
    friend bool operator==(const LetterTally&, const LetterTally&) = default;
};

// What one chart shows; the reports fill every field before each chart.
struct ChartInput {
    CountedString<255> title;     // second half of the heading line
    CountedString<255> subtitle;  // the line under the heading, inside the frame
    LetterTally counts;           // bar heights
    std::int16_t largest = 0;     // the largest of the counts, 0 or more
    std::int16_t tickStep = 1;    // 1 for one class, 10 for an overall summary
    CountedString<13> letters{"ABCDF"};  // the bars' letters: the grade scale's letter set
    friend bool operator==(const ChartInput&, const ChartInput&) = default;
};

// What the graphics start-up keeps for the rest of the run.
struct GraphScreen {
    std::int16_t driver = 0;  // 0: detect; afterwards the driver the kernel chose
    std::int16_t mode = 0;
    std::int16_t startResult = 0;
    std::uint16_t maxX = 0, maxY = 0;
    std::uint16_t maxColor = 0;
};

// The fill pattern of each bar, by letter position 1..13.
constexpr std::array<int, 13> kBarFillPatterns{1, 3, 10, 5, 9, 1, 3, 10, 5, 9, 1, 3, 10};

}  // namespace mrl
