#pragma once
// The state of the user-interface shell for one run of a program, and the
// platform services it works through. A program's context owns one.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/counted_string.h"
#include "formats/printer_config_format.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/console/display.h"
#include "platform/text/text_screen.h"
#include "platform/toolkit/window.h"
#include "printing/printer_model.h"

namespace mrl {

namespace tk {
class HelpWindow;
}

// The 31 attribute pairs handed to every menu, window, pick list, editor and help window.
using ColorSet = std::array<AttrPair, 31>;
const ColorSet& programColorSet();

struct ShellSettings {
    std::uint8_t colorChoice = 0;  // 0 automatic, 1 colour (/C), 2 monochrome (/M)
    std::uint8_t textAttr = 0x1E;
    std::uint8_t bannerAttr = 0x4F;
    CountedString<79> programDirectory;
    CountedString<79> dataDirectory;
    CountedString<79> startDirectory;
};

// A data directory that was given on the command line but is not used: what
// was given (code page 437) and why. The teacher is told at start-up.
struct UnusedDataDirectory {
    std::string given;
    std::string reason;
};

// PRINTER.MRL as read (formats/printer_config_format.h).
struct ControlGroup {
    std::uint16_t count = 0;
    std::array<std::uint16_t, formats::printer::kCodesPerGroup> codes{};
};

struct PrinterConfig {
    std::array<ControlGroup, formats::printer::kGroups> controlGroup{};
    std::uint16_t optionWord = 0;
    std::int16_t port = 0;  // 0 LPT1, 1 LPT2, 2 LPT3
};

struct ShellContext {
    ShellContext(Console& c, Dos& d, Bios& b) : console(c), dos(d), bios(b) {}
    Console& console;
    Dos& dos;
    Bios& bios;
    ShellSettings settings;
    std::optional<UnusedDataDirectory> unusedDataDirectory;
    PrinterConfig printer;
    // The PrintMode: the printer the report's charts may go to; none ("x")
    // when the report prints nothing.
    std::optional<PrinterModel> printMode;
    // The message window of the dialogs: at most one exists at a time.
    std::unique_ptr<tk::Window> messageWindow;
    // The run's help window while the main program holds one (ShowHelp uses it); not owned.
    tk::HelpWindow* helpWindow = nullptr;

    // The attribute of a pair under the run's colour choice.
    [[nodiscard]] std::uint8_t attr(AttrPair pair) const {
        return AttrChoice{settings.colorChoice, console.display().isMonochrome()}.pick(pair);
    }
    [[nodiscard]] std::uint8_t attr(int pairIndex) const { return attr(programColorSet()[static_cast<std::size_t>(pairIndex)]); }
    TextScreen& screen() { return console.screen(); }
};

}  // namespace mrl
