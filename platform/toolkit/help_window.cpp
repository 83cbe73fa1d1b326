/*
 * Shows a help document in a window through two loops: showIndex picks a topic by name, and
 * showTopic scrolls a topic, follows its cross-references and goes back. Each pass draws, waits
 * for one command and changes the state for the next drawing. The constructors settle status_, and
 * both loops return Error unless it is Ok. The window stays up when a loop returns, so that the
 * other can reuse it, until close erases it and puts the cursor back.
 */
#include "platform/toolkit/help_window.h"

#include <algorithm>
#include <new>

#include "base/text.h"
#include "platform/toolkit/status.h"

namespace mrl::tk {
namespace {

constexpr std::uint8_t kBarUp = 30, kBarDown = 31, kBarTrack = 176, kBarSlider = 178;
constexpr int kTextMargin = 2;  // interior column where topic text and index names start

// Positions count from 1, and a position below 1 leaves the piece out. A piece that is not shown
// is written as blanks of its own length, so the rest of the text does not shift. With the text
// "More", position 6 and a one-character piece, the text first grows to 6 characters.
void place(std::string& text, int position, const std::string& piece, bool shown) {
    if (position < 1) return;
    const auto at = static_cast<std::size_t>(position - 1);
    if (text.size() < at + piece.size()) text.resize(at + piece.size(), ' ');
    text.replace(at, piece.size(), shown ? piece : std::string(piece.size(), ' '));
}

}  // namespace

std::string moreIndicatorText(const MoreIndicator& more, bool moreAbove, bool moreBelow) {
    // An empty result tells drawMore to leave the frame line as it is.
    if (!moreAbove && !moreBelow) return {};
    std::string text = more.text;
    place(text, more.upPosition, more.up, moreAbove);
    place(text, more.downPosition, more.down, moreBelow);
    if (more.separatorPosition > 0) place(text, more.separatorPosition, more.separator, moreAbove && moreBelow);
    return text;
}

HelpWindow::HelpWindow(Console& console, Rect interior, const Palette& palette, const std::filesystem::path& file)
    : console_(console), window_(console, interior, palette), commands_(CommandProcessor::forHelp()) {
    // The file is read only after the window came up Ok, so a window error is kept and not
    // overwritten by the file's status.
    status_ = window_.status();
    if (status_ == status::Ok) status_ = readHelpFile(file, doc_);
}

HelpWindow::HelpWindow(Console& console, Rect interior, const Palette& palette, HelpDocument document)
    : console_(console),
      window_(console, interior, palette),
      commands_(CommandProcessor::forHelp()),
      doc_(std::move(document)) {
    status_ = window_.status();
    // A document without topics is refused, so that the index has an entry to select.
    if (status_ == status::Ok && doc_.topics.empty()) status_ = status::NotAHelpFile;
}

void HelpWindow::prepareFrame(const std::string& header) {
    window_.clearHeaders();
    const auto maxHeader = static_cast<std::size_t>(window_.outer().width());
    if (!header.empty()) window_.addHeader(header.substr(0, maxHeader), Edge::Top);
    // The cursor is saved only when the window is about to appear. On later calls it is already
    // hidden, and saving it again would make close bring back a hidden cursor.
    if (!window_.drawn()) {
        savedCursor_ = console_.screen().cursor();
        window_.draw();
    } else {
        // A window already up is wiped and its frame redrawn, which takes away the text and header
        // of the previous view.
        window_.clear();
        window_.drawFrame();
    }
    console_.screen().cursor().hidden = true;
}

void HelpWindow::drawMore(const MoreIndicator& more, bool above, bool below) {
    const std::string text = moreIndicatorText(more, above, below);
    if (text.empty()) return;
    const Rect in = window_.interior();
    const Rect out = window_.outer();
    // The text is centred on the interior and cut to the outer width. In an interior of 40 columns
    // starting at column 10, a text of 10 starts at 10 + (40 - 10) / 2 = 25. One wider than the
    // interior may run over the frame's corners, but does not start left of them.
    const int len = std::min(static_cast<int>(text.size()), out.width());
    const int col = std::max(in.col1 + (in.width() - len) / 2, out.col1);
    console_.screen().write(col, out.row2, text.substr(0, static_cast<std::size_t>(len)),
                            window_.palette().attr(Role::Header));
}

// The bar fills the right edge of the frame between the corners: arrows at
// both ends, the slider placed by position among count positions.
void HelpWindow::drawScrollBar(const std::optional<ScrollBarRange>& range, int position, int count) {
    if (!range) return;
    TextScreen& s = console_.screen();
    const Rect in = window_.interior();
    const int col = window_.outer().col2;
    const std::uint8_t barAttr = window_.palette().attr(Role::ScrollBar);
    const int rows = in.height();
    // Two arrows and a slider need three rows; a lower window gets a plain track.
    if (rows < 3) {
        for (int r = in.row1; r <= in.row2; ++r) s.put(col, r, Cell{kBarTrack, barAttr});
        return;
    }
    s.put(col, in.row1, Cell{kBarUp, barAttr});
    s.put(col, in.row2, Cell{kBarDown, barAttr});
    for (int r = in.row1 + 1; r < in.row2; ++r) s.put(col, r, Cell{kBarTrack, barAttr});
    const int track = rows - 2;
    const long long span = std::max(count - 1, 1);
    // The slider row is the position scaled to the track and rounded to the nearest row. With 11
    // positions, a track of 9 rows and position 6, it is (6 * 8 + 5) / 10 = 5. The span is at
    // least 1, so a single position does not divide by zero, and long long keeps the product from
    // overflowing.
    const int offset = static_cast<int>((static_cast<long long>(std::clamp(position, 0, count)) * (track - 1) + span / 2) /
                                        span);
    // A position equal to count would land below the track: position 11 in the same example gives
    // 9, and the limit of 8 keeps the slider off the lower arrow.
    s.put(col, in.row1 + 1 + std::min(offset, track - 1), Cell{kBarSlider, window_.palette().attr(Role::Slider)});
}

void HelpWindow::drawIndex(const ListCursor& list) {
    const Palette& pal = window_.palette();
    const int width = window_.interior().width();
    for (int r = 0; r < list.rows; ++r) {
        const int item = list.top + r;
        std::string line(static_cast<std::size_t>(width), ' ');
        Role role = Role::Text;
        // Rows past the last topic are still written, as blanks.
        if (item < list.count) {
            const std::string& name = doc_.topics[static_cast<std::size_t>(item)].name;
            // The name is cut to the space after the margin, so the line keeps the interior's
            // width and the selection colour covers the whole row.
            line.replace(kTextMargin - 1, std::min(name.size(), line.size() - (kTextMargin - 1)),
                         name.substr(0, line.size() - (kTextMargin - 1)));
            if (item == list.current) role = Role::SelectedItem;
        }
        window_.write(1, r + 1, line, pal.attr(role));
    }
    // The frame is redrawn before the indicator and the bar because both are written on it. This
    // also removes an old indicator, as drawMore writes nothing when there is no more to show.
    window_.drawFrame();
    drawMore(indexMore_, list.moreAbove(), list.moreBelow());
    drawScrollBar(indexBar_, list.current, list.count);
}

Command HelpWindow::showIndex() {
    if (status_ != status::Ok) return Command::Error;
    prepareFrame(indexHeader_);
    ListCursor list;
    list.count = static_cast<int>(doc_.topics.size());
    list.rows = window_.interior().height();
    list.moveTo(indexCurrent_);
    const Rect in = window_.interior();
    for (;;) {
        drawIndex(list);
        // Noted on each pass, so the index reopens at the same entry even after Quit.
        indexCurrent_ = list.current;
        CommandEvent e = commands_.read(console_);
        switch (e.command) {
        case Command::Select: selected_ = list.current; return Command::Select;
        case Command::Quit: return Command::Quit;
        case Command::Up: list.moveBy(-1); break;
        case Command::Down: list.moveBy(1); break;
        case Command::PageUp: list.pageUp(); break;
        case Command::PageDown: list.pageDown(); break;
        case Command::Home:
        case Command::First: list.moveTo(0); break;
        case Command::End:
        case Command::Last: list.moveTo(list.count - 1); break;
        case Command::MouseLeft: {
            const MouseEvent& m = e.event.mouse;
            // With list.top 5 and the interior starting at row 4, a click on row 6 means item 5 +
            // 6 - 4 = 7. A click on a blank row below the last topic selects nothing.
            if (in.contains(m.col, m.row) && list.top + m.row - in.row1 < list.count) {
                list.moveTo(list.top + m.row - in.row1);
                // The loop will not draw again before the return, so the clicked entry is shown as
                // selected here.
                drawIndex(list);
                indexCurrent_ = list.current;
                selected_ = list.current;
                return Command::Select;
            }
            // The bar pages by halves, its arrows included: with 10 rows from row 4, rows 4 to 8
            // page up and rows 9 to 13 page down.
            if (indexBar_ && m.col == window_.outer().col2 && m.row >= in.row1 && m.row <= in.row2)
                m.row < in.row1 + in.height() / 2 ? list.pageUp() : list.pageDown();
            break;
        }
        case Command::None: {
            // A typed letter moves to the next topic whose name begins with it.
            const char typed = upperCase(static_cast<char>(e.event.key.ch));
            // Extended keys with character 0, control characters and the space start no search.
            if (e.event.key.ch <= ' ') break;
            // The search starts after the current entry and wraps, trying the current one last.
            // With 5 topics and entry 3 current, the order is 4, 0, 1, 2, 3, so typing the same
            // letter again walks through its topics.
            for (int step = 1; step <= list.count; ++step) {
                const int item = (list.current + step) % list.count;
                const std::string& name = doc_.topics[static_cast<std::size_t>(item)].name;
                if (!name.empty() && upperCase(name[0]) == typed) {
                    list.moveTo(item);
                    break;
                }
            }
            break;
        }
        default: break;
        }
    }
}

int HelpWindow::visibleRows() const { return window_.interior().height(); }

void HelpWindow::drawTopic() {
    const HelpTopic& topic = doc_.topics[static_cast<std::size_t>(topic_)];
    const Palette& pal = window_.palette();
    const int width = window_.interior().width();
    const int rows = visibleRows();
    for (int r = 0; r < rows; ++r) {
        const int index = topLine_ + r;
        std::string blank(static_cast<std::size_t>(width), ' ');
        // The row is blanked first, or the end of a longer line shown there before would remain.
        window_.write(1, r + 1, blank, pal.attr(Role::HelpText));
        if (index >= static_cast<int>(topic.lines.size())) continue;
        const HelpLine& line = topic.lines[static_cast<std::size_t>(index)];
        window_.write(kTextMargin, r + 1, line.text, pal.attr(Role::HelpText));
        for (int k = 0; k < static_cast<int>(line.refs.size()); ++k) {
            const HelpRef& ref = line.refs[static_cast<std::size_t>(k)];
            const bool selected = index == refLine_ && k == refIndex_;
            // The reference is written over the same characters of the line in its own colour. Its
            // start counts from 0, so start 0 falls on the column where the line's text begins.
            window_.write(kTextMargin + ref.start, r + 1,
                          line.text.substr(static_cast<std::size_t>(ref.start), static_cast<std::size_t>(ref.length)),
                          pal.attr(selected ? Role::SelectedCrossRef : Role::CrossRef));
        }
    }
    window_.drawFrame();
    const int lines = static_cast<int>(topic.lines.size());
    drawMore(topicMore_, topLine_ > 0, topLine_ + rows < lines);
    // The bar counts the possible top lines, not the lines: 30 lines in 10 rows give 21 positions,
    // 0 to 20. A topic that fits has one position.
    drawScrollBar(topicBar_, topLine_, std::max(lines - rows + 1, 1));
}

// After scrolling: a selected cross-reference that left the view gives way
// to the first one in view.
void HelpWindow::keepRefInView() {
    const HelpTopic& topic = doc_.topics[static_cast<std::size_t>(topic_)];
    const int rows = visibleRows();
    // With no selection refLine_ is -1, which is above any top line, so that case also goes on to
    // look for the first reference in view.
    if (refLine_ >= topLine_ && refLine_ < topLine_ + rows) return;
    refLine_ = refIndex_ = -1;
    for (int l = topLine_; l < topLine_ + rows && l < static_cast<int>(topic.lines.size()); ++l)
        if (!topic.lines[static_cast<std::size_t>(l)].refs.empty()) {
            refLine_ = l;
            refIndex_ = 0;
            return;
        }
}

// Moves to the next (or previous) cross-reference of the topic, wrapping
// around, and scrolls it into view.
void HelpWindow::stepRef(int direction) {
    const HelpTopic& topic = doc_.topics[static_cast<std::size_t>(topic_)];
    // Line and index pairs in reading order, so that a step across lines is a step of one in this
    // list.
    std::vector<std::pair<int, int>> all;
    for (int l = 0; l < static_cast<int>(topic.lines.size()); ++l)
        for (int k = 0; k < static_cast<int>(topic.lines[static_cast<std::size_t>(l)].refs.size()); ++k)
            all.emplace_back(l, k);
    if (all.empty()) return;
    const auto n = static_cast<int>(all.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (all[static_cast<std::size_t>(i)] == std::make_pair(refLine_, refIndex_)) at = i;
    int next;
    // With nothing selected, a step forward begins at the topic's first reference and a step back
    // at its last.
    if (at < 0) next = direction > 0 ? 0 : n - 1;
    else next = ((at + direction) % n + n) % n;
    refLine_ = all[static_cast<std::size_t>(next)].first;
    refIndex_ = all[static_cast<std::size_t>(next)].second;
    const int rows = visibleRows();
    if (refLine_ < topLine_) topLine_ = refLine_;
    if (refLine_ >= topLine_ + rows) topLine_ = refLine_ - rows + 1;
}

void HelpWindow::openTopic(int topic, int topLine) {
    topic_ = topic;
    const HelpTopic& t = doc_.topics[static_cast<std::size_t>(topic)];
    // The limit includes a blank on each side of the name, so 20 leaves 18 characters for it. At
    // least 2 is taken, or the unsigned subtraction below would wrap.
    const auto limit = static_cast<std::size_t>(std::max(topicHeaderLimit_, 2));
    const std::string_view name = std::string_view(t.name).substr(0, limit - 2);
    std::string header(name.size() + 2, ' ');
    name.copy(header.data() + 1, name.size());
    prepareFrame(header);
    const int maxTop = std::max(static_cast<int>(t.lines.size()) - visibleRows(), 0);
    topLine_ = std::clamp(topLine, 0, maxTop);
    // The old selection belongs to the topic shown before. It is dropped only after topLine_ is
    // set, because keepRefInView chooses from the lines in view.
    refLine_ = refIndex_ = -1;
    keepRefInView();
}

Command HelpWindow::showTopic(int topic) {
    if (status_ != status::Ok || topic < 0 || topic >= static_cast<int>(doc_.topics.size())) return Command::Error;
    // Going back ends at the topic this call opened, not at one from an earlier call.
    history_.clear();
    openTopic(topic, 0);
    const Rect in = window_.interior();
    for (;;) {
        drawTopic();
        // Taken anew on each pass, since following a reference or going back changes topic_.
        const HelpTopic& t = doc_.topics[static_cast<std::size_t>(topic_)];
        const int rows = visibleRows();
        const int maxTop = std::max(static_cast<int>(t.lines.size()) - rows, 0);
        CommandEvent e = commands_.read(console_);
        auto follow = [&](int line, int index) {
            const int target = t.lines[static_cast<std::size_t>(line)].refs[static_cast<std::size_t>(index)].topic;
            // The place is stored before openTopic overwrites topic_ and topLine_.
            history_.emplace_back(topic_, topLine_);
            openTopic(target, 0);
        };
        switch (e.command) {
        case Command::Quit: return Command::Quit;
        case Command::Select:
            if (refLine_ >= 0) follow(refLine_, refIndex_);
            break;
        case Command::BackTopic:
            if (!history_.empty()) {
                auto [back, line] = history_.back();
                history_.pop_back();
                // The old top line comes back, but the selection becomes the first reference in
                // view, which need not be the one that was followed.
                openTopic(back, line);
            }
            break;
        case Command::Up: topLine_ = std::max(topLine_ - 1, 0); keepRefInView(); break;
        case Command::Down: topLine_ = std::min(topLine_ + 1, maxTop); keepRefInView(); break;
        case Command::PageUp: topLine_ = std::max(topLine_ - rows, 0); keepRefInView(); break;
        case Command::PageDown: topLine_ = std::min(topLine_ + rows, maxTop); keepRefInView(); break;
        case Command::Home:
        case Command::First: topLine_ = 0; keepRefInView(); break;
        case Command::End:
        case Command::Last: topLine_ = maxTop; keepRefInView(); break;
        case Command::NextRef: stepRef(1); break;
        case Command::PrevRef: stepRef(-1); break;
        case Command::MouseLeft: {
            const MouseEvent& m = e.event.mouse;
            // The bar lies on the frame, outside the interior, so it is tested before clicks
            // outside the interior are dropped.
            if (topicBar_ && m.col == window_.outer().col2 && m.row >= in.row1 && m.row <= in.row2) {
                topLine_ = m.row < in.row1 + in.height() / 2 ? std::max(topLine_ - rows, 0)
                                                             : std::min(topLine_ + rows, maxTop);
                keepRefInView();
                break;
            }
            if (!in.contains(m.col, m.row)) break;
            const int line = topLine_ + m.row - in.row1;
            if (line >= static_cast<int>(t.lines.size())) break;
            // Turns the screen column into a 0-based place in the line's text: with the interior
            // starting at column 10, a click on column 14 gives 14 - 10 + 1 - 2 = 3. The margin
            // column gives -1, which lies before the text.
            const int col = m.col - in.col1 + 1 - kTextMargin;
            const auto& refs = t.lines[static_cast<std::size_t>(line)].refs;
            for (int k = 0; k < static_cast<int>(refs.size()); ++k)
                if (col >= refs[static_cast<std::size_t>(k)].start &&
                    col < refs[static_cast<std::size_t>(k)].start + refs[static_cast<std::size_t>(k)].length) {
                    follow(line, k);
                    break;
                }
            break;
        }
        default: break;
        }
    }
}

void HelpWindow::close() {
    // Without a drawn window there is no saved cursor to put back, so a second close changes
    // nothing.
    if (!window_.drawn()) return;
    window_.erase();
    // Brings back position, shape and visibility together, undoing the hiding done in
    // prepareFrame.
    console_.screen().cursor() = savedCursor_;
}

}  // namespace mrl::tk
