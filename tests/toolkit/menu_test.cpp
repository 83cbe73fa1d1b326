/*
 * Runs a VerticalMenu against a headless display and checks the command, key and colours it ends
 * with. Input is queued on the display first; process() then consumes it and returns once
 * something ends the menu, so a script must finish with such an event. The MainMenu fixture puts
 * three items on rows 2 to 4. One menu object lives through a whole test, so the current item
 * carries over from one process() call to the next.
 */
#include "platform/toolkit/menu.h"

#include "tests/toolkit/toolkit_fixture.h"

namespace mrl::tk {
namespace {

using MenuTest = testing::ToolkitTest;

class MainMenu : public MenuTest {
protected:
    VerticalMenu menu{console, Rect{2, 2, 44, 4}, palette};
    void SetUp() override {
        // The 9 is the one-based place of the hot letter: in "display Current" the C is character
        // 9, which lands in screen column 2 + 9 - 1 = 10.
        menu.addItem("display Current grade average graphs", 9, 1);
        menu.addItem("display Prior period grade average graphs", 9, 2);
        menu.addItem("display Year-end grade average graphs", 9, 3);
        menu.commands().setMouse(true);
        display.setMouse(true);
    }
};

TEST_F(MainMenu, HotLettersSelectAtOnceInEitherCase) {
    struct Case {
        char typed;
        int key;
    };
    for (Case c : {Case{'p', 2}, Case{'P', 2}, Case{'y', 3}, Case{'C', 1}}) {
        display.keys(std::string(1, c.typed));
        menu.process();
        EXPECT_EQ(menu.lastCommand(), Command::Select) << c.typed;
        EXPECT_EQ(menu.selectedKey(), c.key) << c.typed;
        // No Enter was queued and nothing is left in the script, so the letter alone ended
        // process().
        EXPECT_EQ(display.scriptLeft(), 0u);
    }
}

TEST_F(MainMenu, ArrowsMoveWithWrapAndEnterSelects) {
    display.key(keys::Up).key(keys::Enter);
    menu.process();
    EXPECT_EQ(menu.selectedKey(), 3);
    // The menu still stands on item 3, so two Downs go from 3 to 1 by wrapping, then to 2.
    display.key(keys::Down).key(keys::Down).key(keys::Enter);
    menu.process();
    EXPECT_EQ(menu.lastCommand(), Command::Select);
    EXPECT_EQ(menu.selectedKey(), 2);
    // An unknown letter does nothing.
    display.keys("z").key(keys::Enter);
    menu.process();
    EXPECT_EQ(menu.selectedKey(), 2);
}

TEST_F(MainMenu, EscapeAndTheRightButtonQuit) {
    display.key(keys::Escape);
    menu.process();
    EXPECT_EQ(menu.lastCommand(), Command::Quit);
    display.mouse(MouseEvent{30, 3, MouseButton::Right, true});
    menu.process();
    EXPECT_EQ(menu.lastCommand(), Command::Quit);
}

TEST_F(MainMenu, LeftClickOnAnItemSelectsItAndOutsideDoesNothing) {
    display.mouse(MouseEvent{60, 3, MouseButton::Left, true})   // outside the menu
        .mouse(MouseEvent{10, 3, MouseButton::Left, false})     // a release
        .mouse(MouseEvent{10, 4, MouseButton::Left, true});
    // Row 3 would give key 2 and row 4 gives key 3, so the result also shows that the release was
    // passed over.
    menu.process();
    EXPECT_EQ(menu.lastCommand(), Command::Select);
    EXPECT_EQ(menu.selectedKey(), 3);
}

TEST_F(MainMenu, MouseOffPassesClicksOver) {
    menu.commands().setMouse(false);
    display.mouse(MouseEvent{10, 4, MouseButton::Left, true}).key(keys::Enter);
    menu.process();
    EXPECT_EQ(menu.selectedKey(), 1);
}

TEST_F(MainMenu, HelpCommandCallsTheHelpProcedureAndGoesOn) {
    int calls = 0;
    menu.commands().setHelpProc([&](int) { ++calls; });
    display.key(keys::F1).mouse(MouseEvent{10, 3, MouseButton::Both, true}).key(keys::Escape);
    menu.process();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(menu.lastCommand(), Command::Quit);
}

TEST_F(MainMenu, ItemsAreDrawnWithTheCurrentItemAndHotLettersHighlighted) {
    display.key(keys::Down).key(keys::Escape);
    menu.process();
    const TextScreen& s = display.lastText();
    EXPECT_EQ(span(s, 2, 2, 43), "display Current grade average graphs       ");
    EXPECT_EQ(s.at(2, 2).attr, attr(Role::Text));
    EXPECT_EQ(s.at(10, 2).attr, attr(Role::HotLetter));
    EXPECT_EQ(s.at(2, 3).attr, attr(Role::SelectedItem));
    EXPECT_EQ(s.at(44, 3).attr, attr(Role::SelectedItem));
    // Column 10 holds the hot letter of item 2; on the current item the selection colour takes its
    // place.
    EXPECT_EQ(s.at(10, 3).attr, attr(Role::SelectedItem));
}

TEST_F(MenuTest, MenuWithoutItemsReportsAnErrorThroughItsProcedure) {
    VerticalMenu menu(console, Rect{2, 2, 20, 4}, palette);
    int errors = 0;
    menu.setErrorProc([&](int, int, std::string_view) { ++errors; });
    menu.process();
    EXPECT_EQ(menu.lastCommand(), Command::Error);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(menu.selectedKey(), 0);
}

}  // namespace
}  // namespace mrl::tk
