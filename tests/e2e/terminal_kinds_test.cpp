// The programs on terminals of several kinds, through a pseudo-terminal of
// the test's own: every byte they send is read. --help and --version touch
// no mode; a terminal that cannot place the cursor is refused before any
// byte; a VT100 or the Linux console is asked for no keyboard extension; a
// C locale gets no byte above 127 outside the graphics; Ctrl+C sent in the
// kitty keyboard protocol's or modifyOtherKeys' form ends the program with
// the terminal restored, as the plain control character does.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "pty_run.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using testing::KeySteps;
using testing::PtyOptions;
using testing::runInPty;

const std::filesystem::path kBin = MRL_BIN_DIR;

bool has(const std::string& bytes, const std::string& what) { return bytes.find(what) != std::string::npos; }

std::function<std::string(const std::string&)> steps(std::vector<KeySteps::Step> list) {
    auto s = std::make_shared<KeySteps>();
    s->steps = std::move(list);
    return [s](const std::string& seen) { return (*s)(seen); };
}

PtyOptions onTerminal(const std::string& term, std::vector<std::string> more = {}) {
    PtyOptions o;
    o.setEnv = {"TERM=" + term, "LC_ALL=C.UTF-8", "MRL_DRIVES=C=/"};
    o.setEnv.insert(o.setEnv.end(), more.begin(), more.end());
    return o;
}

TEST(TerminalKinds, HelpAndVersionPrintAndLeaveTheTerminalAlone) {
    struct Case {
        const char* program;
        std::string arg, starts;
    } cases[] = {
        {"mrlgraph", "--help", "Usage: mrlgraph [/C | /M] [DIRECTORY]"},
        {"mrlgraph", "-h", "Usage: mrlgraph"},
        {"mrlgraph", "--version", "mrlgraph (Marklore) "},
        {"mrlgraph", "-V", "mrlgraph (Marklore) "},
        {"install", "--help", "Usage: install [/C | /M]"},
        {"install", "-V", "install (Marklore) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arg);
        const testing::PtyRun r = runInPty(kBin / c.program, {"/C", c.arg}, onTerminal("xterm-256color"));
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.bytes.starts_with(c.starts)) << r.bytes;
        EXPECT_FALSE(has(r.bytes, "\x1b")) << "an escape sequence went to the terminal";
        EXPECT_TRUE(r.settingsKept);
    }
    // The usage names the folder argument, the switches, the settings and the files.
    const testing::PtyRun help = runInPty(kBin / "mrlgraph", {"--help"}, onTerminal("xterm-256color"));
    for (const char* part : {"/home/ann/grades", "/C", "/M", "MRL_DRIVES", "MRL_LPT1", "NO_COLOR", "MRLGRAPH.HLP",
                             "Scoring.!!!", "24 rows"})
        EXPECT_TRUE(has(help.bytes, part)) << part;
}

TEST(TerminalKinds, ATerminalThatCannotPlaceTheCursorIsRefusedUntouched) {
    struct Case {
        const char* what;
        PtyOptions options;
        std::string line;
    };
    PtyOptions unset = onTerminal("x");
    unset.setEnv.erase(unset.setEnv.begin());
    unset.unsetEnv = {"TERM"};
    const Case cases[] = {
        {"dumb", onTerminal("dumb"), "this terminal (TERM=dumb) cannot place the cursor"},
        {"unset", unset, "this terminal (TERM is not set) cannot place the cursor"},
    };
    for (const Case& c : cases) {
        for (const char* program : {"mrlgraph", "install"}) {
            SCOPED_TRACE(std::string(program) + " with TERM " + c.what);
            const testing::PtyRun r = runInPty(kBin / program, {}, c.options);
            ASSERT_TRUE(r.finished);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.bytes.find(std::string(program) + ": " + c.line), 0u) << r.bytes;
            EXPECT_EQ(r.bytes.find('\n'), r.bytes.size() - 1) << "one line";
            EXPECT_FALSE(has(r.bytes, "\x1b"));
            EXPECT_TRUE(r.settingsKept);
        }
    }
}

