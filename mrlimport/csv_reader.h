#pragma once
// Reads a spreadsheet's CSV export into rows of cells (RFC 4180: quoted
// fields, doubled quotes, line ends inside quotes), the way spreadsheets and
// learning platforms write it: UTF-8 with or without a byte-order mark, or
// UTF-16 with one (Blackboard's tab-separated ".xls"); comma, semicolon or
// tab between fields; CR LF or LF line ends. Each cell keeps
// its row and column for messages; an empty line is an empty row, so row
// numbers are those a spreadsheet shows.
#include <string>
#include <string_view>
#include <vector>

#include "mrlimport/import_error.h"

namespace mrl::import {

struct CsvTable {
    char delimiter = ',';
    std::vector<std::vector<std::string>> rows;  // rows[r][c] is row r + 1, column c + 1
};

// The largest file taken in: far above any class the format holds, low
// enough that a wrong file given by mistake is refused before it fills memory.
inline constexpr std::size_t kMaxCsvBytes = 16 * 1024 * 1024;

// Throws ImportError naming the row and column of a quoting fault or of the
// first byte that is not UTF-8.
CsvTable readCsv(std::string_view bytes);

// The separator of a file, from its first line outside quotes: a tab when
// it has more tabs than commas and semicolons (Moodle's and Blackboard's tab
// downloads), a semicolon when it has more semicolons than commas
// (spreadsheets in countries that write a decimal comma), a comma otherwise.
char detectDelimiter(std::string_view bytes);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates);
// otherwise `badOffset` is the offset of the first bad byte.
bool isUtf8(std::string_view text, std::size_t* badOffset = nullptr);

}  // namespace mrl::import
