/*
 * A table of pattern and name pairs is run through matchesDosPattern, and each answer is compared
 * with the expected one. Together the rows pin down that case is ignored, that the part before the
 * dot and the part after it are matched separately, and that the whole of each part must be
 * covered.
 */
#include <gtest/gtest.h>

#include "platform/dos/dos_wildcard.h"

namespace mrl {
namespace {

// One row of the table; the order of the fields is the order of the initializers below.
struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

// A pattern without a dot asks for an empty extension, so "*" takes NOEXT but not HAS.EXT, while
// "*.*" takes both because its second star also matches nothing. ARCHIVE.TAR.GZ splits into
// ARCHIVE.TAR and GZ, which is why "ARCHIVE.*" fails and "ARCHIVE.TAR.*" matches.
TEST(DosWildcard, MatchesTheEightThreeRulesOnEachPart) {
    const WildcardCase cases[] = {
        // the old-installation patterns
        {"MRL*.COM", "MRLGRAPH.COM", true},
        {"MRL*.COM", "MRL.COM", true},
        {"MRL*.COM", "mrlgraph.com", true},
        {"MRL*.COM", "MRLGRAPH.EXE", false},
        {"MRL*.COM", "XMRL.COM", false},
        {"MRL*.COM", "MRLGRAPH.COMX", false},
        {"MRL*.COM", "MRLGRAPH", false},
        {"MRL*.EXE", "MRLGRAPH.EXE", true},
        {"MRL.0??", "MRL.0", true},
        {"MRL.0??", "MRL.01", true},
        {"MRL.0??", "MRL.012", true},
        {"MRL.0??", "MRL.0123", false},
        {"MRL.0??", "MRL.1", false},
        {"MRL.0??", "MRL", false},
        {"MRL.0??", "MRLX.01", false},
        {"MRLHELP.0??", "mrlhelp.003", true},
        {"MRLHELP.0??", "MRLHELP.103", false},
        {"*.BGI", "EGAVGA.BGI", true},
        {"*.BGI", "cga.bgi", true},
        {"*.BGI", "OTHER.BGI", true},
        {"*.BGI", ".BGI", true},
        {"*.BGI", "EGAVGA.BG", false},
        {"*.BGI", "BGI", false},
        {"MRL*.HLP", "MRLGRAPH.HLP", true},
        {"MRL*.HLP", "MRLGRAPH.HLP.BAK", false},
        {"MRL.DOC", "MRL.DOC", true},
        {"MRL.DOC", "mrl.Doc", true},
        {"MRL.DOC", "MRL.DOCX", false},
        {"MRL.DOC", "MRLX.DOC", false},
        // "?" is one character, or none only at the end of a part
        {"A?B", "AXB", true},
        {"A?B", "AB", false},
        {"A??", "A", true},
        {"???", "ABCD", false},
        // "*" ends the part: what follows it there is ignored
        {"A*Z.TXT", "ABC.TXT", true},
        {"*.*", "ANY.THING", true},
        {"*.*", "NOEXT", true},
        {"*", "NOEXT", true},
        {"*", "HAS.EXT", false},
        {"*.", "NOEXT", true},
        {"*.", "HAS.EXT", false},
        // long names are split at the last dot
        {"*.GZ", "ARCHIVE.TAR.GZ", true},
        {"ARCHIVE.*", "ARCHIVE.TAR.GZ", false},
        {"ARCHIVE.TAR.*", "ARCHIVE.TAR.GZ", true},
        {"LONGNAME*.TEXT", "longnamefile.text", true},
        {"Scoring.!!!", "SCORING.!!!", true},
        {"YEAREND.!01", "YearEnd.!01", true},
        {"YEAREND.!01", "YearEnd.!02", false},
        {"", "", true},
        {"", "A", false},
    };
    // EXPECT_EQ does not stop the loop, so one run reports every failing row, and the message
    // names the pair.
    for (const auto& c : cases)
        EXPECT_EQ(matchesDosPattern(c.pattern, c.name), c.matches) << "pattern " << c.pattern << ", name " << c.name;
}

}  // namespace
}  // namespace mrl
