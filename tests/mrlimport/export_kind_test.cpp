#include <gtest/gtest.h>

#include "mrlimport/export_kind.h"

namespace mrl::import {
namespace {

Gradebook bookOf(const std::string& csv) { return readGradebook(readCsv(csv)); }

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
    std::vector<std::string> assignments;
    std::vector<std::string> students;
};

TEST(ExportKind, TheHeaderRowTellsTheKind) {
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
    Gradebook book = bookOf("Subject,Biology\n\nName,Lab 1,Lab 2\nCategory,LABS,+B\nDescription,,++x\n"
                            "Points possible,10,\nAnn,9,8\n");
    ASSERT_TRUE(book.facts.subject);
    EXPECT_EQ(book.facts.subject->text, "Biology");
    EXPECT_EQ(book.facts.subject->at.row, 1);
    EXPECT_EQ(book.facts.subject->at.column, 2);
    ASSERT_EQ(book.assignments.size(), 2u);
    EXPECT_EQ(book.assignments[1].category->text, "+B");
    EXPECT_EQ(book.assignments[1].description->text, "++x");
    EXPECT_EQ(book.assignments[0].maximum->text, "10");
    EXPECT_EQ(book.assignments[1].maximum->text, "");
    EXPECT_EQ(book.assignments[1].maximum->at.row, 6);
    EXPECT_EQ(book.students[0].scores[1].at.row, 7);
    EXPECT_EQ(book.students[0].scores[1].at.column, 3);
}

TEST(ExportKind, ExcusedIsNoScoreInCanvasOnly) {
    Gradebook canvas = bookOf("Student,ID,Section,Lab (1)\nAnn,1,A,EX\n");
    EXPECT_EQ(canvas.students[0].scores[0].text, "");
    Gradebook plain = bookOf("Name,Lab\nAnn,EX\n");
    EXPECT_EQ(plain.students[0].scores[0].text, "EX");
}

}  // namespace
}  // namespace mrl::import
