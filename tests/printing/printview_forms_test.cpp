// The print viewer's printer on continuous paper: forms of the printer's
// length, printing that goes on across their ends, the print line's width,
// and the commands that change densities, tabs and the form; what it leaves
// out or finds cut short it says.
#include <sys/wait.h>

#include <cstdlib>
#include <numeric>

#include <gtest/gtest.h>

#include "printing/chart_dump.h"
#include "printing/print_stream.h"
#include "tests/graph/graph_fixture.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using testing::readFile;
using testing::TempFolder;

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

struct Dump {
    std::string stream;
    long long setBits = 0;  // dots the printer is sent
};

Dump chartDump(PrinterModel model, const std::vector<std::int16_t>& counts = {5, 9, 0, 2, 7, 1, 3, 8}) {
    testing::GraphWorld w;
    w.shell.printMode = model;
    w.letters = std::string("ABCDEFGHIJKLM").substr(0, counts.size());
    StartGraphics(w.graph);
    const Framebuffer& shown = w.drawChart(testing::chartOf(counts), "P");
    Dump d{{w.lpt1.bytes.begin(), w.lpt1.bytes.end()}, 0};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) d.setBits += shown.at(x, y) != 0;
    return d;
}

long long dotsOf(const std::vector<PrintedPage>& pages) {
    long long n = 0;
    for (const PrintedPage& p : pages) n += std::accumulate(p.dots.begin(), p.dots.end(), 0LL);
    return n;
}

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kProgram = std::string(MRL_BIN_DIR) + "/mrl_printview";

// Sheets of a PDF: its page objects.
std::size_t pdfPages(const std::string& pdf) {
    std::size_t pages = 0;
    for (auto at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

TEST(PrintForms, TwelveChartsWithoutFormFeedsKeepEveryDot) {
    for (PrinterModel model : kPrinterModels) {
        SCOPED_TRACE(modelInfo(model).name);
        const Dump one = chartDump(model);
        // The dump without its form feed (the third byte from its end).
        std::string unfed = one.stream;
        ASSERT_EQ(unfed.substr(unfed.size() - 3), "\f\r\n");
        unfed.erase(unfed.size() - 3, 1);
        std::string stream;
        for (int i = 0; i < 12; ++i) stream += unfed;
        const std::vector<PrintedPage> pages = renderPrintStream(stream, model);
        EXPECT_EQ(dotsOf(pages), 12 * one.setBits);
        // 12 charts of 660 rows of paper each (a line end, 80 lines of 8/72
        // inch, a line end of 1/6 inch) fill ten forms of 792 rows.
        EXPECT_EQ(pages.size(), 10u);
        for (const PrintedPage& p : pages) {
            EXPECT_EQ(p.formRows, 11 * 72);
            EXPECT_LE(p.height, p.formRows);
        }
    }
}

TEST(PrintForms, APageLongerThanTheFormGoesOnOnTheNextSheet) {
    // An IBM chart dump at 12/72 inch a line instead of 8: 968 rows, more
    // than an 11-inch form and more than A4.
    Dump d = chartDump(PrinterModel::IbmGraphics);
    ASSERT_EQ(d.stream.substr(0, 5), bytes({27, 'A', 8, 27, '2'}));
    d.stream[2] = 12;
    const std::vector<PrintedPage> pages = renderPrintStream(d.stream, PrinterModel::IbmGraphics);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].height, 12 + 64 * 12 + 8);  // the 66th line is on the next form
    EXPECT_EQ(dotsOf(pages), d.setBits);

    TempFolder tmp{"mrl-printview-forms"};
    tmp.file("long.prn", d.stream);
    const std::string dir = tmp.root().string();
    ASSERT_EQ(run(kProgram + " --pdf " + dir + "/long.prn " + dir + "/long.pdf"), 0);
    const std::string pdf = readFile(tmp.root() / "long.pdf");
    EXPECT_EQ(pdfPages(pdf), 2u);
    EXPECT_NE(pdf.find("595.276 841.89"), std::string::npos) << "A4 sheets";

    // A form set longer than the sheet (ESC C 0 14) makes the sheet as long.
    tmp.file("legal.prn", bytes({27, 'C', 0, 14}) + d.stream);
    ASSERT_EQ(run(kProgram + " --pdf --paper letter --upright " + dir + "/legal.prn " + dir + "/legal.pdf"), 0);
    const std::string legal = readFile(tmp.root() / "legal.pdf");
    EXPECT_EQ(pdfPages(legal), 1u);
    EXPECT_NE(legal.find("612 1008"), std::string::npos);
    EXPECT_NE(legal.find("/Rotate 90"), std::string::npos);
}

