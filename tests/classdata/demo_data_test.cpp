/*
 * Writes the demo data folder into a temporary directory, loads it with the class data routines,
 * and checks that the class files and the period summary files agree. Loading goes index,
 * validation, then averages slot by slot, all through the one ClassData of the folder. The first
 * test gathers subject and period pairs on the way and compares them with the pairs found by
 * walking each summary file record by record. The second test gives faulty descriptions to the
 * parser and compares the whole error text.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/text.h"
#include "classdata/class_averages.h"
#include "classdata/class_file.h"
#include "classdata/scoring_index.h"
#include "formats/period_summary_format.h"
#include "data_folder.h"
#include "tests/support/demo_data.h"

namespace mrl {
namespace {

using testing::DataFolder;
namespace summary = formats::summary;

// The demo folder the build writes, read the way the reports read it: every
// class loads with 10 to 30 students whose averages spread over several
// letters, and the summary files of periods 01 to 03 name those classes.
TEST(DemoData, EveryClassLoadsAndTheSummariesMatch) {
    DataFolder folder;
    demodata::Demo demo = testing::demoDescription();
    demodata::writeDemo(demo, folder.dir());
    // The index fills the slots that the steps below go through, so a failure has to end the test
    // here.
    ASSERT_TRUE(LoadScoringIndex(folder.dos(), folder.data, DataFolder::dataDirectory()));
    // A message about a class file becomes a test failure of its own, with its text in the output.
    ASSERT_TRUE(ValidateClassFiles(folder.dos(), folder.data, [](const std::string& m) { ADD_FAILURE() << m; }));
    EXPECT_EQ(demo.periods, 3);

    std::set<std::string> methods;
    std::set<std::pair<std::string, std::string>> classes;
    for (int slot = 0; slot < kClassSlots; ++slot) {
        if (!folder.data.slots[static_cast<std::size_t>(slot)].used()) continue;
        // One student table and one header serve all the slots, so what is wanted of a class must
        // be taken before the next turn of the loop.
        LoadClassAverages(folder.dos(), folder.data, slot);
        const StudentTable& t = folder.data.students;
        EXPECT_GE(t.studentCount, 10) << slot;
        EXPECT_LE(t.studentCount, 30) << slot;
        std::set<int> letters;
        for (int i = 0; i < t.studentCount; ++i)
            letters.insert(LetterPositionOfScore(folder.data.scale, t.average[static_cast<std::size_t>(i)]));
        EXPECT_GE(letters.size(), 3u) << "slot " << slot;
        methods.insert(folder.data.header.gradingMethod.str());
        // Upper case here and in the summary walk below, so that the comparison does not depend on
        // the case of the stored text.
        classes.insert({upperCase(folder.data.header.subject.view()), upperCase(folder.data.header.period.view())});
    }
    EXPECT_GE(classes.size(), 4u);
    EXPECT_TRUE(methods.contains("G"));
    EXPECT_TRUE(methods.size() >= 2);
    EXPECT_EQ(folder.data.scale.letterSet, "ABCDF");
    EXPECT_TRUE(folder.data.scale.label[0] == "A");  // the custom scale, not the defaults

    for (int period = 1; period <= 3; ++period) {
        std::string bytes = testing::readFile(folder.dir() / datafiles::periodSummaryName(period));
        ASSERT_FALSE(bytes.empty()) << period;
        // The walk below steps by whole records and would read past the end on a partial one.
        ASSERT_EQ(bytes.size() % summary::kRecordSize, 0u) << period;
        const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data());
        EXPECT_TRUE(summary::isClassStart(first)) << period;
        std::set<std::pair<std::string, std::string>> inFile;
        for (std::size_t r = 0; r < bytes.size(); r += summary::kRecordSize) {
            const auto* image = first + r;
            if (summary::isClassStart(image)) {
                inFile.insert({upperCase(summary::subject.read(image).view()),
                               upperCase(summary::classPeriod.read(image).view())});
                // The last record has no successor to look at; the && below keeps the test from
                // reading beyond the buffer.
                const bool last = r + summary::kRecordSize == bytes.size();
                EXPECT_TRUE(!last && !summary::isClassStart(image + summary::kRecordSize)) << "class without students";
            } else {
                EXPECT_FALSE(summary::studentName.read(image).empty());
                std::int16_t grade = summary::periodGrade.read(image);
                EXPECT_TRUE(grade >= 0 && grade <= 100) << grade;
            }
        }
        // Equal sets rule out both a class missing from the summary and one that has no class
        // file.
        EXPECT_EQ(inFile, classes) << "period " << period;
    }
}

TEST(DemoData, DescriptionErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"student Ann | 1 | 2\n", "line 1: a class line must come first"},
        {"category TESTS | 50 | 1\n", "line 1: a class line must come first"},
        {"class A | S | 1 | G\n\nfrobnicate\n", "line 3: unknown line \"frobnicate\""},
        {"class A | S | 1 | G\nassignment T | X | 10\nstudent Ann | 5 6 | 80\n",
         "line 3: one score (or \"-\") per assignment"},
        {"class A | S | 1 | G\nassignment T | X | ten\n", "line 2: \"ten\" is not a whole number"},
        {"class A | S | 1 | G\nassignment T | X | 99999\n", "line 2: \"99999\" is not a whole number"},
        {"class A | S | 1 | G | records=50\n", "line 1: unknown class option \"records=50\""},
        {"# nothing\n", "no class described"},
        {"scale A 90, B\nclass A | S | 1 | G\n", "line 1: a scale entry is a label and a cutoff"},
    };
    for (auto [text, message] : cases) {
        try {
            (void)demodata::parseDescription(text);
            // Reached only when the parser did not throw.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const demodata::DescriptionError& e) {
            EXPECT_EQ(std::string(e.what()), message) << text;
        }
    }
}

}  // namespace
}  // namespace mrl
