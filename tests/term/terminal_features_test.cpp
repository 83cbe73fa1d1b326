// What terminfo and the locale say a terminal has, and the modes asked of it.
#include "platform/term/terminal_features.h"

#include <gtest/gtest.h>

#include <csignal>
#include <termios.h>

#include "platform/term/key_decoder.h"
#include "platform/term/narrow_glyphs.h"
#include "platform/term/terminal_modes.h"
#include "platform/term/terminal_signals.h"

namespace mrl {
namespace {

// An unlisted name does not mean no features. The empty name and dumb have none, an unknown name
// still gets cursor addressing and the alternate screen, and a name of the xterm family gets all
// four. Keyboard and mouse are never assumed for a name nothing is known about.
TEST(TerminalFeatures, TerminfoDecidesWhatIsAskedFor) {
    struct Row {
        const char* term;
        bool cursor, keyboard, mouse, alternate;
    };
    const Row rows[] = {
        {"xterm-256color", true, true, true, true},
        {"tmux-256color", true, true, true, true},
        {"xterm-kitty", true, true, true, true},
        {"mlterm", true, true, true, true},
        {"vt100", true, false, false, false},
        {"vt220", true, false, false, false},
        {"linux", true, false, false, false},
        {"dumb", false, false, false, false},
        {"", false, false, false, false},
        {"no-such-terminal-anywhere", true, false, false, true},
        // An xterm-family name without an entry (kitty's on a host without
        // kitty-terminfo): xterm's features, so the keyboard query is sent.
        {"xterm-no-such-entry-anywhere", true, true, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.term);
        const TerminalFeatures f = terminalFeaturesOf(r.term);
        EXPECT_EQ(f.cursorAddressing, r.cursor);
        EXPECT_EQ(f.keyboardExtensions, r.keyboard);
        EXPECT_EQ(f.mouseReports, r.mouse);
        EXPECT_EQ(f.alternateScreen, r.alternate);
    }
    // A null name, which is what getenv gives for an unset TERM, is answered like the empty one in
    // the table.
    EXPECT_FALSE(terminalFeaturesOf(nullptr).cursorAddressing);
    // Colours and background erase come from the entry that stands in, too.
    EXPECT_EQ(terminalFeaturesOf("xterm-no-such-entry-anywhere").colors, 256);
    EXPECT_TRUE(terminalFeaturesOf("xterm-no-such-entry-anywhere").backgroundErase);
    // The colour count keeps unknown and none apart: -1 when no entry could be asked, 0 when the
    // entry was found and has no colours, as for the vt100 below.
    EXPECT_EQ(terminalFeaturesOf("no-such-terminal-anywhere").colors, -1);
    EXPECT_EQ(terminalFeaturesOf("vt100").colors, 0);
    EXPECT_EQ(terminalFeaturesOf("xterm-kitty").colors, 256);
    // The VT100's line-drawing set, as terminfo gives it.
    const TerminalFeatures vt100 = terminalFeaturesOf("vt100");
    // The string is a run of pairs, first the VT100 letter and then the byte to send for it. In
    // "qq" the horizontal line is sent as q itself.
    EXPECT_NE(vt100.lineDrawingPairs.find("qq"), std::string::npos);
    EXPECT_EQ(vt100.enterLineDrawing, "\x0e");  // SO, into G1
    // SO only switches to G1, so the set has to be placed there beforehand. Terminfo writes delays
    // into such strings as text in angle brackets, which must not reach the screen.
    EXPECT_EQ(vt100.enableLineDrawing, "\x1b(B\x1b)0");  // G1 the line-drawing set; no padding
    // Here the set goes straight into G0, so entering it is a single sequence with no shift.
    EXPECT_EQ(terminalFeaturesOf("xterm-256color").enterLineDrawing, "\x1b(0");
}

// The first variable that is set and not empty decides alone, in the order all, ctype, lang. "C"
// in the first hides a C.UTF-8 in the last, while an empty first value is passed over and POSIX in
// the second decides. With nothing set the answer is no.
TEST(TerminalFeatures, LocaleCharacterSet) {
    struct Row {
        const char *all, *ctype, *lang;
        bool utf8;
    };
    const Row rows[] = {
        {nullptr, nullptr, "C.UTF-8", true},   {nullptr, nullptr, "de_DE.utf8", true},
        {nullptr, "en_US.UTF-8@euro", nullptr, true},
        {"C", nullptr, "C.UTF-8", false},       {"", "POSIX", "C.UTF-8", false},
        {nullptr, nullptr, "de_DE.ISO-8859-1", false}, {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "C", false},         {"", "", "", false},
    };
    for (const Row& r : rows) {
        // A dash marks an unset variable, so that a failing row can be told from one with an empty
        // value, which prints nothing.
        SCOPED_TRACE(testing::Message() << (r.all ? r.all : "-") << " " << (r.ctype ? r.ctype : "-") << " "
                                        << (r.lang ? r.lang : "-"));
        EXPECT_EQ(localeIsUtf8(r.all, r.ctype, r.lang), r.utf8);
    }
}

TEST(TerminalModes, OnlyTheModesTheTerminalHas) {
    // The first member asks for mouse reports, the second says that the terminal speaks the kitty
    // keyboard protocol.
    const TerminalModes mouseOn{true, false};
    for (const char* term : {"vt100", "linux", "vt220"}) {
        SCOPED_TRACE(term);
        const TerminalFeatures f = terminalFeaturesOf(term);
        const std::string start = terminalStartSequence(f, mouseOn);
        const std::string restore = terminalRestoreSequence(f, mouseOn);
        EXPECT_EQ(start.find("\x1b[>4"), std::string::npos) << "modifyOtherKeys";
        // No letter u may occur anywhere, which is stricter than looking for one sequence: it
        // rules out every keyboard request that ends in u.
        EXPECT_EQ(start.find("u"), std::string::npos) << "kitty keyboard protocol";
        EXPECT_EQ(restore.find("\x1b[<u"), std::string::npos);
        EXPECT_EQ(restore.find("\x1b[>4"), std::string::npos);
    }
    const TerminalFeatures xterm = terminalFeaturesOf("xterm-256color");
    EXPECT_NE(terminalStartSequence(xterm, mouseOn).find("\x1b[>4;2m"), std::string::npos);
    EXPECT_EQ(terminalStartSequence(xterm, mouseOn).find("\x1b[>1u"), std::string::npos) << "not asked about yet";
    const TerminalModes kitty{true, true};
    EXPECT_NE(terminalStartSequence(xterm, kitty).find("\x1b[>1u"), std::string::npos);
    // The start pushes a keyboard mode onto the terminal's stack and this pops it. Without the pop
    // the next program would get keys in a form it did not ask for.
    EXPECT_NE(terminalRestoreSequence(xterm, kitty).find("\x1b[<u"), std::string::npos);
    // The kitty protocol supersedes modifyOtherKeys: a terminal that speaks it is not asked for both.
    EXPECT_EQ(terminalStartSequence(xterm, kitty).find("\x1b[>4"), std::string::npos);
    EXPECT_EQ(terminalRestoreSequence(xterm, kitty).find("\x1b[>4"), std::string::npos);
    // The mouse is wanted in mouseOn, but a terminal without mouse reports is still not asked for
    // them.
    EXPECT_EQ(terminalStartSequence(terminalFeaturesOf("vt100"), mouseOn).find("\x1b[?1000h"), std::string::npos);
}

// The answer is ESC [ ? digits u. It may stand before the device attributes reply, which ends in
// c, or after a key typed in the meantime, such as the k here.
TEST(TerminalModes, KittyKeyboardAnswer) {
    EXPECT_TRUE(kittyKeyboardInReply("\x1b[?0u\x1b[?62;4c"));
    EXPECT_TRUE(kittyKeyboardInReply("k\x1b[?31u"));
    EXPECT_FALSE(kittyKeyboardInReply("\x1b[?62;4c"));
    // Without digits this is the query itself, so an echo of it does not count as an answer.
    EXPECT_FALSE(kittyKeyboardInReply("\x1b[?u"));
    EXPECT_FALSE(kittyKeyboardInReply(""));
}

// The signal comes from the terminal's own settings and not from fixed key codes, so each step
// below changes the settings and asks again.
TEST(TerminalSignals, ControlCharactersOfTheSignals) {
    termios t{};
    t.c_lflag = ISIG;
    t.c_cc[VINTR] = 3;
    t.c_cc[VQUIT] = 28;
    t.c_cc[VSUSP] = 26;
    EXPECT_EQ(signalOfControlCharacter(3, t), SIGINT);
    EXPECT_EQ(signalOfControlCharacter(28, t), SIGQUIT);
    EXPECT_EQ(signalOfControlCharacter(26, t), SIGTSTP);
    EXPECT_EQ(signalOfControlCharacter('c', t), 0);
    EXPECT_EQ(signalOfControlCharacter(0, t), 0);  // extended keys have character 0
    t.c_cc[VSUSP] = 0;                             // switched off with stty susp undef
    // A slot holding 0 is switched off, so 26 is now an ordinary character, and character 0 must
    // not match the slot either.
    EXPECT_EQ(signalOfControlCharacter(26, t), 0);
    t.c_lflag = 0;  // stty -isig: the keys are the program's
    EXPECT_EQ(signalOfControlCharacter(3, t), 0);
}

// The sequences carry the key's code and a modifier of 5, which is 1 plus 4 for Ctrl. The control
// character is the low five bits of the code: 99 gives 3, 122 gives 26 and 92 gives 28.
TEST(KeyDecoderSignals, CtrlKeysSentAsSequencesAreTheControlCharacters) {
    // kitty keyboard protocol and modifyOtherKeys forms of Ctrl+C, Ctrl+Z, Ctrl+\.
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"\x1b[99;5u", 3},     {"\x1b[122;5u", 26}, {"\x1b[92;5u", 28},
        {"\x1b[27;5;99~", 3}, {"\x1b[27;5;122~", 26}, {"\x1b[27;5;92~", 28},
    };
    for (const auto& [bytes, ch] : cases) {
        // Skipping the ESC keeps the trace printable.
        SCOPED_TRACE(bytes + 1);
        KeyDecoder d;
        d.push(bytes, KeyDecoder::Clock::now());
        const KeyDecoder::Result r = d.next(KeyDecoder::Clock::now());
        ASSERT_EQ(r.status, KeyDecoder::Result::Status::Event);
        EXPECT_EQ(r.event.key.ch, ch);
    }
}

