#pragma once
// Reading the class grading files (formats/class_file_format.h), opened by
// bare name in the current directory.
#include <string>

#include "classdata/class_data.h"
#include "platform/dos/dos.h"

namespace mrl {

// The message for a slot whose file does not open: "\"CLASS1\" not found".
std::string ClassFileNotFoundMessage(const CountedString<20>& fileName);
// The message for a file of another record count: "\"CLASS1\" is not a GRADING file".
std::string NotAGradingFileMessage(const CountedString<20>& fileName);

// Checks the file of every slot that names one, in slot order, showing one
// message per missing or wrong file through `errorBox`, and keeps each valid
// file's header in data.slotHeaders. True when at least one file is valid.
bool ValidateClassFiles(Dos& dos, ClassData& data, const ErrorBoxFn& errorBox);

// Opens the file of a slot and takes in its header and 42 assignments, with
// each assignment's category resolved against the slot's categories; the file
// is left open at the first student record (data.classFile). False, with no
// file open, when it does not open or holds neither 45 nor 60 records.
bool ReadClassHeader(Dos& dos, ClassData& data, int slot);

// One student record: the name (empty: no student) and the 42
// scores.
struct StudentRecord {
    CountedString<20> studentName;
    ScoreRow scores{};
};
StudentRecord StudentRecordFromImage(const std::uint8_t* image);

}  // namespace mrl
