// The help file through the help window: the file is read and shown, and the
// window is driven by keys and mouse clicks (index, topics, paging,
// cross-references, scroll bars). Input: the help file, then the keys, one
// byte each (files joined as fuzz_input.h joins them).
#include <array>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "platform/bios/fake_bios.h"
#include "platform/console/headless_display.h"
#include "platform/dos/host_dos.h"
#include "shell/help.h"

using namespace mrl;

namespace {

constexpr std::array<Key, 16> kKeys = {
    keys::Enter, keys::Escape, keys::Up,   keys::Down,  keys::PgUp, keys::PgDn, keys::Home,   keys::End,
    keys::Left,  keys::Right,  keys::Tab,  keys::F1,    keys::Space, Key{0, scan::CtrlHome}, Key{0, scan::CtrlEnd},
    keys::Backspace,
};

// Bytes 0-15 are keys of the table, 16-31 mouse clicks on the window's
// frame and scroll bars, the rest typed characters.
void addEvent(HeadlessDisplay& display, std::uint8_t byte, std::uint8_t next) {
    if (byte < kKeys.size()) {
        display.key(kKeys[byte]);
    } else if (byte < 32) {
        MouseEvent m;
        m.col = 1 + next % 80;
        m.row = 1 + (next / 80 + byte) % 25;
        m.button = byte % 3 == 0 ? MouseButton::Right : byte % 3 == 1 ? MouseButton::Left : MouseButton::Both;
        display.mouse(m);
    } else {
        display.key(keys::ch(static_cast<char>(byte)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::FuzzDrive drive;
    const auto files = fuzz::splitFiles(data, size);
    fuzz::FuzzDrive::write(drive.prog / "MRLGRAPH.HLP", files[0]);

    HostDosOptions options;
    options.drives = drive.drives();
    options.currentDirectory = drive.data;
    auto dos = makeHostDos(options);
    HeadlessDisplay display;
    display.setMouse(true);
    if (files.size() > 1) {
        const std::string_view keys = files[1].substr(0, 400);
        for (std::size_t i = 0; i < keys.size(); ++i)
            addEvent(display, static_cast<std::uint8_t>(keys[i]), static_cast<std::uint8_t>(i + 1 < keys.size() ? keys[i + 1] : 0));
    }
    display.key(keys::Escape).key(keys::Escape).key(keys::Escape);
    Console console(display);
    FakeBios bios;
    ShellContext shell(console, *dos, bios);
    shell.settings.programDirectory = "C:\\PROG";
    std::uint16_t status = 0;
    auto help = CreateHelpWindow(shell, status);
    if (!help) return 0;
    AddHelpDecorations(*help);
    help->commands().setMouse(true);
    shell.helpWindow = help.get();
    try {
        // Help is opened again while keys are left, as F1 at the menu would.
        while (display.scriptLeft() > 0) ShowHelp(shell);
    } catch (const ScriptExhausted&) {
        // The keys ran out inside help: the run ends here.
    }
    shell.helpWindow = nullptr;
    return 0;
}
