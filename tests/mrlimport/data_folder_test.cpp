#include <gtest/gtest.h>

#include "import_fixture.h"
#include "mrlimport/folder_transaction.h"
#include "mrlimport/import_error.h"
#include "formats/data_files.h"

namespace mrl {
namespace {

using testing::TempFolder;

datafiles::Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A file that cannot be replaced stops the change before anything is
// renamed and leaves no temporary file: the folder is as it was.
TEST(FolderTransaction, AFailedCommitLeavesTheFolderAsItWas) {
    TempFolder folder("mrl-import");
    folder.file("KEPT", "old bytes");
    folder.file("BLOCKED/inside", "a folder where a file should go");
    const auto before = testing::folderHashes(folder.root());
    {
        import::FolderTransaction t(folder.root());
        t.stage("KEPT", bytesOf("new bytes"), true);
        t.stage("NEW", bytesOf("a new file"), false);
        t.stage("BLOCKED", bytesOf("cannot replace a folder"), true);
        EXPECT_THROW(t.commit(), import::ImportError);
    }
    EXPECT_EQ(testing::folderHashes(folder.root()), before);
    EXPECT_EQ(testing::fileText(folder.root() / "KEPT"), "old bytes");
}

TEST(FolderTransaction, NothingIsWrittenUntilTheCommit) {
    TempFolder folder("mrl-import");
    {
        import::FolderTransaction t(folder.root());
        t.stage("NEW", bytesOf("a new file"), false);
        EXPECT_FALSE(std::filesystem::exists(folder.root() / "NEW"));
    }  // abandoned: the temporary file goes too
    EXPECT_TRUE(std::filesystem::is_empty(folder.root()));

    import::FolderTransaction t(folder.root());
    t.stage("NEW", bytesOf("a new file"), false);
    t.commit();
    EXPECT_EQ(testing::fileText(folder.root() / "NEW"), "a new file");
    EXPECT_EQ(testing::folderHashes(folder.root()).size(), 1u);
}

TEST(FolderTransaction, AFileThatAppearedMeanwhileIsNotReplaced) {
    TempFolder folder("mrl-import");
    import::FolderTransaction t(folder.root());
    t.stage("NEW", bytesOf("from the import"), false);
    folder.file("NEW", "the teacher's");
    EXPECT_THROW(t.commit(), import::ImportError);
    EXPECT_EQ(testing::fileText(folder.root() / "NEW"), "the teacher's");
    EXPECT_EQ(testing::folderHashes(folder.root()).size(), 1u);
}

// An existing index keeps every byte but the record of the slot imported
// into: its scale, the other slots, the fields the programs do not read and
// the remainder after the sixteenth record.
TEST(ScoringIndex, AnExistingIndexKeepsEveryOtherByte) {
    TempFolder folder("mrl-import");
    datafiles::ScoringIndex index;
    index.slots = {{"ALGEBRA1", {{"tests", 60, 'Y'}, {"HOMEWORK", 40}}}, {}, {"CHEM", {{"LABS", 100, '2'}}}};
    index.scale.labels = {"A", "B", "C", "D", "E", "F", "", "", "", "", "", "", ""};
    index.scale.cutoffs = {95, 85, 75, 65, 55, 0, 0, 0, 0, 0, 0, 0, 0};
    datafiles::Bytes bytes = datafiles::scoringIndexImage(index);
    bytes[201 * 15 + 3] = 0x5A;        // the name field of the scale record, which no program reads
    bytes[201 * 14 + 100] = 0x77;      // an unused slot's category field
    bytes.insert(bytes.end(), 150, 0x42);  // a remainder shorter than a record
    datafiles::writeBytes(folder.root() / "scoring.!!!", bytes);

    const std::filesystem::path csv = folder.file("class.csv", "Name,Quiz\nAnn,9\n");
    testing::ImportRun run = testing::runImport({"class", csv.string(), "--data", folder.root().string(), "--file",
                                                 "BIOLOGY", "--categories", "QUIZ=100:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "BIOLOGY: 1 student and 1 assignment from a plain export, in slot 2 of Scoring.!!!\n");

    // The index is replaced under the name it had.
    const std::string after = testing::fileText(folder.root() / "scoring.!!!");
    ASSERT_EQ(after.size(), bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i >= 201 && i < 402) continue;
        ASSERT_EQ(static_cast<std::uint8_t>(after[i]), bytes[i]) << "byte " << i;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "Scoring.!!!") &&
                 !std::filesystem::equivalent(folder.root() / "Scoring.!!!", folder.root() / "scoring.!!!"));

    auto dos = testing::dosOn(folder.root());
    ClassData data;
    ASSERT_TRUE(LoadScoringIndex(*dos, data, CountedString<79>("C:\\")));
    EXPECT_EQ(data.slots[1].fileName, "BIOLOGY");
    EXPECT_EQ(data.slots[1].categoryName[0], "QUIZ");
    EXPECT_EQ(data.slots[1].categoryWeight[0], 100);
    EXPECT_EQ(data.slots[1].dropCount[0], '1');
    EXPECT_EQ(data.scale.letterSet, "ABCDEF");
}

// An import with no index in the folder makes one with the default scale,
// which the reports load.
TEST(ScoringIndex, AFolderWithoutAnIndexGetsOneWithTheDefaultScale) {
    TempFolder folder("mrl-import");
    const std::filesystem::path csv = folder.file("class.csv", "Name,Quiz\nAnn,95\nBo,85\n");
    testing::ImportRun run = testing::runImport({"class", csv.string(), "--data", folder.root().string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "CLASS: 2 students and 1 assignment from a plain export, in slot 1 of Scoring.!!! (new, "
                       "default grade scale)\n");
    datafiles::ScoringIndex expected;
    expected.slots = {{"CLASS", {{"SCORES", 100}}}};
    const datafiles::Bytes image = datafiles::scoringIndexImage(expected);
    EXPECT_EQ(testing::fileText(folder.root() / "Scoring.!!!"), std::string(image.begin(), image.end()));
    auto tallies = testing::currentTallies(folder.root());
    ASSERT_EQ(tallies.size(), 1u);
    EXPECT_EQ(tallies[0].counts, (testing::Tally{1, 1, 0, 0, 0}));
}

// Up to 30 students give a file of 45 records, more a file of 60; a plain
// CSV's Records row asks for 60 with fewer students.
TEST(ScoringIndex, TheFileSizeFollowsTheClass) {
    struct SizeCase {
        int students;
        std::string facts;
        std::uintmax_t bytes;
    };
    for (const SizeCase& c : std::vector<SizeCase>{{30, "", 45 * 128}, {31, "", 60 * 128}, {45, "", 60 * 128},
                                                   {2, "Records,60\n", 60 * 128}}) {
        SCOPED_TRACE(c.students);
        TempFolder folder("mrl-import");
        std::string csv = c.facts + "Name,Quiz\n";
        for (int i = 1; i <= c.students; ++i) csv += "Student " + std::to_string(i) + ",9\n";
        const std::filesystem::path file = folder.file("class.csv", csv);
        ASSERT_EQ(testing::runImport({"class", file.string(), "--data", folder.root().string()}).code, 0);
        EXPECT_EQ(std::filesystem::file_size(folder.root() / "CLASS"), c.bytes);
        auto tallies = testing::currentTallies(folder.root());
        ASSERT_EQ(tallies.size(), 1u);
        EXPECT_EQ(tallies[0].averages.size(), static_cast<std::size_t>(c.students));
    }
}

// Replacing a class in its own slot keeps the slot's categories; a new
// --slot with --replace takes the slot over.
TEST(ScoringIndex, ReplaceKeepsTheSlotUnlessToldOtherwise) {
    TempFolder folder("mrl-import");
    const std::filesystem::path csv = folder.file("class.csv", "Name,Quiz\nAnn,95\n");
    const std::string data = folder.root().string();
    ASSERT_EQ(testing::runImport({"class", csv.string(), "--data", data, "--categories", "QUIZ=100:2"}).code, 0);
    const std::string index = testing::fileText(folder.root() / "Scoring.!!!");
    folder.file("class.csv", "Name,Quiz\nAnn,95\nBo,70\n");
    testing::ImportRun again = testing::runImport({"class", csv.string(), "--data", data, "--replace"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(testing::fileText(folder.root() / "Scoring.!!!"), index);
    EXPECT_EQ(testing::currentTallies(folder.root())[0].averages,
              (std::vector<std::pair<std::string, int>>{{"Ann", 95}, {"Bo", 70}}));

    testing::ImportRun moved =
        testing::runImport({"class", csv.string(), "--data", data, "--replace", "--slot", "4"});
    EXPECT_EQ(moved.code, 1);
    EXPECT_EQ(moved.err, "mrlimport: CLASS is the class of slot 1, not of slot 4\n");

    // Another class takes slot 1 over; the first one's file stays in the folder.
    const std::filesystem::path other = folder.file("other.csv", "Name,Lab\nCy,80\n");
    testing::ImportRun taken = testing::runImport({"class", other.string(), "--data", data, "--slot", "1", "--replace"});
    ASSERT_EQ(taken.code, 0) << taken.err;
    EXPECT_EQ(testing::currentTallies(folder.root())[0].averages, (std::vector<std::pair<std::string, int>>{{"Cy", 80}}));
    EXPECT_TRUE(std::filesystem::exists(folder.root() / "CLASS"));
}

}  // namespace
}  // namespace mrl
