// What-if letter scales: the same reports with another scale move the
// tallies as counting the students' averages by hand says, and no data file
// changes by a byte.
#include "mrlreport/letter_scale.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "tests/mrlreport/data_sets.h"
#include "tests/mrlreport/run_mrlreport.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using nlohmann::json;

// Maps each file name to its contents, so comparing two of these maps shows a changed byte as well
// as a file added or removed.
std::map<std::string, std::string> everyFile(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files[e.path().filename()] = testing::readFile(e.path());
    return files;
}

// The letter of the first line whose lowest score the average reaches; "" for none.
std::string byHand(const std::vector<report::ScaleEntry>& scale, int average) {
    // The first match wins, so the scale must run from the highest score down. With the scale
    // below, 96 stops at "H+" and 90 at "h", and both give "H"; 70 gives "P" and 56 reaches the
    // end.
    for (const auto& e : scale)
        if (average >= e.lowest) return std::string(1, static_cast<char>(std::toupper(e.label[0])));
    return "";
}

TEST(LetterScale, TalliesMoveAsAHandCountSaysAndNoFileChanges) {
    testing::TempFolder tmp{"mrl-report-scale"};
    const auto d = tmp.dir("data");
    testing::writeDemoData(d);
    // Two labels share the letter H, one of them in lower case, so the four lines of text after
    // the comment must end as just two bars, H and P.
    const auto scaleFile = tmp.file("what-if.txt", "# honours, pass, fail\nH+ 95\nh 88\n\nP 65\n");
    const auto scale = report::readLetterScale(scaleFile);
    const auto before = everyFile(d);

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"current"}, {"period", "1"}, {"period", "3"}, {"year"}}) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        std::vector<std::string> plain = args, scaled = args;
        // The comma expression gives both runs the same data folder; only the scaled one then gets
        // --scale.
        for (const char* a : {"--data", d.c_str()}) plain.emplace_back(a), scaled.emplace_back(a);
        scaled.insert(scaled.end(), {"--scale", scaleFile.string()});
        const auto plainRun = testing::runReportProgram(plain);
        const auto scaledRun = testing::runReportProgram(scaled);
        ASSERT_EQ(plainRun.code, 0) << plainRun.err;
        ASSERT_EQ(scaledRun.code, 0) << scaledRun.err;
        const json original = json::parse(plainRun.out), whatIf = json::parse(scaledRun.out);
        ASSERT_EQ(whatIf["charts"].size(), original["charts"].size());
        // Students of a period report carry the grade as periodGrade, those of the other two
        // reports as average.
        const std::string gradeField = args[0] == "period" ? "periodGrade" : "average";
        for (std::size_t c = 0; c < original["charts"].size(); ++c) {
            const json& chart = whatIf["charts"][c];
            EXPECT_EQ(chart["letters"], json({"H", "P"}));
            // The grades come from the plain run and the counts from the scaled one, so the scaled
            // run is not checked against itself. Students without a letter gather under "", which
            // is left out, and a letter nobody earned reads as 0.
            std::map<std::string, int> counted;
            for (const json& s : original["charts"][c]["students"]) ++counted[byHand(scale, s[gradeField].get<int>())];
            EXPECT_EQ(chart["counts"], json({counted["H"], counted["P"]})) << chart["title"];
            int largest = std::max(counted["H"], counted["P"]);
            EXPECT_EQ(chart["largest"], largest);
        }
        // Students below 65 earn no letter now, and each gets its line.
        std::size_t noLetter = 0;
        // Each comparison adds 0 or 1. Only the first chart is counted, and other charts may bring
        // lines of their own, so the check is for at least this many.
        for (const json& s : original["charts"][0]["students"]) noLetter += s[gradeField].get<int>() < 65;
        EXPECT_GE(scaledRun.errLines().size(), noLetter);
    }
    // The first demo class by hand: of its averages 56, 70, 75, 75, 76, 76, 78,
    // 79, 79, 80, 81, 82, 84, 84, 86, 86, 90, 92, 93, 99, 100, 100, 100, 100,
    // the eight from 88 up are H, the fifteen from 65 to 87 P, and 56 none.
    const json current = json::parse(testing::runReportProgram({"current", "--data", d, "--scale", scaleFile}).out);
    EXPECT_EQ(current["charts"][0]["counts"], json({8, 15}));
    // The folder is compared only here, after all nine runs on it.
    EXPECT_EQ(everyFile(d), before);
}

TEST(LetterScale, LinesThatAreNoScaleAreRefusedWithTheirLineNumber) {
    struct Case {
        // The expected text is a part of the message; "x" is the name passed for the scale, and
        // the number after it counts lines from 1.
        std::string text, expected;
    };
    // The two-byte label outside ASCII has the length of a good label, so length alone cannot
    // decide. 40000 is a whole number but is still refused, with the same message as a word. In
    // the last row the fourteenth line is the first one too many.
    for (const Case& c : std::vector<Case>{
             {"", "names no label"},
             {"# only a comment\n", "names no label"},
             {"A 90\nB\n", "x:2: a line holds a label and its lowest score"},
             {"A 90 extra\n", "x:1: a line holds"},
             {"ABC 90\n", "x:1: a label is one or two letters, not 'ABC'"},
             {"\xC3\x89 90\n", "x:1: a label is one or two letters"},
             {"A ninety\n", "x:1: the lowest score must be a whole number"},
             {"A 40000\n", "x:1: the lowest score must be a whole number"},
             {"A 1\nB 2\nC 3\nD 4\nE 5\nF 6\nG 7\nH 8\nI 9\nJ 10\nK 11\nL 12\nM 13\nN 14\n", "x:14: a scale holds at most 13"},
         }) {
        try {
            report::parseLetterScale(c.text, "x");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const report::ScaleError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.text << " gave " << e.what();
        }
    }
    // Blanks, tabs and line ends of either kind are fine; a negative lowest score is a score.
    const auto ok = report::parseLetterScale("  A\t90\r\nB 80\n\nF -5", "x");
    // A wrong size ends the test here, before the indexing below could run past the end.
    ASSERT_EQ(ok.size(), 3u);
    EXPECT_EQ(ok[2].label, "F");
    EXPECT_EQ(ok[2].lowest, -5);
}

TEST(LetterScale, TheScaleTakesThePlaceOfTheIndexScaleInMemory) {
    GradeScale scale;
    scale.cutoff = {97, 93, 90, 87, 83, 80, 77, 73, 70, 67, 63, 60, 0};
    report::applyLetterScale(scale, {{"a+", 95}, {"A", 90}, {"B", 80}});
    // "a+" and "A" share one letter in the set, while the label keeps the case it was given. Slot
    // 3 is the first after the three lines and reads empty.
    EXPECT_EQ(scale.letterSet.str(), "AB");
    EXPECT_EQ(scale.label[0].str(), "a+");
    EXPECT_EQ(scale.label[3].str(), "");
}

}  // namespace
}  // namespace mrl
