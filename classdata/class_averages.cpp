/*
 * Turns one student's row of scores into an average, and does so for the students of a class file.
 * A single pass over the assignments gathers sums per category and overall, along with the lowest
 * scores; the drops are then taken out of those sums before either grading method reads them.
 * LoadClassAverages relies on ReadClassHeader to fill the header and assignments and to leave the
 * file at the first student record, then reads on from there and closes the file. The unrounded
 * and the rounded average are kept side by side, the second derived from the first.
 */
#include "classdata/class_averages.h"

#include <cstdint>
#include <vector>

#include "base/real6.h"
#include "base/text.h"
#include "classdata/class_file.h"

namespace mrl {
namespace {

// The largest 16-bit value, so no score is above it and a free place gives way to whatever score
// comes.
constexpr std::int16_t kFreePosition = 32767;  // an empty place in a lowest-scores list
// A drop count is a single digit, so nine places are enough.
constexpr int kMaxDrops = 9;

struct Lowest {
    std::int16_t score = kFreePosition;
    std::int16_t maxPoints = 0;
};

// The working values of one student.
struct Tally {
    // Counts only scores that can be dropped: extra credit is left out here but included in total.
    std::array<std::int16_t, kUsedCategories> count{};
    std::array<std::int32_t, kUsedCategories> total{};
    std::array<std::array<Lowest, kMaxDrops>, kUsedCategories> lowest{};
    std::int32_t scoreTotal = 0;
    std::int32_t maximumTotal = 0;
    std::int16_t bonusTotal = 0;  // 16-bit, wrapping
};

// Keeps the d lowest (score, maximum) pairs in ascending order; a score equal
// to a listed one goes in front of it, so the later assignment counts lower.
void enterLowest(std::array<Lowest, kMaxDrops>& list, int d, std::int16_t score, std::int16_t maxPoints) {
    // With d = 2 and the list 60, 70, a score of 65 replaces 70; a score of 50 moves 60 up and
    // pushes 70 out. With d = 0 nothing is kept.
    for (int p = 0; p < d; ++p) {
        if (list[static_cast<std::size_t>(p)].score < score) continue;
        for (int q = d - 1; q > p; --q) list[static_cast<std::size_t>(q)] = list[static_cast<std::size_t>(q - 1)];
        list[static_cast<std::size_t>(p)] = {score, maxPoints};
        return;
    }
}

Real6 half() { return Real6::fromInt(1) / Real6::fromInt(2); }

// One half added, then the fraction dropped toward zero. Results beyond the
// 16-bit range (only from absurd scores or maxima) stay at its ends instead
// of wrapping round to the other sign.
std::int16_t roundHalfUp(Real6 value) {
    // 89.5 becomes 90.0 and gives 90; 89.4 becomes 89.9 and gives 89.
    std::int64_t whole = (value + half()).trunc();
    if (whole > INT16_MAX) return INT16_MAX;
    if (whole < INT16_MIN) return INT16_MIN;
    return static_cast<std::int16_t>(whole);
}

}  // namespace

Real6 StudentAverageBeforeRounding(const ClassSlot& slot, const ClassHeader& header,
                                   const AssignmentTable& assignments, const ScoreRow& scores) {
    Tally t;
    for (std::size_t c = 0; c < assignments.size(); ++c) {
        const std::int16_t s = scores[c];
        const AssignmentEntry& a = assignments[c];
        // The -1 must be skipped before any sum, or a missing score would take a point away. An
        // assignment without a category counts nowhere, even under the points method.
        if (s == -1 || a.categoryIndex == kNoCategory) continue;
        // Tested before extra credit and before the index is used: the tally arrays have no place
        // for category 12.
        if (a.categoryIndex == kBonusCategory) {
            t.bonusTotal = static_cast<std::int16_t>(t.bonusTotal + s);
            continue;
        }
        const auto k = static_cast<std::size_t>(a.categoryIndex);
        // Extra credit adds points but no maximum, and it cannot be dropped: 45 of 50 plus 5 extra
        // points makes 50 of 50.
        if (!a.isExtraCredit) {
            ++t.count[k];
            t.maximumTotal += a.maxPoints;
            enterLowest(t.lowest[k], slot.drops(a.categoryIndex), s, a.maxPoints);
        }
        t.scoreTotal += s;
        t.total[k] += s;
    }

    for (int category = 0; category < kUsedCategories; ++category) {
        const auto k = static_cast<std::size_t>(category);
        const int d = slot.drops(category);
        // Drops apply only when at least one score would remain: with d = 2, two scores are both
        // kept, while three leave one. This also ensures that all d places are filled, so the
        // free-place value is never subtracted.
        if (t.count[k] <= d) continue;
        for (int p = 0; p < d; ++p) {
            const Lowest& dropped = t.lowest[k][static_cast<std::size_t>(p)];
            t.total[k] -= dropped.score;
            t.scoreTotal -= dropped.score;
            t.maximumTotal -= dropped.maxPoints;
            --t.count[k];
        }
    }

    const Real6 hundred = Real6::fromInt(100);
    Real6 accumulator;
    if (header.gradingMethod == "G") {
        std::array<std::int16_t, kUsedCategories> mean{};
        accumulator = Real6::fromInt(t.bonusTotal);
        for (std::size_t k = 0; k < mean.size(); ++k) {
            if (t.count[k] <= 0) continue;
            // The mean is rounded before it is weighted: 179 over 2 scores is 89.5, taken as 90,
            // and a weight of 40 adds 36.
            mean[k] = roundHalfUp(Real6::fromInt(t.total[k]) / Real6::fromInt(t.count[k]));
            std::int32_t product = std::int32_t{mean[k]} * slot.categoryWeight[k];
            accumulator += Real6::fromInt(product) / hundred;
        }
        // A used category without scores counts with the mean of the first
        // category whose mean is positive.
        std::size_t first = 0;
        // If no mean is positive, first stays 0 and the mean of category 0 is used.
        for (std::size_t k = 0; k < mean.size(); ++k) {
            if (mean[k] > 0) {
                first = k;
                break;
            }
        }
        for (std::size_t k = 0; k < mean.size(); ++k) {
            // With weights 60 and 40 and a mean of 80 in the first category only, the second adds
            // 32 to the 48, giving 80 instead of 48.
            if (t.count[k] != 0 || slot.categoryName[k].empty()) continue;
            std::int32_t product = std::int32_t{mean[first]} * slot.categoryWeight[k];
            accumulator += Real6::fromInt(product) / hundred;
        }
    } else if (t.maximumTotal > 0) {
        // The maximum is tested first to avoid dividing by zero. Bonus points are added after
        // scaling, so each is worth a whole percentage point.
        accumulator = Real6::fromInt(t.scoreTotal) / Real6::fromInt(t.maximumTotal) * hundred +
                      Real6::fromInt(t.bonusTotal);
    }
    if (accumulator > hundred) accumulator = hundred;
    return accumulator;
}

std::int16_t StudentAverage(const ClassSlot& slot, const ClassHeader& header, const AssignmentTable& assignments,
                            const ScoreRow& scores) {
    return roundHalfUp(StudentAverageBeforeRounding(slot, header, assignments, scores));
}

bool LoadClassAverages(Dos& dos, ClassData& data, int slotIndex) {
    // Must come before the table is touched, so that a failure leaves the previous class's
    // students in place.
    if (!ReadClassHeader(dos, data, slotIndex)) return false;
    const ClassSlot& slot = data.slots[static_cast<std::size_t>(slotIndex)];
    StudentTable& table = data.students;
    table.studentCount = 0;
    std::vector<std::uint8_t> r(formats::classfile::kRecordSize);
    for (int i = 0; i < data.studentRecords; ++i) {
        data.classFile->read(r.data());
        const StudentRecord student = StudentRecordFromImage(r.data());
        // The record has already been read, so skipping it keeps the file in step. Table indexes
        // therefore run without gaps and may differ from record positions.
        if (student.studentName.empty()) continue;
        const auto n = static_cast<std::size_t>(table.studentCount);
        table.studentName[n] = student.studentName;
        table.unrounded[n] = StudentAverageBeforeRounding(slot, data.header, data.assignments, student.scores);
        table.average[n] = roundHalfUp(table.unrounded[n]);
        ++table.studentCount;
    }
    data.classFile->close();
    data.classFile.reset();
    return true;
}

}  // namespace mrl
