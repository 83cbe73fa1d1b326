#pragma once
// The colours of toolkit objects: the program's table of 31 attribute pairs,
// each entry serving one fixed role, and the colour choice that picks the
// colour or the monochrome value of a pair.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/text/text_screen.h"

namespace mrl::tk {

using ColorTable = std::array<AttrPair, 31>;

// The role of each entry of the colour table, in table order.
enum class Role : std::uint8_t {
    Text = 0,              // window interiors, ordinary items
    Control = 1,
    Frame = 2,             // frame lines
    Header = 3,            // frame headers
    Shadow = 4,            // see-through shadows
    Highlight = 5,
    Prompt = 6,
    SelectedPrompt = 7,    // the line editor's prompt while it edits
    ProtectedPrompt = 8,
    Field = 9,
    SelectedField = 10,    // the line editor's field while it edits
    ProtectedField = 11,
    ScrollBar = 12,
    Slider = 13,
    HotSpot = 14,
    Block = 15,
    Marker = 16,
    Delimiter = 17,
    SelectedDelimiter = 18,
    ProtectedDelimiter = 19,
    SelectedItem = 20,     // the current item of a menu or pick list
    ProtectedItem = 21,
    HotLetter = 22,        // the hot letter of a menu item
    MarkedItem = 23,       // a marked pick-list item that is not current
    MarkedSelectedItem = 24,  // a marked pick-list item that is current
    HelpText = 25,         // topic text of the help window
    HelpBold = 26,
    HelpItalic = 27,
    CrossRef = 28,         // a cross-reference of a help topic
    SelectedCrossRef = 29, // the cross-reference that Enter follows
    MousePointer = 30,
};

struct Palette {
    ColorTable colors{};
    AttrChoice choice{};

    [[nodiscard]] std::uint8_t attr(Role role) const {
        return choice.pick(colors[static_cast<std::size_t>(role)]);
    }
    [[nodiscard]] std::uint8_t attr(AttrPair pair) const { return choice.pick(pair); }
};

}  // namespace mrl::tk
