/*
 * Finds the help file, builds the window over it and runs the help session. CreateHelpWindow has
 * to succeed before AddHelpDecorations has a window to dress. ShowHelp works on the window linked
 * in ctx.helpWindow, which it closes but does not own, and alternates between index and topics
 * until a quit or an error ends it.
 */
#include "shell/help.h"

#include "formats/help_file_format.h"
#include "platform/toolkit/status.h"
#include "shell/command_line.h"
#include "shell/dialogs.h"

namespace mrl {

namespace {
constexpr tk::ScrollBarRange kHelpScrollRange{0, 2147483647};
constexpr int kTopicHeaderLimit = 65;
}  // namespace

std::string HelpFileName(const ShellSettings& settings) {
    std::string name = WithBackslash(settings.programDirectory.str());
    name += formats::help::kFileName;
    return CountedString<79>(name).str();
}

std::unique_ptr<tk::HelpWindow> CreateHelpWindow(ShellContext& ctx, std::uint16_t& status) {
    auto host = ctx.dos.hostPath(HelpFileName(ctx.settings));
    if (!host) {
        status = tk::status::FileNotFound;
        return nullptr;
    }
    auto help = std::make_unique<tk::HelpWindow>(ctx.console, tk::Rect{7, 4, 73, 20}, programPalette(ctx), *host);
    status = help->status();
    // The failed window is destroyed on return; status alone carries the reason to the caller.
    if (status != 0) return nullptr;
    return help;
}

void AddHelpDecorations(tk::HelpWindow& help) {
    help.setIndexHeader(" HELP Topic Index ");
    help.setIndexMore(tk::MoreIndicator{" || for more ", "\x18", 2, "\x19", 3, "", 0});
    help.setIndexScrollBar(kHelpScrollRange);
    help.setTopicHeaderLimit(kTopicHeaderLimit);
    help.setTopicMore(tk::MoreIndicator{" PgUp/PgDn for more ", "PgUp", 2, "PgDn", 7, "/", 6});
    help.setTopicScrollBar(kHelpScrollRange);
}

void ShowHelp(ShellContext& ctx, int) {
    tk::HelpWindow* help = ctx.helpWindow;
    if (help == nullptr) return;
    for (;;) {
        tk::Command ending = help->showIndex();
        if (ending == tk::Command::Quit || ending == tk::Command::Error) break;
        if (ending != tk::Command::Select) continue;

        bool backToIndex = false;
        int topic = help->selectedTopic();
        for (;;) {
            ending = help->showTopic(topic);
            // The window may have moved to another topic meanwhile. Any ending but Quit or Error
            // shows that topic again, not the one first selected.
            topic = help->currentTopic();
            if (ending == tk::Command::Error) break;
            if (ending == tk::Command::Quit) {
                backToIndex = help->backToIndexOnQuit();
                break;
            }
        }
        // Still false after an error, or after a quit that is not meant to lead back to the index;
        // either one ends help.
        if (!backToIndex) break;
    }
    help->close();
}

}  // namespace mrl
