// mrl_fuzz_seeds DIR: writes the seed corpus of every fuzz target into
// DIR/<target>/, each seed made by the suite's own writers (the data-file
// writer, the help file encoder, the printer dump of a drawn chart, the
// class export of the import, the LHA writer of the tests).
// mrl_fuzz_seeds --check DIR: exit 0 when DIR holds exactly those files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "printing/chart_dump.h"
#include "mrlimport/class_export.h"
#include "platform/graphics/graphics_kernel.h"
#include "platform/printer/lpt_port.h"
#include "platform/toolkit/help_file.h"
#include "tests/install/lha_writer.h"
#include "tests/support/temp_folder.h"
#include "formats/data_files.h"

namespace {

namespace fs = std::filesystem;
namespace df = mrl::datafiles;
using Corpus = std::map<std::string, std::string>;  // "target/seed" -> bytes

// The seeds and joinFiles work on strings, so the writers' byte images are copied here byte for
// byte, zero bytes included.
std::string text(const df::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// A weighted class (drops, extra credit, a bonus) and a points class of 45 students.
df::ScoringIndex sampleIndex() {
    df::ScoringIndex index;
    index.slots.push_back({"A", {{"TESTS", 60, '1'}, {"homework", 40, 'Y'}}});
    index.slots.push_back({"B", {{"LABS", 100, '2'}}});
    // No seed supplies a class file for this slot, so the index also names a class that is not
    // there.
    index.slots.push_back({"NONE", {{"QUIZ", 100}}});
    return index;
}

df::ClassFile weightedClass() {
    df::ClassFile cls;
    cls.subject = "Algebra I";
    cls.period = "3";
    // The categories deliberately differ from the index in sampleIndex: HOMEWORK is listed there
    // in lower case, and ART is not in slot A at all.
    cls.assignments = {{"Test 1", "TESTS", "", 50}, {"HW 1", "HOMEWORK"}, {"Puzzle", "HOMEWORK", "++extra", 10},
                       {"Bonus", "+B", "", 5},      {"Other", "ART"}};
    // The score rows have 4, 1, 0 and 5 entries against five assignments, which gives short, empty
    // and full rows, a student without a name and a score of -1.
    cls.students = {{"Ann Lee", {45, 90, 8, 3}}, {"Bo Park", {40}}, {"", {}}, {"Cy Diaz", {-1, 70, 10, 5, 99}}};
    return cls;
}

df::ClassFile pointsClass() {
    df::ClassFile cls;
    // Larger than the 45 students added below, so the record count and the number of students
    // differ.
    cls.recordCount = 60;
    cls.subject = "Biology";
    cls.period = "5b";
    cls.gradingMethod = "P";
    // Three spellings of one category (upper case, lower case, trailing space), and a last lab
    // worth 0 points.
    cls.assignments = {{"Lab 1", "LABS", "", 20}, {"Lab 2", "labs", "", 30}, {"Lab 3", "LABS ", "", 0}};
    // The remainder keeps the first score within Lab 1's 20 points: student 20 gets 20, student 21
    // starts again at 0 and student 44 gets 2.
    for (int s = 0; s < 45; ++s)
        cls.students.push_back({"Student " + std::to_string(s), {static_cast<std::int16_t>(s % 21), 25, 3}});
    return cls;
}

void classAverageSeeds(Corpus& corpus) {
    const auto index = text(df::scoringIndexImage(sampleIndex()));
    const auto weighted = text(df::classFileImage(weightedClass()));
    const auto points = text(df::classFileImage(pointsClass()));
    corpus["class_averages/two_classes"] = mrl::fuzz::joinFiles({index, weighted, points});
    df::ClassFile old = weightedClass();
    old.formatMarker = false;
    old.gradingMethod = "P";
    df::ScoringIndex labels = sampleIndex();
    // All 13 label places are given; the empty one between B and C puts a gap inside the used
    // labels, not only after them.
    labels.scale.labels = {"A", "a-", "B", "", "C", "F", "", "", "", "", "", "", ""};
    corpus["class_averages/old_format_and_labels"] =
        mrl::fuzz::joinFiles({text(df::scoringIndexImage(labels)), text(df::classFileImage(old))});
    df::ClassFile odd = weightedClass();
    // The record count is the only change from the weighted class, so a reader meets an otherwise
    // ordinary file.
    odd.recordCount = 46;
    corpus["class_averages/not_a_grading_file"] = mrl::fuzz::joinFiles({index, text(df::classFileImage(odd))});
}

// The period_summary target numbers the joined files by their place, so the order of the arguments
// decides which period each summary becomes.
void periodSummarySeeds(Corpus& corpus) {
    // Ann goes from 89 to 90 between the periods and Bo from 90 to 89, crossing in opposite
    // directions. Bo and bo differ only in case, and some classes appear in one period only.
    const std::vector<df::SummaryClass> first = {{"MATH", "2", {{"Ann", 89}, {"Bo", 90}, {"bo", 70}}},
                                                 {"HISTORY", "1", {{"Zed", 99}}},
                                                 {"science", "4B", {{"Cy", 55}, {"Di", 88}}}};
    const std::vector<df::SummaryClass> second = {{"Math", "2", {{"Ann", 90}, {"Bo", 89}}}, {"ART", "5", {{"Ann", 95}}}};
    corpus["period_summary/two_periods"] =
        mrl::fuzz::joinFiles({text(df::periodSummaryImage(first)), text(df::periodSummaryImage(second))});
    corpus["period_summary/empty_first_period"] = mrl::fuzz::joinFiles({"", text(df::periodSummaryImage(second))});
}

// The printer configuration: 51 words, low byte first (control-code groups,
// the page words, the option word and the port).
void printerConfigSeeds(Corpus& corpus) {
    // Writes each word as two bytes, low byte first: 27 becomes 1B 00 and 65535 becomes FF FF.
    auto words = [](const std::vector<std::uint16_t>& values) {
        std::string out;
        for (std::uint16_t v : values) {
            out += static_cast<char>(v & 0xFF);
            out += static_cast<char>(v >> 8);
        }
        return out;
    };
    std::vector<std::uint16_t> config(51, 65535);
    // Seven groups of seven words fill places 0 to 48, which leaves 49 and 50 for the two words
    // set after the loop. Only the first three words of a group are set; the other four stay
    // 65535.
    for (std::size_t i = 0; i < 7; ++i) {
        config[i * 7] = static_cast<std::uint16_t>(i % 3);
        config[i * 7 + 1] = 27;
        config[i * 7 + 2] = static_cast<std::uint16_t>('@' + i);
    }
    config[49] = 1;
    config[50] = 0;
    corpus["printer_config/full"] = words(config);
    // Twenty words are 40 bytes, so the file ends inside the third group (words 14 to 20), one
    // word before its end.
    config.resize(20);
    corpus["printer_config/short"] = words(config);
}

void helpWindowSeeds(Corpus& corpus) {
    mrl::tk::HelpDocument doc;
    mrl::tk::HelpTopic menu{"Main menu", {}};
    menu.lines.push_back({"Pick a report with its letter; see Printing charts.", {{28, 15, 1}}});
    mrl::tk::HelpTopic pages{"Printing charts", {}};
    // With the link line below this makes 41 lines, more than a 25-row screen holds, so the PgDn
    // keys of the first seed have text to move through.
    for (int i = 1; i <= 40; ++i) pages.lines.push_back({"Printing line " + std::to_string(i), {}});
    // The link's numbers fit the text: "Main menu" starts at column 12 counted from 0, is 9
    // characters long, and its topic is number 0 in doc.topics. Changing the wording or the topic
    // order means changing them too.
    pages.lines.push_back({"Back to the Main menu.", {{12, 9, 0}}});
    doc.topics = {menu, pages};
    const std::string file = mrl::tk::encodeHelpFile(doc);
    // Keys (see help_window_fuzz.cpp): Down, Enter, PgDn, PgDn, Tab, Enter, Escape, Escape.
    corpus["help_window/two_topics"] = mrl::fuzz::joinFiles({file, std::string("\x03\x00\x05\x05\x0a\x00\x01\x01", 8)});
    // A mouse click in the index, then End, Home, typed letters.
    corpus["help_window/mouse_and_letters"] = mrl::fuzz::joinFiles({file, std::string("\x11\x26\x07\x06Pm\x01", 7)});
}

// A chart-like screen on the CGA adapter, dumped in both print modes.
void printStreamSeeds(Corpus& corpus) {
    mrl::GraphicsKernel k(mrl::GraphicsOptions{"CGA"});
    int driver = mrl::gdriver::Detect, mode = 0;
    const std::string cga = std::string(mrl::kDriverSignature) + "\r\nadapters=CGA\r\n";
    // The callback answers every name it is asked for with the text built above, so the start
    // needs no driver file on disk.
    if (k.start(driver, mode, [&](const std::string&) { return std::optional<std::string>(cga); }) != mrl::gresult::Ok)
        throw std::runtime_error("the graphics kernel did not start");
    k.setColor(1);
    k.rectangle(0, 0, k.maxX(), k.maxY());
    k.line(40, 180, 600, 180);
    k.setFillStyle(1, 1);
    // Both bars end at row 179, just above the axis line drawn at row 180.
    k.bar(80, 60, 140, 179);
    k.bar(300, 120, 360, 179);
    k.outTextXY(200, 10, "Overall Summary");
    for (mrl::PrinterModel m : mrl::kPrinterModels) {
        // A new port for each model keeps one model's bytes out of the next one's seed.
        mrl::CapturePort port;
        mrl::PrintGraph(k, port, m);
        corpus[std::string("print_stream/cga_") + mrl::modelInfo(m).letter] =
            std::string(port.bytes().begin(), port.bytes().end());
    }
    // The length is given because the column counts hold zero bytes, which would end a plain C
    // string; it must follow any edit of the text. The counts match their data: 03 00 is followed
    // by three bytes, 02 00 by two. The literal is split before A and 2 because a hex escape would
    // take them in as further digits.
    corpus["print_stream/commands"] = std::string("\x1b@\x1b" "A\x08\x1b" "2\x1bK\x03\x00\xff\x81\xff\r\n\x1bL\x02\x00\x18\x18\f", 23);
}

// What a terminal sends: keys, function keys, Ctrl+Enter forms, mouse reports, UTF-8.
void keyDecoderSeeds(Corpus& corpus) {
    // The first byte is not a key: the target takes 1 + byte % 16 as its piece size, so 01 feeds
    // pieces of 2 bytes and cuts the sequences apart.
    corpus["key_decoder/keys"] = std::string("\x01" "cpy\r\x1b[A\x1b[B\x1bOP\x1b[11~\x1b[5~\x1b[1;5D\n\x1b[27;5;13~\x1b[13;5u\x7f\t");
    // 03 gives pieces of 4 bytes, shorter than any of these reports. The cells include the first
    // one, 1;1, and 80;25, the far corner of an 80 by 25 screen.
    corpus["key_decoder/mouse"] = std::string("\x03\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<2;80;25M\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<2;1;1m");
    // The leading 00 gives pieces of one byte and is why the length 25 is spelled out. FF and F5
    // each start a piece of 0xF0 or more, so the target's clock jumps 500 ms before them; before
    // F5 an Escape is still waiting. C3 is a UTF-8 lead byte cut off by that Escape.
    corpus["key_decoder/text"] = std::string("\x00" "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xe2\x95\x90\xff\xc3\x1b\xf5\x1b]0;t\x07", 25);
}

void lharcSeeds(Corpus& corpus) {
    using mrl::testing::lh0Archive;
    corpus["lharc_extract/files"] = lh0Archive({{"READ.ME", "Marklore\r\n"}, {"MRLINFO.TXT", "info"}, {"DOCS\\MRL.DOC", "doc"}});
    // Two members name places outside the target folder, one through .. and one by an absolute
    // path, next to an ordinary one.
    corpus["lharc_extract/outside"] = lh0Archive({{"../ESCAPED", "x"}, {"/tmp/ABSOLUTE", "y"}, {"OK", "z"}});
}

void reportDumpSeeds(Corpus& corpus) {
    corpus["report_dump/scoring_index"] = "\x00" + text(df::scoringIndexImage(sampleIndex()));
    // The first byte chooses the file name in the report_dump target: 1 % 7 picks ALGEBRA1, and
    // likewise 2 picks YearEnd.!03 and 3 PRINTER.MRL.
    corpus["report_dump/class_file"] = "\x01" + text(df::classFileImage(weightedClass()));
    corpus["report_dump/summary"] =
        "\x02" + text(df::periodSummaryImage({{"MATH", "2", {{"Ann", 89}, {"Bo", 90}}}, {"ART", "5", {{"Cy", 77}}}}));
    // 102 bytes are the 51 words of a full configuration, each of them 0x0101, or 257.
    corpus["report_dump/printer_config"] = "\x03" + std::string(102, '\x01');
}

void importCsvSeeds(Corpus& corpus) {
    mrl::testing::TempFolder folder{"mrl-seeds"};
    // The export works from a class file in a folder, so the class has to be on disk before
    // exportClass is called.
    df::writeClassFile(folder.root() / "ALGEBRA1", weightedClass());
    corpus["import_csv/plain_export"] = mrl::import::exportClass({"ALGEBRA1", folder.root()});
    // The quoted name holds a comma, so splitting at every comma would give that row eight fields
    // instead of seven.
    corpus["import_csv/canvas_like"] =
        "Student,ID,SIS User ID,SIS Login ID,Section,Quiz 1 (101),Homework 2 (102)\n"
        "    Points Possible,,,,,10.00,20.00\n"
        "\"Lee, Ann\",1,a1,ann,Algebra I,9.00,18.50\n";
    // Starts with a UTF-8 byte order mark, separates fields by semicolons and writes decimals with
    // a comma. The mark is a literal of its own because the F of "First" would be read as part of
    // the hex escape.
    corpus["import_csv/moodle_like"] =
        "\xef\xbb\xbf" "First name;Surname;Email address;Quiz: Quiz 1 (Real);Course total (Real)\r\n"
        "Ann;Lee;ann@example.org;9,00;90,00\r\n";
}

void importWholeSeeds(Corpus& corpus) {
    mrl::testing::TempFolder folder{"mrl-seeds"};
    df::writeClassFile(folder.root() / "ALGEBRA1", weightedClass());
    const std::string exported = mrl::import::exportClass({"ALGEBRA1", folder.root()});
    corpus["import_whole/plain_export"] = exported;
    corpus["import_whole/into_an_index"] =
        mrl::fuzz::joinFiles({exported, text(df::scoringIndexImage(sampleIndex()))});
}

void reportRunSeeds(Corpus& corpus) {
    const df::Bytes first = df::periodSummaryImage({{"Algebra I", "3", {{"Ann Lee", 89}, {"Bo Park", 61}}},
                                                    {"Biology", "5b", {{"Student 1", 77}}}});
    const df::Bytes second = df::periodSummaryImage({{"Algebra I", "3", {{"Ann Lee", 93}, {"Cy Diaz", 40}}}});
    // The order must match the report_run target: index, classes A and B, periods 1 and 2, then
    // the scale. Without a sixth file the target uses its own short scale.
    corpus["report_run/two_classes_two_periods"] =
        mrl::fuzz::joinFiles({text(df::scoringIndexImage(sampleIndex())), text(df::classFileImage(weightedClass())),
                              text(df::classFileImage(pointsClass())), text(first), text(second),
                              "# a what-if scale\nA+ 97\nA 90\nB 80\nC 70\nD 60\nF 0\n"});
}

void terminalReplySeeds(Corpus& corpus) {
    corpus["terminal_replies/kitty"] =
        "\x1b_Gi=31;OK\x1b\\\x1b[4;480;640t\x1b[6;20;10t\x1b[?1u\x1b[?62;22c";
    // There is no cell size here, only the text area: 800 by 600 pixels over 80 by 25 cells comes
    // to 10 by 24. The 4 in the last reply is the sixel attribute.
    corpus["terminal_replies/sixel"] = "\x1b[4;600;800t\x1b[?2;0;1000;1000S\x1b[?63;1;4;6c";
    // Keys arrive before the replies, and the sizes include a 0 and a -1, which the target does
    // not accept as a cell size or sixel limit.
    corpus["terminal_replies/keys_meanwhile"] = "q\x1b[A\x1b[6;0;10t\x1b[?2;0;-1;5S\x1b[?1;2c";
}

// Seed names must be unique across these functions, since a second assignment to the same key
// replaces the first without notice.
Corpus allSeeds() {
    Corpus corpus;
    classAverageSeeds(corpus);
    periodSummarySeeds(corpus);
    printerConfigSeeds(corpus);
    helpWindowSeeds(corpus);
    printStreamSeeds(corpus);
    keyDecoderSeeds(corpus);
    lharcSeeds(corpus);
    reportDumpSeeds(corpus);
    importCsvSeeds(corpus);
    importWholeSeeds(corpus);
    reportRunSeeds(corpus);
    terminalReplySeeds(corpus);
    return corpus;
}

// Binary mode keeps line ends as they are stored. A file that cannot be opened reads as empty, so
// the check sees it as different from a seed with content.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: mrl_fuzz_seeds [--check] DIR\n";
        return 2;
    }
    const fs::path dir = argv[argc - 1];
    try {
        // The whole corpus is made in memory before DIR is touched, so a writer that throws leaves
        // the folder as it was.
        const Corpus corpus = allSeeds();
        if (check) {
            Corpus found;
            // The relative path with forward slashes has the same "target/seed" form as the corpus
            // keys. A missing DIR throws here and ends in exit 1.
            for (const auto& entry : fs::recursive_directory_iterator(dir))
                if (entry.is_regular_file()) found[fs::relative(entry.path(), dir).generic_string()] = readFile(entry.path());
            // Comparing the maps catches a missing, an extra and a changed file alike.
            if (found == corpus) return 0;
            std::cerr << "mrl_fuzz_seeds: " << dir.string()
                      << " is not what the writers make now: run mrl_fuzz_seeds on it (scripts/fuzz.sh --seeds)\n";
            return 1;
        }
        // Only files named in the corpus are written; others in DIR stay, and --check counts them
        // as a difference.
        for (const auto& [name, bytes] : corpus) {
            fs::create_directories((dir / name).parent_path());
            std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
        }
    } catch (const std::exception& e) {
        std::cerr << "mrl_fuzz_seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
