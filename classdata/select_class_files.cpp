/*
 * Narrows the class slots to those picked for a report. The used slots are first packed to the
 * front, then a chooser gets their names and returns some of them, and the slots not named lose
 * their file names. The chooser is a parameter, so the same packing and matching run with the
 * on-screen pick list or with another function. Names tie the two halves together, so the chooser
 * must return them unchanged and in list order.
 */
#include "classdata/select_class_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/toolkit/pick_list.h"
#include "platform/toolkit/status.h"
#include "shell/dialogs.h"
#include "shell/help.h"

namespace mrl {
namespace {

constexpr ErrorClass kPickListClass = 8;
constexpr int kMinNameWidth = 5;
constexpr int kTextCol = 41;

// Moves the used slots to the front (file name and categories 0..11; the
// slot moved from keeps its content for now) and returns how many there are
// and the longest file name.
int compactSlots(ClassData& data, int& nameWidth) {
    int used = 0;
    nameWidth = 0;
    // The target i never lies past j, so a copy cannot overwrite a slot still to be visited. Used
    // slots 0, 2 and 5 end up in 0, 1 and 2.
    for (std::size_t j = 0; j < data.slots.size(); ++j) {
        ClassSlot& from = data.slots[j];
        from.fileName = trim(from.fileName.view());
        if (from.fileName.empty()) continue;
        auto i = static_cast<std::size_t>(used++);
        nameWidth = std::max(nameWidth, static_cast<int>(from.fileName.size()));
        if (i == j) continue;
        ClassSlot& to = data.slots[i];
        to.fileName = from.fileName;
        for (std::size_t k = 0; k < kUsedCategories; ++k) {
            to.categoryName[k] = trim(from.categoryName[k].view());
            to.categoryWeight[k] = from.categoryWeight[k];
            to.dropCount[k] = from.dropCount[k];
        }
    }
    nameWidth = std::max(nameWidth, kMinNameWidth);
    return used;
}

void writeInstructions(ShellContext& ctx) {
    TextScreen& s = ctx.screen();
    const std::uint8_t text = ctx.settings.textAttr, banner = ctx.settings.bannerAttr;
    s.write(13, 1, "Marklore -- Selecting Class Grading Files", banner);
    s.write(kTextCol, 4, "Press SPACE  to Toggle a file.", text);
    s.write(kTextCol, 5, "Press INSERT to Select a file.", text);
    s.write(kTextCol, 6, "Press DELETE to Omit a file.", text);
    s.write(kTextCol, 7, "Press CTRL+ENTER to Toggle all.", text);
    s.write(kTextCol, 8, "When done, press ENTER to run report", banner);
    s.write(kTextCol, 9, "or press ESCAPE to skip the report. ", banner);
}

// Runs the list; the names of the marked entries in list order, none after Escape.
std::vector<std::string> pickFiles(ShellContext& ctx, const std::vector<std::string>& names, int nameWidth) {
    // Items count from 1, the vector from 0. The callback holds names by reference, so names must
    // outlive the list.
    tk::PickList list(ctx.console, tk::Rect{2, 5, nameWidth + 3, 24}, programPalette(ctx), nameWidth + 2,
                      static_cast<int>(names.size()),
                      [&names](int item) { return names[static_cast<std::size_t>(item - 1)]; });
    if (list.status() != tk::status::Ok) ErrorReport(ctx, kPickListClass, list.status());

    const bool mouse = ctx.console.hasMouse();
    if (mouse) list.commands().setMouse(true);
    list.commands().setHelpProc([&ctx](int topic) { ShowHelp(ctx, topic); });
    list.setMarkers(0x10, 0x11);
    list.addHeader("Files");
    writeInstructions(ctx);

    list.draw();
    // The pointer is shown for the list's input and hidden again after it. Commands other than
    // Select and Quit go round again.
    do {
        if (mouse) ctx.console.pointer().visible = true;
        list.process();
        if (mouse) ctx.console.pointer().visible = false;
    } while (list.lastCommand() != tk::Command::Select && list.lastCommand() != tk::Command::Quit);

    std::vector<std::string> chosen;
    if (list.lastCommand() == tk::Command::Select)
        for (int item : list.markedItems()) chosen.push_back(list.itemText(item));
    list.erase();
    return chosen;
}

}  // namespace

bool ChooseClassFiles(ClassData& data, const ClassChooser& choose) {
    int nameWidth = 0;
    const int used = compactSlots(data, nameWidth);

    int kept = -1;  // the last slot kept
    if (used > 0) {
        std::vector<std::string> names;
        for (int i = 0; i < used; ++i) names.push_back(data.slots[static_cast<std::size_t>(i)].fileName.str());
        // Each chosen name is matched to the slots going forward from the
        // last slot kept; the slots passed over lose their file names.
        for (const std::string& name : choose(names, nameWidth)) {
            // Stepping on before the comparison gives two chosen entries of the same name two
            // different slots. With A, B, C in the slots and A, C chosen, A stays in 0, B in 1 is
            // cleared and C stays in 2. A name out of order would clear slots to the end.
            ++kept;
            while (kept < kClassSlots && data.slots[static_cast<std::size_t>(kept)].fileName != name) {
                data.slots[static_cast<std::size_t>(kept)].fileName.clear();
                ++kept;
            }
        }
    }
    // Also removes the names that packing left behind in the slots it moved from. With nothing
    // chosen, kept is -1 and the loop clears each slot.
    for (int k = kept + 1; k < kClassSlots; ++k) data.slots[static_cast<std::size_t>(k)].fileName.clear();
    return std::any_of(data.slots.begin(), data.slots.end(), [](const ClassSlot& s) { return s.used(); });
}

bool SelectClassFiles(ShellContext& ctx, ClassData& data) {
    return ChooseClassFiles(data, [&ctx](const std::vector<std::string>& names, int nameWidth) {
        // Runs only when a slot is used; otherwise the screen stays as it was.
        ctx.screen().fill(1, 1, TextScreen::kWidth, TextScreen::kHeight, ' ', ctx.settings.textAttr);
        return pickFiles(ctx, names, nameWidth);
    });
}

}  // namespace mrl
