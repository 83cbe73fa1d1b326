#pragma once
// An installer run in-process: the headless display, DOS over a temporary
// folder (drive C holds the distribution and the start-up folder, D is a
// hard disk, A a floppy drive) with free space and the archiver replaced.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "install/installer.h"
#include "platform/bios/fake_bios.h"
#include "platform/dos/host_dos.h"
#include "platform/console/headless_display.h"
#include "shell/shell_context.h"
#include "tests/support/temp_folder.h"

namespace mrl::testing {

class InstallerDos : public HostDos {
public:
    using HostDos::HostDos;

    struct Run {
        std::string program, tail;
    };
    std::vector<Run> runs;
    std::deque<int> results;  // start results of the archiver runs, 0 when used up
    std::deque<int> returnCodes;  // exit codes of the archiver runs that started, 0 when used up
    int lastReturnCode = 0;
    std::string childOutput = "Extracted:  A FILE\n";
    std::function<void(const Run&)> onRun;
    std::map<int, std::int64_t> free;  // free bytes by drive number; others: plenty
    std::vector<int> freeQueries;

    std::int64_t freeSpace(int driveNumber) override {
        freeQueries.push_back(driveNumber);
        auto it = free.find(driveNumber);
        return it == free.end() ? 50'000'000 : it->second;
    }
    int execute(const std::string& program, const std::string& tail,
                const std::function<void(std::string_view)>& output) override {
        runs.push_back({program, tail});
        if (onRun) onRun(runs.back());
        int result = 0;
        if (!results.empty()) {
            result = results.front();
            results.pop_front();
        }
        lastReturnCode = 0;
        if (result == 0 && !returnCodes.empty()) {
            lastReturnCode = returnCodes.front();
            returnCodes.pop_front();
        }
        if (result == 0) output(childOutput);
        return result;
    }
    int childReturnCode() override { return lastReturnCode; }
};

struct InstallerFixture {
    TempFolder tmp{"mrl-install"};
    std::filesystem::path dist = tmp.dir("c/DIST");
    std::filesystem::path work = tmp.dir("c/WORK");
    std::filesystem::path hd = tmp.dir("hd");
    std::filesystem::path floppy = tmp.dir("fa");
    HeadlessDisplay display;
    FakeBios bios;
    std::unique_ptr<InstallerDos> dos;
    std::unique_ptr<Console> console;
    std::unique_ptr<ShellContext> ctx;
    InstallerRun run;

    InstallerFixture() {
        for (const auto& name : RequiredFiles()) tmp.file("c/DIST/" + name.str(), "archive");
        HostDosOptions options;
        options.drives = "C=" + (tmp.root() / "c").string() + ";D=" + hd.string() + ";A=" + floppy.string();
        options.currentDirectory = work;
        options.programFile = dist / "install";
        dos = std::make_unique<InstallerDos>(options);
        console = std::make_unique<Console>(display);
        ctx = std::make_unique<ShellContext>(*console, *dos, bios);
    }

    int start(const std::vector<std::string>& args = {}) { return runInstaller(*ctx, args, run); }

    // Whether any screen shown at a wait, or the final screen, holds the text.
    [[nodiscard]] bool shown(std::string_view text) const {
        for (const auto& screen : display.textWaits())
            for (int r = 1; r <= TextScreen::kHeight; ++r)
                if (screen.rowText(r).find(text) != std::string::npos) return true;
        return onFinalScreen(text);
    }
    [[nodiscard]] int waitsShowing(std::string_view text) const {
        int count = 0;
        for (const auto& screen : display.textWaits())
            for (int r = 1; r <= TextScreen::kHeight; ++r)
                if (screen.rowText(r).find(text) != std::string::npos) {
                    ++count;
                    break;
                }
        return count;
    }
    // The first wait whose screen holds the text; -1 when none does.
    [[nodiscard]] int firstWaitShowing(std::string_view text) const {
        const auto& waits = display.textWaits();
        for (std::size_t i = 0; i < waits.size(); ++i)
            for (int r = 1; r <= TextScreen::kHeight; ++r)
                if (waits[i].rowText(r).find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    [[nodiscard]] bool onFinalScreen(std::string_view text) const {
        for (int r = 1; r <= TextScreen::kHeight; ++r)
            if (ctx->screen().rowText(r).find(text) != std::string::npos) return true;
        return false;
    }
    [[nodiscard]] std::string finalRow(int row) const {
        std::string text = ctx->screen().rowText(row);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
};

}  // namespace mrl::testing
