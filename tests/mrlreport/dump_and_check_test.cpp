// dump: every field a reader takes, each record's offset and why a reader
// would pass a file or record over; check: one line a file of a folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "mrlreport/dump.h"
#include "tests/mrlreport/data_sets.h"
#include "tests/mrlreport/run_mrlreport.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using nlohmann::json;
using testing::runReportProgram;

// Runs the dump command and parses its standard output. The checks are EXPECT because ASSERT may
// stand only in a function that returns void; after a failed run json::parse therefore still runs,
// and throws if the output is no JSON. Exit code 0 is demanded for every file passed here, even
// one a reader would pass over, as the truncated class file below shows.
json dumpOf(const std::filesystem::path& file) {
    const auto run = runReportProgram({"dump", file});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return json::parse(run.out);
}

TEST(Dump, EveryDemoFileIsReadWholeWithItsRecordsAtTheirOffsets) {
    testing::TempFolder tmp{"mrl-report-dump"};
    const auto d = tmp.dir("data");
    testing::writeDemoData(d);

    const json index = dumpOf(d / "Scoring.!!!");
    EXPECT_EQ(index["kind"], "scoringIndex");
    // Fifteen class slots and the grade scale make the 16 records.
    EXPECT_EQ(index["records"], 16);
    EXPECT_EQ(index["readWhole"], true);
    EXPECT_TRUE(index["passedOver"].is_null());
    // ASSERT, since slots[14] is read below and operator[] on a const json array does not check
    // its bound.
    ASSERT_EQ(index["slots"].size(), 15u);
    EXPECT_EQ(index["slots"][0]["fileName"], "ALGEBRA1");
    EXPECT_EQ(index["slots"][0]["categories"][0], json::parse(R"({"entry":0,"name":"TESTS","weight":50,"drops":1})"));
    EXPECT_EQ(index["slots"][0]["categories"][2]["drops"], 1);  // stored as Y
    // A record takes 201 bytes, so the last slot starts at 2814 and the grade scale right after it
    // at 3015.
    EXPECT_EQ(index["slots"][14]["offset"], 14 * 201);
    EXPECT_EQ(index["slots"][14]["note"], "no class in this slot");
    EXPECT_EQ(index["gradeScale"]["offset"], 15 * 201);
    EXPECT_EQ(index["gradeScale"]["letterSet"], "ABCDF");
    EXPECT_EQ(index["gradeScale"]["cutoffs"][0], 93);

    for (const char* name : {"ALGEBRA1", "BIOLOGY", "CHEM", "ENGLISH9", "HISTORY"}) {
        SCOPED_TRACE(name);
        const json cls = dumpOf(d / name);
        EXPECT_EQ(cls["kind"], "classFile");
        EXPECT_EQ(cls["readWhole"], true);
        EXPECT_EQ(cls["header"]["offset"], 0);
        // The record number counts from the start of the file, not from the first student: the
        // first student is record 15, at 15 * 128 = 1920.
        for (const json& s : cls["students"]) EXPECT_EQ(s["offset"], s["record"].get<int>() * 128);
    }
    const json algebra = dumpOf(d / "ALGEBRA1");
    EXPECT_EQ(algebra["header"]["subject"], "Algebra I");
    EXPECT_EQ(algebra["header"]["method"], "weighted categories");
    EXPECT_EQ(algebra["assignments"][8]["extraCredit"], true);  // Puzzle, "++Extra credit"
    EXPECT_EQ(algebra["students"][0]["name"], "Marco Vargas");
    EXPECT_EQ(algebra["students"][0]["scores"][0], 84);
    EXPECT_EQ(algebra["students"][0]["scores"][8], -1);

    for (int period = 1; period <= 3; ++period) {
        const json summary = dumpOf(d / datafiles::periodSummaryName(period));
        EXPECT_EQ(summary["kind"], "periodSummary");
        EXPECT_EQ(summary["readWhole"], true);
        EXPECT_EQ(summary["entries"][0]["kind"], "classStart");
        // Entry 0 is the class-start record of 44 bytes, so the first student begins at byte 44.
        EXPECT_EQ(summary["entries"][1]["offset"], 44);
    }
}

