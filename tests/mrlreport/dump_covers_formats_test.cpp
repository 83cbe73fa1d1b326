// dump and check walk the formats' field tables: a change to any field of
// any record kind shows in the dump, and a counted string longer than its
// field is a problem check reports, for every field a table lists.
#include <gtest/gtest.h>

#include <span>

#include <nlohmann/json.hpp>

#include "formats/class_file_format.h"
#include "formats/period_summary_format.h"
#include "formats/printer_config_format.h"
#include "formats/scoring_index_format.h"
#include "mrlreport/dump.h"
#include "tests/mrlreport/data_sets.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using formats::FieldInfo;
using formats::FieldType;

// A record kind of a demo file: the file, the record (its offset) and its table.
struct RecordKind {
    const char* name;
    const char* file;
    // Added to a field's own offset to reach its bytes in the file.
    std::size_t offset;
    // A view of a table in the format headers, not a copy.
    std::span<const FieldInfo> table;
};

// Both table-driven tests below run over this list, so a table left out of it is not tested. Each
// row points at one sample record of its kind. The printer tail has offset 0 because its table
// counts its fields from the start of the file.
std::vector<RecordKind> recordKinds() {
    namespace cls = formats::classfile;
    namespace idx = formats::scoring;
    namespace sum = formats::summary;
    return {
        {"class header", "ALGEBRA1", 0, cls::kHeaderFields},
        {"assignment record", "ALGEBRA1", cls::kRecordSize, cls::kAssignmentFields},
        {"student record", "ALGEBRA1", cls::kFirstStudentRecord * cls::kRecordSize, cls::kStudentFields},
        {"class slot", "Scoring.!!!", 0, idx::kSlotFields},
        {"grade scale", "Scoring.!!!", idx::kScaleRecord * idx::kRecordSize, idx::kScaleFields},
        {"class start", "YearEnd.!01", 0, sum::kClassStartFields},
        {"summary student", "YearEnd.!01", sum::kRecordSize, sum::kStudentFields},
        {"printer group", "PRINTER.MRL", formats::printer::groupOffset(6), formats::printer::kGroupFields},
        {"printer tail", "PRINTER.MRL", 0, formats::printer::kTailFields},
    };
}

// A full PRINTER.MRL: every word 1000 + its number, the port LPT2.
std::string printerFile() {
    // Writes each word low byte first: word 0 is 1000, or 0x03E8, stored as E8 03. The last word
    // is the port and holds 1.
    std::string out;
    for (std::size_t w = 0; w < formats::printer::kWords; ++w) {
        const auto v = static_cast<std::uint16_t>(w + 1 == formats::printer::kWords ? 1 : 1000 + w);
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }
    return out;
}

// gtest builds a new fixture for each test, so each gets its own temporary folder with fresh demo
// data.
class DumpCoversFormats : public ::testing::Test {
protected:
    void SetUp() override { testing::writeDemoData(tmp.dir("data")); }
    // PRINTER.MRL is built in memory; the other names are read from the demo folder.
    std::string bytesOf(const std::string& name) {
        return name == "PRINTER.MRL" ? printerFile() : testing::readFile(tmp.root() / "data" / name);
    }
    testing::TempFolder tmp{"mrl-dump-covers"};
};

// Changes one field at a time in a copy of the file and compares the whole dump text with that of
// the unchanged file. A field that the dump leaves out gives the same text and fails here.
TEST_F(DumpCoversFormats, AChangeToAnyFieldOfATableShowsInTheDump) {
    for (const RecordKind& kind : recordKinds()) {
        const std::string whole = bytesOf(kind.file);
        const std::string before = report::dumpBytes(kind.file, whole);
        for (const FieldInfo& f : kind.table) {
            // The first and last entry stand for the whole of an array field. With a count of 1
            // both are entry 0, and a count of 0 would wrap around.
            for (const std::size_t e : {std::size_t{0}, f.count - 1}) {
                SCOPED_TRACE(std::string(kind.name) + " " + std::string(f.name) + " entry " + std::to_string(e));
                // Some values read alike (a summary's student record is any kind byte but '+'): one of
                // a few must show.
                bool shows = false;
                for (const std::uint8_t value : {std::uint8_t{'7'}, std::uint8_t{'+'}, std::uint8_t{0}}) {
                    // Each try starts from the unchanged bytes, so changes do not add up.
                    std::string changed = whole;
                    auto* at = reinterpret_cast<std::uint8_t*>(changed.data()) + kind.offset + f.offsetOf(e);
                    if (f.type == FieldType::Text) {
                        // A length of 1 keeps the string valid, and the character always differs
                        // from the stored one: a stored "Q" becomes "R", anything else "Q".
                        at[0] = 1;
                        at[1] = at[1] == 'Q' ? 'R' : 'Q';
                    } else {
                        // Only the first byte of the entry changes. One of the values may equal
                        // the stored byte and change nothing, which is another reason to try
                        // several.
                        at[0] = value;
                    }
                    shows = shows || report::dumpBytes(kind.file, changed) != before;
                }
                EXPECT_TRUE(shows);
            }
        }
    }
}

