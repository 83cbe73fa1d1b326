/*
 * Looks through the arguments in order and turns the first help or version request into an ending
 * that is returned as a value, not thrown.
 */
#include "base/info_request.h"

namespace mrl {

InfoRequest infoRequestOf(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        // Whole arguments are compared, so "-hV" or "--help=all" is no request.
        if (a == "--help" || a == "-h") return InfoRequest::Help;
        if (a == "--version" || a == "-V") return InfoRequest::Version;
    }
    return InfoRequest::None;
}

std::optional<ProgramExit> answerInfoRequest(const std::vector<std::string>& args, const std::string& usage,
                                             const std::string& version) {
    switch (infoRequestOf(args)) {
        case InfoRequest::Help: return ProgramExit{0, usage, ""};
        case InfoRequest::Version: return ProgramExit{0, version, ""};
        case InfoRequest::None: break;
    }
    return std::nullopt;
}

}  // namespace mrl
