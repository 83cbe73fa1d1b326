/*
 * Formats the places and lines that messages show, and gathers problems up to a limit while
 * counting them all.
 */
#include "mrlimport/import_error.h"

namespace mrl::import {

std::string columnLetters(int column) {
    std::string letters;
    // Letters have no zero digit, hence n - 1: 28 gives "B", then 27 / 26 = 1 gives "A", so "AB".
    for (int n = column; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

std::string describePosition(CellPosition at) {
    std::string column =
        at.column > 0 ? "column " + std::to_string(at.column) + " (" + columnLetters(at.column) + ")" : std::string{};
    if (at.row <= 0) return column;
    std::string text = "row " + std::to_string(at.row);
    return column.empty() ? text : text + ", " + column;
}

std::string placedMessage(const std::string& source, CellPosition at, const std::string& message) {
    std::string place = describePosition(at);
    std::string line = source.empty() || place.empty() ? std::string{} : source + ": ";
    if (!place.empty()) line += place + ": ";
    return line + message;
}

void Problems::add(CellPosition at, std::string message) {
    ++total_;
    if (list_.size() < kShown) list_.push_back({at, std::move(message)});
}

void Problems::add(const ImportError& error) {
    for (const Problem& p : error.problems()) add(p.at, p.message);
    // The loop counted the listed problems; this adds the rest. An error with 25 listed of 30 adds
    // 5 here.
    total_ += error.total() - error.problems().size();
}

void Problems::throwIfAny() const {
    // A total above zero means list_ has an entry, which ImportError's constructor needs.
    if (total_ > 0) throw ImportError(list_, total_);
}

}  // namespace mrl::import
