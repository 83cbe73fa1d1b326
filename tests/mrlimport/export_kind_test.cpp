/*
 * Checks how a gradebook export becomes a Gradebook: readCsv splits the text into rows, then
 * readGradebook picks the layout from the header, unless the caller names one, and sorts the cells
 * into facts, assignments and students. Small helpers flatten the result into lists of strings
 * that a table of cases can state directly. The tests cover recognising a layout, naming one, the
 * refusals when name columns are missing, and the row and column kept with each cell.
 */
#include <gtest/gtest.h>

#include "mrlimport/decimal.h"
#include "mrlimport/export_kind.h"

namespace mrl::import {
namespace {

// Passes no kind, so the header decides. An ImportError from either step goes through to the
// calling test.
Gradebook bookOf(const std::string& csv) { return readGradebook(readCsv(csv)); }

// Keeps the order of the columns, so a comparison also fails when assignments are swapped.
std::vector<std::string> assignmentNames(const Gradebook& book) {
    std::vector<std::string> names;
    for (const auto& a : book.assignments) names.push_back(a.name.text);
    return names;
}

std::vector<std::string> studentNames(const Gradebook& book) {
    std::vector<std::string> names;
    for (const auto& s : book.students) names.push_back(s.name.text);
    return names;
}

struct KindCase {
    std::string what;
    std::string csv;
    ExportKind kind;
    // Names as stored, after the layout's own decoration is taken off the header cell.
    std::vector<std::string> assignments;
    std::vector<std::string> students;
};

TEST(ExportKind, TheHeaderRowTellsTheKind) {
    // Only the outermost decoration goes: "Lab (a) (11)" becomes "Lab (a)", and "Assignment:
    // Essay: draft (Real)" becomes "Essay: draft". "Total (x)" gives no assignment. The Manual
    // Posting and Points Possible rows give no student, nor do blank rows, and a missing first
    // name leaves "Lee" without a leading space.
    const std::vector<KindCase> cases = {
        {"Canvas with a manual-posting row",
         "Student,ID,SIS User ID,SIS Login ID,Section,Lab (11),Quiz 1 (12),Current Score\n"
         ",,,,,Manual Posting,,\n"
         "    Points Possible,,,,,10,20,(read only)\n"
         "\"Lee, Ann\",1,S1,alee,A,9,18,90\n",
         ExportKind::Canvas, {"Lab", "Quiz 1"}, {"Lee, Ann"}},
        {"Canvas names in any case, a name with brackets",
         "student,id,section,Lab (a) (11),Total (x)\nAnn,1,A,9,9\n", ExportKind::Canvas, {"Lab (a)"}, {"Ann"}},
        {"Moodle with Surname",
         "First name,Surname,ID number,Email address,Quiz: Quiz 1 (Real),Quiz: Quiz 1 (Percentage),"
         "Homework total (Real),Course total (Real)\n"
         "Ann,Lee,1,a@b,9.00,90.00 %,9.00,9.00\n",
         ExportKind::Moodle, {"Quiz 1"}, {"Ann Lee"}},
        {"Moodle with only a surname", "First name,Last name,Assignment: Essay: draft (Real)\n,Lee,5\n",
         ExportKind::Moodle, {"Essay: draft"}, {"Lee"}},
        {"plain with facts and meta rows",
         "Subject,Biology\nPeriod,3\nName,Lab 1,Lab 2\nCategory,LABS,LABS\nMax,10,10\nAnn,9,8\n",
         ExportKind::Plain, {"Lab 1", "Lab 2"}, {"Ann"}},
        {"plain with a trailing empty column", "Name,Lab 1,\nAnn,9,\n\nBo,8,\n", ExportKind::Plain, {"Lab 1"},
         {"Ann", "Bo"}},
        {"plain whose header says Student only", "Student,Quiz\nAnn,5\n", ExportKind::Plain, {"Quiz"}, {"Ann"}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        Gradebook book = bookOf(c.csv);
        EXPECT_EQ(book.kind, c.kind);
        EXPECT_EQ(assignmentNames(book), c.assignments);
        EXPECT_EQ(studentNames(book), c.students);
    }
}

TEST(ExportKind, MaximaCategoriesAndFactsComeWithTheirPlaces) {
    // Rows are counted as in the file, blank line included: the header is row 3, the points row 6
    // and Ann row 7. Lab 2 is the third column, so her second score sits at row 7, column 3.
    Gradebook book = bookOf("Subject,Biology\n\nName,Lab 1,Lab 2\nCategory,LABS,+B\nDescription,,++x\n"
                            "Points possible,10,\nAnn,9,8\n");
    ASSERT_TRUE(book.facts.subject);
    EXPECT_EQ(book.facts.subject->text, "Biology");
    EXPECT_EQ(book.facts.subject->at.row, 1);
    EXPECT_EQ(book.facts.subject->at.column, 2);
    // Stops the test here on a wrong count, because the lines below index into the vector.
    ASSERT_EQ(book.assignments.size(), 2u);
    // Leading plus signs arrive as typed; this step neither strips nor interprets them.
    EXPECT_EQ(book.assignments[1].category->text, "+B");
    EXPECT_EQ(book.assignments[1].description->text, "++x");
    EXPECT_EQ(book.assignments[0].maximum->text, "10");
    // A blank cell in the points row is still a maximum, with empty text and its own place, which
    // differs from having no points row at all.
    EXPECT_EQ(book.assignments[1].maximum->text, "");
    EXPECT_EQ(book.assignments[1].maximum->at.row, 6);
    EXPECT_EQ(book.students[0].scores[1].at.row, 7);
    EXPECT_EQ(book.students[0].scores[1].at.column, 3);
}

TEST(ExportKind, ExcusedIsNoScoreInCanvasOnly) {
    // ID and Section beside Student make this header Canvas, while the Name header below is plain.
    // An empty text is how a missing score is held.
    Gradebook canvas = bookOf("Student,ID,Section,Lab (1)\nAnn,1,A,EX\n");
    EXPECT_EQ(canvas.students[0].scores[0].text, "");
    Gradebook plain = bookOf("Name,Lab\nAnn,EX\n");
    EXPECT_EQ(plain.students[0].scores[0].text, "EX");
}

// A layout's header without its name columns is refused in that layout's
// words; Canvas's Student column stands in for them.
TEST(ExportKind, AHeaderWithoutTheNameColumnsIsRefusedInTheLayoutsWords) {
    struct Case {
        ExportKind kind;
        std::string csv, refusal;  // refusal empty: read
    };
    // Each refused header has one half of the name pair, which shows that a single half is not
    // enough. The kind is passed along, so the named layout judges the header instead of the one
    // that would be recognised.
    const std::vector<Case> cases = {
        {ExportKind::Canvas, "LastName,Quiz\nLee,4\n",
         "a Canvas export names its students in a \"Student\" column or in \"LastName\" and \"FirstName\"; this "
         "header has neither"},
        {ExportKind::Canvas, "Student,Quiz (1)\n\"Lee, Ann\",4\n", ""},
        {ExportKind::Moodle, "First name,Quiz (Real)\nAnn,4\n",
         "a Moodle export has \"First name\" and \"Last name\" (or \"Surname\") columns; this header lacks one"},
        {ExportKind::Blackboard, "First Name,Q [Total Pts: 5 Score] |1\nAnn,4\n",
         "a Blackboard download has \"Last Name\" and \"First Name\" columns; this header lacks one"},
        {ExportKind::Brightspace, "Last Name,Q Points Grade <Numeric MaxPoints:5>\nLee,4\n",
         "a Brightspace export needs the user details \"Last Name\" and \"First Name\" (export again with both "
         "chosen)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        // A readable case must skip the try block, which counts a successful read as a failure.
        if (c.refusal.empty()) {
            EXPECT_NO_THROW(readGradebook(readCsv(c.csv), c.kind));
            continue;
        }
        try {
            readGradebook(readCsv(c.csv), c.kind);
            ADD_FAILURE() << "read";
        } catch (const ImportError& e) {
            // The whole message is compared, so any change to a refusal's wording has to be made
            // in the table too.
            EXPECT_EQ(std::string(e.what()), c.refusal);
        }
    }
}

}  // namespace
}  // namespace mrl::import

namespace mrl::import {
namespace {

// Joins family name, given name and ID as "Lee|Ann|1". The marks "?" and "-" stand for values that
// are absent, which keeps them apart from empty ones.
std::vector<std::string> joinedNames(const Gradebook& book) {
    std::vector<std::string> names;
    for (const auto& s : book.students)
        names.push_back(s.family.value_or("?") + "|" + s.given.value_or("?") + "|" + s.id.value_or("-"));
    return names;
}

// Canvas's export options and a spreadsheet's re-save read the same class.
TEST(ExportKind, CanvasOptionsAndResavesReadAlike) {
    struct Case {
        std::string what, csv;
    };
    // The same student in three forms, with 9.5 of 10 points. The first and third hold the name in
    // one cell, to be split at its comma; the second has it split already. The expected ID is the
    // ID column's 1, not the S1 of SIS User ID.
    const std::vector<Case> cases = {
        {"default",
         "Student,ID,SIS User ID,SIS Login ID,Section,Lab (11),Current Score\n"
         "    Points Possible,,,,,10.00,(read only)\n\"Lee, Ann\",1,S1,alee,A,9.50,95\n"},
        {"LastName and FirstName, Integration ID and Root Account",
         "LastName,FirstName,ID,SIS User ID,SIS Login ID,Integration ID,Root Account,Section,Lab (11),Current Score\n"
         "    Points Possible,,,,,,,,10.00,(read only)\nLee,Ann,1,S1,alee,I1,school.example,A,9.50,95\n"},
        {"re-saved with a byte-order mark, semicolons and a decimal comma, CR LF",
         "\xEF\xBB\xBFStudent;ID;SIS User ID;SIS Login ID;Section;Lab (11);Current Score\r\n"
         "    Points Possible;;;;;10,00;(read only)\r\n\"Lee, Ann\";1;S1;alee;A;9,50;95\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gradebook book = bookOf(c.csv);
        EXPECT_EQ(book.kind, ExportKind::Canvas);
        EXPECT_EQ(assignmentNames(book), std::vector<std::string>{"Lab"});
        ASSERT_TRUE(book.assignments[0].maximum);
        // A Decimal is compared as its digits and its number of decimal places, with trailing
        // zeros dropped: "10.00" and "10,00" both give {10, 0}, and "9.50" and "9,50" both give
        // {95, 1}.
        EXPECT_EQ(parseDecimal(book.assignments[0].maximum->text), (Decimal{10, 0}));
        EXPECT_EQ(parseDecimal(book.students[0].scores[0].text), (Decimal{95, 1}));
        EXPECT_EQ(joinedNames(book), std::vector<std::string>{"Lee|Ann|1"});
        ASSERT_EQ(book.leftOut.size(), 1u);  // Current Score
    }
}

// Each layout is recognised from its header; --layout overrides it.
TEST(ExportKind, LayoutsAreRecognisedOrNamed) {
    EXPECT_EQ(bookOf("Last Name,First Name,Username,Q [Total Pts: 5 Score] |1\nLee,Ann,a,4\n").kind,
              ExportKind::Blackboard);
    EXPECT_EQ(bookOf("OrgDefinedId,Last Name,First Name,Q Points Grade <Numeric MaxPoints:5>\n#1,Lee,Ann,4\n").kind,
              ExportKind::Brightspace);
    // Split name columns and an ID do not make a layout by themselves: with an undecorated "Quiz"
    // the sheet is plain, and its names are still read apart.
    EXPECT_EQ(bookOf("First Name,Last Name,ID,Quiz\nAnn,Lee,1,4\n").kind, ExportKind::Plain);
    EXPECT_EQ(joinedNames(bookOf("First Name,Last Name,ID,Quiz\nAnn,Lee,1,4\n")),
              std::vector<std::string>{"Lee|Ann|1"});
    // A Canvas-like sheet read as plain: every column but the first is an assignment.
    Gradebook plain = readGradebook(readCsv("Student,Section,Lab (1)\nAnn,A,9\n"), ExportKind::Plain);
    // Read as plain, the column keeps its "(1)", which the Canvas layout would have taken off.
    EXPECT_EQ(assignmentNames(plain), (std::vector<std::string>{"Lab (1)"}));  // Section identifies students
    // A named layout that does not fit is refused; there is no falling back to the plain reading
    // this header would otherwise get.
    EXPECT_THROW(readGradebook(readCsv("Name,Quiz\nAnn,4\n"), ExportKind::Moodle), ImportError);
}

}  // namespace
}  // namespace mrl::import
