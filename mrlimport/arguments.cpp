/*
 * Turns the import program's command line into one Command value, or throws UsageError with the
 * reason. split first sorts the arguments into operands and options against the table in
 * optionRules; parseArguments then answers help and version, checks the command word, has
 * checkOptionsFit compare the options with it, and only then has the values read. Values stay text
 * until that last step, so an option that does not fit the command is reported before a bad value
 * is.
 */
#include "mrlimport/arguments.h"

#include <algorithm>
#include <map>
#include <optional>

#include "base/text.h"
#include "mrlimport/export_kind.h"
#include "platform/datafolder/folder_lock.h"

namespace mrl::import {
namespace {

struct OptionRule {
    std::string_view name;
    bool takesValue;
    std::vector<std::string_view> commands;  // empty: every command
};

// The one list of known options: split takes from it whether a value follows, checkOptionsFit
// which commands accept the option. A new option needs a row here, or split refuses it as unknown.
const std::vector<OptionRule>& optionRules() {
    static const std::vector<OptionRule> rules = {
        {"help", false, {}},
        {"version", false, {}},
        {"data", true, {"class", "close-period", "export"}},
        {"replace", false, {"class", "close-period"}},
        {"wait", true, {"class", "close-period"}},
        {"slot", true, {"class"}},
        {"file", true, {"class"}},
        {"subject", true, {"class"}},
        {"period", true, {"class"}},
        {"method", true, {"class"}},
        {"categories", true, {"class"}},
        {"category", true, {"class"}},
        {"extra-credit", true, {"class"}},
        {"max", true, {"class"}},
        {"round", true, {"class"}},
        {"names", true, {"class"}},
        {"layout", true, {"class"}},
        {"shorten-names", false, {"class"}},
        {"transliterate", false, {"class"}},
    };
    return rules;
}

struct Parsed {
    std::vector<std::string> operands;
    std::vector<std::pair<std::string, std::string>> options;  // in order given

    [[nodiscard]] bool has(std::string_view name) const {
        return std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.first == name; });
    }
    // A repeated option counts by its last value: --period 1 --period 2 gives "2". No result means
    // it was not given, which differs from an empty value such as --period= gives.
    [[nodiscard]] std::optional<std::string> last(std::string_view name) const {
        std::optional<std::string> value;
        for (const auto& [n, v] : options)
            if (n == name) value = v;
        return value;
    }
    [[nodiscard]] std::vector<std::string> all(std::string_view name) const {
        std::vector<std::string> values;
        for (const auto& [n, v] : options)
            if (n == name) values.push_back(v);
        return values;
    }
};

Parsed split(const std::vector<std::string>& args) {
    Parsed parsed;
    bool optionsEnded = false;
    // args[0] is skipped, so the caller passes the list with the program name still in front.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is an operand, and after "--" everything is, so a file whose name starts with
        // a dash can still be named.
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!arg.starts_with("--")) throw UsageError{"unknown option " + arg};
        std::string name = arg.substr(2);
        std::optional<std::string> value;
        // The first "=" ends the name and later ones stay in the value: --max=Quiz=20 gives "max"
        // and "Quiz=20". The value is copied out before resize cuts it off the name.
        if (std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        auto rule = std::find_if(optionRules().begin(), optionRules().end(),
                                 [&](const OptionRule& s) { return s.name == name; });
        if (rule == optionRules().end()) throw UsageError{"unknown option --" + name};
        // The next argument is taken as the value whatever it looks like, even when it starts with
        // a dash.
        if (rule->takesValue && !value) {
            if (i + 1 >= args.size()) throw UsageError{"--" + name + " needs a value"};
            value = args[++i];
        }
        if (!rule->takesValue && value) throw UsageError{"--" + name + " takes no value"};
        parsed.options.emplace_back(name, value.value_or(""));
    }
    return parsed;
}

void checkOptionsFit(const Parsed& parsed, const std::string& command) {
    for (const auto& option : parsed.options) {
        const std::string& name = option.first;
        // The result is used without a check for end(): split has already refused every name that
        // is not in the table.
        const auto& rule = *std::find_if(optionRules().begin(), optionRules().end(),
                                         [&](const OptionRule& s) { return s.name == name; });
        if (!rule.commands.empty() &&
            std::find(rule.commands.begin(), rule.commands.end(), command) == rule.commands.end())
            throw UsageError{"--" + name + " does not go with " + command};
    }
}

// An empty value, as from --data=, is refused like a missing option.
std::filesystem::path requireData(const Parsed& parsed) {
    auto data = parsed.last("data");
    if (!data || data->empty()) throw UsageError{"--data DIR names the data folder"};
    return *data;
}

int wholeNumber(const std::string& option, const std::string& text, int low, int high) {
    std::optional<std::int32_t> n = parseNumber(text);
    // Text with a "$" is refused whatever parseNumber makes of it. Both limits are allowed values,
    // and n is tested first because the comparisons read it.
    if (!n || text.find('$') != std::string::npos || *n < low || *n > high)
        throw UsageError{option + ": \"" + text + "\" is not a number from " + std::to_string(low) + " to " +
                         std::to_string(high)};
    return *n;
}

// --wait SECONDS: how long a run waits for another import into the folder.
std::chrono::milliseconds waitOption(const Parsed& parsed) {
    auto wait = parsed.last("wait");
    if (!wait) return datafolder::kWriterWait;
    // The seconds convert to milliseconds on return: --wait 5 gives 5000 ms, and 0 is accepted.
    return std::chrono::seconds(wholeNumber("--wait", *wait, 0, 3600));
}

