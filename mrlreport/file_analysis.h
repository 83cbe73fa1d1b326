#pragma once
// One of the suite's files read the way the programs read it: every field
// they read with the byte offset of its record, the reason a reader would
// pass the whole file over (empty when it takes it), the parts a reader
// passes over or cuts, and notes that are no fault. dump prints them all,
// check the verdict.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/counted_string.h"
#include "base/text.h"
#include "formats/field.h"

namespace mrl::report {

using Json = nlohmann::ordered_json;

// How much of a file an analysis keeps: every field for dump, or only what
// check's verdict needs (no field of each record, the first few problems
// and a count), so a file of a million damaged records costs no more than
// a sound one.
enum class Detail { Fields, Verdict };

struct FileAnalysis {
    explicit FileAnalysis(Detail d = Detail::Fields) : detail(d) {}

    Detail detail;
    Json fields = Json::object();
    std::string passedOver;             // why a reader takes nothing of the file; empty: it is read
    std::vector<std::string> problems;  // records passed over, texts cut, bytes of no record
    std::size_t problemsLeftOut = 0;    // Detail::Verdict: counted past those kept
    std::vector<std::string> notes;     // what is worth knowing but no fault

    static constexpr std::size_t kVerdictProblems = 3;  // as many as check names
    void problem(std::string text) {
        if (detail == Detail::Verdict && problems.size() >= kVerdictProblems) ++problemsLeftOut;
        else problems.push_back(std::move(text));
    }
    [[nodiscard]] bool fieldsWanted() const { return detail == Detail::Fields; }
    [[nodiscard]] bool readWhole() const { return passedOver.empty() && problems.empty(); }
};

// The records of a file of fixed-length records: the whole ones, and what is left over.
struct Records {
    std::string_view bytes;
    std::size_t length = 1;
    [[nodiscard]] std::size_t count() const { return bytes.size() / length; }
    [[nodiscard]] std::size_t remainder() const { return bytes.size() % length; }
    [[nodiscard]] const std::uint8_t* at(std::size_t i) const {
        return reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * length;
    }
};

// Size, record length, whole records and left-over bytes, the start of every dump.
void describeRecords(FileAnalysis& a, const std::string& kind, const Records& r);

// A counted string field as the reader takes it (cut to its capacity), in
// UTF-8; a length byte beyond the capacity is noted with `where`.
void judgeTextLength(FileAnalysis& a, std::size_t length, std::size_t capacity, const std::string& where);

template <std::size_t N>
std::string textField(FileAnalysis& a, const std::uint8_t* record, const formats::Text<N>& field,
                      const std::string& where) {
    judgeTextLength(a, field.storedLength(record), N, where);
    return cp437ToUtf8(field.read(record).view());
}

FileAnalysis analyseScoringIndex(std::string_view bytes);
FileAnalysis analyseClassFile(std::string_view bytes);
// The two kinds of file without a maximum size of their own.
FileAnalysis analysePeriodSummary(std::string_view bytes, Detail detail = Detail::Fields);
FileAnalysis analysePrinterConfig(std::string_view bytes);
FileAnalysis analysePrinterStream(std::string_view bytes, Detail detail = Detail::Fields);

}  // namespace mrl::report
