// The charts of the graph program in tmux, which shows no pixels: drawn with
// blocks and real characters. For every chart of the three reports on the
// demo data, at 80x25, 80x24, 200x60 and 111x34: the texts the kernel drew are there
// to read, each tick label shown stands on its tick's row, and each bar ends
// on the row of the tick it stands at in the framebuffer (the snapshot of the
// same chart), the row of its label. And a scoring index whose
// two slots name one class file gives a snapshot for each of its charts.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>

#include "platform/termgfx/graphics_blocks.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"
#include "tests/support/required_tool.h"
#include "formats/data_files.h"
#include "platform/termgfx/png_snapshot.h"

namespace mrl {
namespace {

using testing::TempFolder;
using testing::TmuxSession;

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb8> pixels;
    [[nodiscard]] Rgb8 at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Picture readPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture out;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
    image.format = PNG_FORMAT_RGB;
    out.pixels.resize(PNG_IMAGE_SIZE(image) / 3);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t u = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
            u = u << 6 | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out += u;
        i += static_cast<std::size_t>(n);
    }
    return out;
}

bool isBlock(char32_t c) { return c == U'▀' || c == U'▄' || c == U'█'; }

constexpr Rgb8 kBlack{0, 0, 0}, kWhite{255, 255, 255};

// What is wrong with the pane's rows as a picture of the chart in `shot`
// (VGA, 640x480), "" when nothing is.
std::string chartProblems(const std::vector<std::string>& rows, const Picture& shot, int cols) {
    const BlockLayout l = blockLayout(cols, static_cast<int>(rows.size()));
    std::vector<std::u32string> cells;
    for (const std::string& r : rows) {
        std::u32string row = decodeUtf8(r);
        row.resize(static_cast<std::size_t>(cols), U' ');
        cells.push_back(row);
    }
    std::string problems;
    auto has = [&](const std::string& text) {
        for (const std::string& r : rows)
            if (r.find(text) != std::string::npos) return true;
        return false;
    };
    // The title line names the class's subject and period, or the overall summary.
    if (!has("Marklore  --  Subject:  ") && !has("Marklore  --  Overall Summary")) problems += "no title line\n";
    if (!has("Letter Grades")) problems += "no \"Letter Grades\"\n";
    if (!has("Grading Period") && !has("Final Grade Average")) problems += "no subtitle\n";
    std::string vertical;
    for (const std::u32string& r : cells) {
        const std::size_t col = static_cast<std::size_t>(blockColOf(l, 9, 640));
        vertical += r[col] < 128 ? static_cast<char>(r[col]) : '#';
    }
    if (vertical.find("Number of Students") == std::string::npos) problems += "no \"Number of Students\" downward\n";

    // The tick marks, beside the axis (x 57..73): their rows, bottom first,
    // and the tick step (10 on an overall summary).
    std::vector<int> ticks;
    for (int y = 424; y >= 23; --y)  // the axis (424) up to the plot's top edge
        if (shot.at(60, y) == kWhite) ticks.push_back(y);
    const int step = has("Overall Summary") ? 10 : 1;
    // The number shown left of the axis on pane row r, -1 for none.
    const std::size_t axis = static_cast<std::size_t>(blockColOf(l, 73, 640));
    auto labelOn = [&](int r) {
        std::string digits;
        for (std::size_t c = static_cast<std::size_t>(l.col); c < axis; ++c) {
            const char32_t g = cells[static_cast<std::size_t>(r)][c];
            if (g >= U'0' && g <= U'9') {
                digits += static_cast<char>(g);
            } else if (!digits.empty()) {
                break;
            }
        }
        return digits.empty() ? -1 : std::stoi(digits);
    };
    // Every label shown stands on its tick's row (one of its ticks' where
    // several share a row).
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const int r = blockRowOf(l, ticks[i], 480);
        const int shown = labelOn(r);
        bool onItsRow = shown < 0;
        for (std::size_t j = 0; j < ticks.size() && !onItsRow; ++j)
            onItsRow = blockRowOf(l, ticks[j], 480) == r && shown == static_cast<int>(j) * step;
        if (!onItsRow) problems += "row " + std::to_string(r) + " is labelled " + std::to_string(shown) + "\n";
    }
    // And no label stands on a row without its tick (as one a row off would).
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const int shown = labelOn(r);
        bool atItsTick = shown < 0;
        for (std::size_t j = 0; j < ticks.size() && !atItsTick; ++j)
            atItsTick = blockRowOf(l, ticks[j], 480) == r && shown == static_cast<int>(j) * step;
        if (!atItsTick) {
            problems += "label ";
            problems += std::to_string(shown);
            problems += " on row ";
            problems += std::to_string(r);
            problems += ", away from its tick\n";
        }
    }

    // The bars' bottom outlines lie along the row above the axis. A bar
    // standing at a tick (one or two pixel rows above its top, or the axis
    // under a bar of nothing) ends on the tick's row, where its label is;
    // a bar between ticks on the row of its top.
    const int above = 423;
    int bars = 0;
    for (int x = 74; x < 618;) {
        const Rgb8 colour = shot.at(x, above);
        int end = x;
        while (end < 618 && shot.at(end, above) == colour) ++end;
        if (colour == kBlack || colour == kWhite || end - x < 20) {
            x = end;
            continue;
        }
        int top = above;
        while (top > 0 && shot.at(x, top - 1) == colour) --top;
        int tick = -1;
        for (int y : ticks)
            if (y >= top - 2 && y <= top + 1) tick = y;
        const std::size_t col = static_cast<std::size_t>(blockColOf(l, (x + end) / 2, 640));
        // The first block in the bar's column below the frame's top line and
        // the plot's top edge (pixel row 23).
        int barRow = -1;
        for (int r = blockRowOf(l, 24, 480) + 1; r < static_cast<int>(cells.size()) && barRow < 0; ++r)
            if (isBlock(cells[static_cast<std::size_t>(r)][col])) barRow = r;
        const int wanted = blockRowOf(l, tick >= 0 ? tick : top, 480);
        if (barRow != wanted)
            problems += "bar " + std::to_string(bars) + " (x " + std::to_string(x) + ", top " + std::to_string(top) +
                        ", tick " + std::to_string(tick) + ") ends on row " + std::to_string(barRow) + ", not " +
                        std::to_string(wanted) + "\n";
        ++bars;
        x = end;
    }
    if (bars == 0) problems += "no bars found in the snapshot\n";
    return problems;
}

