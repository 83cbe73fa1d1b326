#pragma once
// Which of the suite's files a file is: told by its name the way the
// programs name their files, and a printer stream by its first byte.
#include <string>
#include <string_view>

namespace mrl::report {

enum class FileKind { ScoringIndex, ClassFile, PeriodSummary, PrinterConfig, PrinterStream };

// "Scoring.!!!", "YearEnd.!NN" (two digits) and "PRINTER.MRL" by name, in
// any case; a file starting with ESC is a printer stream; any other file is
// taken for a class grading file, which may have any name.
FileKind kindOfFile(std::string_view fileName, std::string_view bytes);

// "scoringIndex", "classFile", "periodSummary", "printerConfig", "printerStream".
std::string kindName(FileKind kind);

// The period number of a summary file's name ("YearEnd.!03" is 3); 0 when
// the name is not one.
int periodOfFileName(std::string_view fileName);

}  // namespace mrl::report
