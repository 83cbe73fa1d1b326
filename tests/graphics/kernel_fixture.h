#pragma once
// A started kernel for the tests, its driver files held in memory.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/graphics/graphics_kernel.h"

namespace mrl::testing {

inline std::string driverText(const std::string& adapters) {
    return std::string(kDriverSignature) + "\r\nadapters=" + adapters + "\r\n";
}

// Both driver files, as the build writes them.
inline DriverFileReader memoryDrivers(std::map<std::string, std::string> files = {
                                          {"EGAVGA.BGI", driverText("EGA,VGA")}, {"CGA.BGI", driverText("CGA")}}) {
    return [files](const std::string& name) -> std::optional<std::string> {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}

inline GraphicsKernel startedKernel(const std::string& adapter = "VGA") {
    GraphicsKernel k(GraphicsOptions{adapter});
    int driver = gdriver::Detect, mode = 0;
    EXPECT_EQ(k.start(driver, mode, memoryDrivers()), gresult::Ok);
    return k;
}

// Pixels of colour `colour` in a screen rectangle.
inline int countColour(const Framebuffer& f, int colour, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += f.at(x, y) == colour;
    return n;
}

}  // namespace mrl::testing
