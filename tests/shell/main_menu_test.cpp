// The whole start-up, menu screen, help and shutdown of the graph program,
// run in-process over the headless display.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include "base/program_exit.h"
#include "shell/start_up_notice.h"
#include "shell_fixture.h"
#include "tests/support/screen_text.h"

namespace mrl {
namespace {

using testing::Machine;

// Columns count from 1 and string positions from 0. A column is one byte here, so cutting by
// position is exact.
std::string text(const TextScreen& s, int col, int row, int length) {
    return s.rowText(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(length));
}

// Runs the program to its end; the exit code, or that of the ProgramExit thrown.
int run(Machine& m, std::vector<std::string> args = {}) {
    // A test that has already called start(), for instance to set report entries, is run with that
    // same program; otherwise it is started here.
    ProgramContext& ctx = m.program ? *m.program : m.start();
    try {
        return runMrlgraph(ctx, args);
    } catch (const ProgramExit& e) {
        // An exit from deep inside the program thus looks to the tests like an ordinary return.
        return e.code;
    }
}

struct Attrs {
    std::uint8_t desktop, banner, text, status, footer, pointer;
};

// Checks the complete menu screen with the start directory as data directory. The text is the same
// for any colours; only the attributes come from the caller. A failing ASSERT leaves this helper
// but not the test that called it.
void expectMenuScreen(const TextScreen& s, const Attrs& a) {
    // Banner: rows 8-11, columns 41-80.
    const std::vector<std::string> banner = {
        "╔══════════════════════════════════════╗",
        "║ Marklore -- Version 4.0              ║",
        "║ (C) 1993 Marklore Classroom Software ║",
        "╚══════════════════════════════════════╝",
    };
    EXPECT_EQ(testing::screenArea(s, 41, 8, 40, 4), banner);
    for (int row = 8; row <= 11; ++row)
        for (int col = 41; col <= 80; ++col) ASSERT_EQ(s.at(col, row).attr, a.banner) << col << "," << row;
    // The column just left of the banner must still be desktop, so a banner drawn one column too
    // wide is noticed.
    EXPECT_EQ(s.at(40, 9).ch, ' ');
    EXPECT_EQ(s.at(40, 9).attr, a.desktop);
    EXPECT_EQ(s.at(60, 15).attr, a.desktop);

    // Menu frame around interior columns 2-44, rows 2-4.
    const std::vector<std::string> menu = {
        "╒══════════MRL Graph -- Main Menu═══════════╕",
        "│display Current grade average graphs       │",
        "│display Prior period grade average graphs  │",
        "│display Year-end grade average graphs      │",
        "╘═══════════Press ESCAPE to exit════════════╛",
    };
    EXPECT_EQ(testing::screenArea(s, 1, 1, 45, 5), menu);
    // The corner and eleven line characters come first, so column 13 holds the "P" of the footer.
    EXPECT_EQ(s.at(13, 5).attr, a.footer);  // "Press ESCAPE to exit"

    // Help line and status line.
    EXPECT_EQ(text(s, 21, 24, 41), "F1  or  Left+Right Mouse Buttons  =  Help");
    EXPECT_EQ(s.at(21, 24).attr, a.text);
    // The help text is 41 characters long and fills columns 21 to 61: this is its last one, and
    // column 20 is already desktop.
    EXPECT_EQ(s.at(61, 24).attr, a.text);
    EXPECT_EQ(s.at(20, 24).attr, a.desktop);
    const std::string status = "Using Data Directory C:\\START";  // 29 characters: from column 26
    // Centred by whole division: (80 - 29) / 2 = 25 blanks on the left, and the remaining 26 on
    // the right.
    EXPECT_EQ(s.rowText(25), std::string(25, ' ') + status + std::string(26, ' '));
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(s.at(col, 25).attr, a.status) << col;
}

TEST(MainMenu, ColourScreenAndNormalEnd) {
    Machine m;
    m.display.key(keys::Escape);
    EXPECT_EQ(run(m), 0);
    // One wait means that nothing, such as an error box, came between the start and the menu.
    ASSERT_EQ(m.display.textWaits().size(), 1u);
    expectMenuScreen(m.display.textWaits()[0], Attrs{0x37, 0x4F, 0x1E, 0x4E, 0x17, 0x4F});
    // The screen found at start-up comes back, and the start-up directory.
    EXPECT_EQ(m.program->console.screen().save(), TextScreen().save());
    EXPECT_EQ(m.currentDirectory(), "C:\\START");
}

TEST(MainMenu, MonochromeWithTheSwitch) {
    Machine m;
    m.display.key(keys::Escape);
    EXPECT_EQ(run(m, {"/m", "..\\DATA"}), 0);
    ASSERT_EQ(m.display.textWaits().size(), 1u);
    const TextScreen& s = m.display.textWaits()[0];
    EXPECT_EQ(s.at(41, 9).attr, 0x70);
    EXPECT_EQ(s.at(21, 24).attr, 0x0F);
    EXPECT_EQ(s.at(1, 25).attr, 0x70);
    EXPECT_EQ(s.at(40, 9).attr, 0x07);
    EXPECT_NE(s.rowText(25).find("Using Data Directory C:\\DATA"), std::string::npos);
    // The run made C:\DATA current, so this holds only if the start directory is restored at the
    // end.
    EXPECT_EQ(m.currentDirectory(), "C:\\START");
}

TEST(MainMenu, DataDirectoryIsCurrentWhileTheMenuIsShown) {
    Machine m;
    m.display.key(keys::Escape);
    std::string atMenu;
    // The callback runs while the program waits for a key, which lets the test look at the
    // directory in the middle of a run.
    m.display.onWait = [&](const HeadlessDisplay&) { atMenu = m.currentDirectory(); };
    EXPECT_EQ(run(m, {"C:\\DATA\\"}), 0);
    EXPECT_EQ(atMenu, "C:\\DATA");
    EXPECT_EQ(m.currentDirectory(), "C:\\START");
}

// The line is centred in 80 columns with the left margin rounded down, so an odd blank goes to the
// right. A text longer than 80 loses its end: 21 characters and a directory of 79 make 100, of
// which 80 stay.
TEST(MainMenu, StatusLineOfLongDirectories) {
    ShellSettings s;
    s.dataDirectory = "C:\\" + std::string(56, 'A');  // 59 characters: the text is 80 long
    EXPECT_EQ(StatusLineText(s), "Using Data Directory " + s.dataDirectory.str());
    s.dataDirectory = "C:\\" + std::string(76, 'B');  // 79 characters: cut at column 80
    EXPECT_EQ(StatusLineText(s), ("Using Data Directory " + s.dataDirectory.str()).substr(0, 80));
    s.dataDirectory = "C:\\" + std::string(55, 'C');  // 79 long: from column 1 ((80-79) div 2 = 0)
    EXPECT_EQ(StatusLineText(s), "Using Data Directory " + s.dataDirectory.str() + " ");
    s.dataDirectory = "C:\\";
    EXPECT_EQ(StatusLineText(s).find("Using"), 28u);  // 24 characters: from column 29
}

// A letter works in either case and needs no Enter. Whatever the report leaves on the screen, the
// menu has to come back unchanged.
TEST(MainMenu, HotLettersStartTheirReportsAtOnce) {
    struct Case {
        char typed;
        int report;
    } cases[] = {{'c', 1}, {'P', 2}, {'p', 2}, {'y', 3}};
    for (const Case& c : cases) {
        Machine m;
        ProgramContext& ctx = m.start();
        int ran = 0;
        TextScreen::Buffer menuScreen;
        auto report = [&](int n) {
            // n is captured by value because it is gone once report() returns, while the function
            // made here runs later, from the menu.
            return [&, n] {
                ran = n;
                menuScreen = ctx.console.screen().save();
                // Overwrites the whole screen after the copy is taken; without this, a menu that
                // restores nothing would pass as well.
                ctx.console.screen().fill(1, 1, 80, 25, 'R', 0x07);
            };
        };
        ctx.reports[0].run = report(1);
        ctx.reports[1].run = report(2);
        ctx.reports[2].run = report(3);
        m.display.key(keys::ch(c.typed)).key(keys::Escape);
        EXPECT_EQ(run(m), 0);
        EXPECT_EQ(ran, c.report) << c.typed;
        // The menu comes back exactly as it was when the report started.
        ASSERT_EQ(m.display.textWaits().size(), 2u);
        // Wait 0 is the menu before the letter, wait 1 the menu after the report.
        EXPECT_EQ(m.display.textWaits()[1].save(), menuScreen) << c.typed;
    }
}

TEST(MainMenu, ArrowsAndEnterPickAReport) {
    Machine m;
    ProgramContext& ctx = m.start();
    std::vector<int> ran;
    ctx.reports[0].run = [&] { ran.push_back(1); };
    ctx.reports[2].run = [&] { ran.push_back(3); };
    // Two Downs lead from the first entry to the third, and after that report two Ups lead back to
    // the first, hence 3 and then 1.
    m.display.key(keys::Down).key(keys::Down).key(keys::Enter).key(keys::Up).key(keys::Up).key(keys::Enter);
    m.display.key(keys::Escape);
    EXPECT_EQ(run(m), 0);
    EXPECT_EQ(ran, (std::vector<int>{3, 1}));
}

TEST(MainMenu, EmptyReportEntryReturnsToTheMenu) {
    Machine m;
    // The entry has no function to call, so choosing it must simply lead to a second wait at the
    // menu.
    m.start().reports[1].run = {};
    m.display.keys("p").key(keys::Escape);
    EXPECT_EQ(run(m), 0);
    EXPECT_EQ(m.display.textWaits().size(), 2u);
}

TEST(MainMenu, UnknownKeysDoNotEndTheMenu) {
    Machine m;
    m.display.keys("zq1").key(Key{0, scan::F10}).key(keys::Escape);
    EXPECT_EQ(run(m), 0);
    // Nothing left in the script shows that the Escape at its end was read, so none of the four
    // keys before it ended the menu.
    EXPECT_EQ(m.display.scriptLeft(), 0u);
}

TEST(MainMenu, MousePointerAndRightButton) {
    Machine m;
    m.display.setMouse(true);
    ProgramContext& ctx = m.start();
    int ran = 0;
    // Checked inside the report, since the pointer must be hidden by the time the report takes
    // over the screen.
    ctx.reports[1].run = [&] { ran = 2; EXPECT_FALSE(ctx.console.pointer().visible); };
    MousePointer atMenu;
    // Copies the pointer at each wait; afterwards the copy holds its state at the last one, when
    // the menu was up again.
    m.display.onWait = [&](const HeadlessDisplay&) { atMenu = ctx.console.pointer(); };
    // The entries occupy rows 2 to 4, so a left click on row 3 picks the second. The right click
    // that follows ends the menu as Escape does.
    m.display.mouse(MouseEvent{10, 3, MouseButton::Left, true});
    m.display.mouse(MouseEvent{10, 3, MouseButton::Right, true});
    EXPECT_EQ(run(m), 0);
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(atMenu.visible);
    EXPECT_EQ(atMenu.ch, 4);
    EXPECT_EQ(atMenu.attr, 0x4F);
    EXPECT_FALSE(ctx.console.pointer().visible);
}

TEST(MainMenu, HelpIndexTopicPagingAndEscape) {
    Machine m;
    std::vector<std::string> row3, row4;
    // Keeps two rows from each wait, so position n in these lists is the screen on which key n was
    // read, counted from 0.
    m.display.onWait = [&](const HeadlessDisplay& d) {
        row3.push_back(d.row(3));
        row4.push_back(d.row(4));
    };
    // F1: the index. Down, Enter: the long topic. PgDn: its next page. Escape
    // closes help; F1 again and Escape at the index; Escape ends the program.
    m.display.key(keys::F1).key(keys::Down).key(keys::Enter).key(keys::PgDn).key(keys::Escape);
    m.display.key(keys::F1).key(keys::Escape).key(keys::Escape);
    EXPECT_EQ(run(m), 0);
    // Eight keys, eight waits: menu, index, index after Down, topic, its second page, menu, index,
    // menu.
    ASSERT_EQ(row3.size(), 8u);
    EXPECT_EQ(row3[0].find("HELP"), std::string::npos);  // the menu
    EXPECT_NE(row3[1].find(" HELP Topic Index "), std::string::npos) << row3[1];
    EXPECT_NE(row3[3].find(" Printing charts "), std::string::npos) << row3[3];
    EXPECT_NE(row4[3].find("Printing line 1 "), std::string::npos) << row4[3];
    EXPECT_EQ(row4[4].find("Printing line 1 "), std::string::npos) << row4[4];
    // Together with the line before, this shows that the page moved on but stayed in the same
    // topic.
    EXPECT_NE(row4[4].find("Printing line"), std::string::npos) << row4[4];
    // Escape in a topic closes help: the menu screen is back whole.
    EXPECT_EQ(m.display.textWaits()[5].save(), m.display.textWaits()[0].save());
    EXPECT_NE(row3[6].find(" HELP Topic Index "), std::string::npos);
    EXPECT_EQ(m.display.textWaits()[7].save(), m.display.textWaits()[0].save());
}

// Help is opened before the menu is drawn, and a failure ends the run after one message. A missing
// file reports status 2, an empty one or one with other contents status 11; the exit code is 0 in
// all three cases.
TEST(MainMenu, HelpFileProblemsEndTheRunBeforeTheMenu) {
    struct Case {
        const char* name;
        std::optional<std::string> helpBytes;  // nullopt: no help file
        std::string status;
    } cases[] = {
        {"missing", std::nullopt, "2"},
        {"not a help file", std::string("This is not a help file at all."), "11"},
        {"empty", std::string(), "11"},
    };
    for (const Case& c : cases) {
        Machine m;
        std::filesystem::remove(m.tmp.root() / "PROG" / "MRLGRAPH.HLP");
        if (c.helpBytes) m.writeHelp(*c.helpBytes);
        // One key is enough: it closes the message, and no menu follows that would need an Escape.
        m.display.keys("x");
        EXPECT_EQ(run(m), 0) << c.name;
        ASSERT_EQ(m.display.textWaits().size(), 1u) << c.name;
        const TextScreen& s = m.display.textWaits()[0];
        EXPECT_NE(s.rowText(12).find("Error in Help Window routine;  status = " + c.status + ".  Press any key..."),
                  std::string::npos)
            << c.name << ": " << s.rowText(12);
        EXPECT_NE(s.rowText(11).find(" Error "), std::string::npos) << c.name;
        EXPECT_FALSE(testing::screenRow(s, 1).starts_with("╒")) << c.name << ": the menu was drawn";
        EXPECT_EQ(s.rowText(25).find("Using Data Directory"), std::string::npos) << c.name;
        EXPECT_GE(m.display.bells(), 1) << c.name;
    }
}

TEST(StartUp, AGivenDataDirectoryThatIsNotUsedIsNamedOnceTheMenuIsUp) {
    Machine m;
    const std::string given = (m.tmp.root() / "NOWHERE").string();
    m.display.key(keys::Space).key(keys::Escape);  // the box, then the menu
    EXPECT_EQ(run(m, {given}), 0);
    ASSERT_EQ(m.display.textWaits().size(), 2u);
    const TextScreen& box = m.display.textWaits()[0];
    // Built with the program's own function, so this test is about where the message appears; its
    // wording and length are checked in the next one.
    const std::string message = UnusedDataDirectoryText({given, "no such folder"}, "C:\\START");
    EXPECT_NE(box.rowText(12).find(message), std::string::npos) << box.rowText(12);
    EXPECT_NE(box.rowText(11).find(" Error "), std::string::npos);
    // Behind it the menu, its help line and the status line as always.
    EXPECT_NE(box.rowText(1).find("MRL Graph -- Main Menu"), std::string::npos);
    EXPECT_NE(box.rowText(25).find("Using Data Directory C:\\START"), std::string::npos);
    EXPECT_NE(box.rowText(24).find("F1  or  Left+Right Mouse Buttons  =  Help"), std::string::npos);
    EXPECT_EQ(m.display.bells(), 1);
    // The second wait is the menu without the box.
    EXPECT_EQ(m.display.textWaits()[1].rowText(12).find("no such folder"), std::string::npos);
}

// Long names are shortened so that the message stays within 77 characters. The start of the given
// name, the reason and the end of the directory in use must survive that.
TEST(StartUp, TheMessageFitsOneBoxWhateverTheNames) {
    const std::string longGiven = "/home/ann/" + std::string(120, 'g') + "/grades-2026";
    const std::string longUsed = "C:\\home\\ann\\" + std::string(60, 's') + "\\start";
    struct Case {
        std::string given, used;
    } cases[] = {{"/x", "C:\\START"}, {longGiven, "C:\\START"}, {"/x", longUsed}, {longGiven, longUsed}};
    for (const Case& c : cases) {
        const std::string t = UnusedDataDirectoryText({c.given, "no such folder"}, c.used);
        SCOPED_TRACE(t);
        EXPECT_LE(t.size(), 77u);
        EXPECT_TRUE(t.starts_with(c.given.substr(0, 3)));
        EXPECT_TRUE(t.ends_with(c.used.substr(c.used.size() - 3)));
        EXPECT_NE(t.find(": no such folder. Using "), std::string::npos);
        // The fixed words take 24 characters, so names of 49 together make 73 and fit uncut; such
        // a message must show both names in full.
        if (c.given.size() + c.used.size() < 50) {
            EXPECT_EQ(t, c.given + ": no such folder. Using " + c.used);
        }
    }
}

// The umlaut is two bytes in UTF-8, C3 9C, but the single byte 9A in code page 437, so it takes
// one column on the status line.
TEST(StartUp, AHostFolderNamedInUtf8ShowsInCodePage437OnTheStatusLine) {
    Machine m;
    m.tmp.dir("Noten-\xC3\x9C" "bersicht");
    m.display.key(keys::Escape);
    EXPECT_EQ(run(m, {(m.tmp.root() / "Noten-\xC3\x9C" "bersicht").string()}), 0);
    ASSERT_EQ(m.display.textWaits().size(), 1u);
    const std::string status = m.display.textWaits()[0].rowText(25);
    EXPECT_NE(status.find("Using Data Directory C:\\Noten-\x9A" "bersicht"), std::string::npos) << status;
}

}  // namespace
}  // namespace mrl
