#pragma once
// A spreadsheet runs a cell that begins with "=", "+", "-" or "@" (and some
// read a tab or carriage return first) as a formula. The export writes such
// a cell, and one that begins with "'", behind a single quote, which the
// spreadsheet shows as text; a plain whole number such as a score of -5 is
// no formula and stays as it is. The import takes the quote off again only
// in a file that carries the export's own rows of class facts, so that a
// class comes back exactly and a teacher's own CSV is read as written.
#include <string>
#include <string_view>

#include "mrlimport/csv_reader.h"

namespace mrl::import {

std::string guardFormula(std::string_view cell);
std::string unguardFormula(std::string_view cell);

// Whether the rows from `from` on begin with every fact row the export
// writes (Subject, Period, Method, Format, Records).
bool carriesExportFacts(const CsvTable& table, std::size_t from);

// Every cell of the table unguarded.
void unguardTable(CsvTable& table);

}  // namespace mrl::import
