#include "tests/randomkeys/random_terminal.h"

#include <array>
#include <string_view>

namespace mrl::testing {
namespace {

// Keys the programs answer to, so that a run gets past the menus.
constexpr std::array<std::string_view, 21> kProgramKeys = {
    "c", "p", "y", "n", "e", "i", "P", "\r", "\r", "\r", " ", "1", "3", "0", "12", "Y", "N", "\n", "C", "D", "A",
};

// Cursor, editing and function keys as xterm, the Linux console and kitty send them.
constexpr std::array<std::string_view, 40> kSequences = {
    "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1bOA", "\x1bOB", "\x1b[H", "\x1b[F", "\x1bOH", "\x1b[1~",
    "\x1b[4~", "\x1b[5~", "\x1b[6~", "\x1b[2~", "\x1b[3~", "\x1bOP", "\x1b[11~", "\x1b[[A", "\x1bOQ", "\x1b[15~",
    "\x1b[24~", "\x1b[1;5D", "\x1b[1;5C", "\x1b[1;3A", "\x1b[5;5~", "\x1b[27;5;13~", "\x1b[13;5u", "\x1b[13u",
    "\x1b[99;5u", "\x1b[1;2P", "\x7f", "\b", "\t", "\x1b[Z", "\x1b\r", "\x1bx", "\x1b[200~", "\x1b[201~",
    "\x1b[I", "\x1b[O",
};

// Text that is not plain ASCII: code page 437 letters and boxes, and
// characters code page 437 does not have.
constexpr std::array<std::string_view, 8> kUtf8 = {
    "\xc3\xa9", "\xc3\x9c", "\xe2\x82\xac", "\xe2\x95\x90", "\xe2\x96\x88", "\xf0\x9f\x98\x80", "\xc2\xa0", "\xd0\x96",
};

// Bytes that are not UTF-8: stray continuation bytes, cut sequences,
// overlong forms, surrogates, bytes that never occur.
constexpr std::array<std::string_view, 10> kBadUtf8 = {
    "\x80", "\xbf", "\xc3", "\xe2\x82", "\xf0\x9f\x98", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xff", "\xfe\xfe",
};

}  // namespace

std::string RandomTerminal::token() {
    if (!favoured_.empty() && below(4) == 0) return favoured_[static_cast<std::size_t>(below(static_cast<int>(favoured_.size())))];
    const int kind = below(100);
    // Escape is rare: at the menu it ends the program.
    if (kind < 1) return "\x1b";
    if (kind < 34) return std::string(kProgramKeys[static_cast<std::size_t>(below(kProgramKeys.size()))]);
    if (kind < 54) return std::string(kSequences[static_cast<std::size_t>(below(kSequences.size()))]);
    if (kind < 66) {
        // An SGR mouse report: left, right or middle button, pressed or
        // released, on a cell of the screen or just outside it.
        static constexpr std::array<int, 4> kButtons = {0, 2, 1, 0};
        const int col = below(84), row = below(28);
        ++mouseEvents_;
        return "\x1b[<" + std::to_string(kButtons[static_cast<std::size_t>(below(4))]) + ";" + std::to_string(col) +
               ";" + std::to_string(row) + (below(2) ? "M" : "m");
    }
    if (kind < 76) {
        if (below(2)) return std::string(kUtf8[static_cast<std::size_t>(below(kUtf8.size()))]);
        return std::string(1, static_cast<char>(' ' + below(95)));
    }
    if (kind < 84) return std::string(kBadUtf8[static_cast<std::size_t>(below(kBadUtf8.size()))]);
    if (kind < 90) return std::string(1, static_cast<char>(below(32)));  // a control byte, NUL included
    // A garbled escape: ESC and random bytes, a control sequence with odd
    // parameters and any final byte, a string sequence cut off, or a lone ESC.
    std::string s = "\x1b";
    switch (below(4)) {
        case 0:
            for (int i = below(6); i > 0; --i) s += static_cast<char>(below(256));
            break;
        case 1:
            s += '[';
            for (int i = below(12); i > 0; --i) s += "0123456789;:<=>?"[below(16)];
            s += static_cast<char>(0x40 + below(63));
            break;
        case 2:
            s += below(2) ? "]0;" : "_G";
            for (int i = below(40); i > 0; --i) s += static_cast<char>(' ' + below(95));
            break;
        default:
            if (below(4)) s += '[';  // a cut sequence; only now and then a lone Escape
            break;
    }
    return s;
}

void RandomTerminal::decode() {
    for (;;) {
        KeyDecoder::Result r = decoder_.next(now_);
        if (r.status != KeyDecoder::Result::Status::Event) return;
        ready_.push_back(r.event);
    }
}

InputEvent RandomTerminal::next() {
    while (ready_.empty()) {
        std::string bytes = token();
        bytesSent_ += bytes.size();
        // Keys come a few milliseconds apart; now and then the line goes
        // quiet for longer than the Escape time-out.
        now_ += std::chrono::milliseconds(below(10) == 0 ? 250 : 3);
        decode();  // what timed out before these bytes came
        decoder_.push(bytes, now_);
        decode();
    }
    InputEvent e = ready_.front();
    ready_.pop_front();
    return e;
}

}  // namespace mrl::testing
