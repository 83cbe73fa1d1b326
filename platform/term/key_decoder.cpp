#include "platform/term/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "base/text.h"
#include "platform/text/text_screen.h"

namespace mrl {
namespace {

constexpr char kEsc = '\x1b';
// Longest control sequence kept whole; longer ones are dropped up to their final byte.
constexpr std::size_t kMaxCsi = 64;
// Longest string sequence (OSC, APC) waited for; longer ones are dropped.
constexpr std::size_t kMaxString = 4096;

// PC scan codes of the letter keys A..Z.
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Modifier bits of the xterm modifier parameter (value - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// The extended keys that terminals send as sequences: the cursor and editing
// block and the function keys.
enum class Named : std::uint8_t {
    Up, Down, Left, Right, Home, End, PgUp, PgDn, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// The PC scan codes of one extended key, plain and with each modifier.
struct KeyRow {
    std::uint8_t plain, shift, ctrl, alt;
};
// One row per key, indexed by Named. The PC has no Shift form of the cursor
// block: Shift gives the plain key.
constexpr std::array<KeyRow, 22> kKeyRows = {{
    {scan::Up, scan::Up, 0x8D, 0x98},
    {scan::Down, scan::Down, 0x91, 0xA0},
    {scan::Left, scan::Left, scan::CtrlLeft, 0x9B},
    {scan::Right, scan::Right, scan::CtrlRight, 0x9D},
    {scan::Home, scan::Home, scan::CtrlHome, 0x97},
    {scan::End, scan::End, scan::CtrlEnd, 0x9F},
    {scan::PgUp, scan::PgUp, scan::CtrlPgUp, 0x99},
    {scan::PgDn, scan::PgDn, scan::CtrlPgDn, 0xA1},
    {scan::Insert, scan::Insert, 0x92, 0xA2},
    {scan::Delete, scan::Delete, 0x93, 0xA3},
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C},
    {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
}};

// Ctrl counts before Alt, Alt before Shift, as the PC keyboard gives one code.
Key namedKey(Named n, int mods) {
    const KeyRow& r = kKeyRows[static_cast<std::size_t>(n)];
    if (mods & kCtrl) return Key{0, r.ctrl};
    if (mods & kAlt) return Key{0, r.alt};
    if (mods & kShift) return Key{0, r.shift};
    return Key{0, r.plain};
}

// The keys that both CSI and SS3 sequences name by their final letter.
std::optional<Named> namedByFinalLetter(char final) {
    switch (final) {
        case 'A': return Named::Up;
        case 'B': return Named::Down;
        case 'C': return Named::Right;
        case 'D': return Named::Left;
        case 'H': return Named::Home;
        case 'F': return Named::End;
        case 'P': return Named::F1;
        case 'Q': return Named::F2;
        case 'R': return Named::F3;
        case 'S': return Named::F4;
        default: return std::nullopt;
    }
}

// The keys of the vt220 form CSI number ~.
std::optional<Named> namedByTildeNumber(int code) {
    switch (code) {
        case 1:
        case 7: return Named::Home;
        case 2: return Named::Insert;
        case 3: return Named::Delete;
        case 4:
        case 8: return Named::End;
        case 5: return Named::PgUp;
        case 6: return Named::PgDn;
        case 11: return Named::F1;
        case 12: return Named::F2;
        case 13: return Named::F3;
        case 14: return Named::F4;
        case 15: return Named::F5;
        case 17: return Named::F6;
        case 18: return Named::F7;
        case 19: return Named::F8;
        case 20: return Named::F9;
        case 21: return Named::F10;
        case 23: return Named::F11;
        case 24: return Named::F12;
        default: return std::nullopt;
    }
}

// A control character as the PC keyboard gives it.
Key controlKey(std::uint8_t c) {
    switch (c) {
        case 0: return Key{0, 0x03};
        case 8: return keys::Backspace;
        case 9: return keys::Tab;
        case 10: return keys::CtrlEnter;
        case 13: return keys::Enter;
        case 27: return keys::Escape;
        case 28: return Key{28, 0x2B};
        case 29: return Key{29, 0x1B};
        case 30: return Key{30, 0x07};
        case 31: return Key{31, 0x0C};
        default: return Key{c, kLetterScan[static_cast<std::size_t>(c - 1)]};
    }
}

// The kitty keyboard protocol gives the keypad's keys numbers of their own
// (it must, for its keys to be told apart): KP_0 .. KP_SEPARATOR type these
// characters, KP_LEFT .. KP_DELETE are the cursor block.
constexpr char32_t kKittyKeypadFirst = 57399, kKittyKeypadNavFirst = 57417, kKittyKeypadLast = 57426;
constexpr std::string_view kKittyKeypadText = "0123456789./*-+\r=,";
constexpr std::array<Named, 10> kKittyKeypadNav = {Named::Left, Named::Right, Named::Up,  Named::Down,
                                                    Named::PgUp, Named::PgDn,  Named::Home, Named::End,
                                                    Named::Insert, Named::Delete};

bool isParamByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// The numbers of a parameter string "1;5" (sub-parameters after ':' are
// dropped; an empty field is -1).
std::vector<int> numbers(std::string_view params) {
    std::vector<int> out;
    int value = -1;
    bool inSub = false;
    for (char c : params) {
        if (c == ';') {
            out.push_back(value);
            value = -1;
            inSub = false;
        } else if (c == ':') {
            inSub = true;
        } else if (c >= '0' && c <= '9' && !inSub) {
            value = std::min(value < 0 ? 0 : value, 10'000'000) * 10 + (c - '0');
        }
    }
    out.push_back(value);
    return out;
}

int field(const std::vector<int>& v, std::size_t i, int fallback) {
    return i < v.size() && v[i] >= 0 ? v[i] : fallback;
}

// The xterm modifier parameter (1 = none) as modifier bits.
int modifierBits(int param) { return param > 1 ? (param - 1) : 0; }

}  // namespace

void KeyDecoder::push(std::string_view bytes, TimePoint now) {
    if (bytes.empty()) return;
    pending_.append(bytes);
    lastInput_ = now;
}

KeyDecoder::Result KeyDecoder::next(TimePoint now) {
    for (;;) {
        if (!ready_.empty()) {
            Result r{Result::Status::Event, ready_.front()};
            ready_.pop_front();
            return r;
        }
        if (pending_.empty()) return Result{};
        Parsed p = parseOne(pending_);
        if (p.incomplete) {
            if (now < deadline()) return Result{Result::Status::Incomplete, {}};
            timeOut();
            continue;
        }
        pending_.erase(0, p.used);
    }
}

void KeyDecoder::timeOut() {
    if (pending_[0] == kEsc) {
        const bool stalledString = pending_.size() > 2 && (pending_[1] == ']' || pending_[1] == '_');
        if (stalledString) {
            pending_.clear();
        } else {
            // The Escape key, and whatever followed it read as typed.
            emit(keys::Escape);
            pending_.erase(0, 1);
        }
    } else {
        pending_.erase(0, 1);  // the start of a UTF-8 character that never ended
    }
}

KeyDecoder::Parsed KeyDecoder::parseOne(std::string_view s) {
    const auto b = static_cast<std::uint8_t>(s[0]);
    if (discardingCsi_) {
        if (isParamByte(s[0]) || isIntermediateByte(s[0])) return {1, false};
        discardingCsi_ = false;
        if (isFinalByte(s[0])) return {1, false};
        return parseOne(s);
    }
    if (b == 0x1B) return parseEscape(s);
    if (b == 0x7F) {
        emit(keys::Backspace);
        return {1, false};
    }
    if (b < 0x20) {
        emit(controlKey(b));
        return {1, false};
    }
    if (b < 0x80) {
        emit(keys::ch(s[0]));
        return {1, false};
    }
    return parseUtf8(s);
}

KeyDecoder::Parsed KeyDecoder::parseEscape(std::string_view s) {
    if (s.size() < 2) return {0, true};
    switch (s[1]) {
        case '[': return parseCsi(s);
        case 'O': return parseSs3(s);
        case ']':
        case '_': return parseString(s);
        default:
            // Escape followed by anything else is the Escape key; the next
            // byte is read on its own (keys typed quickly after Escape).
            emit(keys::Escape);
            return {1, false};
    }
}

KeyDecoder::Parsed KeyDecoder::parseCsi(std::string_view s) {
    std::size_t i = 2;
    std::size_t intermediates = 0;
    while (i < s.size() && (isParamByte(s[i]) || isIntermediateByte(s[i]))) {
        if (isIntermediateByte(s[i])) ++intermediates;
        ++i;
    }
    if (i >= s.size()) {
        if (s.size() > kMaxCsi) {
            discardingCsi_ = true;
            return {s.size(), false};
        }
        return {0, true};
    }
    const char final = s[i];
    if (!isFinalByte(final)) return {i, false};  // broken off by another byte: drop it
    const std::string_view params = s.substr(2, i - 2);
    if (final == 'M' && i == 2) {  // a mouse report in the old byte form
        if (s.size() < 6) return {0, true};
        const int cb = static_cast<std::uint8_t>(s[3]) - 32;
        const int col = static_cast<std::uint8_t>(s[4]) - 32;
        const int row = static_cast<std::uint8_t>(s[5]) - 32;
        if ((cb & 0x60) == 0) {
            if ((cb & 3) == 3) {
                if (leftHeld_)
                    mouseButton(0, false, col, row);
                else if (rightHeld_)
                    mouseButton(2, false, col, row);
            } else {
                mouseButton(cb & 3, true, col, row);
            }
        }
        return {6, false};
    }
    if (final == '[' && i == 2) {  // the Linux console's F1..F5: ESC [ [ A..E
        if (s.size() < 4) return {0, true};
        if (s[3] >= 'A' && s[3] <= 'E') {
            emit(namedKey(static_cast<Named>(static_cast<int>(Named::F1) + (s[3] - 'A')), 0));
            return {4, false};
        }
        return {3, false};
    }
    if (intermediates == 0) csiKey(params, final);
    return {i + 1, false};
}

void KeyDecoder::csiKey(std::string_view params, char final) {
    if (!params.empty() && params[0] == '<') {
        if (final == 'M' || final == 'm') sgrMouse(params.substr(1), final == 'M');
        return;
    }
    if (!params.empty() && !(params[0] >= '0' && params[0] <= ';')) return;  // replies, not keys
    const std::vector<int> n = numbers(params);
    const int mods = modifierBits(field(n, 1, 1));
    if (auto named = namedByFinalLetter(final)) {
        emit(namedKey(*named, mods));
        return;
    }
    switch (final) {
        case 'Z': emit(Key{0, scan::Tab}); return;  // Shift+Tab
        case 'u': codePointKey(static_cast<char32_t>(field(n, 0, 0)), mods); return;
        case '~': break;
        default: return;
    }
    const int code = field(n, 0, 0);
    if (code == 27) {  // xterm's modifyOtherKeys: CSI 27 ; modifiers ; character ~
        codePointKey(static_cast<char32_t>(field(n, 2, 0)), mods);
        return;
    }
    if (auto named = namedByTildeNumber(code)) emit(namedKey(*named, mods));
}

void KeyDecoder::codePointKey(char32_t cp, int mods) {
    if (cp >= kKittyKeypadNavFirst && cp <= kKittyKeypadLast) {
        emit(namedKey(kKittyKeypadNav[static_cast<std::size_t>(cp - kKittyKeypadNavFirst)], mods));
        return;
    }
    if (cp >= kKittyKeypadFirst && cp < kKittyKeypadNavFirst)
        cp = static_cast<unsigned char>(kKittyKeypadText[static_cast<std::size_t>(cp - kKittyKeypadFirst)]);
    if (cp == 13) {
        emit((mods & kCtrl) ? keys::CtrlEnter : keys::Enter);
        return;
    }
    if (cp == 27) {
        emit(keys::Escape);
        return;
    }
    if (cp == 9) {
        if (mods & kCtrl)
            emit(Key{0, 0x94});
        else
            emit((mods & kShift) ? Key{0, scan::Tab} : keys::Tab);
        return;
    }
    if (cp == 127 || cp == 8) {
        emit((mods & kCtrl) ? Key{127, scan::Backspace} : keys::Backspace);
        return;
    }
    const bool letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    if (mods & kCtrl) {
        if (letter || (cp >= '@' && cp <= '_')) emit(controlKey(static_cast<std::uint8_t>(cp & 0x1F)));
        return;  // other Ctrl combinations give nothing on the PC
    }
    if (mods & kAlt) {
        if (letter) {
            emit(Key{0, kLetterScan[static_cast<std::size_t>((cp | 0x20) - 'a')]});
        } else if (cp >= '1' && cp <= '9') {
            emit(Key{0, static_cast<std::uint8_t>(0x78 + (cp - '1'))});
        } else if (cp == '0') {
            emit(Key{0, 0x81});
        }
        return;
    }
    if (cp < 0x20) {
        emit(controlKey(static_cast<std::uint8_t>(cp)));
    } else if (cp < 0x7F) {
        emit(keys::ch(static_cast<char>(cp)));
    } else if (auto c = unicodeToCp437(cp)) {
        emit(Key{*c, 0});
    }
}

void KeyDecoder::sgrMouse(std::string_view params, bool press) {
    const std::vector<int> n = numbers(params);
    if (n.size() < 3 || n[0] < 0 || n[1] < 0 || n[2] < 0) return;
    if ((n[0] & 0x60) != 0) return;  // motion and wheel
    mouseButton(n[0] & 3, press, n[1], n[2]);
}

void KeyDecoder::mouseButton(int code, bool press, int col, int row) {
    MouseEvent m;
    m.col = std::clamp(col - mouseColOffset_, 1, TextScreen::kWidth);
    m.row = std::clamp(row - mouseRowOffset_, 1, TextScreen::kHeight);
    m.pressed = press;
    if (code == 0) {
        m.button = (press && rightHeld_) ? MouseButton::Both : MouseButton::Left;
        leftHeld_ = press;
    } else if (code == 2) {
        m.button = (press && leftHeld_) ? MouseButton::Both : MouseButton::Right;
        rightHeld_ = press;
    } else {
        return;  // the middle button is not a PC mouse button
    }
    ready_.push_back(InputEvent::of(m));
}

KeyDecoder::Parsed KeyDecoder::parseSs3(std::string_view s) {
    std::size_t i = 2;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < 6) ++i;
    if (i >= s.size()) return {0, true};
    int mods = 0;
    if (i > 2) mods = modifierBits(numbers(s.substr(2, i - 2))[0]);
    const char c = s[i];
    if (auto named = namedByFinalLetter(c)) {
        emit(namedKey(*named, mods));
        return {i + 1, false};
    }
    switch (c) {
        case 'M': emit(keys::Enter); break;  // keypad Enter
        case 'E': break;                     // keypad 5 without Num Lock: no key on the PC
        case 'X': emit(keys::ch('=')); break;
        default:
            if (c >= 'j' && c <= 'y') {  // keypad characters in application mode
                static constexpr std::string_view kKeypad = "*+,-./0123456789";
                emit(keys::ch(kKeypad[static_cast<std::size_t>(c - 'j')]));
                break;
            }
            // Not a key sequence: the Escape key, then the rest as typed.
            emit(keys::Escape);
            return {1, false};
    }
    return {i + 1, false};
}

KeyDecoder::Parsed KeyDecoder::parseString(std::string_view s) {
    for (std::size_t i = 2; i < s.size(); ++i) {
        if (s[i] == '\x07') return {i + 1, false};
        if (s[i] == kEsc) {
            if (i + 1 >= s.size()) return {0, true};
            return {s[i + 1] == '\\' ? i + 2 : i, false};
        }
    }
    if (s.size() > kMaxString) return {s.size(), false};
    return {0, true};
}

KeyDecoder::Parsed KeyDecoder::parseUtf8(std::string_view s) {
    const std::optional<Utf8Lead> lead = utf8Lead(static_cast<std::uint8_t>(s[0]));
    if (!lead) return {1, false};  // not the start of a character
    const std::size_t len = lead->length;
    char32_t cp = lead->bits;
    for (std::size_t i = 1; i < len; ++i) {
        if (i >= s.size()) return {0, true};
        const auto c = static_cast<std::uint8_t>(s[i]);
        if ((c & 0xC0) != 0x80) return {i, false};  // broken character: dropped
        cp = (cp << 6) | (c & 0x3F);
    }
    if (auto c = unicodeToCp437(cp)) emit(Key{*c, 0});
    return {len, false};
}

}  // namespace mrl