TEST(Dump, ATruncatedClassFileIsPassedOverAndWhatItHoldsIsShown) {
    testing::TempFolder tmp{"mrl-report-dump"};
    const auto d = tmp.dir("data");
    testing::writeDemoData(d);
    // 20 * 128 + 7 = 2567 bytes. The cut keeps the header, the 14 records after it, five student
    // records (15 to 19) and a tail too short to be a record.
    datafiles::Bytes bytes(formats::classfile::kRecordSize * 20 + 7);
    const std::string whole = testing::readFile(d / "ALGEBRA1");
    // The source must be at least as long as the cut. It is: a class file that is read whole has
    // 45 or 60 records, so at least 5760 bytes.
    std::copy(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(bytes.size()), bytes.begin());
    datafiles::writeBytes(d / "ALGEBRA1", bytes);
    const json cut = dumpOf(d / "ALGEBRA1");
    EXPECT_EQ(cut["readWhole"], false);
    EXPECT_EQ(cut["passedOver"],
              "not a class grading file: 2567 bytes (20 records of 128 bytes and 7 bytes over) where 45 or 60 records "
              "are read");
    EXPECT_EQ(cut["header"]["subject"], "Algebra I");
    EXPECT_EQ(cut["students"].size(), 5u);  // records 15 to 19
    EXPECT_EQ(cut["notes"], json({"the last 7 bytes are less than a record and never read"}));
}

TEST(Dump, PrinterFilesAndTheStreamOfAChart) {
    testing::TempFolder tmp{"mrl-report-dump"};
    const auto d = tmp.dir("data");
    testing::writeBreakdownWorkedCase(d);
    const auto out = tmp.root() / "out";
    ASSERT_EQ(runReportProgram({"period", "3", "--data", d, "--out", out, "--format", "prn"}).code, 0);
    const json stream = dumpOf(out / "period-03-01.prn");
    EXPECT_EQ(stream["kind"], "printerStream");
    EXPECT_EQ(stream["commandSet"], "Epson FX");
    EXPECT_EQ(stream["unknownBytes"], 0);
    EXPECT_EQ(stream["readWhole"], true);
    const json& commands = stream["commands"];
    // ESC A 8, CR LF, 80 bands of ESC K 480 columns and CR LF, ESC 2, FF, CR LF.
    ASSERT_EQ(commands.size(), 3u + 80u * 3u + 4u);
    // CR and LF count as commands of their own, so commands[1] and [2] are the first line end and
    // commands[3] is the first band.
    EXPECT_EQ(commands[0], json::parse(R"({"offset":0,"command":"ESC A","arguments":[8]})"));
    EXPECT_EQ(commands[3]["command"], "ESC K");
    EXPECT_EQ(commands[3]["columns"], 480);
    // The first band starts at 5, after the three bytes of ESC A 8 and CR LF. It takes 4 bytes for
    // ESC K and its two count bytes, 480 for the columns and 2 for CR LF, 486 in all, so the
    // second band starts at 491.
    EXPECT_EQ(commands[6]["offset"], 5 + 486);
    // The stream ends with ESC 2, FF, CR, LF, which puts FF third from the end.
    EXPECT_EQ(commands[commands.size() - 3]["command"], "FF");

    // PRINTER.MRL of 50 words: the port word is missing and reads as 0.
    datafiles::Bytes config(100, 0);
    // Words are stored low byte first, so this sets word 0 to 3 and leaves the other 49 at 0.
    config[0] = 3;
    datafiles::writeBytes(d / "PRINTER.MRL", config);
    const json printer = dumpOf(d / "PRINTER.MRL");
    EXPECT_EQ(printer["kind"], "printerConfig");
    EXPECT_EQ(printer["controlGroups"][0]["count"], 3);
    EXPECT_EQ(printer["port"], 0);
    EXPECT_EQ(printer["readWhole"], true);
    // The short file earns a note but no problem, which is why readWhole stays true.
    EXPECT_EQ(printer["notes"].size(), 1u);

    const auto missing = runReportProgram({"dump", d / "NOPE"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "mrlreport: " + (d / "NOPE").string() + ": no such file\n");
    EXPECT_EQ(missing.out, "");
}

// Calls dumpBytes directly, without the program or a file on disk. json::accept checks only that
// the text parses; what the document says is left to the other tests.
TEST(Dump, AnyBytesGiveADocument) {
    // Every prefix of each kind of file, and bytes that are none of them.
    testing::TempFolder tmp{"mrl-report-dump"};
    const auto d = tmp.dir("data");
    testing::writeDemoData(d);
    for (const char* name : {"Scoring.!!!", "ALGEBRA1", "YearEnd.!01"}) {
        const std::string whole = testing::readFile(d / name);
        // Sizes around the record bounds: nothing, one byte, one less than a 44-byte summary
        // record, one less than a 201-byte index record, and a file whose last byte is gone.
        for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{43}, std::size_t{200}, whole.size() - 1})
            EXPECT_TRUE(json::accept(report::dumpBytes(name, std::string_view(whole).substr(0, size)))) << name << size;
    }
    // The count bytes FF FF announce 255 + 256 * 255 = 65535 columns, but only four bytes follow,
    // the last a bare ESC. The literal is split before abc because those letters are hex digits
    // and would be taken into the \xff escape.
    EXPECT_TRUE(json::accept(report::dumpBytes("LPT1.PRN", "\x1b" "K\xff\xff" "abc\x1b")));
    // One byte is half a word, so not even the first word is complete.
    EXPECT_TRUE(json::accept(report::dumpBytes("PRINTER.MRL", "\x01")));
}

