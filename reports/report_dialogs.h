#pragma once
// Everything a report asks of the person (or program) that runs it: the
// set-up screen, why there is nothing to read, the class choice, the print
// question, the period and the error box. A teacher's runs answer them on
// the screens (TeacherReportDialogs); a batch run answers them from its
// command line and turns the messages into notes or failures.
#include <cstdint>
#include <string>
#include <string_view>

namespace mrl {

class ReportDialogs {
public:
    virtual ~ReportDialogs() = default;
    // The set-up screen: the product name and the report's title.
    virtual void showSetupScreen(std::string_view title) = 0;
    // The scoring index did not load; the report ends after this.
    virtual void scoringIndexNotLoaded() = 0;
    // The scoring index loaded: its scale is what the report grades with.
    virtual void scoringIndexLoaded() {}
    // The index names no class grading file; the report ends after this.
    virtual void noClassFile() = 0;
    // The choice of classes among the used slots; false when it was abandoned.
    virtual bool chooseClasses() = 0;
    // Whether (and on which printer) charts may be printed: sets the print mode.
    virtual void choosePrintMode() = 0;
    // The breakdown report's period, 1..12; false: no period chosen.
    virtual bool askPeriod(std::uint8_t& period) = 0;
    // A problem the teacher acknowledges in the error box.
    virtual void showError(const std::string& message) = 0;
};

}  // namespace mrl
