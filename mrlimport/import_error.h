#pragma once
// The one kind of failure of an import: bad data, told to the teacher in one
// line that names the place (file, row and column) where the fault is.
#include <stdexcept>
#include <string>
#include <string_view>

namespace mrl::import {

// A place in the CSV file: 1-based row and column; 0 where there is none
// (a value given on the command line, a fault of the whole file).
struct CellPosition {
    int row = 0;
    int column = 0;
};

// "C" for column 3, "AA" for column 27: the column as a spreadsheet names it.
std::string columnLetters(int column);
// "row 5, column 3 (C)", "row 5", or empty.
std::string describePosition(CellPosition at);

class ImportError : public std::runtime_error {
public:
    ImportError(CellPosition at, const std::string& message)
        : std::runtime_error(message), at_(at) {}
    explicit ImportError(const std::string& message) : std::runtime_error(message) {}
    [[nodiscard]] CellPosition at() const { return at_; }

private:
    CellPosition at_{};
};

// A text between double quotes, for messages.
inline std::string inQuotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

// The line shown for an error or a change in file `source`:
// "grades.csv: row 5, column 3 (C): message".
std::string placedMessage(const std::string& source, CellPosition at, const std::string& message);

}  // namespace mrl::import
