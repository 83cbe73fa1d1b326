// The command line as it is read: operands, both option forms, defaults.
#include "mrlreport/arguments.h"

#include <gtest/gtest.h>

namespace mrl::report {
namespace {

TEST(Arguments, OptionsInBothFormsAndTheDefaults) {
    Arguments a = parseArguments({"period", "7", "--data=grades", "--classes", "A1,B2", "--out", "charts",
                                  "--adapter=cga", "--print-mode", "i", "--scale=what-if.txt"});
    EXPECT_EQ(a.command, Command::Period);
    EXPECT_EQ(a.period, 7);
    EXPECT_EQ(a.data, "grades");
    EXPECT_EQ(a.classes, (std::vector<std::string>{"A1", "B2"}));
    EXPECT_EQ(a.out, std::filesystem::path("charts"));
    EXPECT_EQ(a.adapter, "CGA");
    EXPECT_EQ(a.printMode, 'I');
    EXPECT_EQ(a.scale, std::filesystem::path("what-if.txt"));
    // With --out and no --format: csv and json.
    EXPECT_TRUE(a.formats.csv && a.formats.json && !a.formats.png && !a.formats.prn && !a.formats.pdf);

    Arguments b = parseArguments({"--data", ".", "year"});
    EXPECT_EQ(b.command, Command::Year);
    EXPECT_EQ(b.adapter, "VGA");
    EXPECT_EQ(b.printMode, 'E');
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
