#pragma once
// The graph program's own text screens as a teacher first meets them, for
// measuring what drawing them on a terminal costs: the program runs
// in-process over the headless display with the built help file and a copy
// of the demo data.
#include <filesystem>

#include "platform/text/text_screen.h"

namespace mrl::testing {

struct ProgramScreens {
    TextScreen menu;       // the first screen: banner, menu, status lines
    TextScreen menuMoved;  // the same after Down: the highlight one entry lower
    TextScreen helpIndex;  // F1 at the menu
    TextScreen pickList;   // C at the menu: the class grading files to pick from
};

// `programDir` holds MRLGRAPH.HLP and the driver files (the build's bin
// folder); `demoDir` the demo data. Throws std::runtime_error when the run
// does not come to these screens.
ProgramScreens captureProgramScreens(const std::filesystem::path& programDir, const std::filesystem::path& demoDir);

}  // namespace mrl::testing
