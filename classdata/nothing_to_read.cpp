/*
 * Words the messages for a report that has no class data to start from. The index text probes the
 * file anew for existence, opening and record count, and reports the first failure.
 */
#include "classdata/nothing_to_read.h"

#include <string_view>

#include "base/text.h"
#include "classdata/scoring_index.h"

namespace mrl {
namespace {

// The longest text whose framed message window fits an 80-column screen.
constexpr std::size_t kLongestMessage = 77;

// The folder gets what the fixed texts leave of the 77 characters: 15 before and 15 after leave
// 47. The two texts must stay under 77 together, since the unsigned subtraction would wrap.
std::string withFolder(std::string_view before, const std::string& folder, std::string_view after) {
    const std::size_t room = kLongestMessage - before.size() - after.size();
    return std::string(before) + shortenInMiddle(folder, room) + std::string(after);
}

}  // namespace

std::string ScoringIndexTroubleText(Dos& dos, const std::string& dataDirectory) {
    const std::string path = ScoringIndexPath(dataDirectory);
    if (!dos.fileExists(path)) return withFolder("No scoring index Scoring.!!! in ", dataDirectory, "");
    auto file = dos.openRecords(path, formats::scoring::kRecordSize);
    if (!file) return withFolder("Scoring.!!! in ", dataDirectory, " cannot be read");
    const bool whole = file->recordCount() == formats::scoring::kRecordCount;
    file->close();
    if (!whole) return withFolder("Scoring.!!! in ", dataDirectory, " is not a whole scoring index");
    // The file passes each probe now, so the general wording is left.
    return withFolder("Scoring.!!! in ", dataDirectory, " cannot be read");
}

std::string NoClassFileText(const std::string& dataDirectory) {
    return withFolder("Scoring.!!! in ", dataDirectory, " names no class grading file");
}

bool AnyClassSlotUsed(const ClassData& data) {
    for (const ClassSlot& slot : data.slots)
        if (!trim(slot.fileName.view()).empty()) return true;
    return false;
}

}  // namespace mrl