TEST(KeyDecoderMouse, ReportsAreTakenBackToScreenCells) {
    KeyDecoder d;
    d.setMouseOrigin(20, 7);  // the screen centred on 120x40
    // Three reports arrive in one push and come out one per call, in order. The origin is
    // subtracted from each: 21,8 becomes 1,1 and 100,32 becomes 80,25. The last, 5,2, lies outside
    // the screen at -15,-5 and is held at the nearest cell, 1,1.
    d.push("\x1b[<0;21;8M\x1b[<0;100;32M\x1b[<0;5;2M", KeyDecoder::Clock::now());
    const std::pair<int, int> want[] = {{1, 1}, {80, 25}, {1, 1}};
    for (const auto& [col, row] : want) {
        const KeyDecoder::Result r = d.next(KeyDecoder::Clock::now());
        ASSERT_EQ(r.status, KeyDecoder::Result::Status::Event);
        EXPECT_EQ(r.event.mouse.col, col);
        EXPECT_EQ(r.event.mouse.row, row);
    }
    d.setMouseOrigin(0, -1);  // panned: terminal row 1 is screen row 2
    d.push("\x1b[<0;4;24M", KeyDecoder::Clock::now());
    // Subtracting an origin of -1 adds a row: 24 becomes 25.
    EXPECT_EQ(d.next(KeyDecoder::Clock::now()).event.mouse.row, 25);
}