TEST(PrintForms, FormLengthCommands) {
    struct Case {
        const char* what;
        std::string prefix;
        int formRows;
    };
    const Case cases[] = {
        {"power-on: 11 inches", "", 792},
        {"ESC C n: 66 lines of 1/6 inch", bytes({27, 'C', 66}), 792},
        {"ESC C n at 1/8 inch", bytes({27, '0', 27, 'C', 40}), 360},
        {"ESC C 0 n: 12 inches", bytes({27, 'C', 0, 12}), 864},
        {"ESC C 0 n beyond 22 inches is ignored", bytes({27, 'C', 0, 23}), 792},
        {"ESC C 0 0 is ignored", bytes({27, 'C', 0, 0}), 792},
        {"ESC C n beyond 127 lines is ignored", bytes({27, 'C', 128}), 792},
    };
    for (const Case& c : cases) {
        const auto pages = renderPrintStream(c.prefix + bytes({27, 'K', 1, 0, 0x80}), PrinterModel::EpsonFx);
        ASSERT_EQ(pages.size(), 1u) << c.what;
        EXPECT_EQ(pages[0].formRows, c.formRows) << c.what;
    }
    // The line ESC C is given at becomes the top of the form.
    const auto pages = renderPrintStream("\n\n" + bytes({27, 'K', 1, 0, 0x80, 13, 10, 27, 'C', 0, 1, 27, 'K', 1, 0, 1}),
                                         PrinterModel::EpsonFx);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].dot(0, 24));
    EXPECT_TRUE(pages[1].dot(0, 7));
    EXPECT_EQ(pages[1].formRows, 72);
}

TEST(PrintForms, DensitiesAndTabLists) {
    // Where the dot of the second image column lands, 60 dots to the inch.
    const auto secondDot = [](const std::string& stream) {
        const auto pages = renderPrintStream(stream, PrinterModel::EpsonFx);
        if (pages.size() != 1) return -1;
        for (int x = pages[0].width - 1; x >= 0; --x)
            if (pages[0].dot(x, 0)) return x;
        return -2;
    };
    struct Case {
        const char* what;
        std::string stream;
        int x;
    };
    const Case cases[] = {
        {"ESC ^ 0: 60 per inch", bytes({27, '^', 0, 2, 0, 0x80, 0, 0x80, 0}), 1},
        {"ESC ^ 1: 120 per inch", bytes({27, '^', 1, 4, 0, 0, 0, 0, 0, 0, 0, 0x80, 0}), 1},
        {"ESC K at 60", bytes({27, 'K', 2, 0, 0x80, 0x80}), 1},
        {"ESC ? K 3: ESC K at 240", bytes({27, '?', 'K', 3, 27, 'K', 5, 0, 0x80, 0, 0, 0, 0x80}), 1},
        {"ESC ? L 0: ESC L at 60", bytes({27, '?', 'L', 0, 27, 'L', 2, 0, 0x80, 0x80}), 1},
        {"ESC @ puts ESC K back at 60", bytes({27, '?', 'K', 3, 27, '@', 27, 'K', 2, 0, 0x80, 0x80}), 1},
        // The tab list ends at 5 (not above 9); the image follows it.
        {"ESC D ends at a value not above the last", bytes({27, 'D', 8, 9, 5, 27, 'K', 2, 0, 0x80, 0x80}), 1},
        {"ESC D ends at NUL", bytes({27, 'D', 8, 16, 0, 27, 'K', 2, 0, 0x80, 0x80}), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(secondDot(c.stream), c.x) << c.what;
    // On an IBM a value out of order does not end the list: the image is inside it.
    EXPECT_TRUE(
        renderPrintStream(bytes({27, 'D', 8, 5, 27, 'K', 2, 0, 0x80, 0x80}), PrinterModel::IbmGraphics).empty());
}

TEST(PrintForms, WhatIsLeftOutOrCutShortIsSaid) {
    TempFolder tmp{"mrl-printview-forms"};
    const std::string dir = tmp.root().string();
    const auto viewer = [&](const std::string& stream, int& code) {
        tmp.file("in.prn", stream);
        code = run(kProgram + " " + dir + "/in.prn " + dir + "/out.png 2> " + dir + "/err.txt");
        return readFile(tmp.root() / "err.txt");
    };
    int code = 0;
    // A page of only a zero-column image is nothing; the chart after it is the page.
    const Dump chart = chartDump(PrinterModel::EpsonFx);
    EXPECT_EQ(viewer(bytes({27, 'K', 0, 0, 12}) + chart.stream, code), "");
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(std::filesystem::exists(tmp.root() / "out-2.png"));
    EXPECT_EQ(dotsOf(renderPrintStream(bytes({27, 'K', 0, 0, 12}) + chart.stream)), chart.setBits);

    // 500 columns from the left margin: 20 beyond the 8-inch line.
    EXPECT_EQ(viewer(bytes({27, 'K', 0xF4, 1}) + std::string(500, '\xff'), code),
              "mrl_printview: 20 image columns beyond the 8-inch print line left out, as the printer leaves them\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(viewer(bytes({27, 'K', 10, 0, 0xff, 0xff}), code),
              "mrl_printview: the stream ends inside ESC K in its image data (8 bytes short)\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(viewer(bytes({27, 'K', 1, 0, 1, 27}), code),
              "mrl_printview: the stream ends inside an ESC without its command\n");
    EXPECT_EQ(viewer(bytes({27, 'K', 1, 0, 1, 27, 'D', 4}), code),
              "mrl_printview: the stream ends inside ESC D before the NUL that ends it\n");
}

}  // namespace
}  // namespace mrl
