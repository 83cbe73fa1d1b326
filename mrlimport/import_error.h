#pragma once
// The one kind of failure of an import: bad data, told to the teacher in one
// line per problem that names the place (file, row and column) where the
// fault is. A run gathers the problems of a whole file before it stops, so
// the teacher fixes them all at once.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mrl::import {

// A place in the CSV file: 1-based row and column; 0 where there is none
// (a value given on the command line, a fault of the whole file).
struct CellPosition {
    int row = 0;
    int column = 0;
};

// "C" for column 3, "AA" for column 27: the column as a spreadsheet names it.
std::string columnLetters(int column);
// "row 5, column 3 (C)", "column 3 (C)", "row 5", or empty.
std::string describePosition(CellPosition at);

struct Problem {
    CellPosition at;
    std::string message;
};

class ImportError : public std::runtime_error {
public:
    ImportError(CellPosition at, const std::string& message)
        : std::runtime_error(message), problems_{{at, message}}, total_(1) {}
    explicit ImportError(const std::string& message) : ImportError(CellPosition{}, message) {}
    // Several problems at once; `total` counts those left out of the list too.
    ImportError(std::vector<Problem> problems, std::size_t total)
        : std::runtime_error(problems.front().message), problems_(std::move(problems)), total_(total) {}
    [[nodiscard]] CellPosition at() const { return problems_.front().at; }
    [[nodiscard]] const std::vector<Problem>& problems() const { return problems_; }
    [[nodiscard]] std::size_t total() const { return total_; }

private:
    std::vector<Problem> problems_;
    std::size_t total_ = 1;
};

// The problems of one run, kept until the reading is through.
class Problems {
public:
    // More than this many lines would bury the first ones; the rest are counted.
    static constexpr std::size_t kShown = 25;

    void add(CellPosition at, std::string message);
    void add(const ImportError& error);
    // Runs `step`; an ImportError it throws becomes problems of this list.
    template <class Step>
    bool collect(Step&& step) {
        try {
            step();
            return true;
        } catch (const ImportError& e) {
            add(e);
            return false;
        }
    }
    [[nodiscard]] bool empty() const { return total_ == 0; }
    [[nodiscard]] std::size_t count() const { return total_; }
    // Throws one ImportError holding every problem, if there is any.
    void throwIfAny() const;

private:
    std::vector<Problem> list_;
    std::size_t total_ = 0;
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