// operands[0] is the command word itself, so exactly two operands are right; the message for a
// longer list quotes the first one too many.
void requireOperands(const Parsed& parsed, const std::string& command, const std::string& operand) {
    if (parsed.operands.size() < 2) throw UsageError{command + " needs " + operand};
    if (parsed.operands.size() > 2) throw UsageError{"one " + operand + " only: \"" + parsed.operands[2] + "\"?"};
}

ClassImport classImport(const Parsed& parsed) {
    requireOperands(parsed, "class", "a CSV file");
    ClassImport request;
    request.csv = parsed.operands[1];
    request.data = requireData(parsed);
    request.replace = parsed.has("replace");
    request.wait = waitOption(parsed);
    // Without --slot the field keeps the default ClassImport gives it.
    if (auto slot = parsed.last("slot")) request.slot = wholeNumber("--slot", *slot, 1, 15);
    request.fileName = parsed.last("file");
    ClassOptions& o = request.options;
    o.subject = parsed.last("subject");
    o.period = parsed.last("period");
    if (auto method = parsed.last("method")) {
        if (*method == "points")
            o.method = "P";
        else if (*method == "weighted")
            o.method = "G";
        else
            throw UsageError{"--method is points or weighted, not \"" + *method + "\""};
    }
    if (auto categories = parsed.last("categories")) {
        // A category list that cannot be parsed is a mistake on the command line, so it is
        // reported as a UsageError like the other options' mistakes.
        try {
            o.categories = parseCategories(*categories);
        } catch (const ImportError& e) {
            throw UsageError{e.what()};
        }
    }
    for (const std::string& rule : parsed.all("category")) {
        // The last "=" divides the rule, so a pattern may hold one and a category may not:
        // "A=B=Quiz" maps pattern "A=B" to "Quiz". "=Quiz" and "Quiz=" are refused because one
        // side is empty.
        std::size_t eq = rule.rfind('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == rule.size())
            throw UsageError{"--category takes PATTERN=CATEGORY, not \"" + rule + "\""};
        o.categoryRules.push_back({rule.substr(0, eq), rule.substr(eq + 1)});
    }
    o.extraCredit = parsed.all("extra-credit");
    // The option has two forms that may be mixed: --max 100 sets the default maximum, where a
    // later one replaces an earlier one, and --max Quiz=20 adds a rule for one column. The upper
    // limit 32767 is the largest std::int16_t, so the casts lose nothing.
    for (const std::string& max : parsed.all("max")) {
        std::size_t eq = max.rfind('=');
        if (eq == std::string::npos) {
            o.defaultMaximum = static_cast<std::int16_t>(wholeNumber("--max", max, 0, 32767));
            continue;
        }
        if (eq == 0) throw UsageError{"--max takes N or COLUMN=N, not \"" + max + "\""};
        o.maximumRules.push_back({max.substr(0, eq), static_cast<std::int16_t>(wholeNumber(
                                                         "--max " + max.substr(0, eq), max.substr(eq + 1), 0, 32767))});
    }
    if (auto names = parsed.last("names")) {
        if (*names == "last-first") o.nameOrder = NameOrder::LastFirst;
        else if (*names == "first-last") o.nameOrder = NameOrder::FirstLast;
        else throw UsageError{"--names is last-first or first-last, not \"" + *names + "\""};
    }
    if (auto word = parsed.last("layout")) {
        // The result is stored before it is tested; an unknown word leaves it empty and ends in
        // the error.
        request.layout = kindOfWord(*word);
        if (!request.layout)
            throw UsageError{"--layout is canvas, moodle, blackboard, brightspace or plain, not \"" + *word + "\""};
    }
    if (auto round = parsed.last("round")) {
        if (*round == "half-up")
            o.fit.rounding = Rounding::HalfUp;
        else if (*round == "down")
            o.fit.rounding = Rounding::Down;
        else
            throw UsageError{"--round is half-up or down, not \"" + *round + "\""};
    }
    o.fit.shortenNames = parsed.has("shorten-names");
    o.fit.transliterate = parsed.has("transliterate");
    return request;
}

}  // namespace

// split runs first, so an unknown option is an error even beside --help. Help and version come
// before the command checks: --help works without a command, and beside an option that does not
// fit the one given. With both, help wins.
Command parseArguments(const std::vector<std::string>& args) {
    Parsed parsed = split(args);
    if (parsed.has("help")) return ShowHelp{};
    if (parsed.has("version")) return ShowVersion{};
    if (parsed.operands.empty()) throw UsageError{"a command is needed: class, close-period or export"};
    const std::string& command = parsed.operands[0];
    if (command != "class" && command != "close-period" && command != "export")
        throw UsageError{"unknown command \"" + command + "\" (class, close-period or export)"};
    // This has to come before the commands read their options: export never looks at --slot, so
    // --slot 3 would otherwise pass unnoticed there.
    checkOptionsFit(parsed, command);
    if (command == "class") return classImport(parsed);
    if (command == "close-period") {
        requireOperands(parsed, command, "a grading period number");
        // Braced initialisers are evaluated from left to right, so a bad period number is reported
        // before a missing --data.
        return ClosePeriod{wholeNumber("close-period", parsed.operands[1], 1, kLastPeriod), requireData(parsed),
                           parsed.has("replace"), waitOption(parsed)};
    }
    requireOperands(parsed, command, "a class file name");
    return ClassExport{parsed.operands[1], requireData(parsed)};
}

}  // namespace mrl::import
