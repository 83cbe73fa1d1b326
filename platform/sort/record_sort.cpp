#include "platform/sort/record_sort.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <limits>
#include <new>

namespace mrl {

namespace {

// A stable merge sort of record numbers that starts from the runs already
// in order: records handed over class by class and period by period come in
// long ordered stretches, and merging a few runs takes far fewer ordering
// tests than sorting from single records. It only ever compares and moves
// numbers that are in the list, so an ordering test that contradicts itself
// gives some order, never a read outside the records.
// Merges the ordered runs [lo, mid) and [mid, hi) of `from` into the same
// places of `to`, stably: of two records in either order, the left one goes
// first. The left run's head that no right record comes before, and the
// right run's tail that the left run's last record does not come after, are
// found by binary search and copied without ordering tests: runs of
// different classes hardly overlap, so most of their merge is two copies.
template <typename Before>
void mergeRuns(const std::uint32_t* from, std::size_t lo, std::size_t mid, std::size_t hi, std::uint32_t* to,
               const Before& before) {
    if (mid == hi) {  // a last run with no partner
        std::copy(from + lo, from + mid, to + lo);
        return;
    }
    const std::uint32_t* headEnd =
        std::upper_bound(from + lo, from + mid, from[mid], [&](std::uint32_t r, std::uint32_t l) { return before(r, l); });
    const std::uint32_t* tailStart = std::lower_bound(from + mid, from + hi, from[mid - 1],
                                                      [&](std::uint32_t r, std::uint32_t l) { return before(r, l); });
    std::uint32_t* out = std::copy(from + lo, headEnd, to + lo);
    const std::uint32_t *a = headEnd, *b = from + mid;
    while (a < from + mid && b < tailStart) *out++ = before(*b, *a) ? *b++ : *a++;
    out = std::copy(a, from + mid, out);
    out = std::copy(b, tailStart, out);
    std::copy(tailStart, from + hi, out);
}

template <typename Before>
void naturalMergeSort(std::vector<std::uint32_t>& order, const Before& before) {
    const std::size_t n = order.size();
    if (n < 2) return;
    // Run starts; a run goes on while no record comes before the one ahead of it.
    std::vector<std::size_t> runs{0};
    for (std::size_t i = 1; i < n; ++i)
        if (before(order[i], order[i - 1])) runs.push_back(i);
    runs.push_back(n);

    std::vector<std::uint32_t> other(n);
    std::vector<std::uint32_t>* from = &order;
    std::vector<std::uint32_t>* to = &other;
    while (runs.size() > 2) {
        std::vector<std::size_t> merged{0};
        for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
            const std::size_t lo = runs[r], mid = runs[r + 1];
            const std::size_t hi = r + 2 < runs.size() ? runs[r + 2] : mid;
            mergeRuns(from->data(), lo, mid, hi, to->data(), before);
            merged.push_back(hi);
        }
        if (merged.back() != n) merged.push_back(n);
        runs = std::move(merged);
        std::swap(from, to);
    }
    if (from != &order) order = std::move(*from);
}

}  // namespace

SortEngine::SortEngine(std::size_t maxRecords, std::size_t recordLength) : max_(maxRecords), length_(recordLength) {}

int SortEngine::run(const Step& input, const Before& before, const Step& output) {
    if (length_ == 0 || max_ > std::numeric_limits<std::uint32_t>::max() || max_ > MaxStorage / length_)
        return sortstatus::NoStorage;
    try {
        storage_.reset(new std::uint8_t[max_ * length_]);
        order_.clear();
        order_.reserve(max_);
    } catch (const std::bad_alloc&) {
        return sortstatus::NoStorage;
    }
    count_ = 0;
    next_ = 0;

    // The phase goes back to idle however a step leaves (a step may end the program).
    struct Idle {
        Phase& phase;
        ~Idle() { phase = Phase::Idle; }
    } idle{phase_};

    phase_ = Phase::Input;
    if (input) input(*this);

    const std::uint8_t* base = storage_.get();
    const std::size_t len = length_;
    naturalMergeSort(order_, [&](std::uint32_t a, std::uint32_t b) {
        return before && before(base + std::size_t{a} * len, base + std::size_t{b} * len);
    });

    phase_ = Phase::Output;
    if (output) output(*this);
    return sortstatus::Ok;
}

bool SortEngine::release(const void* record) {
    if (phase_ != Phase::Input || count_ >= max_ || record == nullptr) return false;
    std::memcpy(storage_.get() + count_ * length_, record, length_);
    order_.push_back(static_cast<std::uint32_t>(count_));
    ++count_;
    return true;
}

bool SortEngine::retrieve(void* record) {
    if (phase_ != Phase::Output || next_ >= order_.size() || record == nullptr) return false;
    std::memcpy(record, storage_.get() + std::size_t{order_[next_]} * length_, length_);
    ++next_;
    return true;
}

int sortRecords(std::size_t maxRecords, std::size_t recordLength, const SortEngine::Step& input,
                const SortEngine::Before& before, const SortEngine::Step& output) {
    SortEngine engine(maxRecords, recordLength);
    return engine.run(input, before, output);
}

}  // namespace mrl
