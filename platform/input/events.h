#pragma once
// PC keys (character code and scan code, as the BIOS gives them) and mouse events.
#include <cstdint>

namespace mrl {

struct Key {
    std::uint8_t ch = 0;    // 0 for extended keys (function and cursor keys)
    std::uint8_t scan = 0;  // PC scan code
    friend bool operator==(const Key&, const Key&) = default;
};

namespace scan {
constexpr std::uint8_t Escape = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C, Space = 0x39;
constexpr std::uint8_t F1 = 0x3B, F2 = 0x3C, F10 = 0x44;
constexpr std::uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D;
constexpr std::uint8_t End = 0x4F, Down = 0x50, PgDn = 0x51, Insert = 0x52, Delete = 0x53;
constexpr std::uint8_t CtrlLeft = 0x73, CtrlRight = 0x74, CtrlEnd = 0x75, CtrlPgDn = 0x76, CtrlHome = 0x77;
constexpr std::uint8_t CtrlPgUp = 0x84;
}  // namespace scan

namespace keys {
constexpr Key Enter{13, scan::Enter};
constexpr Key CtrlEnter{10, scan::Enter};
constexpr Key Escape{27, scan::Escape};
constexpr Key Backspace{8, scan::Backspace};
constexpr Key Tab{9, scan::Tab};
constexpr Key Space{' ', scan::Space};
constexpr Key F1{0, scan::F1};
constexpr Key Up{0, scan::Up};
constexpr Key Down{0, scan::Down};
constexpr Key Left{0, scan::Left};
constexpr Key Right{0, scan::Right};
constexpr Key Home{0, scan::Home};
constexpr Key End{0, scan::End};
constexpr Key PgUp{0, scan::PgUp};
constexpr Key PgDn{0, scan::PgDn};
constexpr Key Insert{0, scan::Insert};
constexpr Key Delete{0, scan::Delete};
// A printable character; the scan code is not looked at by the programs.
constexpr Key ch(char c) { return Key{static_cast<std::uint8_t>(c), 0}; }
}  // namespace keys

enum class MouseButton : std::uint8_t { None, Left, Right, Both };

struct MouseEvent {
    int col = 1;  // text cell, 1-based
    int row = 1;
    MouseButton button = MouseButton::None;  // the button pressed; Both when the other is held
    bool pressed = true;                     // false: released; moves are not reported
};

struct InputEvent {
    enum class Kind : std::uint8_t { Key, Mouse } kind = Kind::Key;
    Key key;
    MouseEvent mouse;
    static InputEvent of(Key k) { return InputEvent{Kind::Key, k, {}}; }
    static InputEvent of(MouseEvent m) { return InputEvent{Kind::Mouse, {}, m}; }
};

}  // namespace mrl
