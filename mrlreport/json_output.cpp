/*
 * Writes the document in pieces: the constructor opens it and its charts array, each add() puts
 * one chart object into that array, and finish() closes both. w_ appends to text_, and handOn()
 * passes that text to out_ and empties it, so no more than one chart's text is held at a time. The
 * writer keeps its own count of open levels, so commas and indents stay right across the pieces.
 * finish() comes once, after the last add().
 */
#include "mrlreport/json_output.h"

#include "base/text.h"
#include "mrl_version.h"
#include "mrlreport/exact_decimal.h"
#include "mrlreport/json_writer.h"

namespace mrl::report {

namespace {

// An empty letter is written as null, so the member is present for each student.
void letterOrNull(JsonWriter& w, const CollectedChart& chart, const CountedStudent& s) {
    const std::string letter = earnedLetter(chart, s);
    if (letter.empty()) w.null();
    else w.value(cp437ToUtf8(letter));
}

// The student fields differ by the report's grade: an average with its
// value before rounding; a period grade; the periods counted and their mean.
void writeStudent(JsonWriter& w, ReportKind kind, const CollectedChart& chart, const CountedStudent& s) {
    const StudentGrade studentGrade = reportDefinition(kind).grade;
    w.beginObject();
    w.key("name");
    w.value(cp437ToUtf8(s.name.view()));
    if (studentGrade == StudentGrade::PeriodGrade) {
        w.key("periodGrade");
        // The conversion picks the integer overload; a plain int would fit the int64_t and double
        // overloads equally well and not compile.
        w.value(std::int64_t{s.average});
        w.key("letter");
        letterOrNull(w, chart, s);
        w.endObject();
        return;
    }
    if (studentGrade == StudentGrade::MeanOfPeriods) {
        w.key("periods");
        w.beginArray();
        for (const auto& [period, grade] : s.periods) {
            w.beginObject();
            w.key("period");
            w.value(std::int64_t{period});
            w.key("grade");
            w.value(std::int64_t{grade});
            w.endObject();
        }
        w.endArray();
    }
    w.key("average");
    w.value(std::int64_t{s.average});
    w.key("real6");
    // The same double is written twice, here in its shortest form and below as exactDecimal spells
    // it.
    w.value(s.unrounded.toDouble());
    w.key("exact");
    w.value(exactDecimal(s.unrounded.toDouble()));
    w.key("letter");
    letterOrNull(w, chart, s);
    w.endObject();
}

}  // namespace

JsonDocument::JsonDocument(const ReportDocument& doc, TextOut out) : kind_(doc.kind), out_(std::move(out)) {
    w_.beginObject();
    w_.key("program");
    w_.value("mrlreport");
    w_.key("version");
    w_.value(std::string_view(kMrlVersion));
    w_.key("report");
    w_.value(reportName(doc.kind));
    w_.key("data");
    w_.value(doc.data.string());
    w_.key("charts");
    w_.beginArray();
    handOn();
}

void JsonDocument::add(const CollectedChart& chart) {
    JsonWriter& w = w_;
    w.beginObject();
    w.key("title");
    w.value(cp437ToUtf8(chart.input.title.view()));
    w.key("subtitle");
    w.value(cp437ToUtf8(chart.input.subtitle.view()));
    w.key("letters");
    w.beginArray();
    for (std::size_t i = 0; i < chart.letterSet().size(); ++i) w.value(cp437ToUtf8(chart.letterSet().substr(i, 1)));
    w.endArray();
    w.key("counts");
    w.beginArray();
    // Counts start at index 1 while letters start at 0: the second letter, i = 1, has its count in
    // counts[2].
    for (std::size_t i = 0; i < chart.letterSet().size(); ++i)
        w.value(std::int64_t{chart.input.counts[static_cast<int>(i) + 1]});
    w.endArray();
    w.key("largest");
    w.value(std::int64_t{chart.input.largest});
    w.key("tickStep");
    w.value(std::int64_t{chart.input.tickStep});
    w.key("students");
    w.beginArray();
    for (const CountedStudent& s : chart.students) writeStudent(w, kind_, chart, s);
    w.endArray();
    w.endObject();
    handOn();
}

void JsonDocument::finish() {
    w_.endArray();
    w_.endObject();
    // The writer puts no line end after the last bracket.
    text_ += '\n';
    handOn();
}

void JsonDocument::handOn() {
    out_(text_);
    // Emptied in place, because w_ holds a reference to this very string.
    text_.clear();
}

}  // namespace mrl::report
