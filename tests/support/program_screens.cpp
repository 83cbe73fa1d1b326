/*
 * Builds a throwaway C: drive holding the help file and the demo data, runs the graph program over
 * it with a fixed script of keys, and returns four of the screens the headless display recorded.
 * Three of the four are checked for a known phrase first, so a script that no longer leads where
 * it should throws.
 */
#include "tests/support/program_screens.h"

#include <stdexcept>

#include "mrlgraph/program_context.h"
#include "platform/bios/fake_bios.h"
#include "platform/console/headless_display.h"
#include "platform/dos/host_dos.h"
#include "platform/printer/lpt_port.h"
#include "tests/support/temp_folder.h"

namespace mrl::testing {

namespace {

// A phrase is found only within a single row; one that wraps onto the next does not count.
bool shows(const TextScreen& screen, const std::string& text) {
    for (int row = 1; row <= TextScreen::kHeight; ++row)
        if (screen.rowText(row).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

ProgramScreens captureProgramScreens(const std::filesystem::path& programDir, const std::filesystem::path& demoDir) {
    TempFolder tmp{"mrl-screens"};
    tmp.dir("START");
    tmp.file("PROG/MRLGRAPH", "");
    std::filesystem::copy_file(programDir / "MRLGRAPH.HLP", tmp.root() / "PROG" / "MRLGRAPH.HLP");
    std::filesystem::copy(demoDir, tmp.root() / "DATA", std::filesystem::copy_options::recursive);
    HostDosOptions options;
    options.drives = "C=" + tmp.root().string();
    options.currentDirectory = tmp.root() / "START";
    options.programFile = tmp.root() / "PROG" / "MRLGRAPH";
    auto dos = makeHostDos(options);
    HeadlessDisplay display;
    // The menu; Down; F1 for help; Escape back; C for the first report's
    // pick list; Escape skips the report; Escape ends the program.
    display.key(keys::Down).key(keys::F1).key(keys::Escape).keys("c").key(keys::Escape).key(keys::Escape);
    FakeBios bios;
    CapturePort lpt1;
    ProgramContext ctx(display, *dos, bios, lpt1);
    try {
        runMrlgraph(ctx, {"C:\\DATA"});
    } catch (const ScriptExhausted&) {
        // The screens wanted are taken before the script runs out.
    }
    const auto& waits = display.textWaits();
    // Index 0 is the screen before any key, 1 follows Down, 2 follows F1, 3 is the menu again
    // after Escape and 4 follows C, so index 3 is left out. The size test comes first because the
    // indexing after it relies on it.
    if (waits.size() < 5 || !shows(waits[0], "Main Menu") || !shows(waits[2], "HELP Topic Index") ||
        !shows(waits[4], "Toggle all"))
        throw std::runtime_error("the graph program did not come to its menu, help index and pick list");
    return ProgramScreens{waits[0], waits[1], waits[2], waits[4]};
}

}  // namespace mrl::testing
