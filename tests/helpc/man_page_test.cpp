// Manual pages from help source: the man source's topics are the sections
// in their order, the program's help topics the subsections of DESCRIPTION;
// texts reach roff escaped, laid-out paragraphs stay as they are; the pages
// the build writes are valid roff and lint clean.
#include "tools/helpc/man_page.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/required_tool.h"
#include "tools/helpc/help_source.h"

namespace mrl::tk {
namespace {

HelpDocument compiled(const std::string& source) {
    std::vector<HelpSourceError> errors;
    HelpDocument doc = compileHelpSource(source, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].message);
    return doc;
}

const ManPageTitle kTitle{"mrlgraph", "1", "2026-12-24", "Marklore 1.0.0", "Marklore Manual"};

std::size_t at(const std::string& page, const std::string& text) {
    const std::size_t p = page.find(text);
    EXPECT_NE(p, std::string::npos) << "missing: " << text << "\n" << page;
    return p;
}

TEST(ManPage, SectionsInOrderWithTheHelpTopicsUnderDescription) {
    const HelpDocument man = compiled("@topic NAME\nmrlgraph - charts\n@topic Description\nIt charts.\n"
                                      "@topic SEE ALSO\nmrl_printview(1)\n");
    const HelpDocument help = compiled("@topic Welcome\nSee {the menu|Menu}.\n@topic Menu\nPick one.\n");
    const std::string page = renderManPage(kTitle, man, &help);
    // The date as man readers parse it: plain hyphens.
    EXPECT_EQ(page.find(".TH \"MRLGRAPH\" \"1\" \"2026-12-24\" \"Marklore 1.0.0\" \"Marklore Manual\"\n"),
              page.find(".TH"));
    // A heading begins the first paragraph itself: no .PP right after it.
    const std::size_t name = at(page, ".SH \"NAME\"\nmrlgraph \\- charts\n");
    const std::size_t description = at(page, ".SH \"DESCRIPTION\"\nIt charts.\n");
    const std::size_t welcome = at(page, ".SS \"Welcome\"\nSee \\fIthe menu\\fR.\n");
    const std::size_t menu = at(page, ".SS \"Menu\"\n");
    const std::size_t seeAlso = at(page, ".SH \"SEE ALSO\"\n");
    EXPECT_LT(name, description);
    EXPECT_LT(description, welcome);
    EXPECT_LT(welcome, menu);
    EXPECT_LT(menu, seeAlso);
    // Without the help document only the man source's sections are there.
    EXPECT_EQ(renderManPage(kTitle, man, nullptr).find(".SS"), std::string::npos);
}

TEST(ManPage, TextsAreEscapedForRoff) {
    struct Case {
        const char* line;
        const char* roff;
    } cases[] = {
        {"C:\\MRL\\DATA", "C:\\eMRL\\eDATA"},              // backslashes are not escapes
        {"--help and -E", "\\-\\-help and \\-E"},          // hyphens stay hyphens
        {".TH is text", "\\&.TH is text"},                 // a leading dot is no request
        {"'quoted' at the start", "\\&'quoted' at the start"},
        {"caf\x82 \xB0", "caf\xC3\xA9 \xE2\x96\x91"},      // code page 437 comes out as UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string page = renderManPage(kTitle, compiled(std::string("@topic NAME\n") + c.line + "\n"), nullptr);
        at(page, std::string(".SH \"NAME\"\n") + c.roff + "\n");
    }
}

TEST(ManPage, LaidOutParagraphsStayAsTheyAreOthersAreFilled) {
    const HelpDocument man = compiled("@topic KEYS\nThe keys:\n\n  F1      help\n  Escape  leave\n\n"
                                      "1. First,\n   then more.\n\nA plain\nparagraph.\n");
    const std::string page = renderManPage(kTitle, man, nullptr);
    at(page, ".SH \"KEYS\"\nThe keys:\n.PP\n.nf\n  F1      help\n  Escape  leave\n.fi\n");
    at(page, ".PP\n.nf\n1. First,\n   then more.\n.fi\n");
    at(page, ".PP\nA plain\nparagraph.\n");
    EXPECT_EQ(page.find(".PP\n.PP"), std::string::npos);  // no empty paragraphs
    // A section that opens with a laid-out paragraph starts it at once.
    const std::string table = renderManPage(kTitle, compiled("@topic OPTIONS\n  -h  help\n"), nullptr);
    at(table, ".SH \"OPTIONS\"\n.nf\n  \\-h  help\n.fi\n");
}

// Every manual page the build installs.
const char* const kBuiltPages[] = {"mrlgraph.1", "mrl_printview.1", "mrlimport.1", "mrlreport.1"};

// The pages the build wrote, through groff's checks: no warnings at all.
TEST(ManPage, BuiltPagesAreValidRoff) {
    ASSERT_TRUE(testing::toolInstalled("groff", "groff"));
    const testing::TempFolder tmp{"mrl-man"};
    for (const char* name : kBuiltPages) {
        SCOPED_TRACE(name);
        const std::filesystem::path page = std::filesystem::path(MRL_BUILD_DIR) / "man" / "man1" / name;
        ASSERT_TRUE(std::filesystem::exists(page));
        const std::filesystem::path warnings = tmp.root() / "warnings";
        const std::string command =
            "groff -man -Tutf8 -K utf8 -ww -z '" + page.string() + "' 2>'" + warnings.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(testing::readFile(warnings), "");
    }
}

// The pages the build wrote, through mandoc's lint: not one message, not even
// of style (a date it cannot read, a paragraph macro it skips, a long line).
TEST(ManPage, BuiltPagesLintClean) {
    const testing::TempFolder tmp{"mrl-man-lint"};
    for (const char* name : kBuiltPages) {
        SCOPED_TRACE(name);
        const std::filesystem::path page = std::filesystem::path(MRL_BUILD_DIR) / "man" / "man1" / name;
        ASSERT_TRUE(std::filesystem::exists(page));
        const std::filesystem::path messages = tmp.root() / "messages";
        const std::string command = "mandoc -Tlint '" + page.string() + "' >'" + messages.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(testing::readFile(messages), "");
    }
}

// Every option a program's --help names is in its manual page too.
TEST(ManPage, BuiltPagesListEveryOptionOfTheUsage) {
    const std::regex option(R"((?:^|[\s,\[|])(--?[A-Za-z][-A-Za-z]*|/[A-Z])\b)");
    for (const char* program : {"mrlgraph", "mrl_printview"}) {
        SCOPED_TRACE(program);
        const testing::ProgramResult usage =
            testing::runProgram(std::filesystem::path(MRL_BIN_DIR) / program, {"--help"}, MRL_BUILD_DIR, {});
        ASSERT_EQ(usage.exitCode, 0) << usage.output;
        const std::filesystem::path pageFile = std::filesystem::path(MRL_BUILD_DIR) / "man" / "man1" / program;
        // The page's text with roff's escaped hyphens as plain ones.
        const std::string roff = testing::readFile(pageFile.string() + ".1");
        std::string page;
        for (std::size_t i = 0; i < roff.size(); ++i) {
            const bool escapedHyphen = roff[i] == '\\' && i + 1 < roff.size() && roff[i + 1] == '-';
            page += escapedHyphen ? roff[++i] : roff[i];
        }
        int options = 0;
        for (std::sregex_iterator it(usage.output.begin(), usage.output.end(), option), end; it != end; ++it, ++options)
            EXPECT_NE(page.find((*it)[1].str()), std::string::npos) << (*it)[1].str() << " is not in the page";
        EXPECT_GE(options, 3);
    }
}

}  // namespace
}  // namespace mrl::tk
