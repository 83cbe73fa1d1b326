#pragma once
// The screen of the graph program's main menu: the banner, the menu of the
// three reports, the status line and the help line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/toolkit/menu.h"
#include "shell/main_program.h"
#include "shell/shell_context.h"

namespace mrl {

// The menu's items return their report's place in the list, this key first.
inline constexpr int kFirstReportKey = 1;

inline constexpr std::string_view kProductLine = " Marklore -- Version 4.0 ";
inline constexpr std::string_view kMakerNotice = " (C) 1993 Marklore Classroom Software";
inline constexpr std::string_view kHelpLine = "F1  or  Left+Right Mouse Buttons  =  Help";

// The desktop behind the menu: blanks in grey on cyan (colour) or 0x07.
inline constexpr AttrPair kDesktopAttr{0x37, 0x07};
// The bottom header of the menu frame: grey on blue (colour) or 0x70.
inline constexpr AttrPair kMenuFooterAttr{0x17, 0x70};

// The four banner rows (8 to 11), each 40 characters ending in column 80.
void DrawBanner(ShellContext& ctx);

// "Using Data Directory " and the data directory, centred on row 25 in the
// status pair; a text of 80 characters or more starts in column 1 and is cut
// at column 80.
std::string StatusLineText(const ShellSettings& settings);
void WriteStatusLine(ShellContext& ctx);
void WriteHelpLine(ShellContext& ctx);

// The menu's error procedure: the arguments are ignored, the bell rings.
void MenuErrorProc(ShellContext& ctx, int unitCode, int errorCode, std::string_view message);

// Builds the main menu (interior columns 2-44, from row 2, a row per report)
// with its frame, headers, an item per report, error procedure and the help
// procedure ShowHelp.
// Returns the construction status (0 = success); a failure has already been
// reported through ErrorReport (class 2), which ends the program.
std::uint16_t BuildMainMenu(ShellContext& ctx, std::unique_ptr<tk::VerticalMenu>& menu, const ReportEntries& reports);

}  // namespace mrl
