// Each layout's headings of the name columns and its words for a header
// without them, in one table.
#include "mrlimport/layout_reading.h"

namespace mrl::import::layout {

namespace {

// The lists refer to arrays that live as long as the table, which is built in place. A
// NameHeadings copied out of a temporary would be left with dangling lists.
struct NameHeadings {
    ExportKind kind;
    std::initializer_list<std::string_view> last, first;
    const char* refusal;
};

// Headings are in lower case and may list alternatives, as "surname" does for Moodle.
const NameHeadings kNameHeadings[] = {
    {ExportKind::Canvas,
     {"lastname"},
     {"firstname"},
     "a Canvas export names its students in a \"Student\" column or in \"LastName\" and \"FirstName\"; this "
     "header has neither"},
    {ExportKind::Moodle,
     {"last name", "surname"},
     {"first name"},
     "a Moodle export has \"First name\" and \"Last name\" (or \"Surname\") columns; this header lacks one"},
    {ExportKind::Blackboard,
     {"last name"},
     {"first name"},
     "a Blackboard download has \"Last Name\" and \"First Name\" columns; this header lacks one"},
    {ExportKind::Brightspace,
     {"last name"},
     {"first name"},
     "a Brightspace export needs the user details \"Last Name\" and \"First Name\" (export again with both "
     "chosen)"},
};

}  // namespace

// Takes the first entry of the given kind and returns what was found, even if only one column was,
// so callers must check both. The refusal is added only when `required`. A kind without an entry,
// such as Plain, yields no columns and no problem.
NameColumns nameColumns(const Row& header, std::size_t headerRow, ExportKind kind, Problems& problems, bool required) {
    for (const NameHeadings& layout : kNameHeadings) {
        if (layout.kind != kind) continue;
        NameColumns names{findColumn(header, layout.last), findColumn(header, layout.first)};
        if (required && !names.found()) problems.add(placeOf(headerRow, 0), layout.refusal);
        return names;
    }
    return {};
}

}  // namespace mrl::import::layout
