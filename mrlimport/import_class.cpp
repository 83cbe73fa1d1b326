/*
 * Turns one CSV into a class grading file and a slot of the scoring index, written as one change.
 * importClass checks the request, reads the CSV into a Gradebook, opens the data folder, picks a
 * slot and maps the Gradebook to the class file; then the two file images are staged and committed
 * together. Slots are 0-based inside the code and 1-based in the request, the result and the
 * messages. Problems of reading and mapping gather in one list, while the checks on names, slots
 * and existing files throw at once. Those checks come before the first stage, so a refusal there
 * has staged nothing.
 */
#include "mrlimport/import_class.h"

#include <iostream>

#include "base/text.h"
#include "classdata/class_file.h"
#include "classdata/scoring_index.h"
#include "formats/class_file_format.h"
#include "mrlimport/csv_reader.h"
#include "mrlimport/data_folder.h"
#include "mrlimport/export_kind.h"
#include "mrlimport/folder_transaction.h"
#include "platform/datafolder/bounded_file.h"

namespace mrl::import {
namespace {

// The export ("-": the standard input), opened as every outside file is (a
// named pipe or a device is refused) and read no further than one byte past
// the largest CSV, which readCsv refuses with its size.
std::string readWholeFile(const std::filesystem::path& path) {
    std::string bytes;
    if (path == "-") {
        char buffer[65536];
        // The last read usually falls short and fails, yet leaves bytes in the buffer, so gcount
        // is tested too. With 70000 bytes the second read fails holding 4464, which are still
        // appended; the third holds none and ends the loop.
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
            bytes.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
            if (bytes.size() > kMaxCsvBytes) break;  // readCsv refuses it with its size
        }
        // The end of the input sets eof and fail but not bad, so this catches real read errors
        // alone.
        if (std::cin.bad()) throw ImportError("cannot read the standard input");
        return bytes;
    }
    try {
        datafolder::streamFile(path, 65536, [&bytes](std::string_view piece) {
            bytes.append(piece);
            return bytes.size() <= kMaxCsvBytes;
        });
    } catch (const datafolder::FileRefused& e) {
        throw ImportError("cannot read " + path.string() + ": " + e.what());
    }
    return bytes;
}

bool sameFileName(std::string_view a, std::string_view b) { return upperCase(trim(a)) == upperCase(trim(b)); }

// The existing index, which must be one the reports can load.
ClassData loadIndex(DataFolder& folder, const datafiles::Bytes& bytes) {
    const std::size_t records = bytes.size() / formats::scoring::kRecordSize;
    ClassData data;
    // The record count is tested first, so LoadScoringIndex is not run on an index with the wrong
    // number of records.
    if (records != formats::scoring::kRecordCount ||
        !LoadScoringIndex(folder.dos(), data, CountedString<79>(DataFolder::dataDirectory())))
        throw ImportError(folder.hostName(std::string(kScoringIndexName)) + " in " + folder.dir().string() +
                          " is not a scoring index (" + std::to_string(bytes.size()) + " bytes, where one holds " +
                          std::to_string(formats::scoring::kRecordCount) + " records of " +
                          std::to_string(formats::scoring::kRecordSize) + " bytes); it is kept as it is");
    return data;
}

struct SlotChoice {
    int index = 0;             // 0..14
    bool replacesClass = false;  // the slot names this class already
};

SlotChoice chooseSlot(const ClassData& data, const ClassImport& request, const std::string& fileName) {
    std::optional<int> named;
    // If two slots name the file, the lower one counts: once `named` is set, later matches leave
    // it alone.
    for (int i = 0; i < kClassSlots; ++i)
        if (sameFileName(data.slots[static_cast<std::size_t>(i)].fileName.view(), fileName)) named = named ? named : i;
    if (named) {
        if (!request.replace)
            throw ImportError("slot " + std::to_string(*named + 1) + " of the scoring index names " + fileName +
                              " already (--replace replaces the class)");
        // A class keeps its slot: even with --replace, a --slot that points elsewhere is refused,
        // or the index would name the same file twice.
        if (request.slot && *request.slot - 1 != *named)
            throw ImportError(fileName + " is the class of slot " + std::to_string(*named + 1) + ", not of slot " +
                              std::to_string(*request.slot));
        return {*named, true};
    }
    if (request.slot) {
        // The index is used without a check here; importClass has already held the slot to 1 to
        // 15.
        const ClassSlot& slot = data.slots[static_cast<std::size_t>(*request.slot - 1)];
        if (slot.used() && !request.replace)
            throw ImportError("slot " + std::to_string(*request.slot) + " holds the class " + slot.fileName.str() +
                              " (--replace replaces it)");
        // False even when another class held the slot, so that class's categories are not carried
        // over to the new one.
        return {*request.slot - 1, false};
    }
    for (int i = 0; i < kClassSlots; ++i)
        if (!data.slots[static_cast<std::size_t>(i)].used()) return {i, false};
    throw ImportError("all 15 slots of the scoring index hold a class (--slot N --replace replaces one)");
}

std::vector<datafiles::Category> categoriesOf(const ClassSlot& slot) {
    std::vector<datafiles::Category> categories;
    // `used` ends one past the last named category, so unnamed ones at the end are dropped but a
    // gap is kept. With names at 0 and 2, three entries come back, the middle one with an empty
    // name, and positions still agree with the slot.
    std::size_t used = 0;
    for (std::size_t k = 0; k < kUsedCategories; ++k)
        if (!slot.categoryName[k].empty()) used = k + 1;
    for (std::size_t k = 0; k < used; ++k)
        categories.push_back({slot.categoryName[k].str(), slot.categoryWeight[k], slot.dropCount[k]});
    return categories;
}

// The students of the class file an import replaces, if it is there and
// readable as one: each name and the record's note field
// (formats/class_file_format.h), where the import keeps a student's id.
std::vector<StoredStudent> storedStudents(DataFolder& folder, const std::string& fileName) {
    std::vector<StoredStudent> students;
    std::optional<datafiles::Bytes> bytes;
    try {
        bytes = folder.read(fileName, kMaxClassFileBytes);
    } catch (const ImportError&) {
        return students;  // no class file (a pipe, a device, an outsized file): the commit refuses to replace it
    }
    namespace format = formats::classfile;
    // A size that is not a whole number of records means the file is no class file; it yields no
    // stored students rather than an error.
    if (!bytes || bytes->size() % format::kRecordSize != 0) return students;
    // Records before kFirstStudentRecord hold no students. The bound also covers a file too short
    // to reach that record, where the loop does not run.
    for (std::size_t at = format::kRecordSize * format::kFirstStudentRecord; at + format::kRecordSize <= bytes->size();
         at += format::kRecordSize) {
        StudentRecord s = StudentRecordFromImage(bytes->data() + at);
        if (s.studentName.empty()) continue;
        students.push_back({s.studentName.str(), format::note.read(bytes->data() + at).str()});
    }
    return students;
}

}  // namespace

