/*
 * Checks how readCsv turns a file's text into rows of cells, which delimiter it settles on, and
 * how a fault reports its place. Two tests run tables of inputs: one compares delimiter and rows,
 * the other catches the ImportError and compares its position and opening words. The rest cover
 * the size limit and the wording of positions.
 */
#include <gtest/gtest.h>

#include "mrlimport/csv_reader.h"

namespace mrl::import {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct ReadCase {
    std::string input;
    char delimiter;
    Rows rows;
};

TEST(CsvReader, ReadsWhatSpreadsheetsWrite) {
    // No delimiter is passed in; the reader has to find it. With semicolons the comma of 87,5
    // stays in its cell, and in "a;b",c,d the quoted semicolon does not count. Empty input reports
    // a comma.
    const std::vector<ReadCase> cases = {
        {"Name,A\nAnn,1\n", ',', {{"Name", "A"}, {"Ann", "1"}}},
        {"Name,A\r\nAnn,1\r\n", ',', {{"Name", "A"}, {"Ann", "1"}}},
        {"Name,A\rAnn,1", ',', {{"Name", "A"}, {"Ann", "1"}}},
        {"\xEF\xBB\xBFName,A\nAnn,1\n", ',', {{"Name", "A"}, {"Ann", "1"}}},
        {"Name;A;B\nAnn;87,5;9\n", ';', {{"Name", "A", "B"}, {"Ann", "87,5", "9"}}},
        {"Name,A\n\"Lee, Ann\",\"87,5\"\n", ',', {{"Name", "A"}, {"Lee, Ann", "87,5"}}},
        {"Name,A\n\"Ann \"\"Red\"\" Lee\",1\n", ',', {{"Name", "A"}, {"Ann \"Red\" Lee", "1"}}},
        {"Name,A\n\"two\nlines\",1\n", ',', {{"Name", "A"}, {"two\nlines", "1"}}},
        // An empty line is an empty row, so later rows keep a spreadsheet's numbers.
        {"Name,A\n\nAnn,1\n", ',', {{"Name", "A"}, {}, {"Ann", "1"}}},
        {"Name,A\nAnn,\n", ',', {{"Name", "A"}, {"Ann", ""}}},
        {"\"a;b\",c,d\n", ',', {{"a;b", "c", "d"}}},
        {"", ',', {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        CsvTable table = readCsv(c.input);
        EXPECT_EQ(table.delimiter, c.delimiter);
        EXPECT_EQ(table.rows, c.rows);
    }
}

struct FaultCase {
    std::string input;
    // Both numbers count from 1 and blank lines count as rows, hence {4, 1} below. An unclosed
    // quote is placed where its field begins.
    CellPosition at;
    std::string messageStart;
};

TEST(CsvReader, AFaultNamesItsRowAndColumn) {
    const std::vector<FaultCase> cases = {
        {"Name,A\nAnn,\"1\n", {2, 2}, "a quoted field is never closed"},
        {"Name,A\nAnn,\"1\"x\n", {2, 2}, "a quotation mark out of place"},
        {"Name,A\n\nAnn,1\nB\xE9la,2\n", {4, 1}, "the file is not UTF-8 text (byte 0xE9)"},
        {"Name,A\nAnn,\xC0\xAF\n", {2, 2}, "the file is not UTF-8 text (byte 0xC0)"},      // overlong "/"
        {"Name,A\nAnn,\xED\xA0\x80\n", {2, 2}, "the file is not UTF-8 text (byte 0xED)"},  // a surrogate
        {"Name,A\nAnn,\xE2\x82\n", {2, 2}, "the file is not UTF-8 text (byte 0xE2)"},      // cut short
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        try {
            readCsv(c.input);
            ADD_FAILURE() << "read without a fault";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.at().row, c.at.row);
            EXPECT_EQ(e.at().column, c.at.column);
            EXPECT_EQ(std::string(e.what()).substr(0, c.messageStart.size()), c.messageStart) << e.what();
        }
    }
}

TEST(CsvReader, AFileFarLargerThanAnyClassIsRefusedWhole) {
    // One byte over the limit and plain letters only, so nothing but the size can cause the
    // refusal.
    std::string huge(kMaxCsvBytes + 1, 'x');
    EXPECT_THROW(readCsv(huge), ImportError);
}

TEST(CsvReader, ColumnsAreNamedAsASpreadsheetNamesThem) {
    EXPECT_EQ(columnLetters(1), "A");
    EXPECT_EQ(columnLetters(26), "Z");
    EXPECT_EQ(columnLetters(27), "AA");
    // Base 26 without a zero: 53 = 2 * 26 + 1, so B then A.
    EXPECT_EQ(columnLetters(53), "BA");
    EXPECT_EQ(describePosition({5, 3}), "row 5, column 3 (C)");
    // Column 0 stands for the row as a whole.
    EXPECT_EQ(describePosition({5, 0}), "row 5");
    EXPECT_EQ(describePosition({}), "");
}

}  // namespace
}  // namespace mrl::import
