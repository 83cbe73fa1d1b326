#pragma once
// Removal of what an older installation of the suite left in a directory:
// its programs, help files, graphics drivers and documentation. Grading
// files are never named by the patterns.
#include <array>
#include <string_view>

#include "base/counted_string.h"
#include "shell/shell_context.h"

namespace mrl {

// Searched in this order, with the 8.3 wildcard rules of the directory search.
inline const std::array<CountedString<11>, 7>& OldFilePatterns() {
    static const std::array<CountedString<11>, 7> patterns{
        CountedString<11>{"MRL*.COM"}, CountedString<11>{"MRL*.EXE"}, CountedString<11>{"MRL.0??"},
        CountedString<11>{"MRLHELP.0??"}, CountedString<11>{"*.BGI"}, CountedString<11>{"MRL*.HLP"},
        CountedString<11>{"MRL.DOC"}};
    return patterns;
}

// Erases every entry that matches a pattern in targetDrive:targetDir (the
// directory starts with a backslash), every kind of entry searched; entries
// that cannot be erased (read-only files, directories) are passed over
// without a word. Writes the count ("N files erased." or "No files were
// erased.") at row 11, column 1, in the text attribute.
void EraseOldInstallation(ShellContext& ctx, char targetDrive, std::string_view targetDir);

}  // namespace mrl
