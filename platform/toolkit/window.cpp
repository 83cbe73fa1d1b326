/*
 * Draws text-mode windows straight onto the console's screen cells and puts back what they
 * covered. The constructor checks once that the window fits the screen and records the result in
 * status_, which draw, drawFrame and clear test before they touch a cell. The first draw copies
 * the cells under window and shadow, then paints shadow, frame with headers, and interior in that
 * order; erase restores the copy. Overlapping windows therefore have to be erased last drawn
 * first.
 */
#include "platform/toolkit/window.h"

#include <algorithm>

#include "platform/toolkit/status.h"

namespace mrl::tk {

// The values follow the field order of FrameChars, where the lower left corner comes before the
// upper right. Single shares the last return with a value outside the enum.
FrameChars frameChars(FrameStyle style) {
    switch (style) {
    case FrameStyle::Double: return {201, 200, 187, 188, 205, 186};
    case FrameStyle::DoubleHorizontal: return {213, 212, 184, 190, 205, 179};
    case FrameStyle::Single: break;
    }
    return {218, 192, 191, 217, 196, 179};
}

Window::Window(Console& console, Rect interior, const Palette& palette, bool framed)
    : console_(console), interior_(interior), palette_(palette), framed_(framed) {
    // The frame has to fit too: on an 80-column screen a framed interior can span columns 2 to 79
    // at most.
    Rect o = outer();
    const TextScreen& s = console_.screen();
    if (interior.width() < 1 || interior.height() < 1 || o.col1 < 1 || o.row1 < 1 || o.col2 > s.width() ||
        o.row2 > s.height())
        status_ = status::BadGeometry;
}

Rect Window::outer() const {
    if (!framed_) return interior_;
    return Rect{interior_.col1 - 1, interior_.row1 - 1, interior_.col2 + 1, interior_.row2 + 1};
}

std::uint16_t Window::addHeader(std::string_view text, Edge edge, std::optional<AttrPair> attr) {
    // The limit is the outer width, so a header may cover the corners: an interior of 10 columns
    // takes up to 12 characters.
    if (!framed_ || static_cast<int>(text.size()) > outer().width()) return status::BadGeometry;
    headers_.push_back(Header{std::string(text), edge, attr});
    return status::Ok;
}

std::uint16_t Window::addShadow() {
    shadow_ = true;
    return status::Ok;
}

// The window and its shadow, cut to the screen.
Rect Window::savedArea() const {
    Rect r = outer();
    if (shadow_) {
        r.col1 -= 2;
        r.row2 += 1;
    }
    const TextScreen& s = console_.screen();
    r.col1 = std::max(r.col1, 1);
    r.row1 = std::max(r.row1, 1);
    r.col2 = std::min(r.col2, s.width());
    r.row2 = std::min(r.row2, s.height());
    return r;
}

void Window::drawShadow() {
    TextScreen& s = console_.screen();
    const std::uint8_t attr = palette_.attr(Role::Shadow);
    Rect o = outer();
    auto shade = [&](int col, int row) {
        if (col < 1 || row < 1 || col > s.width() || row > s.height()) return;
        Cell c = s.at(col, row);
        c.attr = attr;
        s.put(col, row, c);
    };
    // With an outer rectangle of columns 10 to 20 and rows 5 to 8, this shades columns 8 and 9 on
    // rows 6 to 9, and the loop below shades columns 10 to 18 on row 9. Only the attribute
    // changes, so the characters stay readable.
    for (int row = o.row1 + 1; row <= o.row2 + 1; ++row) {
        shade(o.col1 - 2, row);
        shade(o.col1 - 1, row);
    }
    for (int col = o.col1; col <= o.col2 - 2; ++col) shade(col, o.row2 + 1);
}

void Window::draw() {
    if (status_ != status::Ok) return;
    // A redraw must not save again, or erase would put back the window's own picture. The area is
    // fixed here, so a shadow has to be added before the first draw.
    if (!drawn_) {
        saved_ = savedArea();
        under_ = console_.screen().saveRect(saved_.col1, saved_.row1, saved_.col2, saved_.row2);
        drawn_ = true;
    }
    if (shadow_) drawShadow();
    drawFrame();
    clear();
}

void Window::drawFrame() {
    if (!framed_ || status_ != status::Ok) return;
    TextScreen& s = console_.screen();
    const FrameChars f = frameChars(style_);
    const std::uint8_t attr = palette_.attr(Role::Frame);
    Rect o = outer();
    for (int col = o.col1 + 1; col < o.col2; ++col) {
        s.put(col, o.row1, Cell{f.horizontal, attr});
        s.put(col, o.row2, Cell{f.horizontal, attr});
    }
    for (int row = o.row1 + 1; row < o.row2; ++row) {
        s.put(o.col1, row, Cell{f.vertical, attr});
        s.put(o.col2, row, Cell{f.vertical, attr});
    }
    s.put(o.col1, o.row1, Cell{f.upperLeft, attr});
    s.put(o.col1, o.row2, Cell{f.lowerLeft, attr});
    s.put(o.col2, o.row1, Cell{f.upperRight, attr});
    s.put(o.col2, o.row2, Cell{f.lowerRight, attr});
    for (const Header& h : headers_) {
        const int len = static_cast<int>(h.text.size());
        // A header of 5 in an interior of 20 starts 7 columns in; one two wider than the interior
        // gives -2 / 2 = -1 and starts on the corner.
        const int col = interior_.col1 + (interior_.width() - len) / 2;
        const int row = h.edge == Edge::Top ? o.row1 : o.row2;
        s.write(std::max(col, o.col1), row, h.text, h.attr ? palette_.attr(*h.attr) : palette_.attr(Role::Header));
    }
}

void Window::erase() {
    if (!drawn_) return;
    console_.screen().restoreRect(saved_.col1, saved_.row1, saved_.col2, saved_.row2, under_);
    under_.clear();
    drawn_ = false;
}

void Window::write(int col, int row, std::string_view text, std::uint8_t attr) {
    if (row < 1 || row > interior_.height() || col > interior_.width()) return;
    TextScreen& s = console_.screen();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A column below 1 cuts the text on the left: "abcd" at column -1 shows "cd" in columns 1
        // and 2.
        const int c = col + static_cast<int>(i);
        if (c > interior_.width()) break;
        if (c >= 1) s.put(screenCol(c), screenRow(row), Cell{static_cast<std::uint8_t>(text[i]), attr});
    }
}

void Window::clear(std::uint8_t attr) {
    if (status_ != status::Ok) return;
    console_.screen().fill(interior_.col1, interior_.row1, interior_.col2, interior_.row2, ' ', attr);
}

}  // namespace mrl::tk
