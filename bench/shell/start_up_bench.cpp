// The graph program's start-up: from the command line to the first drawn
// menu (help file read, banner, menu, status line), run in-process over the
// headless display; the run ends with Escape at the menu.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "mrlgraph/program_context.h"
#include "platform/bios/fake_bios.h"
#include "platform/dos/host_dos.h"
#include "platform/printer/lpt_port.h"
#include "platform/console/headless_display.h"
#include "platform/toolkit/help_file.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace mrl;

// C:\START to start in, C:\PROG with the program file and a help file of
// 30 topics of 60 lines each (about the size of the real one).
struct Folder {
    mrl::testing::TempFolder tmp{"mrl-bench-shell"};
    const std::filesystem::path root = tmp.root();
    Folder() {
        tmp.dir("START");
        tmp.file("PROG/MRLGRAPH", "");
        tk::HelpDocument doc;
        for (int t = 0; t < 30; ++t) {
            tk::HelpTopic topic{"Topic " + std::to_string(t), {}};
            for (int l = 0; l < 60; ++l) topic.lines.push_back({"A line of help text about the reports " + std::to_string(l), {}});
            doc.topics.push_back(topic);
        }
        tmp.file("PROG/MRLGRAPH.HLP", tk::encodeHelpFile(doc));
    }
};

void StartToFirstMenu(benchmark::State& state) {
    Folder folder;
    HostDosOptions options;
    options.drives = "C=" + folder.root.string();
    options.currentDirectory = folder.root / "START";
    options.programFile = folder.root / "PROG" / "MRLGRAPH";
    for (auto _ : state) {
        auto dos = makeHostDos(options);
        HeadlessDisplay display;
        display.key(keys::Escape);
        FakeBios bios;
        CapturePort lpt1;
        ProgramContext ctx(display, *dos, bios, lpt1);
        benchmark::DoNotOptimize(runMrlgraph(ctx, {"/C"}));
    }
}
BENCHMARK(StartToFirstMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
