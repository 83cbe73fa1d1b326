// The chart's printer dump read back by the print viewer's printer, for
// every printer model and adapter: the page holds the screen's dots, turned
// a quarter turn, whether the model is told or read from the stream.
#include <random>

#include <gtest/gtest.h>

#include "platform/printer/lpt_port.h"
#include "printing/chart_dump.h"
#include "printing/print_stream.h"
#include "tests/graphics/kernel_fixture.h"

namespace mrl {
namespace {

// A screen with dots of every colour at random places, the background among them.
GraphicsKernel speckledScreen(const std::string& adapter, unsigned seed) {
    GraphicsKernel k = testing::startedKernel(adapter);
    std::mt19937 random(seed);
    for (int y = 0; y <= k.maxY(); ++y)
        for (int x = 0; x <= k.maxX(); ++x)
            if (random() % 5 == 0) k.putPixel(x, y, static_cast<int>(random() % 16));
    return k;
}

std::string dumpOf(const GraphicsKernel& k, PrinterModel model) {
    CapturePort port;
    PrintGraph(k, port, model);
    return {port.bytes().begin(), port.bytes().end()};
}

TEST(ChartRoundTrip, EveryModelReadsBackTheScreenItWasSent) {
    for (const char* adapter : {"VGA", "EGA", "CGA"}) {
        const GraphicsKernel k = speckledScreen(adapter, 7);
        const int maxX = k.maxX(), maxY = k.maxY();
        for (PrinterModel model : kPrinterModels) {
            const std::string stream = dumpOf(k, model);
            for (StreamModel told : {StreamModel{model}, StreamModel{}}) {
                SCOPED_TRACE(std::string(adapter) + " " + std::string(modelInfo(model).name) +
                             (told ? "" : ", told from the stream"));
                const std::vector<PrintedPage> pages = renderPrintStream(stream, told);
                ASSERT_EQ(pages.size(), 1u);
                const PrintedPage& page = pages[0];
                // One line end (8/72 inch) above the first band; screen (x, y) is page (y, 8 + maxX - x).
                ASSERT_EQ(page.width, maxY + 1);
                ASSERT_EQ(page.height, 8 + maxX + 1);
                int differences = 0;
                for (int y = 0; y <= maxY; ++y)
                    for (int x = 0; x <= maxX; ++x)
                        differences += page.dot(y, 8 + maxX - x) != (k.getPixel(x, y) != k.backgroundColor());
                EXPECT_EQ(differences, 0);
                for (int row = 0; row < 8; ++row)
                    for (int col = 0; col < page.width; ++col) ASSERT_FALSE(page.dot(col, row));
            }
        }
    }
}

}  // namespace
}  // namespace mrl
