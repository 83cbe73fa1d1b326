/*
 * Turns the text description into a Demo and writes a Demo out as data files. Reader goes through
 * the text once; line() picks a handler by the first word, and the handlers fill the Demo held in
 * the reader. Category, assignment and student lines belong to the latest class line, so order
 * matters. The first bad line throws a DescriptionError and no Demo is returned. writeDemo()
 * relies on two pairings the handlers keep: slot i goes with class i, and periodGrades[s] with
 * student s.
 */
#include "tools/demodata/demo_description.h"

#include <charconv>
#include <sstream>

#include "base/text.h"

namespace mrl::demodata {
namespace {

// Yields one field more than there are bars, empty ones included: "a | b |" gives "a", "b" and "",
// and empty text gives one empty field. The handlers' field counts depend on this.
std::vector<std::string> splitFields(std::string_view rest) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = rest.find('|', start);
        fields.push_back(trim(rest.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return fields;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Can be called once only, as the result is moved out of the reader. Text ending in a newline
    // yields one more, empty line, which line() skips. The period count is worked out last, when
    // all students are known.
    Demo read() {
        std::size_t pos = 0;
        while (pos <= text_.size()) {
            std::size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            ++lineNumber_;
            line(text_.substr(pos, end - pos));
            pos = end + 1;
        }
        for (const DemoClass& c : demo_.classes)
            for (const auto& grades : c.periodGrades)
                demo_.periods = std::max(demo_.periods, static_cast<int>(grades.size()));
        return std::move(demo_);
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        throw DescriptionError("line " + std::to_string(lineNumber_) + ": " + message);
    }

    // The whole text must be the number, so "12a", "+5" and an empty string fail. Parsing into an
    // int first lets 40000 be caught by the range check instead of being cut to 16 bits.
    std::int16_t number(const std::string& text) const {
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size() || value < INT16_MIN || value > INT16_MAX)
            fail("\"" + text + "\" is not a whole number");
        return static_cast<std::int16_t>(value);
    }

    // The reference is good only until the next class is added, since the vector may then move its
    // elements.
    DemoClass& current() {
        if (demo_.classes.empty()) fail("a class line must come first");
        return demo_.classes.back();
    }

    void line(std::string_view raw) {
        // A '#' starts a comment anywhere in the line, so no name or description can contain one.
        std::string_view text = raw.substr(0, raw.find('#'));
        std::string trimmed = trim(text);
        if (trimmed.empty()) return;
        std::size_t blank = trimmed.find(' ');
        std::string keyword = trimmed.substr(0, blank);
        std::vector<std::string> fields =
            splitFields(blank == std::string::npos ? std::string_view{} : std::string_view(trimmed).substr(blank + 1));
        // Scale entries are separated by commas, not bars, so the handler gets the unsplit rest of
        // the line. A bare "scale" passes an empty string.
        if (keyword == "scale") return scale(trimmed.substr(blank == std::string::npos ? trimmed.size() : blank + 1));
        if (keyword == "class") return classLine(fields);
        if (keyword == "category") return category(fields);
        if (keyword == "assignment") return assignment(fields);
        if (keyword == "student") return student(fields);
        fail("unknown line \"" + keyword + "\"");
    }

    void scale(const std::string& rest) {
        auto& s = demo_.index.scale;
        s.marker = formats::scoring::kGradeLabelMarker;
        // Clearing first means a second scale line replaces the earlier one whole, with no labels
        // left over. "A 90, B 80" fills places 0 and 1; the others stay "" and 0.
        s.labels.fill("");
        s.cutoffs.fill(0);
        std::size_t i = 0;
        std::istringstream in(rest);
        for (std::string entry; std::getline(in, entry, ',');) {
            auto w = words(entry);
            if (w.size() != 2) fail("a scale entry is a label and a cutoff");
            if (i == 13) fail("a scale holds at most 13 labels");
            s.labels[i] = w[0];
            s.cutoffs[i] = number(w[1]);
            ++i;
        }
    }

    void classLine(const std::vector<std::string>& f) {
        if (f.size() < 4) fail("class FILE | subject | period | method");
        if (demo_.classes.size() == 15) fail("at most 15 classes");
        DemoClass c;
        c.fileName = f[0];
        c.file.subject = f[1];
        c.file.period = f[2];
        c.file.gradingMethod = f[3];
        for (std::size_t i = 4; i < f.size(); ++i) {
            if (f[i] == "records=45" || f[i] == "records=60") {
                c.file.recordCount = number(f[i].substr(8));
            } else if (f[i] == "format=none") {
                c.file.formatMarker = false;
            } else if (f[i].rfind("format=", 0) == 0) {
                std::int16_t level = number(f[i].substr(7));
                if (level < 0 || level > 255) fail("a format level is 0 to 255");
                c.file.formatLevel = static_cast<std::uint8_t>(level);
            } else {
                fail("unknown class option \"" + f[i] + "\"");
            }
        }
        // Slot and class are added together so that their indexes stay equal; category() finds its
        // slot that way. The file name is copied here before c is moved from.
        demo_.index.slots.push_back({c.fileName, {}});
        demo_.classes.push_back(std::move(c));
    }

    void category(const std::vector<std::string>& f) {
        if (f.size() != 3 || f[2].size() != 1) fail("category NAME | weight | drops");
        current();  // before the slot is looked up: there is none without a class
        auto& categories = demo_.index.slots.at(demo_.classes.size() - 1).categories;
        if (categories.size() == 12) fail("at most 12 categories");
        // The drops field is stored as the character written, not converted to a number.
        categories.push_back({f[0], number(f[1]), f[2][0]});
    }

    void assignment(const std::vector<std::string>& f) {
        DemoClass& c = current();
        if (f.size() < 3 || f.size() > 4) fail("assignment name | category | max points [| description]");
        if (c.file.assignments.size() == 42) fail("at most 42 assignments");
        c.file.assignments.push_back({f[0], f[1], f.size() == 4 ? f[3] : "", number(f[2])});
    }

    void student(const std::vector<std::string>& f) {
        DemoClass& c = current();
        if (f.size() != 3) fail("student name | scores | period grades");
        // Fifteen of the records are not available to students: 45 records hold 30 students and 60
        // hold 45.
        if (c.file.students.size() == static_cast<std::size_t>(c.file.recordCount - 15)) fail("the class is full");
        datafiles::Student s{f[0], {}};
        for (const std::string& w : words(f[1]))
            s.scores.push_back(w == "-" ? formats::classfile::kNoScore : number(w));
        // The count is compared with the assignments read so far, so a class's assignment lines
        // must come before its students.
        if (s.scores.size() != c.file.assignments.size()) fail("one score (or \"-\") per assignment");
        std::vector<std::int16_t> grades;
        // Grades go by position, so two grades mean periods 1 and 2. A "-" is accepted for a score
        // but not here, so a period cannot be skipped.
        for (const std::string& w : words(f[2])) grades.push_back(number(w));
        if (grades.size() > 12) fail("at most 12 grading periods");
        c.file.students.push_back(std::move(s));
        c.periodGrades.push_back(std::move(grades));
    }

    std::string_view text_;
    int lineNumber_ = 0;
    Demo demo_;
};

}  // namespace

Demo parseDescription(std::string_view text) {
    Demo demo = Reader(text).read();
    if (demo.classes.empty()) throw DescriptionError("no class described");
    return demo;
}

void writeDemo(const Demo& demo, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    datafiles::writeScoringIndex(dir / "Scoring.!!!", demo.index);
    for (const DemoClass& c : demo.classes) datafiles::writeClassFile(dir / c.fileName, c.file);
    // If one student has three grades and another has one, periods is 3: both appear in the first
    // summary and only the former in the second and third. A class nobody has a grade for is left
    // out of that period's file.
    for (int p = 0; p < demo.periods; ++p) {
        std::vector<datafiles::SummaryClass> classes;
        for (const DemoClass& c : demo.classes) {
            datafiles::SummaryClass summary{c.file.subject, c.file.period, {}};
            for (std::size_t s = 0; s < c.file.students.size(); ++s) {
                const auto& grades = c.periodGrades[s];
                if (static_cast<std::size_t>(p) < grades.size())
                    summary.students.push_back({c.file.students[s].name, grades[static_cast<std::size_t>(p)]});
            }
            // Every class-start record is followed by at least one student.
            if (!summary.students.empty()) classes.push_back(std::move(summary));
        }
        datafiles::writePeriodSummary(dir / datafiles::periodSummaryName(p + 1), classes);
    }
}

}  // namespace mrl::demodata
