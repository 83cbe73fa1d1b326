/*
 * Puts a single quote before cells a spreadsheet would run and takes it off again. unguardTable
 * changes its table in place, so carriesExportFacts has to be asked first.
 */
#include "mrlimport/formula_guard.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace mrl::import {
namespace {

bool startsAFormula(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r' || c == '\'';
}

bool isWholeNumber(std::string_view cell) {
    if (!cell.empty() && cell.front() == '-') cell.remove_prefix(1);
    return !cell.empty() && std::all_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string guardFormula(std::string_view cell) {
    // "-5" passes as it is, while "-5.5" and "+5" get the quote.
    if (cell.empty() || !startsAFormula(cell.front()) || isWholeNumber(cell)) return std::string(cell);
    return concat("'", cell);
}

std::string unguardFormula(std::string_view cell) {
    // A quote goes only when a guarded character follows, so "'=A1" becomes "=A1" but "'90s"
    // stays. A cell of "'" was written as "''" and comes back.
    if (cell.size() >= 2 && cell.front() == '\'' && startsAFormula(cell[1])) cell.remove_prefix(1);
    return std::string(cell);
}

bool carriesExportFacts(const CsvTable& table, std::size_t from) {
    static constexpr std::array<std::string_view, 5> kFacts = {"subject", "period", "method", "format", "records"};
    for (std::size_t i = 0; i < kFacts.size(); ++i) {
        const std::size_t r = from + i;
        // The facts must stand in this order without gaps; letter case is ignored.
        if (r >= table.rows.size() || table.rows[r].empty() ||
            upperCase(trim(table.rows[r][0])) != upperCase(kFacts[i]))
            return false;
    }
    return true;
}

void unguardTable(CsvTable& table) {
    for (auto& row : table.rows)
        for (std::string& cell : row) cell = unguardFormula(cell);
}

}  // namespace mrl::import
