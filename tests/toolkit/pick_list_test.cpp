/*
 * Scripts keys and mouse events for a PickList and checks which items end up marked, which one is
 * current and what the screen shows. Items are numbered from 1, and nameOf supplies the text for a
 * number. As with any scripted run, the events must be queued before process() and end with one
 * that closes the list, here Enter, Escape or the right button. shown() gives the screen at the
 * last wait, while console.screen() is the live one, which matters once a list has been erased.
 */
#include "platform/toolkit/pick_list.h"

#include <vector>

#include "platform/toolkit/status.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace mrl::tk {
namespace {

using PickListTest = testing::ToolkitTest;

std::string nameOf(int n) { return "CLASS" + std::to_string(n); }

class ClassList : public PickListTest {
protected:
    // Interior 2..9 x 5..8: four rows, item width 8 (markers + six characters).
    PickList make(int count) {
        PickList list(console, Rect{2, 5, 9, 8}, palette, 8, count, nameOf);
        list.setMarkers(0x10, 0x11);
        return list;
    }
};

TEST_F(ClassList, MarkingKeysAndEnumerationInListOrder) {
    struct Case {
        std::vector<Key> keys;
        std::vector<int> marked;
    };
    // Space toggles, Insert only marks and Delete only unmarks, and none of them moves the current
    // item. In the third case item 3 is marked before item 1, yet {1, 3} is expected: enumeration
    // follows the list, not the order of marking.
    const Case cases[] = {
        {{keys::Space}, {1}},
        {{keys::Space, keys::Space}, {}},
        {{keys::Down, keys::Down, keys::Insert, keys::Up, keys::Up, keys::Insert}, {1, 3}},
        {{keys::Insert, keys::Insert}, {1}},
        {{keys::Insert, keys::Delete, keys::Delete}, {}},
        {{keys::CtrlEnter}, {1, 2, 3, 4, 5, 6}},
        {{keys::CtrlEnter, keys::CtrlEnter}, {}},
        {{keys::End, keys::Space, keys::CtrlEnter}, {}},  // some marked: Ctrl+Enter unmarks all
        {{keys::End, keys::Space, keys::Home, keys::Space}, {1, 6}},
    };
    for (const Case& c : cases) {
        PickList list = make(6);
        for (Key k : c.keys) display.key(k);
        display.key(keys::Enter);
        list.process();
        EXPECT_EQ(list.lastCommand(), Command::Select);
        EXPECT_EQ(list.markedItems(), c.marked) << "case with " << c.keys.size() << " keys";
        EXPECT_EQ(list.markedCount(), static_cast<int>(c.marked.size()));
    }
}

TEST_F(ClassList, MarkedItemsShowTheirMarkers) {
    PickList list = make(3);
    display.key(keys::Space).key(keys::Down).key(keys::Escape);
    list.process();
    EXPECT_EQ(list.lastCommand(), Command::Quit);
    const TextScreen& s = shown();
    // The literal is split because a hex escape swallows every hex digit after it: joined up, the
    // C of CLASS1 would become part of the escape.
    EXPECT_EQ(span(s, 2, 5, 8), "\x10" "CLASS1\x11");
    EXPECT_EQ(span(s, 2, 6, 8), " CLASS2 ");
    EXPECT_EQ(s.at(2, 5).attr, attr(Role::MarkedItem));
    EXPECT_EQ(s.at(2, 6).attr, attr(Role::SelectedItem));
    EXPECT_EQ(s.at(2, 7).attr, attr(Role::Text));
}

TEST_F(ClassList, ScrollsWhenThereAreMoreItemsThanRows) {
    PickList list = make(10);
    display.key(keys::PgDn).key(keys::PgDn).key(keys::PgDn).key(keys::Escape);
    list.process();
    EXPECT_EQ(list.current(), 10);
    // Ten items in four rows: the last full view starts at 10 - 4 + 1 = 7, which puts item 10 on
    // row 8.
    EXPECT_EQ(list.firstVisible(), 7);
    EXPECT_EQ(span(shown(), 3, 8, 6), "CLASS1");  // CLASS10 cut to six characters
    EXPECT_EQ(span(shown(), 3, 5, 6), "CLASS7");

    // Unlike the menu, the list does not wrap: Up on item 1 stays there.
    display.key(keys::Home).key(keys::Up).key(keys::Escape);
    list.process();
    EXPECT_EQ(list.current(), 1);
    EXPECT_EQ(list.firstVisible(), 1);
}

TEST_F(ClassList, MouseClickTogglesAnItemAndTheRightButtonQuits) {
    display.setMouse(true);
    PickList list = make(6);
    list.commands().setMouse(true);
    // Row 7 is item 7 - 5 + 1 = 3. Column 40 lies outside the list and changes nothing, and the
    // right button quits even though row 4 is the frame and not an item.
    display.mouse(MouseEvent{4, 7, MouseButton::Left, true})
        .mouse(MouseEvent{40, 7, MouseButton::Left, true})
        .mouse(MouseEvent{4, 4, MouseButton::Right, true});
    list.process();
    EXPECT_EQ(list.lastCommand(), Command::Quit);
    EXPECT_EQ(list.markedItems(), std::vector<int>{3});
    EXPECT_EQ(list.current(), 3);
}

TEST_F(ClassList, HelpProcedureRunsOnF1) {
    PickList list = make(2);
    int helpAt = 0;
    list.commands().setHelpProc([&](int item) { helpAt = item; });
    display.key(keys::Down).key(keys::F1).key(keys::Escape);
    list.process();
    EXPECT_EQ(helpAt, 2);
}

TEST_F(ClassList, HeaderSitsCentredOnTheTopEdgeAndEraseRestores) {
    paintBackground();
    // This has to be a copy: a reference would follow the live screen and the comparison after
    // erase() would prove nothing.
    const TextScreen before = console.screen();
    PickList list = make(2);
    ASSERT_EQ(list.addHeader("Files"), status::Ok);
    display.key(keys::Escape);
    list.process();
    EXPECT_EQ(span(shown(), 3, 4, 5), "Files");  // interior 2..9: (8 - 5) div 2 = 1 column in
    list.erase();
    EXPECT_EQ(console.screen().save(), before.save());
}

TEST_F(PickListTest, ConstructionFailsWithAStatus) {
    // The lambda may share its name with the namespace: a name in front of :: is looked up among
    // namespaces and types only, so status::Ok below still finds the namespace.
    auto status = [&](Rect r, int width, int count) {
        return PickList(console, r, palette, width, count, nameOf).status();
    };
    EXPECT_EQ(status(Rect{2, 5, 9, 24}, 8, 3), status::Ok);
    EXPECT_EQ(status(Rect{2, 5, 9, 25}, 8, 3), status::BadGeometry);  // frame below the screen
    EXPECT_EQ(status(Rect{2, 5, 9, 24}, 9, 3), status::BadGeometry);  // items wider than the interior
    EXPECT_EQ(status(Rect{2, 5, 9, 24}, 8, 0), status::BadGeometry);  // nothing to pick
    // No key is queued, so process() has to return by itself when construction has failed.
    PickList failed(console, Rect{0, 5, 9, 24}, palette, 8, 3, nameOf);
    failed.process();
    EXPECT_EQ(failed.lastCommand(), Command::Error);
}

TEST_F(PickListTest, SingleChoiceModeSelectsWithoutMarks) {
    PickList list(console, Rect{2, 5, 9, 8}, palette, 8, 3, nameOf, PickMode::Single);
    display.key(keys::Down).key(keys::Space).key(keys::Enter);
    list.process();
    EXPECT_EQ(list.lastCommand(), Command::Select);
    EXPECT_EQ(list.current(), 2);
    EXPECT_EQ(list.markedCount(), 0);
    EXPECT_EQ(span(shown(), 2, 6, 8), "CLASS2  ");
}

}  // namespace
}  // namespace mrl::tk
