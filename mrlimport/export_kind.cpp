/*
 * Picks a layout for the table and hands the header's row index to that layout's reader, which
 * returns the class and adds what it finds wrong to the shared Problems. A layout named by the
 * caller skips detection. The three-argument readGradebook leaves the problems with the caller,
 * while the two-argument one collects them itself and throws them together once the reader is
 * done.
 */
#include "mrlimport/export_kind.h"

#include <algorithm>

#include "base/text.h"
#include "mrlimport/layout_reading.h"
#include "mrlimport/formula_guard.h"

namespace mrl::import {
namespace {

using layout::findColumn;
using layout::Row;

// Tests the cells as they stand in the table, so case and blanks count.
bool anyHeading(const Row& header, bool (*test)(const std::string&)) {
    return std::any_of(header.begin(), header.end(), test);
}

// The tests run in order and the first match wins; a header that meets none is Plain. Student and
// ID alone, without a section or SIS column, do not make a Canvas export.
ExportKind detect(const Row& h) {
    if (findColumn(h, {"orgdefinedid", "end-of-line indicator"}) ||
        anyHeading(h, [](const std::string& c) { return c.find(" Points Grade <Numeric") != std::string::npos; }))
        return ExportKind::Brightspace;
    if (anyHeading(h, [](const std::string& c) { return c.find(" [Total Pts: ") != std::string::npos; }))
        return ExportKind::Blackboard;
    if ((findColumn(h, {"student"}) || (findColumn(h, {"lastname"}) && findColumn(h, {"firstname"}))) &&
        findColumn(h, {"id"}) && findColumn(h, {"sis user id", "sis login id", "section"}))
        return ExportKind::Canvas;
    if (findColumn(h, {"first name"}) && findColumn(h, {"last name", "surname"}) &&
        (findColumn(h, {"email address", "last downloaded from this course"}) ||
         anyHeading(h, [](const std::string& c) {
             return c.ends_with(" (Real)") || c.ends_with(" (Percentage)") || c.ends_with(" (Letter)");
         })))
        return ExportKind::Moodle;
    return ExportKind::Plain;
}

}  // namespace

std::string_view kindName(ExportKind kind) {
    switch (kind) {
        case ExportKind::Canvas: return "Canvas";
        case ExportKind::Moodle: return "Moodle";
        case ExportKind::Blackboard: return "Blackboard Learn";
        case ExportKind::Brightspace: return "Brightspace";
        case ExportKind::Plain: return "plain";
    }
    // Reached only by a value outside the enumerators above.
    return "plain";
}

std::optional<ExportKind> kindOfWord(std::string_view word) {
    for (ExportKind kind :
         {ExportKind::Canvas, ExportKind::Moodle, ExportKind::Blackboard, ExportKind::Brightspace, ExportKind::Plain}) {
        std::string name = layout::lowered(kindName(kind));
        // Only the first word of the name counts, so "blackboard" finds Blackboard Learn. In a
        // name without a blank, find gives npos and substr takes the whole name.
        if (word == name.substr(0, name.find(' '))) return kind;
    }
    return std::nullopt;
}

Gradebook readGradebook(const CsvTable& table, std::optional<ExportKind> layout) {
    Problems problems;
    Gradebook book = readGradebook(table, layout, problems);
    problems.throwIfAny();
    return book;
}

Gradebook readGradebook(const CsvTable& table, std::optional<ExportKind> forced, Problems& problems) {
    auto header = layout::firstFilledRow(table);
    if (!header) throw ImportError("the file holds no rows");
    const ExportKind kind = forced ? *forced : detect(table.rows[*header]);
    // The caller's list may already hold problems, so the reader's own are told by a rise in the
    // count.
    const std::size_t problemsBefore = problems.count();
    Gradebook book;
    switch (kind) {
        case ExportKind::Canvas: book = layout::readCanvas(table, *header, problems); break;
        case ExportKind::Moodle: book = layout::readMoodle(table, *header, problems); break;
        case ExportKind::Blackboard: book = layout::readBlackboard(table, *header, problems); break;
        case ExportKind::Brightspace: book = layout::readBrightspace(table, *header, problems); break;
        case ExportKind::Plain:
            if (carriesExportFacts(table, *header)) {
                // The table belongs to the caller and is const, so unguardTable works on a copy;
                // the other layouts are given the table as it is.
                CsvTable unguarded = table;
                unguardTable(unguarded);
                book = layout::readPlain(unguarded, *header, problems);
            } else {
                book = layout::readPlain(table, *header, problems);
            }
            break;
    }
    // Added only when the reader reported nothing itself, so that one cause does not give two
    // messages.
    if (book.assignments.empty() && problems.count() == problemsBefore)
        problems.add({}, "no assignment columns found in this " + std::string(kindName(kind)) +
                             " export; nothing would count in an average (--layout names the layout if it was "
                             "read as the wrong one)");
    return book;
}

}  // namespace mrl::import