struct ProgramRun {
    TempFolder folder{"mrl-charts-e2e"};
    std::filesystem::path shots = folder.root() / "shots";
    std::filesystem::path exitFile = folder.root() / "exit-code";
    std::unique_ptr<TmuxSession> tmux;

    void start() {
        const std::filesystem::path program = std::filesystem::path(MRL_BIN_DIR) / "mrlgraph";
        const std::string command = "cd " + testing::shellQuote(folder.root().string()) +
                                    " && env TERM=xterm-256color MRL_DRIVES=C=" + testing::shellQuote(folder.root().string()) +
                                    " MRL_SNAPSHOT_DIR=" + testing::shellQuote(shots.string()) + " " +
                                    testing::shellQuote(program.string()) + " 'C:\\DATA'";
        tmux = std::make_unique<TmuxSession>(testing::recordingExitCode(command, exitFile));
    }
    // The menu's report `key` with every class of the pick list and no
    // printing; false when a screen on the way does not come.
    bool everyClassWithoutPrinting(const std::string& key) {
        tmux->key(key);
        if (!tmux->waitFor("Toggle all")) return false;
        tmux->key("C-j");
        tmux->key("Enter");
        if (!tmux->waitFor("print selected")) return false;
        tmux->key("n");
        return true;
    }

    // Enter on each chart until the menu is back; `onChart` sees each one.
    // Returns the number of charts; the report has at least its first.
    int charts(int first, const std::function<void(int)>& onChart) {
        auto menuShown = [&] { return tmux->screen().find("Main Menu") != std::string::npos; };
        auto waitUntil = [](const std::function<bool()>& ready) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!ready()) {
                if (std::chrono::steady_clock::now() > end) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return true;
        };
        if (!waitUntil([&] { return std::filesystem::exists(shots / snapshotFileName(first)); })) {
            ADD_FAILURE() << "no chart " << first << ":\n" << tmux->screen();
            return 0;
        }
        for (int n = first;; ++n) {
            onChart(n);
            tmux->key("Enter");
            // The next chart, or the menu, replaces this one.
            if (!waitUntil([&] { return std::filesystem::exists(shots / snapshotFileName(n + 1)) || menuShown(); })) {
                ADD_FAILURE() << "chart " << n << " stays:\n" << tmux->screen();
                return n - first + 1;
            }
            if (!std::filesystem::exists(shots / snapshotFileName(n + 1))) return n - first + 1;
        }
    }
};

