/*
 * Turns keys and mouse presses into commands. Binding, unbinding and lookup all reduce a key to
 * its tableCode, so keys with the same code share one entry. The factories start from an empty
 * table and add what their object needs, and read then waits on the console and looks each key up
 * in that table.
 */
#include "platform/toolkit/commands.h"

namespace mrl::tk {
namespace {

// Characters are looked up by their code, extended keys by 0x100 + scan code.
std::uint16_t tableCode(Key key) {
    // Character 0xE0 is treated like 0, as the prefix of an extended key, so the scan code
    // decides. The added 0x100 keeps the two sorts apart: scan code 0x15 becomes 0x115 and cannot
    // meet character 0x15.
    if (key.ch != 0 && key.ch != 0xE0) return key.ch;
    return static_cast<std::uint16_t>(0x100 | key.scan);
}

constexpr Key kShiftTab{0, scan::Tab};
// Found by its character 25; the scan code plays no part in the lookup, since the character is not
// 0.
constexpr Key kCtrlY{25, 0x15};
constexpr Key kCtrlR{18, 0x13};

void bindMoves(CommandProcessor& p) {
    p.bind(keys::Up, Command::Up);
    p.bind(keys::Down, Command::Down);
    p.bind(keys::Home, Command::Home);
    p.bind(keys::End, Command::End);
    p.bind(keys::PgUp, Command::PageUp);
    p.bind(keys::PgDn, Command::PageDown);
    p.bind(Key{0, scan::CtrlHome}, Command::First);
    p.bind(Key{0, scan::CtrlPgUp}, Command::First);
    p.bind(Key{0, scan::CtrlEnd}, Command::Last);
    p.bind(Key{0, scan::CtrlPgDn}, Command::Last);
}

void bindCommon(CommandProcessor& p) {
    p.bind(keys::Enter, Command::Select);
    p.bind(keys::Escape, Command::Quit);
    p.bind(keys::F1, Command::Help);
}

}  // namespace

// Binding a key again replaces its earlier command.
void CommandProcessor::bind(Key key, Command command) { table_[tableCode(key)] = command; }

void CommandProcessor::unbind(Key key) { table_.erase(tableCode(key)); }

Command CommandProcessor::lookup(Key key) const {
    auto it = table_.find(tableCode(key));
    return it == table_.end() ? Command::None : it->second;
}

void CommandProcessor::callHelp(int topic) const {
    if (help_) help_(topic);
}

CommandEvent CommandProcessor::read(Console& console) const {
    for (;;) {
        InputEvent e = console.waitEvent();
        // An unbound key ends the wait too, as None with its event, so that the caller can still
        // use the character.
        if (e.kind == InputEvent::Kind::Key) return CommandEvent{lookup(e.key), e};
        if (!mouse_ || !e.mouse.pressed) continue;
        switch (e.mouse.button) {
        case MouseButton::Left: return CommandEvent{Command::MouseLeft, e};
        case MouseButton::Right: return CommandEvent{Command::Quit, e};
        case MouseButton::Both: return CommandEvent{Command::Help, e};
        // A press that names no button leaves the switch, and the loop waits for the next event.
        case MouseButton::None: break;
        }
    }
}

CommandProcessor CommandProcessor::forMenu() {
    CommandProcessor p;
    bindCommon(p);
    bindMoves(p);
    return p;
}

CommandProcessor CommandProcessor::forPickList() {
    CommandProcessor p;
    bindCommon(p);
    bindMoves(p);
    p.bind(keys::Space, Command::Toggle);
    p.bind(keys::Insert, Command::Mark);
    p.bind(keys::Delete, Command::Unmark);
    p.bind(keys::CtrlEnter, Command::ToggleAll);
    return p;
}

// Does without bindCommon and bindMoves: F1, Up, Down and the paging keys stay unbound here and
// come back as None. Insert and Delete edit the text instead of marking entries.
CommandProcessor CommandProcessor::forLineEditor() {
    CommandProcessor p;
    p.bind(keys::Enter, Command::Select);
    p.bind(keys::Escape, Command::Quit);
    p.bind(keys::Left, Command::Left);
    p.bind(keys::Right, Command::Right);
    p.bind(keys::Home, Command::Home);
    p.bind(keys::End, Command::End);
    p.bind(Key{0, scan::CtrlLeft}, Command::WordLeft);
    p.bind(Key{0, scan::CtrlRight}, Command::WordRight);
    p.bind(keys::Backspace, Command::Backspace);
    p.bind(keys::Delete, Command::DeleteChar);
    p.bind(kCtrlY, Command::ClearField);
    p.bind(kCtrlR, Command::Restore);
    p.bind(keys::Insert, Command::ToggleInsert);
    return p;
}

CommandProcessor CommandProcessor::forHelp() {
    CommandProcessor p;
    bindCommon(p);
    bindMoves(p);
    p.bind(keys::Left, Command::PrevRef);
    p.bind(keys::Right, Command::NextRef);
    p.bind(keys::Tab, Command::NextRef);
    p.bind(kShiftTab, Command::PrevRef);
    p.bind(keys::Backspace, Command::BackTopic);
    return p;
}

}  // namespace mrl::tk
