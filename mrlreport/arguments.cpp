/*
 * Turns the words of a command line into one Arguments value, or throws UsageError with a message
 * for the user. Options are handled as they are met and other words are set aside as operands;
 * only when all words are read do the operands decide the command. Defaults for the output formats
 * come last, because they depend on whether a folder was given, and the result is then checked
 * against what standard output can carry. The report names come from the kReports table, which
 * also feeds the error texts and the usage text.
 */
#include "mrlreport/arguments.h"

#include <algorithm>
#include <charconv>

namespace mrl::report {

namespace {

// Changes only a to z, so the result does not depend on the locale and other bytes pass through as
// they are.
std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Keeps empty parts: "a,,b" gives three parts and an empty text gives one empty part. The callers
// rely on this to refuse a stray comma.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// Names must be in lower case, and repeating one changes nothing. An empty part matches no name
// and throws, so a result that is returned has at least one format set.
Formats parseFormats(const std::string& text) {
    Formats f;
    for (const std::string& name : splitCommas(text)) {
        if (name == "csv") f.csv = true;
        else if (name == "json") f.json = true;
        else if (name == "png") f.png = true;
        else if (name == "prn") f.prn = true;
        else if (name == "pdf") f.pdf = true;
        else throw UsageError("unknown format '" + name + "' (csv, json, png, prn or pdf)");
    }
    return f;
}

// "current, period N, year, dump FILE or check DIR": what the command line can name.
std::string commandList() {
    // Each report ends with a comma and a blank, so the fixed ending can follow directly.
    std::string list;
    for (const ReportDefinition& r : kReports) {
        list.append(r.commandName);
        if (r.asksPeriod) list += " N";
        list += ", ";
    }
    return list + "dump FILE or check DIR";
}

int parsePeriod(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end has to be compared as
    // well: "3x" yields 3 but is refused. An empty text, "+3" and "13" are refused too.
    if (ec != std::errc{} || end != text.data() + text.size() || value < 1 || value > 12)
        throw UsageError("the grading period must be a number from 1 to 12, not '" + text + "'");
    return value;
}

// Options that take a value: "--name VALUE" or "--name=VALUE".
const std::vector<std::string> kValueOptions = {"--data",    "--classes",    "--out",   "--format",
                                                "--adapter", "--print-mode", "--paper", "--scale"};

}  // namespace

// Works in two stages, the options in the loop and the operands after it, so options may stand
// before or after the report name. The first error found is the one thrown. When an option is
// repeated, the later value replaces the earlier one.
Arguments parseArguments(const std::vector<std::string>& args) {
    Arguments a;
    std::vector<std::string> operands;
    // Unset means that no --format was given, which the choice of defaults at the end must be able
    // to tell.
    std::optional<Formats> formats;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty word and a lone "-" are operands, being shorter than two characters. A word
        // such as "-1" is taken as an option and refused as unknown, unless it comes after "--".
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        // Returns at once with a fresh Arguments, so the options read so far are dropped and the
        // words after it are not checked. An error in an earlier word has already been thrown.
        if (arg == "--help" || arg == "--version") {
            Arguments only;
            only.command = arg == "--help" ? Command::Help : Command::Version;
            return only;
        }
        // Takes no value: "--upright=x" does not match here and is refused below as an unknown
        // option.
        if (arg == "--upright") {
            a.upright = true;
            continue;
        }
        std::string name = arg, value;
        bool hasValue = false;
        // Splits at the first "=", so the value may contain more of them: "--out=a=b" gives "a=b".
        // hasValue is kept apart from the value because "--out=" does give one, an empty one, and
        // must not take the next word.
        if (auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        // Tested before a value is fetched, so an unknown option is reported as such even when it
        // is the last word.
        if (std::find(kValueOptions.begin(), kValueOptions.end(), name) == kValueOptions.end())
            throw UsageError("unknown option '" + name + "'");
        if (!hasValue) {
            if (i + 1 >= args.size()) throw UsageError("option '" + name + "' needs a value");
            // Takes the next word whatever it looks like, even one that starts with "--", and
            // moves i on so that the loop does not read it again.
            value = args[++i];
        }
        if (name == "--data") {
            if (value.empty()) throw UsageError("--data needs a folder");
            a.data = value;
        } else if (name == "--classes") {
            a.classes = splitCommas(value);
            // An empty value also ends here, since splitCommas turns it into one empty name.
            if (std::any_of(a.classes.begin(), a.classes.end(), [](const std::string& c) { return c.empty(); }))
                throw UsageError("--classes names class files separated by commas, none of them empty");
        } else if (name == "--out") {
            if (value.empty()) throw UsageError("--out needs a folder");
            a.out = value;
        } else if (name == "--format") {
            formats = parseFormats(value);
        } else if (name == "--adapter") {
            // Stored in upper case for the comparison and later use, while the message repeats the
            // word as it was typed.
            a.adapter = upperAscii(value);
            if (a.adapter != "VGA" && a.adapter != "EGA" && a.adapter != "CGA")
                throw UsageError("unknown adapter '" + value + "' (vga, ega or cga)");
        } else if (name == "--print-mode") {
            // The length is tested first so that value[0] exists and a longer word such as "EI" is
            // not accepted for its first letter.
            const auto model = value.size() == 1 ? printerModelOfLetter(value[0]) : std::nullopt;
            if (!model) throw UsageError("unknown print mode '" + value + "' (E or I)");
            a.printMode = *model;
        } else if (name == "--paper") {
            if (value != "a4" && value != "letter")
                throw UsageError("unknown paper size '" + value + "' (a4 or letter)");
            a.paper = value == "a4" ? PaperSize::A4 : PaperSize::Letter;
        } else if (name == "--scale") {
            if (value.empty()) throw UsageError("--scale needs a file");
            a.scale = value;
        }
    }

    if (operands.empty()) throw UsageError("no report named (" + commandList() + ")");
    const std::string& what = operands[0];
    // How many operands the command may have, its own name included; it becomes 2 for a report
    // with a period and for dump and check.
    std::size_t expected = 1;
    // Reports are looked up before dump and check, so a report with either name in the table would
    // win.
    const auto report = std::find_if(kReports.begin(), kReports.end(),
                                     [&what](const ReportDefinition& r) { return r.commandName == what; });
    if (report != kReports.end()) {
        a.command = Command::Report;
        a.report = report->kind;
        if (report->asksPeriod) {
            if (operands.size() < 2) throw UsageError("'" + what + "' needs the grading period number");
            a.period = parsePeriod(operands[1]);
            expected = 2;
        }
    } else if (what == "dump" || what == "check") {
        a.command = what == "dump" ? Command::Dump : Command::Check;
        if (operands.size() < 2) throw UsageError("'" + what + "' needs a " + (what == "dump" ? "file" : "folder"));
        a.target = operands[1];
        expected = 2;
    } else {
        throw UsageError("unknown report '" + what + "' (" + commandList() + ")");
    }
    // Names the first word too many: "period 3 4" has three operands where two are expected, and
    // the message shows '4'.
    if (operands.size() > expected) throw UsageError("unexpected argument '" + operands[expected] + "'");

    // This must follow the loop, since --out may come after --format or be missing. A given list
    // is taken as it is, not added to the defaults.
    if (formats) {
        a.formats = *formats;
    } else if (a.out) {
        a.formats.csv = a.formats.json = true;
    } else {
        a.formats.json = true;
    }
    // Standard output can take only one text format. As parseFormats and the defaults set at least
    // one, passing both tests leaves exactly one of csv and json.
    if (!a.out) {
        const Formats& f = a.formats;
        if (f.png || f.prn || f.pdf) throw UsageError("png, prn and pdf are written into a folder: give --out DIR");
        if (f.csv && f.json) throw UsageError("only one of csv and json can go to standard output: give --out DIR");
    }
    return a;
}

// The first report in the table gets the "Usage:" line and the others an "or:" line, told apart by
// whether the text is still empty. The fixed part follows, so its "or:" lines continue the same
// list.
std::string usageText() {
    std::string text;
    for (const ReportDefinition& r : kReports) {
        text += text.empty() ? "Usage: mrlreport " : "  or:  mrlreport ";
        text += r.commandName;
        text += r.asksPeriod ? " N [OPTION]...\n" : " [OPTION]...\n";
    }
    return text + R"(  or:  mrlreport dump FILE
  or:  mrlreport check DIR
Write the charts of a report of the graph program as files: each chart's
title, subtitle, letters and counts (CSV, JSON), the students behind each
bar (JSON), the chart as the screen shows it (PNG), the bytes the printer
gets (prn) and the page it prints from them (PDF: one sheet a chart, the
chart turned a quarter turn as the printer dumps the screen). dump prints
any of the suite's files as JSON; check tells of every file of a data
folder whether the programs read it whole.

  --data DIR          the data folder (default: the current folder)
  --classes NAME,...  the class files to chart, as the scoring index names
                      them (default: every class of the index)
  --out DIR           write the files into DIR (made when missing); without
                      it the one format asked for goes to standard output
  --format LIST       any of csv,json,png,prn,pdf (default: csv,json into
                      --out, json on standard output)
  --adapter NAME      vga (640x480, default), ega (640x350) or cga (640x200)
  --print-mode MODE   E (Epson FX, default) or I (IBM Graphics/Proprinter)
  --paper SIZE        the PDF's sheet: a4 (default) or letter
  --upright           the PDF's sheets turned so that each chart reads
                      upright on the screen (printed, the page is the same)
  --scale FILE        a what-if letter scale: one letter (or label) and its
                      lowest score a line; the data files are not changed
  --help              show this help and exit
  --version           show the version and exit

Exit status: 0 done; 1 bad data (or an output file that cannot be
written), with one line on standard error saying what and where; 2 bad usage.
)";
}

}  // namespace mrl::report
