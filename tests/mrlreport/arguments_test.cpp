// The command line as it is read: operands, both option forms, defaults.
#include "mrlreport/arguments.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace mrl::report {
namespace {

TEST(Arguments, OptionsInBothFormsAndTheDefaults) {
    Arguments a = parseArguments({"period", "7", "--data=grades", "--classes", "A1,B2", "--out", "charts",
                                  "--adapter=cga", "--print-mode", "i", "--scale=what-if.txt"});
    EXPECT_EQ(a.command, Command::Report);
    EXPECT_EQ(a.report, ReportKind::Period);
    EXPECT_EQ(a.period, 7);
    EXPECT_EQ(a.data, "grades");
    EXPECT_EQ(a.classes, (std::vector<std::string>{"A1", "B2"}));
    EXPECT_EQ(a.out, std::filesystem::path("charts"));
    EXPECT_EQ(a.adapter, "CGA");
    EXPECT_EQ(a.printMode, PrinterModel::IbmGraphics);
    EXPECT_EQ(a.scale, std::filesystem::path("what-if.txt"));
    // With --out and no --format: csv and json.
    EXPECT_TRUE(a.formats.csv && a.formats.json && !a.formats.png && !a.formats.prn && !a.formats.pdf);

    Arguments b = parseArguments({"--data", ".", "year"});
    EXPECT_EQ(b.command, Command::Report);
    EXPECT_EQ(b.report, ReportKind::Year);
    EXPECT_EQ(b.adapter, "VGA");
    EXPECT_EQ(b.printMode, PrinterModel::EpsonFx);
    EXPECT_TRUE(b.formats.json && !b.formats.csv);  // standard output: json alone

    Arguments c = parseArguments({"current", "--out", "o", "--format", "png,pdf"});
    EXPECT_TRUE(c.formats.pictures() && c.formats.printouts());
    EXPECT_FALSE(c.formats.csv || c.formats.json);

    Arguments d = parseArguments({"dump", "--", "-odd name"});
    EXPECT_EQ(d.command, Command::Dump);
    EXPECT_EQ(d.target, "-odd name");
}

}  // namespace
}  // namespace mrl::report

namespace mrl::report {
namespace {

std::string manualPage() { return testing::readFile(std::filesystem::path(MRL_BUILD_DIR) / "man/man1/mrlreport.1"); }

// Every option and exit code the program knows is in --help and in the manual page.
TEST(Arguments, EveryOptionIsInTheHelpAndTheManual) {
    const std::string help = usageText(), manual = manualPage();
    ASSERT_NE(manual.find(".SH OPTIONS"), std::string::npos);
    for (const std::string option : {"data", "classes", "out", "format", "adapter", "print-mode", "scale", "help",
                                     "version"}) {
        EXPECT_NE(help.find("--" + option), std::string::npos) << option;
        std::string roff = "\\-\\-";  // roff writes each hyphen of an option as \-
        for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(roff), std::string::npos) << roff;
    }
    for (const std::string command : {"current", "period", "year", "dump", "check"}) {
        EXPECT_NE(help.find("mrlreport " + command), std::string::npos) << command;
        EXPECT_NE(manual.find(".B mrlreport " + command), std::string::npos) << command;
    }
    EXPECT_NE(manual.find(".SH EXIT STATUS"), std::string::npos);
}

}  // namespace
}  // namespace mrl::report
