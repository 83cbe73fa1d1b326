#pragma once
// The demo data's readable description (demo.txt): the grade scale, then the
// classes in slot order, each with its categories, assignments and students
// (scores and period grades). Read into the data-file writer's structures.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_files.h"

namespace mrl::demodata {

struct DemoClass {
    datafiles::ClassFile file;
    std::string fileName;
    std::vector<std::vector<std::int16_t>> periodGrades;  // per student, periods 01, 02, ...
};

struct Demo {
    datafiles::ScoringIndex index;
    std::vector<DemoClass> classes;
    int periods = 0;  // the most period grades any student has
};

// A line of the description that cannot be read; the message names the line.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Demo parseDescription(std::string_view text);

// Writes Scoring.!!!, the class files and YearEnd.!01 .. YearEnd.!NN into dir
// (created when missing). A class takes part in a period's summary file when
// its students have a grade for that period.
void writeDemo(const Demo& demo, const std::filesystem::path& dir);

}  // namespace mrl::demodata
