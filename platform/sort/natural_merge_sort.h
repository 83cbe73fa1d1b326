#pragma once
// The sort engine's ordering of its records (by their places in storage),
// kept in a header so that the ordering test a run is given is compiled
// into the merge loops.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace mrl::sortdetail {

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

// A stable merge sort of record places that starts from the runs already
// in order: records handed over class by class and period by period come in
// long ordered stretches, and merging a few runs takes far fewer ordering
// tests than sorting from single records. It only ever compares and moves
// places that are in the list, so an ordering test that contradicts itself
// gives some order, never a read outside the records.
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

}  // namespace mrl::sortdetail
