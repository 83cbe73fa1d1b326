// The graph program on the real machine: the terminal the program runs in,
// DOS over the host's file system, the BIOS and printer ports of the LPT
// settings. Whatever way the run ends, the terminal is given back before any
// text is written and the run's exit code is returned.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "base/info_request.h"
#include "base/program_exit.h"
#include "mrlgraph/program_context.h"
#include "mrlgraph/usage.h"
#include "platform/bios/host_bios.h"
#include "platform/dos/dos.h"
#include "platform/printer/lpt_port.h"
#include "platform/printer/lpt_settings.h"
#include "platform/term/terminal_display.h"
#include "platform/termgfx/graphics_output.h"

namespace {

mrl::ProgramExit run(const std::vector<std::string>& args) {
    mrl::ProgramExit ending;
    try {
        const mrl::LptSettings lpt = mrl::lptSettingsFromHost();
        auto dos = mrl::makeHostDos();
        auto bios = mrl::makeHostBios(lpt);
        auto lpt1 = mrl::makeLptPort(0, lpt);
        mrl::GraphicsOptions graphics;
        if (const char* adapter = std::getenv("MRL_ADAPTER")) graphics.adapter = adapter;
        auto display = mrl::openTerminalDisplay(mrl::terminalPictures(mrl::graphicsSettingsFromEnvironment()));
        mrl::ProgramContext ctx(*display, *dos, *bios, *lpt1, graphics);
        ending.code = mrl::runMrlgraph(ctx, args);
    } catch (const mrl::ProgramExit& e) {
        ending = e;
    }
    return ending;  // the display is gone: the terminal is the teacher's again
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    mrl::ProgramExit ending;
    try {
        // Answered before the terminal is opened: its modes stay as they are.
        if (auto answer = mrl::answerInfoRequest(args, mrl::mrlgraphUsage(), mrl::mrlgraphVersion()))
            ending = *answer;
        else
            ending = run(args);
    } catch (const std::exception& e) {
        ending.code = 1;
        ending.stderrText = std::string("mrlgraph: ") + e.what() + "\n";
    }
    std::fputs(ending.stdoutText.c_str(), stdout);
    std::fputs(ending.stderrText.c_str(), stderr);
    return ending.code;
}
