#include "shell/report_setup.h"

#include "platform/toolkit/line_editor.h"
#include "shell/dialogs.h"
#include "shell/error_box_key.h"
#include "shell/printer_config.h"

namespace mrl {

namespace {
constexpr int kFieldCol = 52;
constexpr int kFieldRow = 13;
constexpr int kWayOutRow = 15;

// Asks for E, I or nothing until one of them is given; Enter on the empty
// field (or Escape) means no printing.
std::string askPrinterType(tk::EntryFieldEditor& editor) {
    editor.setUpperCase(true);
    std::string entry;
    do {
        entry.clear();
        editor.edit(kFieldCol, kFieldRow, 1, entry);
    } while (!entry.empty() && !printerModelOfLetter(entry[0]));
    editor.setUpperCase(false);
    return entry;
}

// Waits for the printer; false when the teacher gave up with Escape at the box.
bool waitForPrinter(ShellContext& ctx) {
    bool told = false;
    while (!PrinterReady(ctx)) {
        if (!told) {
            ctx.screen().write(1, kWayOutRow, kPrinterWayOut, ctx.settings.textAttr);
            told = true;
        }
        if (ErrorBoxKey(ctx, kPrinterNotReady) == keys::Escape) return false;
    }
    // Once the printer is ready the hint about the message has nothing left to refer to.
    if (told) ctx.screen().fill(1, kWayOutRow, TextScreen::kWidth, kWayOutRow, ' ', ctx.settings.textAttr);
    return true;
}
}  // namespace

void ShowReportSetupScreen(ShellContext& ctx, std::string_view title) {
    const std::uint8_t banner = ctx.settings.bannerAttr;
    TextScreen& s = ctx.screen();
    const std::string_view t = title.substr(0, 255);
    s.fill(1, 1, 80, 25, ' ', ctx.settings.textAttr);
    s.write(30, 1, "Marklore", banner);
    s.write((82 - static_cast<int>(t.size())) / 2, 2, t, banner);
}

void AskPrintMode(ShellContext& ctx) {
    tk::EntryFieldEditor editor(ctx.console, programPalette(ctx));
    editor.settings().cursorPastEnd = false;

    const std::uint8_t text = ctx.settings.textAttr;
    TextScreen& s = ctx.screen();
    s.fill(1, 4, 80, 25, ' ', text);
    bool escaped = false;
    const bool wantsPrinting =
        YesNoPrompt(ctx, "", "Do you want to be able to print selected graphics?", 'Y', escaped);
    if (!wantsPrinting || escaped) {
        ctx.printMode.reset();
        return;
    }

    s.write(1, 8, "You can only print graphics if your printer is compatible with the Epson FX,", text);
    s.write(1, 9, "IBM Graphics, or IBM Proprinter 9-pin dot matrix graphics mode.", text);
    s.write(1, 11, "Enter \"E\" for Epson FX", text);
    s.write(7, 12, "\"I\" for IBM Graphics/Proprinter", text);
    s.write(7, 13, "or press ENTER to skip graphics printing ==>", text);

    const std::string entry = askPrinterType(editor);
    if (entry.empty()) {
        ctx.printMode.reset();
        return;
    }
    ctx.printMode = printerModelOfLetter(entry[0]);
    if (!waitForPrinter(ctx)) {
        ctx.printMode.reset();
        return;
    }
    s.write(1, 16, "After the display of a graph on the screen, press \"P\" to print it, or", text);
    s.write(1, 17, "press ENTER to go to the next graph without printing.", text);
    WaitKeyOrButton(ctx);
}

}  // namespace mrl
