#include "platform/term/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mrl {
namespace {

using Status = KeyDecoder::Result::Status;
using namespace std::chrono_literals;

// One event as readable text, so a failing case shows what came out.
std::string describe(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Key) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "key %d/%#x", e.key.ch, e.key.scan);
        return buf;
    }
    static const char* const kButtons[] = {"none", "left", "right", "both"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "mouse %s %s %d,%d", kButtons[static_cast<int>(e.mouse.button)],
                  e.mouse.pressed ? "down" : "up", e.mouse.col, e.mouse.row);
    return buf;
}

std::string key(Key k) { return describe(InputEvent::of(k)); }
std::string mouse(MouseButton b, bool down, int col, int row) {
    return describe(InputEvent::of(MouseEvent{col, row, b, down}));
}

std::string escaped(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1b) {
            out += "ESC";
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

struct Decoded {
    std::vector<std::string> events;
    Status end = Status::Empty;
};

const KeyDecoder::TimePoint kStart{std::chrono::seconds(1000)};

// Pushes the bytes at kStart and takes out everything, asking at `askAt`.
Decoded decode(KeyDecoder& d, const std::string& bytes, KeyDecoder::TimePoint askAt = kStart) {
    d.push(bytes, kStart);
    Decoded out;
    for (;;) {
        KeyDecoder::Result r = d.next(askAt);
        if (r.status != Status::Event) {
            out.end = r.status;
            return out;
        }
        out.events.push_back(describe(r.event));
    }
}

struct Case {
    std::string bytes;
    std::vector<std::string> want;
};

TEST(KeyDecoder, CompleteInputGivesPcKeys) {
    const Key ctrlY{25, 0x15};
    const std::vector<Case> cases = {
        // Typed characters and the control keys.
        {"a", {key(keys::ch('a'))}},
        {"Z ", {key(keys::ch('Z')), key(keys::ch(' '))}},
        {"\r", {key(keys::Enter)}},
        {"\n", {key(keys::CtrlEnter)}},
        {"\x7f", {key(keys::Backspace)}},
        {"\x08", {key(keys::Backspace)}},
        {"\t", {key(keys::Tab)}},
        {"\x19", {key(ctrlY)}},
        {"\x12", {key(Key{18, 0x13})}},
        {"\x01", {key(Key{1, 0x1E})}},
        {std::string(1, '\0'), {key(Key{0, 0x03})}},
        // Cursor keys in normal and application mode, and the editing block.
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {key(keys::Up), key(keys::Down), key(keys::Right), key(keys::Left)}},
        {"\x1bOA\x1bOD", {key(keys::Up), key(keys::Left)}},
        {"\x1b[H\x1b[F\x1bOH\x1bOF", {key(keys::Home), key(keys::End), key(keys::Home), key(keys::End)}},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {key(keys::Home), key(keys::End), key(keys::Home), key(keys::End)}},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {key(keys::Insert), key(keys::Delete), key(keys::PgUp), key(keys::PgDn)}},
        // F1 as xterm, vt220, the Linux console and kitty send it; F10, F12.
        {"\x1bOP\x1b[11~\x1b[[A\x1b[P", {key(keys::F1), key(keys::F1), key(keys::F1), key(keys::F1)}},
        {"\x1b[21~\x1b[24~", {key(Key{0, scan::F10}), key(Key{0, 0x86})}},
        // Modified keys.
        {"\x1b[1;5D\x1b[1;5C", {key(Key{0, scan::CtrlLeft}), key(Key{0, scan::CtrlRight})}},
        {"\x1b[1;5H\x1b[1;5F", {key(Key{0, scan::CtrlHome}), key(Key{0, scan::CtrlEnd})}},
        {"\x1b[5;5~\x1b[6;5~", {key(Key{0, scan::CtrlPgUp}), key(Key{0, scan::CtrlPgDn})}},
        {"\x1b[1;2P\x1bO5P", {key(Key{0, 0x54}), key(Key{0, 0x5E})}},
        {"\x1b[1;2A", {key(keys::Up)}},
        {"\x1b[Z", {key(Key{0, scan::Tab})}},
        // Ctrl+Enter and friends through modifyOtherKeys and the kitty protocol.
        {"\x1b[27;5;13~", {key(keys::CtrlEnter)}},
        {"\x1b[13;5u", {key(keys::CtrlEnter)}},
        {"\x1b[13u\x1b[27u\x1b[9u\x1b[127u", {key(keys::Enter), key(keys::Escape), key(keys::Tab), key(keys::Backspace)}},
        {"\x1b[27;5;121~\x1b[121;5u\x1b[121:89;5u", {key(ctrlY), key(ctrlY), key(ctrlY)}},
        {"\x1b[97u\x1b[65;2u", {key(keys::ch('a')), key(keys::ch('A'))}},
        {"\x1b[120;3u\x1b[49;3u", {key(Key{0, 0x2D}), key(Key{0, 0x78})}},
        {"\x1b[49;5u", {}},  // Ctrl+1 gives nothing on the PC
        // The kitty protocol's own numbers for the keypad: Enter (also with
        // Ctrl, and with Num Lock's bit), the cursor block, the characters.
        {"\x1b[57414u\x1b[57414;5u\x1b[57414;133u", {key(keys::Enter), key(keys::CtrlEnter), key(keys::CtrlEnter)}},
        {"\x1b[57417u\x1b[57420u\x1b[57423;5u\x1b[57426u",
         {key(keys::Left), key(keys::Down), key(Key{0, scan::CtrlHome}), key(keys::Delete)}},
        {"\x1b[57399u\x1b[57408u\x1b[57409u\x1b[57413u\x1b[57416u",
         {key(keys::ch('0')), key(keys::ch('9')), key(keys::ch('.')), key(keys::ch('+')), key(keys::ch(','))}},
        {"\x1b[57427~\x1b[57428u\x1b[57441u", {}},  // keypad 5 without Num Lock, media and modifier keys
        {"\x1b[E\x1bOE\x1bO5E", {}},  // keypad 5 in cursor and application mode: no PC key, and not Escape
        // UTF-8 in, code page 437 out; characters it lacks are dropped.
        {"\xc3\xa9\xe2\x96\x91", {key(Key{0x82, 0}), key(Key{0xB0, 0})}},
        {"\xe2\x82\xac" "b", {key(keys::ch('b'))}},
        {"\xff\x80" "c", {key(keys::ch('c'))}},
        // Mouse buttons, SGR and the old byte form.
        {"\x1b[<0;10;5M\x1b[<0;10;5m", {mouse(MouseButton::Left, true, 10, 5), mouse(MouseButton::Left, false, 10, 5)}},
        {"\x1b[<2;3;4M", {mouse(MouseButton::Right, true, 3, 4)}},
        {"\x1b[<0;1;1M\x1b[<2;1;1M", {mouse(MouseButton::Left, true, 1, 1), mouse(MouseButton::Both, true, 1, 1)}},
        {"\x1b[<2;7;7M\x1b[<0;7;7M\x1b[<0;7;7m\x1b[<2;7;7m",
         {mouse(MouseButton::Right, true, 7, 7), mouse(MouseButton::Both, true, 7, 7),
          mouse(MouseButton::Left, false, 7, 7), mouse(MouseButton::Right, false, 7, 7)}},
        {"\x1b[<64;1;1M\x1b[<32;2;2M\x1b[<1;3;3M\x1b[<;;M", {}},  // wheel, motion, middle button, no numbers
        {"\x1b[<0;200;90M", {mouse(MouseButton::Left, true, 80, 25)}},
        {"\x1b[M !!\x1b[M#!!", {mouse(MouseButton::Left, true, 1, 1), mouse(MouseButton::Left, false, 1, 1)}},
        // Terminal answers are not keys; what follows them is.
        {"\x1b[?62;4c" "x", {key(keys::ch('x'))}},
        {"\x1b_Gi=31;OK\x1b\\" "y", {key(keys::ch('y'))}},
        {"\x1b[4;480;640t\x1b[6;20;8t" "w", {key(keys::ch('w'))}},  // window size reports
        {"\x1b[?2;0;1000;1000S" "v", {key(keys::ch('v'))}},         // sixel geometry report
        {"\x1b]11;rgb:0000/0000/0000\x07" "z", {key(keys::ch('z'))}},
        {"\x1b[I\x1b[99z", {}},
        // Escape followed quickly by a key: both keys.
        {"\x1bx", {key(keys::Escape), key(keys::ch('x'))}},
        {"\x1bP", {key(keys::Escape), key(keys::ch('P'))}},
        {"\x1bOz", {key(keys::Escape), key(keys::ch('O')), key(keys::ch('z'))}},
        // Broken and overlong sequences are dropped, the next key survives.
        {"\x1b[1\x01", {key(Key{1, 0x1E})}},
        {"\x1b[" + std::string(100, '1') + "~q", {key(keys::ch('q'))}},
        {"\x1b[1 2~r", {key(keys::ch('r'))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(escaped(c.bytes));
        KeyDecoder d;
        const Decoded got = decode(d, c.bytes);
        EXPECT_EQ(got.events, c.want);
        EXPECT_EQ(got.end, Status::Empty);
    }
}

