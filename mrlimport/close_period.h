#pragma once
// "mrlimport close-period N": the grading-period summary file YearEnd.!NN
// from the current averages of every class of the scoring index (computed
// as the current-average report computes them), the step the grade-book
// program takes at the end of a grading period.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/data_files.h"

namespace mrl::import {

inline constexpr int kLastPeriod = 99;  // the file name holds two digits

struct ClosePeriod {
    int period = 0;  // 1..99
    std::filesystem::path data;
    bool replace = false;
    std::chrono::milliseconds wait{10000};  // for another import into the folder to end
};

struct ClosePeriodResult {
    std::string fileName;
    std::vector<datafiles::SummaryClass> classes;
    std::vector<std::string> notes;  // classes left out, periods before this one missing
};

// Throws ImportError; the data folder is then as it was.
ClosePeriodResult closePeriod(const ClosePeriod& request);

}  // namespace mrl::import
