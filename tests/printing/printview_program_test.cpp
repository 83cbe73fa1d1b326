// The print viewer as a program: standard input and output, square pixels,
// the PDF of a page against its dots, inputs it cannot read, and a long
// stream in the memory of one page.
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "printing/chart_dump.h"
#include "tests/graph/graph_fixture.h"
#include "tests/support/temp_folder.h"
#include "printing/pages/page_pdf.h"
#include "printing/pages/print_pdf.h"
#include "tests/support/required_tool.h"
#include "tests/support/address_sanitizer.h"

namespace mrl {
namespace {

using testing::readFile;
using testing::TempFolder;

const std::string kProgram = std::string(MRL_BIN_DIR) + "/mrl_printview";

// Draws and prints an eight-count chart in a fresh graph world and returns the bytes its capture
// port took. The world lives for one call, so two calls joined with + give one stream of two
// separate printouts.
std::string chartDump() {
    testing::GraphWorld w;
    w.shell.printMode = PrinterModel::EpsonFx;
    w.letters = "ABCDEFGH";
    StartGraphics(w.graph);
    w.drawChart(testing::chartOf({5, 9, 0, 2, 7, 1, 3, 8}), "P");
    return {w.lpt1.bytes.begin(), w.lpt1.bytes.end()};
}

// std::system gives a wait status, not an exit code, so the code is taken out of it here. The -1
// for a shell that did not exit normally matches none of the codes the tests expect. For a
// pipeline the code is that of its last command.
int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A picture in memory, one byte a pixel, row after row with no padding: pixel (x, y) is grey[y *
// width + x]. The resolution stays 0 when the source gives none, as in readPgm.
struct Png {
    int width = 0, height = 0;
    png_uint_32 perMetreX = 0, perMetreY = 0;
    std::vector<std::uint8_t> grey;
};

// Rows are read without any conversion into width bytes each, so the file has to be 8-bit grey and
// not interlaced. A file that cannot be opened gives a picture of width 0, which the size checks
// of the callers catch.
Png readPng(const std::filesystem::path& file) {
    Png png;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return png;
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(reader);
    // On an error libpng jumps back to this line with a nonzero value. The reading is then skipped
    // and control goes on to the clean-up below, which both ways share.
    if (setjmp(png_jmpbuf(reader)) == 0) {
        png_init_io(reader, in);
        png_read_info(reader, info);
        png.width = static_cast<int>(png_get_image_width(reader, info));
        png.height = static_cast<int>(png_get_image_height(reader, info));
        int unit = 0;
        // Without a pHYs chunk this leaves the two values at 0, so a test of the resolution fails
        // instead of passing by chance.
        png_get_pHYs(reader, info, &png.perMetreX, &png.perMetreY, &unit);
        png.grey.resize(static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height));
        for (int y = 0; y < png.height; ++y) png_read_row(reader, png.grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(png.width), nullptr);
    }
    png_destroy_read_struct(&reader, &info, nullptr);
    std::fclose(in);
    return png;
}

// A binary PGM as pdftoppm writes it.
Png readPgm(const std::filesystem::path& file) {
    Png pgm;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> pgm.width >> pgm.height >> maxValue;
    // Exactly one white-space byte stands between the header and the pixels, and >> leaves it
    // unread. Left in, it would shift the whole picture by one pixel.
    in.get();
    pgm.grey.resize(static_cast<std::size_t>(pgm.width) * static_cast<std::size_t>(pgm.height));
    in.read(reinterpret_cast<char*>(pgm.grey.data()), static_cast<std::streamsize>(pgm.grey.size()));
    // Fewer bytes than width x height put the stream in a failed state, so a file cut short also
    // ends up with size 0.
    if (magic != "P5" || !in) pgm.width = pgm.height = 0;
    return pgm;
}

TEST(PrintViewProgram, InAPipeItGivesASquarePixelledPicture) {
    TempFolder tmp{"mrl-printview"};
    tmp.file("chart.prn", chartDump());
    ASSERT_EQ(run("cat " + (tmp.root() / "chart.prn").string() + " | " + kProgram + " - - > " +
                  (tmp.root() / "page.png").string()),
              0);
    const Png png = readPng(tmp.root() / "page.png");
    // 480 dots across (8 inches), 648 down (9 inches): 6 x 5 pixels a dot.
    ASSERT_EQ(png.width, 480 * 6);
    ASSERT_EQ(png.height, 648 * 5);
    EXPECT_NEAR(static_cast<double>(png.width) / png.height, (480.0 / 60) / (648.0 / 72), 0.01 * (8.0 / 9));
    // 360 / 0.0254 = 14173.2 pixels a metre, stored as a whole number.
    EXPECT_EQ(png.perMetreX, 14173u);  // 360 per inch both ways
    EXPECT_EQ(png.perMetreY, 14173u);

    // Standard output takes one page only; a file name takes them all.
    tmp.file("two.prn", chartDump() + chartDump());
    EXPECT_EQ(run(kProgram + " " + (tmp.root() / "two.prn").string() + " - > /dev/null 2>&1"), 1);
}

TEST(PrintViewProgram, ThePdfPageHasTheDotsOfTheDottedPicture) {
    ASSERT_TRUE(testing::toolInstalled("pdftoppm", "poppler-utils"));
    TempFolder tmp{"mrl-printview"};
    const auto dir = tmp.root().string();
    tmp.file("chart.prn", chartDump());
    ASSERT_EQ(run(kProgram + " --dots " + dir + "/chart.prn " + dir + "/dots.png"), 0);
    const Png dots = readPng(tmp.root() / "dots.png");
    ASSERT_EQ(dots.width, 480);
    for (const auto& [option, paper] : {std::pair{"", PaperSize::A4}, std::pair{"--paper letter", PaperSize::Letter}}) {
        SCOPED_TRACE(option);
        ASSERT_EQ(run(kProgram + " --pdf " + option + " " + dir + "/chart.prn " + dir + "/chart.pdf"), 0);
        ASSERT_EQ(run("pdftoppm -gray -r 360 " + dir + "/chart.pdf " + dir + "/render"), 0);
        EXPECT_FALSE(std::filesystem::exists(tmp.root() / "render-2.pgm")) << "one page";
        const Png render = readPgm(tmp.root() / "render-1.pgm");
        const auto [paperWidth, paperHeight] = paperPoints(paper);
        // A point is 1/72 inch, so 360 pixels an inch make 5 a point. A4 is 595.276 points wide,
        // or 2976.4 pixels, hence the tolerance of one.
        EXPECT_NEAR(render.width, paperWidth * 5, 1.0);
        EXPECT_NEAR(render.height, paperHeight * 5, 1.0);
        // At 360 per inch a dot is 6 x 5 pixels; its middle pixel tells it.
        const auto [left, top] = pageOrigin(paper);
        int differences = 0;
        for (int y = 0; y < dots.height; ++y)
            for (int x = 0; x < dots.width; ++x) {
                // The origin is in points, 5 pixels each. Dot column 10 covers the pixels 60 to 65
                // right of it and is sampled at 63; dot row 10 covers 50 to 54 below it and is
                // sampled at 52.
                const int px = static_cast<int>(left * 5 + x * 6 + 3), py = static_cast<int>(top * 5 + y * 5 + 2);
                const bool printed = render.grey[static_cast<std::size_t>(py) * static_cast<std::size_t>(render.width) + static_cast<std::size_t>(px)] < 128;
                // In the dotted picture 0 is a printed dot. The row length of 480 was asserted
                // above.
                if (printed != (dots.grey[static_cast<std::size_t>(y) * 480 + static_cast<std::size_t>(x)] == 0)) ++differences;
            }
        EXPECT_EQ(differences, 0);
        // Both papers render to the same name, so the picture goes before the next pass, which
        // could otherwise read the old one.
        std::filesystem::remove(tmp.root() / "render-1.pgm");
    }
}

TEST(PrintViewProgram, TheLibraryWritesThePdfOfAStream) {
    TempFolder tmp{"mrl-printview"};
    const auto pdf = tmp.root() / "chart.pdf";
    EXPECT_EQ(writePrintStreamPdf(chartDump() + chartDump(), pdf, PaperSize::Letter), "");
    const std::string text = readFile(pdf);
    EXPECT_EQ(text.rfind("%PDF-", 0), 0u);
    std::size_t pages = 0;
    // The search also hits "/Type /Pages", the node of the page tree; comparing one character more
    // leaves it out of the count.
    for (auto at = text.find("/Type /Page"); at != std::string::npos; at = text.find("/Type /Page", at + 1))
        if (text.compare(at, 12, "/Type /Pages") != 0) ++pages;
    EXPECT_EQ(pages, 2u);
    EXPECT_NE(text.find("612 792"), std::string::npos) << "Letter paper";

    EXPECT_EQ(writePrintStreamPdf("just text\r\n\f", tmp.root() / "none.pdf"), "nothing printed");
    EXPECT_FALSE(std::filesystem::exists(tmp.root() / "none.pdf"));
    // The folder "no" does not exist. Only the presence of a message is checked, not its wording.
    EXPECT_NE(writePrintStreamPdf(chartDump(), tmp.root() / "no" / "folder.pdf"), "");
}

TEST(PrintViewProgram, AnInputItCannotReadIsOneLineAndExitOne) {
    TempFolder tmp{"mrl-printview"};
    const auto dir = tmp.dir("a-folder").string();
    struct Case {
        std::string input;
    };
    for (const std::string& input : {dir, tmp.root().string() + "/missing.prn"}) {
        SCOPED_TRACE(input);
        const auto err = tmp.root() / "err.txt";
        EXPECT_EQ(run(kProgram + " " + input + " " + tmp.root().string() + "/out.png 2> " + err.string()), 1);
        // Comparing the whole of standard error also proves that nothing else was written there.
        EXPECT_EQ(readFile(err), "mrl_printview: cannot read " + input + "\n");
        EXPECT_FALSE(std::filesystem::exists(tmp.root() / "out.png"));
    }
    // A bad command line exits with 2, apart from the 1 of an unreadable input.
    EXPECT_EQ(run(kProgram + " --paper a5 x y 2> /dev/null"), 2);
    EXPECT_EQ(run(kProgram + " --help > /dev/null"), 0);
    const auto version = tmp.root() / "version.txt";
    EXPECT_EQ(run(kProgram + " --version > " + version.string()), 0);
    EXPECT_EQ(readFile(version).rfind("mrl_printview (Marklore) ", 0), 0u);
}

TEST(PrintViewProgram, UnknownBytesAreReportedOnStandardError) {
    TempFolder tmp{"mrl-printview"};
    // The escape, the unknown command byte and the control byte after it each count, which makes
    // the 3; the chart behind them must still print.
    tmp.file("odd.prn", std::string("\x1b\x7f\x01", 3) + chartDump());
    const auto err = tmp.root() / "err.txt";
    EXPECT_EQ(run(kProgram + " " + (tmp.root() / "odd.prn").string() + " " + (tmp.root() / "p.png").string() + " 2> " +
                  err.string()),
              0);
    EXPECT_EQ(readFile(err), "mrl_printview: 3 unknown bytes skipped\n");
}

TEST(PrintViewProgram, ALongStreamNeedsTheMemoryOfOnePage) {
    if (testing::kUnderAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than the limit";
    // 700 forms of 22 inches printed down to their end, 480 x 1584 dots
    // each (750 kB, 530 MB together), in 500 MB of address space: only one
    // form may be held at a time.
    TempFolder tmp{"mrl-printview"};
    // The literal is split because a hex escape takes in every hex digit after it, and C and A are
    // such digits. The length 7 is needed for the NUL inside. The bytes set a form of 22 inches
    // and lines of 127/72 inch, then 12 line feeds go down 1524 rows.
    std::string page = std::string(
                           "\x1b"
                           "C\x00\x16\x1b"
                           "A\x7f",
                           7) +
                       std::string(12, '\n');
    // 0xE0 + 1 * 256 = 480 columns, the full print line, each with its bottom pin, so the dots lie
    // in row 1524 + 7 = 1531.
    page += std::string("\x1bK\xe0\x01", 4) + std::string(480, '\x01') + "\f";
    std::string stream;
    for (int i = 0; i < 700; ++i) stream += page;
    tmp.file("long.prn", stream);
    const auto dir = tmp.root().string();
    // The limit, in units of 1024 bytes, is set in the shell that run starts; the viewer inherits
    // it and the test process keeps its own.
    ASSERT_EQ(run("ulimit -v 500000; " + kProgram + " --dots " + dir + "/long.prn " + dir + "/p.png"), 0);
    EXPECT_TRUE(std::filesystem::exists(tmp.root() / "p-700.png"));
    EXPECT_FALSE(std::filesystem::exists(tmp.root() / "p-701.png"));
    const Png last = readPng(tmp.root() / "p-700.png");
    EXPECT_EQ(last.width, 480);
    EXPECT_EQ(last.height, 12 * 127 + 8);
}

}  // namespace
}  // namespace mrl