TEST(KeyDecoder, FinalLettersMeanOneKeyInCsiAndSs3Forms) {
    // Each final letter with each modifier parameter (none, Shift, Alt,
    // Ctrl, Ctrl+Alt): the CSI form and the SS3 form give the same PC key.
    for (char final : std::string("ABCDHFPQRS")) {
        for (const std::string mod : {"", "2", "3", "5", "7"}) {
            const std::string csi = "\x1b[" + (mod.empty() ? std::string() : "1;" + mod) + final;
            const std::string ss3 = "\x1bO" + mod + final;
            SCOPED_TRACE(escaped(csi) + " and " + escaped(ss3));
            KeyDecoder a, b;
            const Decoded fromCsi = decode(a, csi), fromSs3 = decode(b, ss3);
            ASSERT_EQ(fromCsi.events.size(), 1u);
            EXPECT_EQ(fromCsi.events, fromSs3.events);
        }
    }
    // And the rows give the PC's codes for each modifier.
    const std::vector<Case> cases = {
        {"\x1bOP\x1bO2P\x1bO3P\x1bO5P", {key(keys::F1), key(Key{0, 0x54}), key(Key{0, 0x68}), key(Key{0, 0x5E})}},
        {"\x1b[1;3S\x1b[1;6S", {key(Key{0, 0x6B}), key(Key{0, 0x61})}},  // Ctrl before Shift
        {"\x1b[1;5A\x1b[1;3B\x1b[1;2C", {key(Key{0, 0x8D}), key(Key{0, 0xA0}), key(keys::Right)}},
        {"\x1b[15;2~\x1b[21;5~\x1b[23;2~\x1b[24;3~",
         {key(Key{0, 0x58}), key(Key{0, 0x67}), key(Key{0, 0x87}), key(Key{0, 0x8C})}},
        {"\x1b[[A\x1b[[E", {key(keys::F1), key(Key{0, 0x3F})}},
        {"\x1b[2;3~\x1b[3;5~", {key(Key{0, 0xA2}), key(Key{0, 0x93})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(escaped(c.bytes));
        KeyDecoder d;
        EXPECT_EQ(decode(d, c.bytes).events, c.want);
    }
}

TEST(KeyDecoder, UnfinishedSequencesWaitThenTimeOut) {
    struct Pending {
        std::string bytes;
        std::vector<std::string> afterTimeout;
    };
    const std::vector<Pending> cases = {
        {"\x1b", {key(keys::Escape)}},
        {"\x1b[", {key(keys::Escape), key(keys::ch('['))}},
        {"\x1bO", {key(keys::Escape), key(keys::ch('O'))}},
        {"\x1b[1;5", {key(keys::Escape), key(keys::ch('[')), key(keys::ch('1')), key(keys::ch(';')), key(keys::ch('5'))}},
        {"\x1b[<0;10", {key(keys::Escape), key(keys::ch('[')), key(keys::ch('<')), key(keys::ch('0')),
                        key(keys::ch(';')), key(keys::ch('1')), key(keys::ch('0'))}},
        {"\x1b[M !", {key(keys::Escape), key(keys::ch('[')), key(keys::ch('M')), key(keys::ch(' ')),
                      key(keys::ch('!'))}},
        {"\x1b[[", {key(keys::Escape), key(keys::ch('[')), key(keys::ch('['))}},
        {"\xc3", {}},
        {"\xe2\x96", {}},
        {"\x1b_Gi=31;OK", {}},
        {"a\x1b", {key(keys::ch('a')), key(keys::Escape)}},
    };
    for (const Pending& c : cases) {
        SCOPED_TRACE(escaped(c.bytes));
        KeyDecoder d(50ms);
        Decoded early = decode(d, c.bytes, kStart + 49ms);
        EXPECT_EQ(early.end, Status::Incomplete);
        EXPECT_EQ(d.deadline(), kStart + 50ms);
        Decoded late = decode(d, "", kStart + 50ms);
        early.events.insert(early.events.end(), late.events.begin(), late.events.end());
        EXPECT_EQ(early.events, c.afterTimeout);
        EXPECT_EQ(late.end, Status::Empty);
    }
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
    KeyDecoder d(50ms);
    d.push("\x1b[", kStart);
    EXPECT_EQ(d.next(kStart + 10ms).status, Status::Incomplete);
    d.push("1;5", kStart + 40ms);
    // The wait starts again with every read.
    EXPECT_EQ(d.next(kStart + 80ms).status, Status::Incomplete);
    d.push("D", kStart + 85ms);
    KeyDecoder::Result r = d.next(kStart + 85ms);
    ASSERT_EQ(r.status, Status::Event);
    EXPECT_EQ(r.event.key, (Key{0, scan::CtrlLeft}));
    EXPECT_EQ(d.next(kStart + 200ms).status, Status::Empty);
}

TEST(KeyDecoder, BothButtonsNeedTheFirstStillHeld) {
    KeyDecoder d;
    Decoded got = decode(d, "\x1b[<0;5;5M\x1b[<0;5;5m\x1b[<2;5;5M\x1b[<2;5;5m\x1b[<2;6;6M");
    EXPECT_EQ(got.events, (std::vector<std::string>{
                              mouse(MouseButton::Left, true, 5, 5), mouse(MouseButton::Left, false, 5, 5),
                              mouse(MouseButton::Right, true, 5, 5), mouse(MouseButton::Right, false, 5, 5),
                              mouse(MouseButton::Right, true, 6, 6)}));
}

TEST(KeyDecoder, GarbageNeverStallsTheKeysAfterIt) {
    // Every byte value, in several orders, then a plain key: the decoder
    // must come back to reading keys once the time-out has passed.
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::string reversed(all.rbegin(), all.rend());
    for (const std::string& junk : {all, reversed, std::string(5000, '\x1b') + "]", "\x1b]" + std::string(9000, 'x')}) {
        KeyDecoder d(50ms);
        decode(d, junk, kStart + 1s);
        Decoded tail = decode(d, "\x1b[<0;1;1m\x1b[<2;1;1m" "k", kStart + 2s);
        ASSERT_FALSE(tail.events.empty());
        EXPECT_EQ(tail.events.back(), key(keys::ch('k')));
    }
}

}  // namespace
}  // namespace mrl
