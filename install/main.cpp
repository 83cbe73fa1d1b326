// install: the suite's installer on the terminal it is started from. The
// terminal gets its normal screen back at the end, so the installer's last
// screen (the completion lines, or why the run stopped) is written out
// after it, as it stood above the cursor's row.
#include <cstdio>
#include <string>
#include <vector>

#include "base/info_request.h"
#include "base/program_exit.h"
#include "base/text.h"
#include "install/installer.h"
#include "install/usage.h"
#include "platform/bios/host_bios.h"
#include "platform/dos/dos.h"
#include "platform/term/terminal_display.h"

namespace {

std::string screenText(const mrl::TextScreen& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row < screen.cursor().row && row <= mrl::TextScreen::kHeight; ++row) {
        std::string text = screen.rowText(row);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        rows.push_back(mrl::cp437ToUtf8(text));
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string out;
    for (const auto& row : rows) out += row + "\n";
    return out;
}

void put(const std::string& text, std::FILE* stream) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string shown, out, err;
    int code = 0;
    // Answered before the terminal is opened: its modes stay as they are.
    if (auto answer = mrl::answerInfoRequest(args, mrl::installerUsage(), mrl::installerVersion())) {
        put(answer->stdoutText, stdout);
        return answer->code;
    }
    try {
        auto display = mrl::openTerminalDisplay();
        auto dos = mrl::makeHostDos();
        mrl::HostBios bios(mrl::lptSettingsFromHost());
        mrl::Console console(*display);
        mrl::ShellContext ctx(console, *dos, bios);
        try {
            code = mrl::runInstaller(ctx, args);
        } catch (const mrl::ProgramExit& e) {
            out = e.stdoutText;
            err = e.stderrText;
        }
        display->restore();
        shown = screenText(console.screen());
    } catch (const mrl::ProgramExit& e) {
        // No terminal to run on: the run never started.
        out = e.stdoutText;
        err = e.stderrText;
        code = e.code;
    }
    put(shown, stdout);
    put(out, stdout);
    put(err, stderr);
    return code;
}