TEST(NarrowGlyphs, StandInsForCodePage437) {
    // Each letter is paired with itself, so the expected characters below are the VT100 letters.
    const std::string_view vt100 = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    struct Row {
        std::uint8_t cp437;
        char withSet;
        bool inSet;
        char ascii;
    };
    const Row rows[] = {
        {'A', 'A', false, 'A'}, {0xC9, 'l', true, '+'}, {0xCD, 'q', true, '-'}, {0xB3, 'x', true, '|'},
        {0xB1, 'a', true, '#'}, {0x04, '`', true, '*'}, {0x82, 'e', false, 'e'}, {0x9A, 'U', false, 'U'},
        {0x18, '^', false, '^'}, {0xE0, '?', false, '?'}, {0x00, ' ', false, ' '}, {0xDF, '#', false, '#'},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.cp437));
        const NarrowGlyph g = narrowGlyphOf(r.cp437, vt100);
        // The character alone is ambiguous: q with the flag is a horizontal line, without it the
        // letter q. Plain letters such as A must therefore come back with the flag off.
        EXPECT_EQ(g.ch, r.withSet);
        EXPECT_EQ(g.lineDrawing, r.inSet);
        const NarrowGlyph a = narrowGlyphOf(r.cp437, "");
        EXPECT_EQ(a.ch, r.ascii);
        EXPECT_FALSE(a.lineDrawing);
    }
}

}  // namespace
}  // namespace mrl
