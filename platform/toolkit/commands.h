#pragma once
// The command processor of the toolkit's objects: a key table that turns
// keys into commands, the help procedure, and mouse reporting on or off.
#include <cstdint>
#include <functional>
#include <map>

#include "platform/input/events.h"
#include "platform/console/display.h"

namespace mrl::tk {

enum class Command : std::uint8_t {
    None,        // a key the table does not know (the object may still use its character)
    Select,      // Enter: accept, select
    Quit,        // Escape or the right mouse button
    Error,       // processing could not go on
    Help,        // F1 or both mouse buttons
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    First,       // Ctrl+Home, Ctrl+PgUp
    Last,        // Ctrl+End, Ctrl+PgDn
    WordLeft,
    WordRight,
    Backspace,
    DeleteChar,
    ClearField,  // Ctrl+Y
    Restore,     // Ctrl+R: back to the text the edit began with
    ToggleInsert,
    Toggle,      // Space in a pick list
    Mark,        // Insert in a pick list
    Unmark,      // Delete in a pick list
    ToggleAll,   // Ctrl+Enter (character 10) in a pick list
    NextRef,     // Tab in a help topic
    PrevRef,     // Shift+Tab in a help topic
    BackTopic,   // Backspace in a help topic: the topic seen before
    MouseLeft,   // a left-button press (the object looks at the position)
};

// What one read of the processor gives: the command and the event it came from.
struct CommandEvent {
    Command command = Command::None;
    InputEvent event;
};

// Looks keys up by their character code; keys with character 0 (function
// and cursor keys) by their scan code.
class CommandProcessor {
public:
    using HelpProc = std::function<void(int topic)>;

    void bind(Key key, Command command);
    void unbind(Key key);
    [[nodiscard]] Command lookup(Key key) const;

    void setHelpProc(HelpProc proc) { help_ = std::move(proc); }
    [[nodiscard]] bool hasHelpProc() const { return static_cast<bool>(help_); }
    // Calls the help procedure when there is one.
    void callHelp(int topic) const;

    // With the mouse off, mouse events are passed over.
    void setMouse(bool on) { mouse_ = on; }
    [[nodiscard]] bool mouse() const { return mouse_; }

    // Waits for the next key, or the next mouse press while the mouse is on.
    // Right button: Quit; both buttons: Help; left button: MouseLeft.
    CommandEvent read(Console& console) const;

    // The standard tables of the objects.
    static CommandProcessor forMenu();
    static CommandProcessor forPickList();
    static CommandProcessor forLineEditor();
    static CommandProcessor forHelp();

private:
    std::map<std::uint16_t, Command> table_;
    HelpProc help_;
    bool mouse_ = false;
};

}  // namespace mrl::tk