TEST(ChartsInTmux, EveryBarEndsAtTheRowOfItsTopAndEveryTextIsThere) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    ProgramRun run;
    std::filesystem::copy(MRL_DEMO_DIR, run.folder.root() / "DATA", std::filesystem::copy_options::recursive);
    run.start();
    TmuxSession& tmux = *run.tmux;
    ASSERT_TRUE(tmux.waitFor("Main Menu")) << tmux.screen();

    auto check = [&](int n) {
        const Picture shot = readPng(run.shots / snapshotFileName(n));
        ASSERT_EQ(shot.width, 640) << snapshotFileName(n);
        // 111x34: a pane under tmux's status line in kitty's window of 1000x700 pixels.
        for (const std::pair<int, int>& size :
             {std::pair{80, 25}, std::pair{80, 24}, std::pair{200, 60}, std::pair{111, 34}}) {
            const int cols = size.first, rows = size.second;  // plain names: clang 14 cannot capture bindings
            tmux.resize(cols, rows);
            std::vector<std::string> shown;
            const bool ok = tmux.waitFor([&](const std::vector<std::string>& r) { return chartProblems(r, shot, cols).empty(); },
                                         &shown, std::chrono::seconds(10));
            EXPECT_TRUE(ok) << snapshotFileName(n) << " at " << cols << "x" << rows << ":\n"
                            << chartProblems(shown, shot, cols) << testing::joinScreen(shown);
        }
        tmux.resize(80, 25);
    };

    // The current report: every class, no printing.
    ASSERT_TRUE(run.everyClassWithoutPrinting("c")) << tmux.screen();
    int charts = run.charts(1, check);
    EXPECT_EQ(charts, 6);  // five classes and the overall chart
    // The breakdown of period 2.
    tmux.key("p");
    ASSERT_TRUE(tmux.waitFor("print selected")) << tmux.screen();
    tmux.key("n");
    ASSERT_TRUE(tmux.waitFor("Period Number")) << tmux.screen();
    tmux.key("BSpace 2 Enter");
    const int breakdown = run.charts(1 + charts, check);
    EXPECT_GE(breakdown, 2);
    charts += breakdown;
    // The year to date: every class.
    ASSERT_TRUE(run.everyClassWithoutPrinting("y")) << tmux.screen();
    const int yearToDate = run.charts(1 + charts, check);
    EXPECT_GE(yearToDate, 2);
    tmux.key("Escape");
    EXPECT_EQ(testing::waitForExitCode(run.exitFile), 0);
}

// Two slots name the same class file: its chart comes twice, equal to the
// pixel, and each one that waits is a snapshot of its own, numbered in order.
TEST(ChartsInTmux, EqualChartsInARowEachGetASnapshot) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    ProgramRun run;
    const auto data = run.folder.dir("DATA");
    datafiles::ScoringIndex index;
    index.slots.push_back({"ALGEBRA1", {{"TESTS", 100}}});
    index.slots.push_back({"ALGEBRA1", {{"TESTS", 100}}});
    datafiles::writeScoringIndex(data / "Scoring.!!!", index);
    datafiles::ClassFile cls;
    cls.subject = "Algebra I";
    cls.period = "1";
    cls.assignments = {{"Test 1", "TESTS"}};
    cls.students = {{"Ann Lee", {95}}, {"Bo Park", {81}}, {"Cy Moss", {40}}};
    datafiles::writeClassFile(data / "ALGEBRA1", cls);
    run.start();
    TmuxSession& tmux = *run.tmux;
    ASSERT_TRUE(tmux.waitFor("Main Menu")) << tmux.screen();
    ASSERT_TRUE(run.everyClassWithoutPrinting("c")) << tmux.screen();
    EXPECT_EQ(run.charts(1, [](int) {}), 3);
    auto bytes = [&](int n) {
        std::ifstream in(run.shots / snapshotFileName(n), std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    EXPECT_EQ(bytes(1), bytes(2));
    EXPECT_NE(bytes(2), bytes(3));
    EXPECT_FALSE(std::filesystem::exists(run.shots / snapshotFileName(4)));
    tmux.key("Escape");
    EXPECT_EQ(testing::waitForExitCode(run.exitFile), 0);
}

}  // namespace
}  // namespace mrl