// Runs mrlgraph on the demo data to the menu and out again with Escape; the
// responder may answer queries first.
testing::PtyRun menuAndOut(PtyOptions o, const std::vector<KeySteps::Step>& before = {}) {
    std::vector<KeySteps::Step> list = before;
    list.push_back({"MRL Graph -- Main Menu", "\x1bOP"});  // F1: help, with its frames and arrows
    list.push_back({"HELP Topic Index", "\x1b"});
    list.push_back({"Press ESCAPE to exit", "\x1b"});
    o.respond = steps(list);
    return runInPty(kBin / "mrlgraph", {MRL_DEMO_DIR}, o);
}

TEST(TerminalKinds, OldTerminalsAreAskedForNoKeyboardExtensionOrMouse) {
    for (const char* term : {"vt100", "vt220", "linux"}) {
        SCOPED_TRACE(term);
        const testing::PtyRun r = menuAndOut(onTerminal(term));
        ASSERT_TRUE(r.finished) << r.bytes;
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_FALSE(has(r.bytes, "\x1b[>4")) << "modifyOtherKeys";
        EXPECT_FALSE(has(r.bytes, "\x1b[>1u")) << "kitty keyboard protocol";
        EXPECT_FALSE(has(r.bytes, "\x1b[?u")) << "kitty keyboard query";
        EXPECT_FALSE(has(r.bytes, "\x1b[<u"));
        EXPECT_FALSE(has(r.bytes, "\x1b[?1006h")) << "SGR mouse";
        EXPECT_TRUE(r.settingsKept);
    }
    // An xterm is asked, and only a terminal that answers gets the protocol.
    const testing::PtyRun xterm = menuAndOut(onTerminal("xterm-256color"), {{"\x1b[?u", "\x1b[?62;22c"}});
    EXPECT_TRUE(has(xterm.bytes, "\x1b[>4;2m"));
    EXPECT_FALSE(has(xterm.bytes, "\x1b[>1u"));
    const testing::PtyRun kitty = menuAndOut(onTerminal("xterm-kitty"), {{"\x1b[?u", "\x1b[?0u\x1b[?62;22c"}});
    EXPECT_TRUE(has(kitty.bytes, "\x1b[>1u"));
    EXPECT_TRUE(has(kitty.bytes, "\x1b[<u"));
    EXPECT_EQ(kitty.exitCode, 0);
}

// A kitty user on ssh to a host without kitty's terminfo entry: TERMINFO
// names a folder without it. The terminal is taken as an xterm, asked about
// the kitty keyboard protocol, and gets it when it answers; one that does
// not answer the query at all still gets the menu (the question times out).
TEST(TerminalKinds, KittyWithoutItsTerminfoEntryIsTakenAsAnXterm) {
    const testing::TempFolder noEntries("terminfo");
    const std::string terminfo = "TERMINFO=" + noEntries.root().string();
    const testing::PtyRun kitty =
        menuAndOut(onTerminal("xterm-kitty", {terminfo}), {{"\x1b[?u", "\x1b[?0u\x1b[?62;22c"}});
    ASSERT_TRUE(kitty.finished) << kitty.bytes;
    EXPECT_EQ(kitty.exitCode, 0);
    EXPECT_TRUE(has(kitty.bytes, "\x1b[>1u")) << "kitty keyboard protocol";
    EXPECT_TRUE(has(kitty.bytes, "\x1b[?1006h")) << "SGR mouse";
    EXPECT_TRUE(has(kitty.bytes, "\x1b[?1049h")) << "alternate screen";
    EXPECT_TRUE(has(kitty.bytes, "\x1b[<u"));
    EXPECT_TRUE(kitty.settingsKept);
    const testing::PtyRun silent = menuAndOut(onTerminal("xterm-kitty", {terminfo}));
    ASSERT_TRUE(silent.finished) << silent.bytes;
    EXPECT_EQ(silent.exitCode, 0);
    EXPECT_FALSE(has(silent.bytes, "\x1b[>1u"));
    EXPECT_TRUE(silent.settingsKept);
}

