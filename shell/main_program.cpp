#include "shell/main_program.h"

#include <memory>
#include <new>

#include "platform/toolkit/help_window.h"
#include "platform/toolkit/menu.h"
#include "shell/command_line.h"
#include "shell/dialogs.h"
#include "shell/help.h"
#include "shell/main_menu.h"
#include "shell/printer_config.h"
#include "shell/start_up_notice.h"

namespace mrl {

namespace {
constexpr ErrorClass kMenuClass = 2;
constexpr ErrorClass kWindowSaveClass = 7;
constexpr ErrorClass kHelpWindowClass = 9;
constexpr int kPointerPair = 30;
constexpr std::uint8_t kPointerChar = 4;  // a diamond

// The run's help window is reachable through the context only while it lives.
struct HelpWindowLink {
    ShellContext& ctx;
    ~HelpWindowLink() { ctx.helpWindow = nullptr; }
};

TextScreen::Buffer saveWholeScreen(ShellContext& ctx) {
    try {
        return ctx.screen().save();
    } catch (const std::bad_alloc&) {
        ErrorReport(ctx, kWindowSaveClass, 0);
        throw;
    }
}

void runReport(int key, const ReportEntries& reports) {
    const auto index = static_cast<std::size_t>(key - kFirstReportKey);
    if (key >= kFirstReportKey && index < reports.size() && reports[index].run) reports[index].run();
}

void setPointerVisible(ShellContext& ctx, bool visible) {
    if (ctx.console.hasMouse()) ctx.console.pointer().visible = visible;
}
}  // namespace

int RunMainProgram(ShellContext& ctx, const std::vector<std::string>& args, const ReportEntries& reports) {
    ReadCommandLine(ctx, args);
    LoadPrinterConfig(ctx);

    const TextScreen::Buffer dosScreen = saveWholeScreen(ctx);
    ScreenState state;
    SaveScreenState(ctx, state);

    ctx.screen().fill(1, 1, 80, 25, ' ', ctx.attr(kDesktopAttr));
    DrawBanner(ctx);

    std::unique_ptr<tk::VerticalMenu> menu;
    if (std::uint16_t st = BuildMainMenu(ctx, menu, reports); st != 0) ErrorReport(ctx, kMenuClass, st);

    const bool mouse = ctx.console.hasMouse();
    if (mouse) {
        MousePointer& p = ctx.console.pointer();
        // The pointer starts where the mouse driver's reset puts it: the middle of the screen.
        p.col = TextScreen::kWidth / 2 + 1;
        p.row = TextScreen::kHeight / 2 + 1;
        p.ch = kPointerChar;
        p.attr = ctx.attr(kPointerPair);
        p.visible = true;
        menu->commands().setMouse(true);
    }

    std::uint16_t helpStatus = 0;
    std::unique_ptr<tk::HelpWindow> help = CreateHelpWindow(ctx, helpStatus);
    if (!help) ErrorReport(ctx, kHelpWindowClass, helpStatus);
    HelpWindowLink link{ctx};
    ctx.helpWindow = help.get();
    if (mouse) help->commands().setMouse(true);
    AddHelpDecorations(*help);

    menu->draw();
    if (ctx.unusedDataDirectory) {
        // Told once the menu and its lines are up, so the teacher sees where the box belongs.
        ctx.screen().cursor().hidden = true;
        WriteStatusLine(ctx);
        WriteHelpLine(ctx);
        ShowUnusedDataDirectory(ctx);
    }
    for (;;) {
        ctx.screen().cursor().hidden = true;
        WriteStatusLine(ctx);
        WriteHelpLine(ctx);
        menu->process();
        const tk::Command ending = menu->lastCommand();
        if (ending == tk::Command::Select) {
            setPointerVisible(ctx, false);
            const TextScreen::Buffer menuScreen = saveWholeScreen(ctx);
            runReport(menu->selectedKey(), reports);
            ctx.screen().restore(menuScreen);
            setPointerVisible(ctx, true);
            continue;
        }
        // Quit ends the run; an error ending means the menu can take no input
        // at all, so going round again could only repeat it.
        break;
    }

    menu->erase();
    setPointerVisible(ctx, false);
    menu.reset();
    ctx.helpWindow = nullptr;
    help.reset();
    ctx.screen().restore(dosScreen);
    RestoreScreenState(ctx, state);
    (void)ctx.dos.changeDirectory(ctx.settings.startDirectory.str());
    return 0;
}

}  // namespace mrl
