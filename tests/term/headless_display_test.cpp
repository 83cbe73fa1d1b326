/*
 * Feeds scripted keys through a Console and checks that they come out in order, that written text
 * shows by the first wait, and that the fourth wait throws yet still counts.
 */
#include "platform/console/headless_display.h"

#include <gtest/gtest.h>

namespace mrl {
namespace {

TEST(HeadlessDisplay, ScriptDrivesConsoleAndEndsClearly) {
    HeadlessDisplay display;
    display.keys("a\r").key(keys::F1);
    Console console(display);
    console.screen().write(1, 1, "Hello", 0x1E);
    EXPECT_EQ(console.waitKey(), keys::ch('a'));
    EXPECT_EQ(display.row(1).substr(0, 5), "Hello");
    EXPECT_EQ(console.waitKey(), keys::Enter);
    EXPECT_EQ(console.waitKey(), keys::F1);
    EXPECT_THROW(console.waitKey(), ScriptExhausted);
    EXPECT_EQ(display.textWaits().size(), 4u);
}

}  // namespace
}  // namespace mrl
