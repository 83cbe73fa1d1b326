#pragma once
// The walk of a record's field table (formats/): the fields an analyser does
// not show under keys of its own are added to its record's JSON under their
// field names, as stored, and judged by the rules the table gives (a counted
// string's length byte beyond its capacity). A field added to a format's
// table is in the dump and in check's verdict without a line here.
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/field.h"
#include "mrlreport/file_analysis.h"

namespace mrl::report {

// A field an analyser shows and judges itself: all of it, or entries 0..entries-1.
struct ShownField {
    std::string_view name;
    std::size_t entries = std::numeric_limits<std::size_t>::max();
};

// Adds every field of `table` not in `shown` (and each entry of a repeated
// field past those shown, as an object by entry number) to `j`, just before
// its key `before`, so the keys already there keep their order. `where`
// names the record in problems ("record 20").
void addUnshownFields(FileAnalysis& a, Json& j, std::span<const formats::FieldInfo> table, const std::uint8_t* record,
                      std::initializer_list<ShownField> shown, const std::string& where, std::string_view before);

// The table of one entry of a record of several (an assignment of its
// record): each repeated field of `entries` entries taken at entry `e` alone.
std::vector<formats::FieldInfo> entryTable(std::span<const formats::FieldInfo> table, std::size_t entries,
                                           std::size_t e);

}  // namespace mrl::report