TEST(Check, TheDemoFolderIsReadWhole) {
    testing::TempFolder tmp{"mrl-report-check"};
    const auto d = tmp.dir("data");
    testing::writeDemoData(d);
    const auto run = runReportProgram({"check", d});
    EXPECT_EQ(run.code, 0) << run.out;
    // The order counts too: the files found are listed by name in byte order, capitals before
    // small letters. The next test shows a file that is missing but named by the index after all
    // of these.
    EXPECT_EQ(run.out,
              "ALGEBRA1: read whole\nBIOLOGY: read whole\nCHEM: read whole\nENGLISH9: read whole\nHISTORY: read whole\n"
              "Scoring.!!!: read whole\nYearEnd.!01: read whole\nYearEnd.!02: read whole\nYearEnd.!03: read whole\n");
}

// Each file is broken in a different way in one folder, so this also proves that check goes on
// after a bad file. The findings go to standard output; the exit code alone marks the run as
// failed.
TEST(Check, EachFileAReaderPassesOverIsNamedWithWhyAndTheExitIsOne) {
    testing::TempFolder tmp{"mrl-report-check"};
    const auto d = tmp.dir("data");
    testing::writeDemoData(d);
    // A garbled period file: 20 bytes more than whole records.
    datafiles::Bytes garbled = datafiles::periodSummaryImage({{"ALGEBRA I", "1", {{"Ann", 90}}}});
    // Two records (class start and student) are 88 bytes, and 20 more make 108, which is not a
    // multiple of 44.
    garbled.resize(garbled.size() + 20, 0x55);
    datafiles::writeBytes(d / "YearEnd.!02", garbled);
    // A student record before the first class-start record.
    datafiles::Bytes stray = datafiles::periodSummaryImage({{"X", "1", {{"Stray", 90}}}, {"ALGEBRA I", "1", {{"Bo", 80}}}});
    // Dropping the first 44 bytes removes the class start of X, which leaves its student as record
    // 0.
    stray.erase(stray.begin(), stray.begin() + formats::summary::kRecordSize);
    datafiles::writeBytes(d / "YearEnd.!03", stray);
    // A class file that is no grading file, one the folder lacks, a name beyond its field.
    datafiles::Bytes biology(formats::classfile::kRecordSize * 46, 0);
    // 46 records are whole records, yet neither of the two accepted counts, 45 and 60.
    datafiles::writeBytes(d / "BIOLOGY", biology);
    std::filesystem::remove(d / "CHEM");
    datafiles::ClassFile english;
    english.students = {{"Ann", {90}}};
    datafiles::Bytes english9 = datafiles::classFileImage(english);
    // Record 15 is the first student record. The reader keeps the first 20 characters, but check
    // still reports the file.
    english9[15 * formats::classfile::kRecordSize] = 25;  // the name's length byte
    datafiles::writeBytes(d / "ENGLISH9", english9);
    // A period file after a gap, and a file the programs never read.
    datafiles::writePeriodSummary(d / "YearEnd.!05", {{"ALGEBRA I", "1", {{"Ann", 90}}}});
    tmp.file("data/notes.txt", "hello");

    const auto run = runReportProgram({"check", d});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out,
              "ALGEBRA1: read whole\n"
              "BIOLOGY: passed over: not a class grading file: 5888 bytes (46 records of 128 bytes) where 45 or 60 "
              "records are read\n"
              "ENGLISH9: passed over: record 15 student name: 25 characters where the field holds 20; read as its "
              "first 20\n"
              "HISTORY: read whole\n"
              "Scoring.!!!: read whole\n"
              "YearEnd.!01: read whole\n"
              "YearEnd.!02: passed over: its length is not a whole number of 44-byte records: the last 20 bytes are "
              "never read\n"
              "YearEnd.!03: passed over: record 0: a student record before the first class-start record\n"
              "YearEnd.!05: passed over: the year-to-date report never reads it: YearEnd.!04 is missing\n"
              "notes.txt: not read by the programs (the scoring index names no such class file)\n"
              "CHEM: passed over: not found (slot 5 of the scoring index names it)\n");

    // A folder that does not exist gives one line on standard error instead of a listing.
    const auto none = runReportProgram({"check", d / "nowhere"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.errLines().size(), 1u);
}

}  // namespace
}  // namespace mrl
