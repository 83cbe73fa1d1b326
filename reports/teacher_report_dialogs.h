#pragma once
// The reports' questions answered by the teacher on the screens: the set-up
// screen, the message boxes, the class pick list, the print question and the
// period prompt.
#include "classdata/class_data.h"
#include "reports/report_dialogs.h"
#include "shell/shell_context.h"

namespace mrl {

class TeacherReportDialogs : public ReportDialogs {
public:
    TeacherReportDialogs(ShellContext& shell, ClassData& data) : shell_(shell), data_(data) {}
    void showSetupScreen(std::string_view title) override;
    void scoringIndexNotLoaded() override;
    void noClassFile() override;
    bool chooseClasses() override;
    void choosePrintMode() override;
    bool askPeriod(std::uint8_t& period) override;
    void showError(const std::string& message) override;

protected:
    ShellContext& shell_;
    ClassData& data_;
};

// The teacher's screens with every class of the index taken as chosen, for
// runs that script the keys of everything but the pick list.
class EveryClassReportDialogs : public TeacherReportDialogs {
public:
    using TeacherReportDialogs::TeacherReportDialogs;
    bool chooseClasses() override { return true; }
};

}  // namespace mrl
