// The whole graph program in-process under seeded random typing and mouse
// clicks, on the demo data and on garbled copies of it. Each seed is a
// session of program runs (a run that ends is started again) until the
// session's random events are used up. Every run must end through one of
// the program's exits, and nothing on the drive may change: the program
// never writes a data file (the printer is a capture port).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "mrlgraph/program_context.h"
#include "platform/bios/fake_bios.h"
#include "platform/dos/host_dos.h"
#include "platform/printer/lpt_port.h"
#include "tests/randomkeys/random_key_display.h"
#include "tests/randomkeys/run_ending.h"
#include "tests/randomkeys/tree_snapshot.h"
#include "tests/support/temp_folder.h"
#include "tests/support/demo_data.h"

namespace mrl::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSessionEvents = 3000;

// Drive C is a temporary folder: the run starts in C:\START, the program is
// C:\PROG\MRLGRAPH with the built help file and drivers, and C:\DATA holds
// the demo data.
struct DemoDrive {
    TempFolder tmp{"mrl-random"};
    fs::path data = tmp.dir("DATA");
    fs::path prog = tmp.dir("PROG");

    DemoDrive() {
        tmp.dir("START");
        tmp.file("PROG/MRLGRAPH", "");
        for (const char* file : {"MRLGRAPH.HLP", "EGAVGA.BGI", "CGA.BGI"})
            fs::copy_file(fs::path(MRL_BIN_DIR) / file, prog / file);
        writeDemoData(data);
    }
};

// Damages the data files as a failing disk or a careless copy would: cut
// short, bytes changed, bytes added, emptied, records repeated, removed.
// The scoring index, without which no report gets past its set-up, only
// gets changed bytes unless `indexToo`.
void garble(const fs::path& folder, std::mt19937& random, bool indexToo) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string bytes = readFile(file);
        const bool index = file.filename() == "Scoring.!!!";
        switch (index && !indexToo ? 1 + random() % 2 * 6 : random() % 8) {
            case 0: bytes.resize(bytes.empty() ? 0 : random() % bytes.size()); break;
            case 1:
                for (int i = 1 + static_cast<int>(random() % 8); i > 0 && !bytes.empty(); --i)
                    bytes[random() % bytes.size()] = static_cast<char>(random());
                break;
            case 2:
                for (int i = static_cast<int>(random() % 300); i > 0; --i) bytes += static_cast<char>(random());
                break;
            case 3: bytes.clear(); break;
            case 4: bytes += bytes.substr(0, std::min<std::size_t>(bytes.size(), 201 + random() % 2000)); break;
            case 5: fs::remove(file); continue;
            default: continue;
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // A summary file of a later period made of random records.
    std::string extra;
    for (int i = static_cast<int>(random() % 400); i > 0; --i) extra += static_cast<char>(random() % 3 ? random() : '+');
    std::ofstream(folder / "YEAREND.!04", std::ios::binary) << extra;
}

struct SessionSummary {
    std::size_t runs = 0, events = 0, graphicsWaits = 0, printedBytes = 0;
    std::map<std::string, int> endings;
    [[nodiscard]] std::string describe() const {
        std::string s = std::to_string(runs) + " runs, " + std::to_string(events) + " events, " +
                        std::to_string(graphicsWaits) + " chart waits, " + std::to_string(printedBytes) +
                        " bytes printed; endings:";
        for (const auto& [ending, count] : endings) s += " " + ending + " x" + std::to_string(count);
        return s;
    }
};

// Runs the program again and again on the drive until the session's random
// events are used up; every run must end through a program exit and leave
// the drive as it was.
SessionSummary runSession(const DemoDrive& drive, std::uint32_t seed, bool demoIntact) {
    HostDosOptions options;
    options.drives = "C=" + drive.tmp.root().string();
    options.currentDirectory = drive.tmp.root() / "START";
    options.programFile = drive.prog / "MRLGRAPH";
    const TreeSnapshot before = snapshotTree(drive.tmp.root());
    RandomTerminal terminal(seed);
    SessionSummary summary;
    std::size_t left = kSessionEvents;
    while (left > 0) {
        auto dos = makeHostDos(options);
        // Every other run without a mouse, and on the adapters the program knows.
        RandomKeyDisplay display(terminal, left, summary.runs % 2 == 0);
        FakeBios bios;
        CapturePort lpt1;
        GraphicsOptions graphics;
        graphics.adapter = summary.runs % 3 == 2 ? "CGA" : "";
        ProgramContext program(display, *dos, bios, lpt1, graphics);
        const RunEnding ending = runToEnd([&] { return runMrlgraph(program, {"C:\\DATA"}); });
        const std::string where = "seed " + std::to_string(seed) + ", run " + std::to_string(summary.runs);
        if (!ending.isProgramExit()) {
            ADD_FAILURE() << where << ": " << ending.text << "\nlast screen:\n" << display.lastScreen();
            return summary;
        }
        if (demoIntact) {
            EXPECT_EQ(ending.describe(), "normal end 0") << where << ": " << ending.text;
        }
        EXPECT_EQ(changedPaths(before, snapshotTree(drive.tmp.root())), std::vector<std::string>{}) << where;
        ++summary.runs;
        ++summary.endings[ending.describe()];
        const std::size_t used = std::min(left, display.randomEventsRead());
        summary.events += display.eventsRead();
        summary.graphicsWaits += static_cast<std::size_t>(display.graphicsShown());
        summary.printedBytes += lpt1.bytes().size();
        left -= std::max<std::size_t>(used, 1);
    }
    return summary;
}

class MrlgraphRandomKeys : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MrlgraphRandomKeys, OnTheDemoDataEveryRunEndsNormallyAndWritesNothing) {
    DemoDrive drive;
    const auto summary = runSession(drive, GetParam(), true);
    std::cout << "mrlgraph demo seed " << GetParam() << ": " << summary.describe() << "\n";
}

TEST_P(MrlgraphRandomKeys, OnGarbledDataEveryRunEndsThroughAProgramExitAndWritesNothing) {
    DemoDrive drive;
    std::mt19937 random(GetParam() * 7919u);
    garble(drive.data, random, GetParam() % 4 == 0);
    // A printer configuration of random words, of any length.
    std::string config;
    for (int i = static_cast<int>(random() % 130); i > 0; --i) config += static_cast<char>(random() % 4 ? random() % 3 : random());
    std::ofstream(drive.prog / "PRINTER.MRL", std::ios::binary) << config;
    const auto summary = runSession(drive, GetParam() + 1000, false);
    std::cout << "mrlgraph garbled seed " << GetParam() << ": " << summary.describe() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, MrlgraphRandomKeys, ::testing::Range<std::uint32_t>(1, 21));

}  // namespace
}  // namespace mrl::testing
