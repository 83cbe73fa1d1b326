#pragma once
// How a whole program run in-process ended: through one of the programs' own
// exits (a normal end with its exit code, the fatal error report, the
// graphics kernel's message, the run time's error report), or through
// something else, which is always a fault.
#include <exception>
#include <functional>
#include <string>

#include "base/program_exit.h"

namespace mrl::testing {

struct RunEnding {
    enum class Kind { NormalEnd, ErrorReport, GraphicsError, RuntimeError, Fault } kind = Kind::Fault;
    int code = -1;
    std::string text;  // what the run wrote on ending, or what went wrong

    [[nodiscard]] bool isProgramExit() const { return kind != Kind::Fault; }
    [[nodiscard]] std::string describe() const {
        static const char* const kNames[] = {"normal end", "error report", "graphics error", "run-time error", "FAULT"};
        return std::string(kNames[static_cast<int>(kind)]) + " " + std::to_string(code);
    }
};

// Runs the program and sorts out how it ended.
inline RunEnding runToEnd(const std::function<int()>& program) {
    RunEnding ending;
    try {
        ending.code = program();
        ending.kind = RunEnding::Kind::NormalEnd;
    } catch (const ProgramExit& e) {
        ending.code = e.code;
        ending.text = e.stdoutText + e.stderrText;
        const std::string runtime = "Runtime error " + std::to_string(e.code) + ": " + runtimeErrorText(e.code) + "\n";
        if (e.code == 0 && e.stderrText.empty())
            ending.kind = RunEnding::Kind::ErrorReport;
        else if (e.code == 1 && !e.stdoutText.empty())
            ending.kind = RunEnding::Kind::GraphicsError;
        else if (e.code >= 100 && e.stderrText.rfind(runtime, 0) == 0)
            ending.kind = RunEnding::Kind::RuntimeError;
        else
            ending.text = "an ending of no known kind: code " + std::to_string(e.code) + ", " + ending.text;
    } catch (const std::exception& e) {
        ending.text = e.what();
    } catch (...) {
        ending.text = "an exception of unknown type";
    }
    return ending;
}

}  // namespace mrl::testing
