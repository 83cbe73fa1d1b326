/*
 * Closes a grading period by writing one summary file that holds the name and average of each
 * student in each class of the scoring index. The used slots are loaded in turn into one shared
 * ClassData, and each class is copied out before the next load. The transaction starts only after
 * every class has loaded and the checks on the target file have passed, so an earlier error throws
 * before any summary is staged.
 */
#include "mrlimport/close_period.h"

#include "classdata/class_averages.h"
#include "classdata/scoring_index.h"
#include "mrlimport/data_folder.h"
#include "mrlimport/folder_transaction.h"
#include "mrlimport/import_error.h"

namespace mrl::import {

ClosePeriodResult closePeriod(const ClosePeriod& request) {
    if (request.period < 1 || request.period > kLastPeriod)
        throw ImportError("the grading period is a number from 1 to " + std::to_string(kLastPeriod));
    DataFolder folder(request.data, FolderAccess::Change, request.wait);
    ClosePeriodResult result;
    ClassData data;
    if (!LoadScoringIndex(folder.dos(), data, CountedString<79>(DataFolder::dataDirectory())))
        throw ImportError("the data folder " + folder.dir().string() + " has no scoring index the reports can load");

    for (int slot = 0; slot < kClassSlots; ++slot) {
        const ClassSlot& s = data.slots[static_cast<std::size_t>(slot)];
        if (!s.used()) continue;
        // One unreadable class file stops the whole close, so a summary never silently lacks a
        // class. The message counts slots from 1: index 0 is reported as slot 1.
        if (!LoadClassAverages(folder.dos(), data, slot))
            throw ImportError("the class file " + s.fileName.str() + " of slot " + std::to_string(slot + 1) +
                              " is missing or is not a class grading file");
        // Every class in a summary file has at least one student record.
        if (data.students.studentCount == 0) {
            result.notes.push_back(s.fileName.str() + " has no students; it is left out of the period");
            continue;
        }
        datafiles::SummaryClass summary{data.header.subject.str(), data.header.period.str(), {}};
        for (int i = 0; i < data.students.studentCount; ++i) {
            const auto n = static_cast<std::size_t>(i);
            summary.students.push_back({data.students.studentName[n].str(), data.students.average[n]});
        }
        result.classes.push_back(std::move(summary));
    }
    if (result.classes.empty()) throw ImportError("no class of the scoring index has students; nothing to close");

    // A gap does not prevent closing; it only adds a note. Closing period 4 with 2 and 3 missing
    // notes period 2 alone, since the loop stops at the first gap.
    for (int earlier = 1; earlier < request.period; ++earlier) {
        if (folder.exists(datafiles::periodSummaryName(earlier))) continue;
        result.notes.push_back(datafiles::periodSummaryName(earlier) +
                               " is missing: the year-to-date report reads the periods up to the first missing one");
        break;
    }

    result.fileName = folder.hostName(datafiles::periodSummaryName(request.period));
    // An existing summary needs the replace option and must also pass requireReplaceable before
    // anything is staged.
    if (folder.exists(result.fileName)) {
        if (!request.replace)
            throw ImportError(folder.dir().string() + "/" + result.fileName +
                              " is there already (--replace replaces it)");
        folder.requireReplaceable(result.fileName);
    }
    FolderTransaction transaction(folder.dir());
    transaction.stage(result.fileName, datafiles::periodSummaryImage(result.classes), request.replace);
    transaction.commit();
    return result;
}

}  // namespace mrl::import
