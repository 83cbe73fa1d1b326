#pragma once
// The paper under the print head: the form being printed, as tall as the
// printer's form length and as wide as its print line, with the few rows
// below its end that a line of image data printed across the perforation
// puts on the next form. Only this form is held, so memory stays bounded
// however long the stream.
#include <cstdint>
#include <vector>

#include "printing/print_stream.h"

namespace mrl {

class FormCanvas {
public:
    explicit FormCanvas(int formRows) : formRows_(formRows) {}

    [[nodiscard]] int formRows() const { return formRows_; }
    // A new form length, from the row the paper stands at (the new top of
    // form); rows above it must have been handed on first (takeRowsAbove).
    void setFormRows(int rows) { formRows_ = rows; }

    // A dot at column x (< kLineDots) of dot row `row` of this form (rows
    // from formRows() on lie on the next form).
    void set(int x, int row);
    // A line of image data lays its pins over `rows` rows from `row`, across
    // the columns [0, `extent`): the page is printed that far, dots or not.
    void cover(int row, int rows, int extent);

    // Whether anything was laid on the rows above `row`.
    [[nodiscard]] bool printedAbove(int row) const;
    // The rows above `row` as a page (as wide and tall as what covers them,
    // with the form's length), taken off: the rows from `row` on move up to
    // the top.
    PrintedPage takeRowsAbove(int row);
    // Whether rows from the form's end on were covered (printed across the
    // perforation).
    [[nodiscard]] bool spillsOver() const { return static_cast<int>(extent_.size()) > formRows_; }

private:
    void grow(int rows);

    int formRows_;
    std::vector<std::uint8_t> dots_;  // kLineDots a row
    std::vector<int> extent_;         // a row's covered width, 0 where nothing was laid
};

}  // namespace mrl
