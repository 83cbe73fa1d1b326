/*
 * Collects dots row by row and cuts finished rows off the top as a page. Two arrays work side by
 * side: dots_ holds the marks, extent_ how far each row counts as printed. Page size comes from
 * extent_ alone, so a dot that set places needs a matching cover to be sure of reaching the page.
 */
#include "printing/form_canvas.h"

#include <algorithm>

namespace mrl {

namespace {
constexpr std::size_t kRow = kLineDots;
}

void FormCanvas::grow(int rows) {
    // Both arrays grow together and do not shrink here, so a row index valid in one is valid in
    // the other.
    if (static_cast<int>(extent_.size()) >= rows) return;
    extent_.resize(static_cast<std::size_t>(rows), 0);
    dots_.resize(static_cast<std::size_t>(rows) * kRow, 0);
}

void FormCanvas::set(int x, int row) {
    if (x < 0 || x >= kLineDots || row < 0) return;
    grow(row + 1);
    dots_[static_cast<std::size_t>(row) * kRow + static_cast<std::size_t>(x)] = 1;
}

void FormCanvas::cover(int row, int rows, int extent) {
    if (row < 0 || rows <= 0 || extent <= 0) return;
    grow(row + rows);
    for (int r = row; r < row + rows; ++r)
        extent_[static_cast<std::size_t>(r)] =
            std::max(extent_[static_cast<std::size_t>(r)], std::min(extent, kLineDots));
}

bool FormCanvas::printedAbove(int row) const {
    const auto end = extent_.begin() + std::min<std::ptrdiff_t>(row, static_cast<std::ptrdiff_t>(extent_.size()));
    return std::any_of(extent_.begin(), end, [](int e) { return e > 0; });
}

PrintedPage FormCanvas::takeRowsAbove(int row) {
    PrintedPage page;
    page.formRows = formRows_;
    const int held = std::min(row, static_cast<int>(extent_.size()));
    // Extents of 100, 0 and 40 give a page 100 wide and 3 high; uncovered rows at the end are
    // dropped from the page but still taken off the canvas.
    for (int r = 0; r < held; ++r) {
        const int e = extent_[static_cast<std::size_t>(r)];
        if (e > 0) page.height = r + 1;
        page.width = std::max(page.width, e);
    }
    page.dots.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
    for (int r = 0; r < page.height; ++r)
        std::copy_n(dots_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(r) * kRow), page.width,
                    page.dots.begin() + static_cast<std::ptrdiff_t>(r) * page.width);
    extent_.erase(extent_.begin(), extent_.begin() + held);
    dots_.erase(dots_.begin(), dots_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(held) * kRow));
    return page;
}

}  // namespace mrl