TEST_F(DumpCoversFormats, ACountedStringLongerThanItsFieldIsAProblemInEveryTextField) {
    for (const RecordKind& kind : recordKinds()) {
        const std::string whole = bytesOf(kind.file);
        // The unchanged file must have no problem of its own, or the count of one below would
        // prove nothing.
        ASSERT_TRUE(nlohmann::json::parse(report::dumpBytes(kind.file, whole))["readWhole"]) << kind.name;
        for (const FieldInfo& f : kind.table) {
            if (f.type != FieldType::Text) continue;
            for (const std::size_t e : {std::size_t{0}, f.count - 1}) {
                SCOPED_TRACE(std::string(kind.name) + " " + std::string(f.name) + " entry " + std::to_string(e));
                std::string changed = whole;
                // The first byte of a text field is its length. One above the capacity is the
                // smallest length that is too long: 21 for a name field of 20.
                changed[kind.offset + f.offsetOf(e)] = static_cast<char>(f.capacity + 1);
                const auto dump = nlohmann::json::parse(report::dumpBytes(kind.file, changed));
                EXPECT_FALSE(dump["readWhole"]);
                EXPECT_EQ(dump["problems"].size(), 1u);
            }
        }
    }
}

TEST_F(DumpCoversFormats, TheFieldsNoReportReadsAreShownAsStored) {
    namespace cls = formats::classfile;
    std::string algebra = bytesOf("ALGEBRA1");
    auto* bytes = reinterpret_cast<std::uint8_t*>(algebra.data());
    // The fields are written straight into the bytes in memory, so the demo file on disk stays as
    // it was.
    cls::heading.write(bytes, "Room 12");
    // This is the second student record, so the note must appear at students[1] and leave
    // students[0] empty.
    cls::note.write(bytes + (cls::kFirstStudentRecord + 1) * cls::kRecordSize, "S-0042");
    const auto classDump = nlohmann::json::parse(report::dumpBytes("ALGEBRA1", algebra));
    EXPECT_EQ(classDump["header"]["heading"], "Room 12");
    EXPECT_EQ(classDump["students"][0]["note"], "");
    EXPECT_EQ(classDump["students"][1]["note"], "S-0042");

    namespace idx = formats::scoring;
    std::string index = bytesOf("Scoring.!!!");
    // The third slot, at byte 402, shown as slots[2].
    auto* slot = reinterpret_cast<std::uint8_t*>(index.data()) + 2 * idx::kRecordSize;
    idx::categoryName[13].write(slot, "spare");
    idx::categoryWeight[13].write(slot, 5);
    const auto dump = nlohmann::json::parse(report::dumpBytes("Scoring.!!!", index));
    const auto& third = dump["slots"][2];
    // The keys are the entry numbers as strings. Entries 12 to 14 are kept apart from the
    // categories list, which stops at 11.
    EXPECT_EQ(third["categoryName"], nlohmann::json::parse(R"({"12": "", "13": "spare", "14": ""})"));
    EXPECT_EQ(third["categoryWeight"]["13"], 5);
    EXPECT_EQ(third["dropCount"].size(), 3u);
    for (const auto& c : third["categories"]) EXPECT_LT(c["entry"], 12);  // the entries the averages use
}

}  // namespace
}  // namespace mrl
