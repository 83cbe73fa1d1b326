#pragma once
// The help window over a help file: a topic index (a list of topic names)
// and a topic view with cross-references, each in the same framed window
// with its own header, "more" indicator and scroll bar.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/commands.h"
#include "platform/toolkit/help_file.h"
#include "platform/toolkit/list_cursor.h"
#include "platform/toolkit/window.h"

namespace mrl::tk {

// A text centred in the bottom edge of the frame that tells there is more
// above or below. Positions are 1-based within text; at a position the
// indicator is shown when there is more in its direction, blanks otherwise;
// the separator shows only when both indicators do.
struct MoreIndicator {
    std::string text;
    std::string up;
    int upPosition = 0;
    std::string down;
    int downPosition = 0;
    std::string separator;
    int separatorPosition = 0;  // 0: none
};

// The text the bottom edge shows for the indicator in the given state; empty
// when there is nothing more in either direction.
std::string moreIndicatorText(const MoreIndicator& more, bool moreAbove, bool moreBelow);

struct ScrollBarRange {
    std::int32_t low = 0;
    std::int32_t high = 2147483647;
};

class HelpWindow {
public:
    // Opens and reads the help file; status() is 0, 2 (no such file),
    // 5 (cannot be read), 8 (no memory, or too large), 11 (not a help file),
    // or BadGeometry when the framed window does not fit.
    HelpWindow(Console& console, Rect interior, const Palette& palette, const std::filesystem::path& file);
    // The same over a document already in memory.
    HelpWindow(Console& console, Rect interior, const Palette& palette, HelpDocument document);

    [[nodiscard]] std::uint16_t status() const { return status_; }
    CommandProcessor& commands() { return commands_; }
    Window& window() { return window_; }
    [[nodiscard]] const HelpDocument& document() const { return doc_; }

    void setFrameStyle(FrameStyle style) { window_.setFrameStyle(style); }
    void setIndexHeader(std::string text) { indexHeader_ = std::move(text); }
    void setIndexMore(MoreIndicator more) { indexMore_ = std::move(more); }
    void setIndexScrollBar(std::optional<ScrollBarRange> range) { indexBar_ = range; }
    // Topic headers are the name with a blank on each side, cut to this length.
    void setTopicHeaderLimit(int maxLength) { topicHeaderLimit_ = maxLength; }
    void setTopicMore(MoreIndicator more) { topicMore_ = std::move(more); }
    void setTopicScrollBar(std::optional<ScrollBarRange> range) { topicBar_ = range; }
    // When on, Escape in a topic goes back to the index (the caller's loop
    // decides). The toolkit's default is off, and the program leaves it so.
    [[nodiscard]] bool backToIndexOnQuit() const { return backToIndex_; }

    // Shows the topic index and takes input until a topic is chosen (Select,
    // see selectedTopic), the index is quit (Escape, right button: Quit) or
    // an error ends it (Error).
    Command showIndex();
    [[nodiscard]] int selectedTopic() const { return selected_; }  // 0-based
    // Shows a topic and takes input: arrows, PgUp/PgDn, Home/End scroll;
    // Tab/Shift+Tab move between cross-references, Enter or a click follows
    // one, Backspace goes back; ends with Quit (Escape, right button) or
    // Error (no such topic). The topic shown last is currentTopic().
    Command showTopic(int topic);
    [[nodiscard]] int currentTopic() const { return topic_; }
    // Takes the window off the screen (what was under it comes back).
    void close();

private:
    void prepareFrame(const std::string& header);
    void drawIndex(const ListCursor& list);
    void drawTopic();
    void drawMore(const MoreIndicator& more, bool above, bool below);
    void drawScrollBar(const std::optional<ScrollBarRange>& range, int position, int count);
    [[nodiscard]] int visibleRows() const;
    void keepRefInView();
    void stepRef(int direction);
    void openTopic(int topic, int topLine);

    Console& console_;
    Window window_;
    CommandProcessor commands_;
    std::uint16_t status_ = 0;
    HelpDocument doc_;
    std::string indexHeader_ = " Topic Index ";
    MoreIndicator indexMore_;
    std::optional<ScrollBarRange> indexBar_;
    int topicHeaderLimit_ = 65;
    MoreIndicator topicMore_;
    std::optional<ScrollBarRange> topicBar_;
    const bool backToIndex_ = false;
    int indexCurrent_ = 0;
    int selected_ = 0;
    int topic_ = 0;
    int topLine_ = 0;
    int refLine_ = -1;  // the selected cross-reference: line and number within the line
    int refIndex_ = -1;
    std::vector<std::pair<int, int>> history_;  // topic and first line seen before
    CursorState savedCursor_;                   // the cursor as it was when the window came up
};

}  // namespace mrl::tk