// Whatever the terminal, the cursor is shown when the program ends: it is
// hidden only where terminfo tells how (civis), and the restore sequence
// shows it again on the same condition. A chart on the way hides it too.
TEST(TerminalKinds, TheCursorIsShownWhenTheProgramEnds) {
    for (const char* term : {"vt100", "vt52", "ansi", "vt220", "linux", "xterm-256color"}) {
        SCOPED_TRACE(term);
        PtyOptions o = onTerminal(term, {"MRL_GRAPHICS=blocks"});
        std::vector<KeySteps::Step> list = {{"Main Menu", "c"},
                                            {"Toggle all", "\n\r"},
                                            {"print selected", "n"},
                                            {"Letter Grades", "\x1b"}};  // a key the chart ignores, then Ctrl+C
        if (std::string(term).starts_with("xterm")) list.insert(list.begin(), {"\x1b[?u", "\x1b[?62;22c"});
        o.respond = steps(list);
        const std::string ctrlC = "\x03";
        auto typed = o.respond;
        bool interrupted = false;
        o.respond = [typed, ctrlC, &interrupted](const std::string& seen) {
            std::string keys = typed(seen);
            if (!interrupted && seen.find("Letter Grades") != std::string::npos) {
                interrupted = true;
                keys += ctrlC;
            }
            return keys;
        };
        const testing::PtyRun r = runInPty(kBin / "mrlgraph", {MRL_DEMO_DIR}, o);
        ASSERT_TRUE(r.finished) << r.bytes;
        ASSERT_TRUE(has(r.bytes, "Letter Grades")) << "no chart on the way";
        const std::size_t hidden = r.bytes.rfind("\x1b[?25l"), shown = r.bytes.rfind("\x1b[?25h");
        EXPECT_TRUE(hidden == std::string::npos || (shown != std::string::npos && shown > hidden))
            << "the cursor stays hidden";
        EXPECT_TRUE(r.settingsKept);
    }
}

TEST(TerminalKinds, ACLocaleGetsNoByteAbove127) {
    struct Case {
        const char* term;
        std::string enterLineDrawing;
    } cases[] = {{"xterm-256color", "\x1b(0"}, {"vt100", "\x0e"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const testing::PtyRun r = menuAndOut(onTerminal(c.term, {"LC_ALL=C"}));
        ASSERT_TRUE(r.finished) << r.bytes;
        EXPECT_EQ(r.exitCode, 0);
        std::size_t high = 0;
        for (unsigned char b : r.bytes) high += b > 127 ? 1 : 0;
        EXPECT_EQ(high, 0u);
        EXPECT_TRUE(has(r.bytes, c.enterLineDrawing)) << "the frames in the terminal's line-drawing set";
        EXPECT_FALSE(has(r.bytes, "$<")) << "terminfo's padding is not sent";
        EXPECT_TRUE(has(r.bytes, "MRL Graph -- Main Menu"));
    }
}

TEST(TerminalKinds, CtrlCAsAKeySequenceEndsTheProgramWithTheTerminalRestored) {
    struct Case {
        const char* what;
        std::string term, answer, ctrlC;
    } cases[] = {
        {"kitty keyboard protocol", "xterm-kitty", "\x1b[?0u\x1b[?62;22c", "\x1b[99;5u"},
        {"modifyOtherKeys", "xterm-256color", "\x1b[?62;22c", "\x1b[27;5;99~"},
        {"the control character", "xterm-256color", "\x1b[?62;22c", "\x03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtyOptions o = onTerminal(c.term);
        o.respond = steps({{"\x1b[?u", c.answer}, {"MRL Graph -- Main Menu", c.ctrlC}});
        const testing::PtyRun r = runInPty(kBin / "mrlgraph", {MRL_DEMO_DIR}, o);
        ASSERT_TRUE(r.finished) << r.bytes;
        EXPECT_EQ(r.signal, SIGINT);
        // The modes are switched off again at the end: normal screen, cursor, keyboard.
        const std::size_t menu = r.bytes.find("MRL Graph -- Main Menu");
        ASSERT_NE(menu, std::string::npos);
        const std::string after = r.bytes.substr(menu);
        EXPECT_TRUE(has(after, "\x1b[?1049l"));
        EXPECT_TRUE(has(after, "\x1b[?25h"));
        if (c.term == "xterm-kitty") {
            EXPECT_TRUE(has(after, "\x1b[<u"));
        } else {
            EXPECT_TRUE(has(after, "\x1b[>4m"));
        }
        EXPECT_TRUE(r.settingsKept);
    }
}

}  // namespace
}  // namespace mrl
