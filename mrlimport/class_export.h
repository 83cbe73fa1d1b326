#pragma once
// "mrlimport export": a class grading file as a plain CSV a spreadsheet
// opens (UTF-8, comma-separated): rows of class facts (Subject, Period,
// Method, Format, Records), the header with the assignment names, rows of
// categories, descriptions and maxima, then one row per student. Imported
// again with "mrlimport class --replace" it gives back the same file for
// every field the programs read.
#include <filesystem>
#include <string>

namespace mrl::import {

struct ClassExport {
    std::string classFile;  // a class file name in the data folder
    std::filesystem::path data;
};

// Throws ImportError when the file is missing or is not a class grading file.
std::string exportClass(const ClassExport& request);

// One CSV field: quoted when it holds a comma, a quote, a line end or blanks
// at either end.
std::string csvField(const std::string& text);

}  // namespace mrl::import
