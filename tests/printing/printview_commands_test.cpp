// The print viewer's printer steps through every command of the two command
// sets by its length, so a stream from another program is read command by
// command; what it does not know it counts. And a stream read in pieces
// gives the pages it gives whole.
#include <gtest/gtest.h>

#include "printing/chart_dump.h"
#include "tests/graph/graph_fixture.h"
#include "printing/print_stream.h"

namespace mrl {
namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// One image column with the top pin only, after `before`.
std::string dotAfter(const std::string& before) { return before + bytes({27, 'K', 1, 0, 0x80}); }

// Where the first dot of the only page lies: column, row.
std::pair<int, int> firstDot(const std::string& stream, StreamModel set = PrinterModel::EpsonFx) {
    const auto pages = renderPrintStream(stream, set);
    if (pages.size() != 1) return {-1, -1};
    for (int y = 0; y < pages[0].height; ++y)
        for (int x = 0; x < pages[0].width; ++x)
            if (pages[0].dot(x, y)) return {x, y};
    return {-2, -2};
}

TEST(PrintStream, LineSpacingCommands) {
    struct Case {
        const char* what;
        std::string stream;
        StreamModel set;
        int row;  // in 1/72 inch
    };
    const Case cases[] = {
        {"power-on 1/6 inch", "\n\n", PrinterModel::EpsonFx, 24},
        {"ESC 3 n: n/216 inch", bytes({27, '3', 54}) + "\n\n", PrinterModel::EpsonFx, 36},
        {"ESC 3 n below a dot row", bytes({27, '3', 1}) + "\n\n\n\n\n\n", PrinterModel::EpsonFx, 2},
        {"ESC 0: 1/8 inch", bytes({27, '0'}) + "\n\n", PrinterModel::EpsonFx, 18},
        {"ESC 1: 7/72 inch", bytes({27, '1'}) + "\n\n", PrinterModel::IbmGraphics, 14},
        {"ESC A n: n/72 inch at once on an Epson", bytes({27, 'A', 8}) + "\n\n", PrinterModel::EpsonFx, 16},
        {"ESC A n waits for ESC 2 on an IBM", bytes({27, 'A', 8}) + "\n" + bytes({27, '2'}) + "\n",
         PrinterModel::IbmGraphics, 20},
        {"ESC 2 is 1/6 inch on an Epson", bytes({27, 'A', 8, 27, '2'}) + "\n", PrinterModel::EpsonFx, 12},
        {"ESC J n feeds n/216 inch once", bytes({27, 'J', 30}) + "\n", PrinterModel::EpsonFx, 10 + 12},
        {"ESC @ resets the spacing", bytes({27, 'A', 8, 27, '@'}) + "\n", PrinterModel::EpsonFx, 12},
    };
    for (const Case& c : cases) EXPECT_EQ(firstDot(dotAfter(c.stream), c.set).second, c.row) << c.what;
}

TEST(PrintStream, CommandsAreSteppedOverByTheirLengths) {
    // Each prefix holds arguments that would print (move the head) if they
    // were taken as text: the dot must still land at column 0.
    struct Case {
        const char* what;
        std::string prefix;
        StreamModel set;
    };
    const Case cases[] = {
        {"ESC ! n", bytes({27, '!', 'A'}), PrinterModel::EpsonFx},
        {"ESC W n", bytes({27, 'W', '1'}), PrinterModel::EpsonFx},
        {"ESC C n", bytes({27, 'C', 'B'}), PrinterModel::EpsonFx},
        {"ESC C 0 n", bytes({27, 'C', 0, 'B'}), PrinterModel::EpsonFx},
        {"ESC D tabs NUL", bytes({27, 'D', 'a', 'b', 'c', 0}), PrinterModel::EpsonFx},
        {"ESC B tabs NUL", bytes({27, 'B', 'a', 0}), PrinterModel::IbmGraphics},
        {"ESC e n m", bytes({27, 'e', 'a', 'b'}), PrinterModel::EpsonFx},
        {"ESC : 0 n 0", bytes({27, ':', 0, 'a', 0}), PrinterModel::EpsonFx},
        {"ESC & 0 n m, 12 bytes a character", bytes({27, '&', 0, 'A', 'A'}) + std::string(12, 'x'),
         PrinterModel::EpsonFx},
        {"ESC X n m on an IBM", bytes({27, 'X', 'a', 'b'}), PrinterModel::IbmGraphics},
        {"ESC [ @ n1 n2 data on an IBM", bytes({27, '[', '@', 2, 0, 'a', 'b'}), PrinterModel::IbmGraphics},
        {"ESC L image, then CR", bytes({27, 'L', 2, 0, 0, 0, 13}), PrinterModel::EpsonFx},
        {"ESC * m image, then CR", bytes({27, '*', 3, 4, 0, 'a', 'b', 'c', 'd', 13}), PrinterModel::EpsonFx},
        {"ESC ^ m: two bytes a column", bytes({27, '^', 0, 2, 0, 'a', 'b', 'c', 'd', 13}), PrinterModel::EpsonFx},
    };
    for (const Case& c : cases) {
        auto [x, y] = firstDot(dotAfter(c.prefix), c.set);
        EXPECT_EQ(x, 0) << c.what;
        EXPECT_EQ(y, 0) << c.what;
    }
}

TEST(PrintStream, ImagesOfOtherDensitiesAreLaidAt60DotsPerInch) {
    // ESC L (120 per inch): 4 columns cover 2 dots; ESC Z (240): 8 cover 2.
    const auto double_ = renderPrintStream(bytes({27, 'L', 4, 0, 0x80, 0, 0, 0x80}));
    ASSERT_EQ(double_.size(), 1u);
    EXPECT_EQ(double_[0].width, 2);
    EXPECT_TRUE(double_[0].dot(0, 0));
    EXPECT_TRUE(double_[0].dot(1, 0));
    const auto quad = renderPrintStream(bytes({27, 'Z', 8, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    ASSERT_EQ(quad.size(), 1u);
    EXPECT_EQ(quad[0].width, 2);
    EXPECT_TRUE(quad[0].dot(1, 7));
}

TEST(PrintStream, UnknownBytesAreCounted) {
    struct Case {
        std::string stream;
        std::size_t unknown;
    };
    const Case cases[] = {
        {dotAfter(""), 0},
        {dotAfter("Hello\r\n\t\b"), 0},
        {bytes({27, 0x7F}) + dotAfter(""), 2},      // ESC DEL is no command
        {bytes({27, 'r', 1}) + dotAfter(""), 0},    // Epson colour: one argument
        {bytes({1, 2, 3}) + dotAfter(""), 3},       // control codes of no command
    };
    for (const Case& c : cases) {
        std::size_t pages = 0;
        PrintStreamReader reader(PrinterModel::EpsonFx, [&](const PrintedPage&) { return ++pages, true; });
        reader.feed(c.stream);
        reader.finish();
        EXPECT_EQ(reader.unknownBytes(), c.unknown) << ::testing::PrintToString(c.stream);
        EXPECT_EQ(pages, 1u);
    }
}

TEST(PrintStream, AStreamReadInPiecesGivesThePagesItGivesWhole) {
    testing::GraphWorld w;
    w.shell.printMode = PrinterModel::IbmGraphics;
    w.letters = "ABCDE";
    StartGraphics(w.graph);
    w.drawChart(testing::chartOf({5, 9, 0, 2, 7}), "P");
    const std::string dump(w.lpt1.bytes.begin(), w.lpt1.bytes.end());
    const std::string stream = dump + dump;
    const auto whole = renderPrintStream(stream);
    ASSERT_EQ(whole.size(), 2u);
    for (std::size_t piece : {1u, 7u, 4096u}) {
        std::vector<PrintedPage> pages;
        PrintStreamReader reader(std::nullopt, [&](const PrintedPage& p) {
            pages.push_back(p);
            return true;
        });
        for (std::size_t i = 0; i < stream.size(); i += piece) reader.feed(std::string_view(stream).substr(i, piece));
        reader.finish();
        ASSERT_EQ(pages.size(), 2u) << piece;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(pages[i].width, whole[i].width);
            EXPECT_EQ(pages[i].height, whole[i].height);
            EXPECT_EQ(pages[i].dots, whole[i].dots) << piece;
        }
    }
    // Each page is handed on at its form feed, before the stream goes on.
    std::size_t handed = 0;
    PrintStreamReader reader(std::nullopt, [&](const PrintedPage&) { return ++handed, true; });
    reader.feed(dump);
    EXPECT_EQ(handed, 1u);
}

}  // namespace
}  // namespace mrl
