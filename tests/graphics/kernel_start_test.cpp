// Start-up of the graphics kernel: detection, driver files, written-back
// driver and mode, result codes and their texts, the not-started exit.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "base/program_exit.h"
#include "tests/graphics/kernel_fixture.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using testing::driverText;
using testing::memoryDrivers;

// Starts a GraphicsKernel with different adapters, driver files and requested modes, and checks
// the result code, its text and the settings a successful start leaves. Driver and mode are in-out
// arguments: Detect lets the kernel choose, and the chosen pair is written back, ready for a later
// start. Driver files reach the kernel through a reader function, mostly served from memory and in
// one test from a folder. The last test makes requests of a kernel that is not started. In a
// StartCase, the numbers after text are compared only in rows that expect Ok.
struct StartCase {
    const char* adapter;
    std::map<std::string, std::string> files;
    int result;
    const char* text;
    int maxX, maxY, maxColor, driver, mode;
};

TEST(KernelStart, DetectionAndDriverFiles) {
    const std::map<std::string, std::string> both{{"EGAVGA.BGI", driverText("EGA,VGA")}, {"CGA.BGI", driverText("CGA")}};
    // An empty adapter name is detected as VGA, and case in the name does not matter. The rows
    // with a missing file keep the other one, so the message has to name the file the adapter
    // needs. The InvalidDriver rows are a file without the signature, one that lists other
    // adapters and one a single byte over the size limit.
    const StartCase cases[] = {
        {"", both, gresult::Ok, "No error", 639, 479, 15, gdriver::Vga, gmode::Vga640x480},
        {"VGA", both, gresult::Ok, "No error", 639, 479, 15, gdriver::Vga, gmode::Vga640x480},
        {"ega", both, gresult::Ok, "No error", 639, 349, 15, gdriver::Ega, gmode::Ega640x350},
        {"CGA", both, gresult::Ok, "No error", 639, 199, 1, gdriver::Cga, gmode::Cga640x200},
        {"HERCULES", both, gresult::NotDetected, "Graphics hardware not detected", 0, 0, 0, 0, 0},
        {"VGA", {{"CGA.BGI", driverText("CGA")}}, gresult::FileNotFound, "Device driver file not found (EGAVGA.BGI)",
         0, 0, 0, 0, 0},
        {"CGA", {{"EGAVGA.BGI", driverText("EGA,VGA")}}, gresult::FileNotFound,
         "Device driver file not found (CGA.BGI)", 0, 0, 0, 0, 0},
        {"VGA", {{"EGAVGA.BGI", "MZ not ours"}}, gresult::InvalidDriver, "Invalid device driver file (EGAVGA.BGI)", 0,
         0, 0, 0, 0},
        {"VGA", {{"EGAVGA.BGI", driverText("CGA")}}, gresult::InvalidDriver,
         "Invalid device driver file (EGAVGA.BGI)", 0, 0, 0, 0, 0},
        {"VGA", {{"EGAVGA.BGI", std::string(kMaxDriverFileSize + 1, 'x')}}, gresult::InvalidDriver,
         "Invalid device driver file (EGAVGA.BGI)", 0, 0, 0, 0, 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(std::string(c.adapter) + " -> " + c.text);
        GraphicsKernel k(GraphicsOptions{c.adapter});
        int driver = gdriver::Detect, mode = 0;
        EXPECT_EQ(k.start(driver, mode, memoryDrivers(c.files)), c.result);
        EXPECT_EQ(k.result(), c.result);
        EXPECT_EQ(k.errorText(c.result), c.text);
        EXPECT_EQ(k.started(), c.result == gresult::Ok);
        // The remaining checks cannot run after a failure: maxX() on a kernel that is not started
        // ends the program.
        if (c.result != gresult::Ok) {
            EXPECT_EQ(driver, gdriver::Detect) << "a failed start writes nothing back";
            continue;
        }
        EXPECT_EQ(driver, c.driver);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(k.maxX(), c.maxX);
        EXPECT_EQ(k.maxY(), c.maxY);
        EXPECT_EQ(k.maxColor(), c.maxColor);
        // maxX and maxY are the last coordinates, not sizes: 639 and 349 on an EGA mean a
        // framebuffer of 640 by 350.
        EXPECT_EQ(k.framebuffer().width(), c.maxX + 1);
        EXPECT_EQ(k.framebuffer().height(), c.maxY + 1);
        // Colours count from 0, so a highest colour of 1 means a two-colour screen, here the CGA
        // row.
        EXPECT_EQ(k.framebuffer().twoColour(), c.maxColor == 1);
        // The settings after start-up: whole-screen viewport, colour maxColor.
        EXPECT_EQ(k.viewport(), (Viewport{0, 0, c.maxX, c.maxY, true}));
        EXPECT_EQ(k.color(), c.maxColor);
        EXPECT_EQ(k.backgroundColor(), 0);
    }
}

TEST(KernelStart, WrittenBackDriverAndModeStartAgain) {
    GraphicsKernel k(GraphicsOptions{"EGA"});
    int driver = gdriver::Detect, mode = 0;
    ASSERT_EQ(k.start(driver, mode, memoryDrivers()), gresult::Ok);
    k.close();
    EXPECT_FALSE(k.started());
    // driver and mode now hold Ega and Ega640x350 from the first start, so this one is an explicit
    // request and not a detection.
    ASSERT_EQ(k.start(driver, mode, memoryDrivers()), gresult::Ok);
    EXPECT_EQ(k.maxY(), 349);

    struct Asked {
        const char* hardware;
        int driver, mode, result;
    };
    // A driver beyond the hardware and an unknown driver number both give NotDetected. InvalidMode
    // means that the driver would run but the mode belongs to another one.
    const Asked asked[] = {
        {"VGA", gdriver::Cga, gmode::Cga640x200, gresult::Ok},  // a VGA runs the lower modes
        {"EGA", gdriver::Vga, gmode::Vga640x480, gresult::NotDetected},
        {"VGA", gdriver::Vga, gmode::Ega640x350, gresult::InvalidMode},
        {"VGA", 42, 1, gresult::NotDetected},
    };
    for (const Asked& a : asked) {
        SCOPED_TRACE(a.hardware);
        GraphicsKernel other(GraphicsOptions{a.hardware});
        // start() writes to its arguments, so the values of the const row are copied into
        // variables first.
        int d = a.driver, m = a.mode;
        EXPECT_EQ(other.start(d, m, memoryDrivers()), a.result);
    }
}

TEST(KernelStart, BuildWritesUsableDriverFiles) {
    const DriverFileReader files = driverFilesIn(MRL_BIN_DIR);
    for (const char* adapter : {"VGA", "EGA", "CGA"}) {
        SCOPED_TRACE(adapter);
        GraphicsKernel k(GraphicsOptions{adapter});
        int driver = gdriver::Detect, mode = 0;
        // On a failure the kernel's own text is printed, which names the driver file at fault.
        EXPECT_EQ(k.start(driver, mode, files), gresult::Ok) << k.errorText(k.result());
    }
    // Names are matched without regard to case.
    const testing::TempFolder tmp{"mrl-drivers"};
    const auto& dir = tmp.root();
    // The kernel asks for EGAVGA.BGI, so where file names are case-sensitive only a caseless
    // lookup finds this lower-case copy.
    std::filesystem::copy_file(std::filesystem::path(MRL_BIN_DIR) / "EGAVGA.BGI", dir / "egavga.bgi",
                               std::filesystem::copy_options::overwrite_existing);
    GraphicsKernel k;
    int driver = gdriver::Detect, mode = 0;
    EXPECT_EQ(k.start(driver, mode, driverFilesIn(dir)), gresult::Ok);
}

TEST(KernelStart, DrawingWhileNotStartedEndsTheProgram) {
    GraphicsKernel k;
    k.close();  // closing a kernel that never started does nothing
    // Queries such as maxX and textHeight stand beside the drawing calls because they need a
    // started kernel just as much.
    const std::function<void(GraphicsKernel&)> requests[] = {
        [](GraphicsKernel& g) { g.clearDevice(); },
        [](GraphicsKernel& g) { g.setColor(1); },
        [](GraphicsKernel& g) { g.setViewport(0, 0, 10, 10, true); },
        [](GraphicsKernel& g) { g.line(0, 0, 5, 5); },
        [](GraphicsKernel& g) { g.rectangle(0, 0, 5, 5); },
        [](GraphicsKernel& g) { g.bar(0, 0, 5, 5); },
        [](GraphicsKernel& g) { g.outTextXY(0, 0, "A"); },
        [](GraphicsKernel& g) { (void)g.getPixel(0, 0); },
        [](GraphicsKernel& g) { (void)g.maxX(); },
        [](GraphicsKernel& g) { (void)g.textHeight("M"); },
    };
    for (std::size_t i = 0; i < std::size(requests); ++i) {
        SCOPED_TRACE(i);
        try {
            // One kernel serves all the requests: the exit arrives as an exception, and the kernel
            // is still not started for the next one.
            requests[i](k);
            ADD_FAILURE() << "no exit";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_EQ(e.stdoutText, "BGI Error: Graphics not initialized (use InitGraph)\n");
        }
    }
    // After a failed start the kernel is not started either.
    GraphicsKernel failed(GraphicsOptions{"none"});
    int driver = 0, mode = 0;
    // Both driver files are available, so the adapter name alone makes this fail. The result code
    // is ignored because the check is on the state the failure leaves behind.
    failed.start(driver, mode, memoryDrivers());
    EXPECT_THROW(failed.clearDevice(), ProgramExit);
}

}  // namespace
}  // namespace mrl
