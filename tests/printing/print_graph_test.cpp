// The printer dump's byte stream: leading and closing bytes, band order, bit
// order, the image size per mode, and a failed write ending the program.
#include <gtest/gtest.h>

#include "base/program_exit.h"
#include "printing/chart_dump.h"
#include "tests/graph/graph_fixture.h"
#include "tests/graphics/kernel_fixture.h"

namespace mrl {
namespace {

using testing::RecordingPort;
using Bytes = std::vector<std::uint8_t>;

struct Dump {
    Bytes lead, close;
    std::vector<Bytes> bands;  // image data of each band, first printed first
};

// Splits a dump into its parts, checking each band's frame on the way.
Dump parse(const Bytes& b, std::size_t leadSize, int n) {
    Dump d;
    d.lead.assign(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(leadSize));
    std::size_t i = leadSize;
    while (i + 4 <= b.size() && b[i] == 27 && b[i + 1] == 'K') {
        EXPECT_EQ(b[i + 2], n % 256);
        EXPECT_EQ(b[i + 3], n / 256);
        const auto start = b.begin() + static_cast<std::ptrdiff_t>(i + 4);
        d.bands.emplace_back(start, start + n);
        i += 4 + static_cast<std::size_t>(n);
        EXPECT_EQ(b[i], 13);
        EXPECT_EQ(b[i + 1], 10);
        i += 2;
    }
    d.close.assign(b.begin() + static_cast<std::ptrdiff_t>(i), b.end());
    return d;
}

TEST(PrintGraph, StreamShapePerAdapterAndMode) {
    struct Case {
        const char* adapter;
        char mode;
        Bytes lead;
        int n;
        std::size_t total;
        Bytes close;
    };
    // Mode I ends at 12/72 inch line spacing: on an IBM printer ESC 2 alone
    // would keep the dump's 8/72 inch for what is printed next.
    const Bytes epsonClose{27, 50, 12, 13, 10}, ibmClose{27, 65, 12, 27, 50, 12, 13, 10};
    const Case cases[] = {
        {"VGA", 'E', {27, 65, 8, 13, 10}, 480, 38890, epsonClose},
        {"VGA", 'I', {27, 65, 8, 27, 50, 13, 10}, 480, 38895, ibmClose},
        {"EGA", 'E', {27, 65, 8, 13, 10}, 350, 5 + 80 * 356 + 5, epsonClose},
        {"CGA", 'I', {27, 65, 8, 27, 50, 13, 10}, 200, 7 + 80 * 206 + 8, ibmClose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.adapter) + c.mode);
        GraphicsKernel k = testing::startedKernel(c.adapter);
        RecordingPort port;
        PrintGraph(k, port, *printerModelOfLetter(c.mode));
        EXPECT_EQ(port.bytes.size(), c.total);
        const Dump d = parse(port.bytes, c.lead.size(), c.n);
        EXPECT_EQ(d.lead, c.lead);
        ASSERT_EQ(d.bands.size(), 80u);
        for (const Bytes& band : d.bands) EXPECT_EQ(band, Bytes(static_cast<std::size_t>(c.n), 0));
        EXPECT_EQ(d.close, c.close);
    }
}

TEST(PrintGraph, CornerPixelsLandInTheLastAndFirstBand) {
    struct Case {
        int x, y;
        std::size_t band;  // in printing order
        std::size_t byte;
        std::uint8_t value;
    };
    const Case cases[] = {
        {0, 0, 79, 0, 0x01},      // left-most column: bottom pin of the last line
        {639, 479, 0, 479, 0x80}, // right-most column: top pin of the first line
        {7, 5, 79, 5, 0x80},
        {8, 5, 78, 5, 0x01},
        {325, 100, 39, 100, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        GraphicsKernel k = testing::startedKernel();
        k.putPixel(c.x, c.y, 9);
        RecordingPort port;
        PrintGraph(k, port, PrinterModel::EpsonFx);
        const Dump d = parse(port.bytes, 5, 480);
        ASSERT_EQ(d.bands.size(), 80u);
        for (std::size_t b = 0; b < 80; ++b)
            for (std::size_t i = 0; i < 480; ++i)
                ASSERT_EQ(d.bands[b][i], (b == c.band && i == c.byte) ? c.value : 0) << b << ":" << i;
    }
}

TEST(PrintGraph, BackgroundColourIsBlankPaper) {
    GraphicsKernel k = testing::startedKernel();
    k.setBackgroundColor(3);
    k.clearDevice();
    k.putPixel(0, 0, 0);  // colour 0 is not the background now: a dot
    RecordingPort port;
    PrintGraph(k, port, PrinterModel::EpsonFx);
    const Dump d = parse(port.bytes, 5, 480);
    EXPECT_EQ(d.bands[79][0], 0x01);
    EXPECT_EQ(d.bands[79][1], 0x00);
}

TEST(PrintGraph, FailedWriteStopsTheDumpAndEndsTheProgram) {
    for (int failing : {1, 2, 40, 82}) {
        SCOPED_TRACE(failing);
        GraphicsKernel k = testing::startedKernel();
        RecordingPort port;
        port.failAtWrite = failing;
        port.failWith = failing == 40 ? 101 : 160;
        try {
            PrintGraph(k, port, PrinterModel::EpsonFx);
            ADD_FAILURE() << "the dump went on";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, port.failWith);
            EXPECT_EQ(e.stderrText, "Runtime error " + std::to_string(port.failWith) + ": " +
                                        runtimeErrorText(port.failWith) + "\n");
        }
        EXPECT_EQ(port.writes, failing) << "nothing written after the failure";
    }
}

TEST(PrintGraph, WhatThePortTellsOfAFailureFollowsTheReport) {
    GraphicsKernel k = testing::startedKernel();
    RecordingPort port;
    port.failAtWrite = 3;
    port.report = "Printer command \"false\": it ended with exit status 1.\n";
    try {
        PrintGraph(k, port, PrinterModel::IbmGraphics);
        ADD_FAILURE() << "the dump went on";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 160);
        EXPECT_EQ(e.stderrText, "Runtime error 160: Device write fault\n" + port.report);
    }
}

}  // namespace
}  // namespace mrl
