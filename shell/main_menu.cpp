/*
 * Draws the fixed parts of the main screen and builds the report menu. The banner, status line and
 * help line go straight to the text screen, while BuildMainMenu hands its caller a menu object
 * that still has to be drawn and processed. Its two callbacks tie the menu to the bell and to
 * ShowHelp.
 */
#include "shell/main_menu.h"

#include <algorithm>

#include "shell/dialogs.h"
#include "shell/help.h"

namespace mrl {

namespace {
constexpr int kStatusPair = 20;
constexpr int kBannerWidth = 40;
constexpr int kBannerCol = TextScreen::kWidth - kBannerWidth + 1;
constexpr int kStatusRow = 25;
constexpr int kHelpRow = 24;
constexpr int kHelpCol = 21;

// A border, at most 38 characters of text, blanks up to 39, then the closing border: 40 in all, so
// the right edge stays in line whatever the text's length.
std::string boxedRow(std::string_view text) {
    std::string row(1, '\xBA');
    row += text.substr(0, kBannerWidth - 2);
    row.resize(kBannerWidth - 1, ' ');
    row += '\xBA';
    return row;
}
}  // namespace

void DrawBanner(ShellContext& ctx) {
    const std::uint8_t a = ctx.settings.bannerAttr;
    TextScreen& s = ctx.screen();
    const std::string rule(kBannerWidth - 2, '\xCD');
    s.write(kBannerCol, 8, "\xC9" + rule + "\xBB", a);
    s.write(kBannerCol, 9, boxedRow(kProductLine), a);
    s.write(kBannerCol, 10, boxedRow(kMakerNotice), a);
    s.write(kBannerCol, 11, "\xC8" + rule + "\xBC", a);
}

std::string StatusLineText(const ShellSettings& settings) {
    const std::string text = "Using Data Directory " + settings.dataDirectory.str();
    const int width = TextScreen::kWidth;
    std::string line(static_cast<std::size_t>(width), ' ');
    // With 80 columns, a directory of 19 characters makes a text of 40: start is 20 and the text
    // begins in column 21. The max keeps start at 0 for a text wider than the line.
    const int start = std::max(0, (width - static_cast<int>(text.size())) / 2);  // 0-based
    line.replace(static_cast<std::size_t>(start), std::min(text.size(), static_cast<std::size_t>(width - start)),
                 text.substr(0, static_cast<std::size_t>(width - start)));
    return line;
}

void WriteStatusLine(ShellContext& ctx) { ctx.screen().write(1, kStatusRow, StatusLineText(ctx.settings), ctx.attr(kStatusPair)); }

void WriteHelpLine(ShellContext& ctx) { ctx.screen().write(kHelpCol, kHelpRow, kHelpLine, ctx.settings.textAttr); }

void MenuErrorProc(ShellContext& ctx, int, int, std::string_view) { ctx.console.bell(); }

std::uint16_t BuildMainMenu(ShellContext& ctx, std::unique_ptr<tk::VerticalMenu>& menu, const ReportEntries& reports) {
    constexpr int kFirstRow = 2;
    // Three reports take rows 2 to 4. An empty list still gets one row, since lastRow would
    // otherwise fall above kFirstRow.
    const int lastRow = kFirstRow + std::max<int>(static_cast<int>(reports.size()), 1) - 1;
    menu = std::make_unique<tk::VerticalMenu>(ctx.console, tk::Rect{2, kFirstRow, 44, lastRow}, programPalette(ctx));
    if (menu->status() != 0) {
        // Taken before reset() destroys the menu that holds it.
        const std::uint16_t failure = menu->status();
        menu.reset();
        ErrorReport(ctx, 2, failure);
        return failure;
    }
    tk::Window& w = menu->window();
    w.setFrameStyle(tk::FrameStyle::DoubleHorizontal);
    // A header failure returns with the menu still in place and nothing reported yet;
    // RunMainProgram reports the status.
    if (std::uint16_t st = w.addHeader("MRL Graph -- Main Menu", tk::Edge::Top); st != 0) return st;
    if (std::uint16_t st = w.addHeader("Press ESCAPE to exit", tk::Edge::Bottom, kMenuFooterAttr); st != 0) return st;
    // The key is the list index plus kFirstReportKey; runReport subtracts it again to find the
    // entry.
    for (std::size_t i = 0; i < reports.size(); ++i)
        menu->addItem(std::string(reports[i].menuText), reports[i].hotPosition, kFirstReportKey + static_cast<int>(i));
    // Both callbacks hold ctx by reference, so it has to outlive the menu.
    menu->setErrorProc([&ctx](int unit, int code, std::string_view message) { MenuErrorProc(ctx, unit, code, message); });
    menu->commands().setHelpProc([&ctx](int topic) { ShowHelp(ctx, topic); });
    return menu->status();
}

}  // namespace mrl
