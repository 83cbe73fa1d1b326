#include "shell/command_line.h"

#include "base/text.h"

namespace mrl {

namespace {
constexpr int kTextPair = 0;
constexpr int kBannerPair = 5;
constexpr int kFirstVersionWithProgramPath = 300;  // DOS 3.0 records the running program's path

bool endsWithSeparator(const std::string& name) {
    return !name.empty() && (name.back() == '\\' || name.back() == '/');
}
}  // namespace

std::string WithBackslash(const std::string& name) {
    if (endsWithSeparator(name) || (!name.empty() && name.back() == ':')) return name;
    return name + '\\';
}

std::string DirectoryPart(const std::string& fullPath) {
    auto last = fullPath.find_last_of("\\/");
    if (last == std::string::npos) return fullPath;
    if (last > 0 && fullPath[last - 1] == ':') return fullPath.substr(0, last + 1);
    return fullPath.substr(0, last);
}

std::string NormaliseDirectory(Dos& dos, const std::string& name) {
    return DirectoryPart(dos.fullPath(WithBackslash(name)));
}

void ReadCommandLine(ShellContext& ctx, const std::vector<std::string>& args) {
    ShellSettings& s = ctx.settings;
    Dos& dos = ctx.dos;

    s.colorChoice = 0;
    std::string pending;
    bool havePending = false;
    for (const std::string& arg : args) {
        if (!arg.empty() && arg[0] == '/') {
            if (arg.size() < 2) continue;
            char c = upperCase(arg[1]);
            if (c == 'C') s.colorChoice = 1;
            if (c == 'M') s.colorChoice = 2;
        } else if (!arg.empty()) {  // an empty argument (possible on this host) names nothing
            pending = arg;
            havePending = true;
        }
    }

    s.textAttr = ctx.attr(kTextPair);
    s.bannerAttr = ctx.attr(kBannerPair);

    s.startDirectory = dos.currentDirectory(dos.currentDrive());

    if (dos.version() < kFirstVersionWithProgramPath) {
        const CountedString<79> fromEnv(dos.environment("MRL"));
        if (fromEnv.empty()) {
            s.programDirectory = s.startDirectory.view();
        } else {
            s.programDirectory = NormaliseDirectory(dos, fromEnv.str());
            if (!dos.directoryExists(s.programDirectory.str())) s.programDirectory = s.startDirectory.view();
        }
    } else {
        s.programDirectory = DirectoryPart(dos.fullPath(dos.programPath()));
    }

    s.dataDirectory = s.startDirectory.view();
    if (havePending) {
        // A full name longer than the setting holds would be kept cut, and the
        // cut name is another directory (or none): it is passed over like a
        // name of no directory.
        const std::string candidate = NormaliseDirectory(dos, pending);
        if (candidate.size() <= decltype(s.dataDirectory)::capacity && dos.directoryExists(candidate))
            s.dataDirectory = candidate;
    }

    // A failure to change is not reported: the status line shows the directory in use.
    (void)dos.changeDirectory(s.dataDirectory.str());
}

}  // namespace mrl
