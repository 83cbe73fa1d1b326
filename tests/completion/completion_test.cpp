// The bash completion of mrlreport, mrlimport and mrl_printview, as bash
// runs it: with bash-completion loaded, the function the completion file
// registers for the command is called with the words of a command line, as
// bash does on Tab, and what it offers is compared.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

// $1 the completion file, $2 where its error messages go, $3 the command
// line, $4 the cursor's place in it, $5 the index of the word being
// completed, then the words. Prints what COMPREPLY holds, one
// a line, sorted; messages on standard error other than compopt's (which
// works only when bash itself completes) come out as "error:" lines.
constexpr const char* kDriver = R"(
source /usr/share/bash-completion/bash_completion || { echo "error: no bash-completion"; exit 1; }
source "$1" || { echo "error: the completion file does not load"; exit 1; }
errors=$2 COMP_LINE=$3 COMP_POINT=$4 COMP_CWORD=$5
shift 5
COMP_WORDS=("$@")
function=$(complete -p "${1##*/}" | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
[[ -n $function ]] || { echo "error: no completion for ${1##*/}"; exit 1; }
"$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}" 2>"$errors"
grep -v 'compopt: not currently executing completion function' "$errors" | sed 's/^/error: /'
[[ ${#COMPREPLY[@]} -eq 0 ]] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
)";

struct Case {
    std::vector<std::string> words;  // "DEMO" stands for the demo data folder
    std::size_t cword;               // the word the cursor is in
    std::vector<std::string> offered;
};

std::string offeredText(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += w + "\n";
    return text;
}

class Completion : public ::testing::Test {
protected:
    // Completes in a folder holding a folder grades/, a folder out/ and a
    // file notes.csv.
    std::string complete(std::vector<std::string> words, std::size_t cword) {
        const std::filesystem::path bin(MRL_BIN_DIR), demo = std::filesystem::path(MRL_BUILD_DIR) / "demo";
        for (std::string& w : words)
            if (w == "DEMO") w = demo.string();
        // The programs by their paths in the build, so the completions' own
        // calls of mrlreport reach the built one.
        words[0] = (bin / words[0]).string();
        const std::filesystem::path completion =
            std::filesystem::path(MRL_BUILD_DIR) / "completions" / std::filesystem::path(words[0]).filename();
        // The line as typed: bash splits "--paper=a4" into three words.
        std::string line, upToCursor;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i > 0 && words[i] != "=" && words[i - 1] != "=") line += ' ';
            line += words[i];
            if (i == cword) upToCursor = line;
        }
        std::vector<std::string> args{"--norc",
                                      "--noprofile",
                                      "-c",
                                      kDriver,
                                      "bash",
                                      completion.string(),
                                      (tmp_.root() / "errors").string(),
                                      line,
                                      std::to_string(upToCursor.size()),
                                      std::to_string(cword)};
        args.insert(args.end(), words.begin(), words.end());
        const testing::ProgramResult result = testing::runProgram("/bin/bash", args, work_, {});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result.output;
    }

    const testing::TempFolder tmp_{"mrl-completion"};
    const std::filesystem::path work_ = tmp_.dir("work");

    void SetUp() override {
        tmp_.dir("work/grades");
        tmp_.dir("work/out");
        tmp_.file("work/notes.csv", "Student,Quiz 1\n");
    }
};

TEST_F(Completion, CommandsOptionsAndTheirValues) {
    const Case cases[] = {
        {{"mrlreport", "cu"}, 1, {"current"}},
        {{"mrlreport", ""}, 1, {"check", "current", "dump", "period", "year"}},
        {{"mrlreport", "current", "--da"}, 2, {"--data"}},
        {{"mrlreport", "dump", "--"}, 2, {"--help", "--version"}},  // dump takes no report options
        {{"mrlreport", "current", "--format", "csv,p"}, 3, {"csv,pdf", "csv,png", "csv,prn"}},
        {{"mrlreport", "year", "--adapter", ""}, 3, {"cga", "ega", "vga"}},
        {{"mrlimport", "class", "--da"}, 2, {"--data"}},
        {{"mrlimport", "cl"}, 1, {"class", "close-period"}},
        {{"mrlimport", "close-period", "--r"}, 2, {"--replace"}},
        {{"mrlimport", "export", "--r"}, 2, {}},  // --replace does not go with export
        {{"mrlimport", "class", "notes.csv", "--method", ""}, 4, {"points", "weighted"}},
        {{"mrlimport", "class", "notes.csv", "--round", "h"}, 4, {"half-up"}},
        {{"mrlimport", "class", "notes.csv", "--layout", "b"}, 4, {"blackboard", "brightspace"}},
        {{"mrlimport", "class", "notes.csv", "--names", ""}, 4, {"first-last", "last-first"}},
        {{"mrl_printview", "--p"}, 1, {"--paper", "--pdf"}},
        {{"mrl_printview", "--paper", "=", "l"}, 3, {"letter"}},  // bash splits --paper=l so
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " ... " + c.words[c.cword]);
        EXPECT_EQ(complete(c.words, c.cword), offeredText(c.offered));
    }
}

TEST_F(Completion, FilesAndFoldersWhereTheCommandLineTakesThem) {
    const Case cases[] = {
        {{"mrlreport", "current", "--data", ""}, 3, {"grades", "out"}},
        {{"mrlreport", "check", ""}, 2, {"grades", "out"}},
        {{"mrlreport", "dump", "n"}, 2, {"notes.csv"}},
        {{"mrlimport", "class", ""}, 2, {"grades", "notes.csv", "out"}},
        {{"mrlimport", "export", "--data", "gr"}, 3, {"grades"}},
        {{"mrl_printview", "notes.csv", "o"}, 2, {"out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " ... " + c.words[c.cword]);
        EXPECT_EQ(complete(c.words, c.cword), offeredText(c.offered));
    }
}

// The data folder's own contents: the classes its scoring index names, the
// grading periods it has summaries of (the demo data has periods 1 to 3).
TEST_F(Completion, TheDataFoldersClassesAndPeriods) {
    const std::vector<std::string> classes{"ALGEBRA1", "BIOLOGY", "CHEM", "ENGLISH9", "HISTORY"};
    const Case cases[] = {
        {{"mrlreport", "current", "--data", "DEMO", "--classes", "B"}, 5, {"BIOLOGY"}},
        {{"mrlreport", "current", "--data", "DEMO", "--classes", "ALGEBRA1,C"}, 5, {"ALGEBRA1,CHEM"}},
        {{"mrlreport", "--data", "DEMO", "period", ""}, 4, {"1", "2", "3"}},
        {{"mrlreport", "period", ""}, 2, {}},  // the current folder has no periods
        {{"mrlimport", "export", "--data", "DEMO", ""}, 4, classes},
        {{"mrlimport", "--data", "DEMO", "export", "H"}, 4, {"HISTORY"}},
        {{"mrlimport", "close-period", "--data", "DEMO", ""}, 4, {"4"}},
        {{"mrlimport", "close-period", "--replace", "--data", "DEMO", ""}, 5, {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " ... " + c.words[c.cword]);
        EXPECT_EQ(complete(c.words, c.cword), offeredText(c.offered));
    }
}

}  // namespace
}  // namespace mrl
