#pragma once
// A whole machine for shell tests: a temporary folder as drive C with a
// start-up folder, a program folder holding a small help file, the host DOS
// over it, a headless display, a fake BIOS and a captured printer port.
#include <filesystem>
#include <memory>
#include <string>

#include "mrlgraph/program_context.h"
#include "platform/bios/fake_bios.h"
#include "platform/dos/host_dos.h"
#include "platform/printer/lpt_port.h"
#include "platform/console/headless_display.h"
#include "platform/toolkit/help_file.h"
#include "tests/support/temp_folder.h"

namespace mrl::testing {

// A help document of two topics; the second is long enough to page.
inline tk::HelpDocument sampleHelp() {
    tk::HelpDocument doc;
    tk::HelpTopic menu{"Main menu", {}};
    menu.lines.push_back({"Pick a report with its letter.", {}});
    tk::HelpTopic pages{"Printing charts", {}};
    for (int i = 1; i <= 40; ++i) pages.lines.push_back({"Printing line " + std::to_string(i), {}});
    doc.topics = {menu, pages};
    return doc;
}

// Drive C is the temporary folder; the run starts in C:\START; the program
// file is C:\PROG\MRLGRAPH with MRLGRAPH.HLP beside it.
struct Machine {
    TempFolder tmp{"mrl-shell"};
    HostDosOptions options;
    std::unique_ptr<Dos> dos;
    HeadlessDisplay display;
    FakeBios bios;
    CapturePort lpt1;
    std::unique_ptr<ProgramContext> program;

    Machine() {
        tmp.dir("START");
        tmp.dir("DATA");
        tmp.file("PROG/MRLGRAPH", "");
        writeHelp(tk::encodeHelpFile(sampleHelp()));
        options.drives = "C=" + tmp.root().string();
        options.currentDirectory = tmp.root() / "START";
        options.programFile = tmp.root() / "PROG" / "MRLGRAPH";
    }
    void writeHelp(const std::string& bytes) const { tmp.file("PROG/MRLGRAPH.HLP", bytes); }

    // Builds the DOS and the program context (after the options are final).
    ProgramContext& start() {
        dos = makeHostDos(options);
        program = std::make_unique<ProgramContext>(display, *dos, bios, lpt1);
        return *program;
    }
    ShellContext& shell() { return program->shell; }
    std::string currentDirectory() { return dos->currentDirectory(dos->currentDrive()); }
};

}  // namespace mrl::testing
