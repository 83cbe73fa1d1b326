#include "mrlimport/import_error.h"

namespace mrl::import {

std::string columnLetters(int column) {
    std::string letters;
    for (int n = column; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

std::string describePosition(CellPosition at) {
    if (at.row <= 0) return {};
    std::string text = "row " + std::to_string(at.row);
    if (at.column > 0) text += ", column " + std::to_string(at.column) + " (" + columnLetters(at.column) + ")";
    return text;
}

std::string placedMessage(const std::string& source, CellPosition at, const std::string& message) {
    std::string line = source.empty() ? std::string{} : source + ": ";
    std::string place = describePosition(at);
    if (!place.empty()) line += place + ": ";
    return line + message;
}

}  // namespace mrl::import