ClassImportResult importClass(const ClassImport& request) {
    ClassImportResult result;
    const std::string fileName = request.fileName ? *request.fileName : classFileNameFor(request.csv);
    if (!isClassFileName(fileName))
        throw ImportError("\"" + fileName + "\" cannot name a class file: 1 to 20 letters, digits, \"-\", \"_\" "
                          "and \".\", not the suite's own file names");
    if (request.slot && (*request.slot < 1 || *request.slot > kClassSlots))
        throw ImportError("--slot: the scoring index has slots 1 to 15");

    CsvTable table = readCsv(readWholeFile(request.csv));
    // The problems of the reading and of the fitting are told together.
    Problems problems;
    Gradebook book = readGradebook(table, request.layout, problems);
    for (const LeftOut& l : book.leftOut) result.changes.push_back({l.at, l.message});
    // Opened once the CSV is in memory, so a slow standard input does not keep the folder busy. It
    // is declared before `transaction` and so destroyed after it, which keeps the writer's lock
    // until leftover temporary files are gone.
    DataFolder folder(request.data, FolderAccess::Change, request.wait);

    const std::string indexName = folder.hostName(std::string(kScoringIndexName));
    std::optional<datafiles::Bytes> index = folder.read(indexName, kMaxScoringIndexBytes);
    ClassData data = index ? loadIndex(folder, *index) : ClassData{};
    const SlotChoice choice = chooseSlot(data, request, fileName);
    const ClassSlot& oldSlot = data.slots[static_cast<std::size_t>(choice.index)];

    ClassOptions options = request.options;
    options.fileName = fileName;
    // A class that comes back into its own slot keeps the slot's categories
    // unless new ones are given.
    const bool keepSlotRecord = !options.categories && choice.replacesClass;
    if (keepSlotRecord) options.categories = categoriesOf(oldSlot);
    if (request.replace) options.stored = storedStudents(folder, fileName);
    MappedClass mapped;
    // A failed mapping joins the reading's problems and leaves `mapped` empty, so throwIfAny has
    // to come before `mapped` is used.
    problems.collect([&] { mapped = mapClass(book, options, result.changes); });
    problems.throwIfAny();

    const std::string diskName = folder.hostName(fileName);
    if (folder.exists(diskName)) {
        if (!request.replace)
            throw ImportError(folder.dir().string() + "/" + diskName + " is there already (--replace replaces it)");
        folder.requireReplaceable(diskName);
    }
    if (index) folder.requireReplaceable(indexName);

    // The edit is made on a copy of the index as read, so the other slots keep their bytes. A
    // folder without an index starts from the default image.
    datafiles::Bytes indexBytes = index ? *index : datafiles::scoringIndexImage(datafiles::ScoringIndex{});
    if (!keepSlotRecord)
        datafiles::putScoringSlot(indexBytes, choice.index, datafiles::ScoringSlot{diskName, mapped.categories});

    FolderTransaction transaction(folder.dir());
    transaction.stage(diskName, datafiles::classFileImage(mapped.file), request.replace);
    // The index needs no --replace, since the new image is built from the old one. If there was
    // none when the folder was read, the commit refuses to overwrite one that has appeared since.
    transaction.stage(indexName, indexBytes, index.has_value());
    transaction.commit();

    result.fileName = diskName;
    result.slot = choice.index + 1;
    result.kind = book.kind;
    result.students = mapped.file.students.size();
    result.assignments = mapped.file.assignments.size();
    result.indexCreated = !index;
    return result;
}

}  // namespace mrl::import
