// The print viewer: a printed chart turns back into the chart's picture, and
// odd streams give pages or nothing, never a crash.
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "printing/chart_dump.h"
#include "tests/graph/graph_fixture.h"
#include "tests/support/temp_folder.h"
#include "printing/pages/page_png.h"
#include "printing/print_stream.h"

namespace mrl {
namespace {

using testing::chartOf;
using testing::GraphWorld;

// A chart printed in the given mode, and the screen it was printed from.
struct PrintedChart {
    Framebuffer screen;
    std::string stream;
};

PrintedChart printChart(char mode) {
    GraphWorld w;
    w.shell.printMode = printerModelOfLetter(mode);
    w.letters = "ABCDEFGHIJKLM";
    StartGraphics(w.graph);
    const Framebuffer& shown = w.drawChart(chartOf({5, 9, 0, 2, 7, 1, 3, 8, 4, 6, 2, 0, 1}), "P");
    return {shown, std::string(w.lpt1.bytes.begin(), w.lpt1.bytes.end())};
}

// The page shows the screen turned a quarter turn counter-clockwise, below the
// line feeds before it: screen (x, y) is page (y, top + 639 - x).
void expectPageIsScreen(const PrintedPage& page, const Framebuffer& screen, int top = 8) {
    ASSERT_EQ(page.width, 480);
    ASSERT_EQ(page.height, top + 640);
    for (int y = 0; y < top; ++y)
        for (int x = 0; x < 480; ++x) ASSERT_FALSE(page.dot(x, y));
    for (int sy = 0; sy < 480; ++sy)
        for (int sx = 0; sx < 640; ++sx)
            ASSERT_EQ(page.dot(sy, top + 639 - sx), screen.at(sx, sy) != 0) << "screen " << sx << "," << sy;
}

TEST(PrintView, PrintedChartMatchesTheScreen) {
    for (char mode : {'E', 'I'}) {
        SCOPED_TRACE(mode);
        const PrintedChart p = printChart(mode);
        const std::vector<PrintedPage> pages = renderPrintStream(p.stream);
        ASSERT_EQ(pages.size(), 1u);
        expectPageIsScreen(pages[0], p.screen);
    }
    // A stream told to be Epson while it is IBM's spaces its lines 1/6 inch
    // apart: 12 + 79 * 12 + 8 rows, past the 792 of the form onto the next.
    const std::vector<PrintedPage> wrong = renderPrintStream(printChart('I').stream, PrinterModel::EpsonFx);
    ASSERT_EQ(wrong.size(), 2u);
    EXPECT_EQ(wrong[0].height, 12 + 64 * 12 + 8);
    EXPECT_EQ(wrong[1].height, 12 + 79 * 12 + 8 - 792);
}

std::vector<std::uint8_t> readGreyPng(const std::filesystem::path& file, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> pixels;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return pixels;
    image.format = PNG_FORMAT_GRAY;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

TEST(PrintView, ProgramWritesOnePngPerPage) {
    const testing::TempFolder tmp{"mrl-printview"};
    const auto& dir = tmp.root();
    const PrintedChart p = printChart('E');
    {
        // Two printouts appended to one capture, as LPT1.PRN collects them.
        std::ofstream out(dir / "LPT1.PRN", std::ios::binary);
        out << p.stream << p.stream;
    }
    const std::string program = std::string(MRL_BIN_DIR) + "/mrl_printview";
    const std::string command = program + " --dots " + (dir / "LPT1.PRN").string() + " " + (dir / "chart.png").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The line end after the first form feed feeds the second page by 1/6 inch
    // (the spacing ESC 2 left) before the second dump's own line end.
    const std::pair<const char*, int> pages[] = {{"chart.png", 8}, {"chart-2.png", 12 + 8}};
    for (const auto& [name, top] : pages) {
        SCOPED_TRACE(name);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> grey = readGreyPng(dir / name, w, h);
        PrintedPage page{w, h, 11 * 72, {}};
        for (std::uint8_t g : grey) page.dots.push_back(g == 0 ? 1 : 0);
        expectPageIsScreen(page, p.screen, top);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "chart-3.png"));

    // Nothing printed, no file to read, a bad command line: an error, no picture.
    std::ofstream(dir / "empty.prn").close();
    for (const std::string& args : {(dir / "empty.prn").string() + " " + (dir / "e.png").string(),
                                    (dir / "missing.prn").string() + " " + (dir / "m.png").string(),
                                    std::string("-X")}) {
        SCOPED_TRACE(args);
        EXPECT_NE(std::system((program + " " + args + " 2>/dev/null").c_str()), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "e.png"));
}

TEST(PrintView, OddStreamsNeverCrash) {
    std::mt19937 random(1234);
    std::string noise(20000, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    struct Case {
        std::string stream;
        std::size_t pages;
    };
    const Case cases[] = {
        {"", 0},
        {"\x1b", 0},
        {"\x1b"
         "A",
         0},
        {"\x1bK", 0},
        {"\x1bK\x05", 0},
        {std::string("\x1bK\xff\xff\x80\x01", 6), 1},                          // data cut short
        {"Hello, printer\r\n\x0c", 0},                                         // text only
        {std::string(100000, '\n') + std::string("\x1bK\x01\x00\xff", 5), 1},  // on a form far down the paper
        {std::string(3000, '\x1b'), 0},
        {noise, 0},  // whatever pages it makes, none is beyond its form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stream.size());
        const std::vector<PrintedPage> pages = renderPrintStream(c.stream);
        if (&c != &cases[std::size(cases) - 1]) {
            EXPECT_EQ(pages.size(), c.pages);
        }
        for (const PrintedPage& page : pages) {
            EXPECT_LE(page.width, kLineDots);
            EXPECT_LE(page.height, page.formRows);
            EXPECT_EQ(page.dots.size(), static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
        }
    }
    // The short line keeps the bytes it had: top pin of column 0, bottom pin of column 1.
    const PrintedPage cut = renderPrintStream(std::string("\x1bK\xff\xff\x80\x01", 6))[0];
    EXPECT_TRUE(cut.dot(0, 0));
    EXPECT_TRUE(cut.dot(1, 7));
    EXPECT_EQ(cut.width, kLineDots);  // 65535 columns declared, the print line's 480 laid
}

}  // namespace
}  // namespace mrl
