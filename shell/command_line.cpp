#include "shell/command_line.h"

#include "base/text.h"
#include "platform/datafolder/folder_path.h"

#include <filesystem>
#include <system_error>

namespace mrl {

namespace {
constexpr int kTextPair = 0;
constexpr int kBannerPair = 5;
constexpr int kFirstVersionWithProgramPath = 300;  // DOS 3.0 records the running program's path

bool endsWithSeparator(const std::string& name) {
    return !name.empty() && (name.back() == '\\' || name.back() == '/');
}

// A folder of the host written the Linux way ("/home/ann/grades"), not a
// switch: longer than a two-character switch, and either an existing host
// folder or a path with a second slash (a folder mistyped is then named in
// the start-up message instead of passing over as a switch).
bool isHostFolderArgument(const std::string& arg) {
    if (arg.size() <= 2 || arg[0] != '/') return false;
    if (arg.find('/', 1) != std::string::npos) return true;
    std::error_code error;
    return std::filesystem::is_directory(arg, error);
}

// The host path of a folder argument as written, for the kernel to resolve:
// a host folder, a name relative to the current directory, or a DOS path
// from a drive's root ("C:\grades", "\grades"), its backslashes as
// slashes. nullopt for what only DOS can read (a name relative to another
// drive's current directory).
std::optional<std::filesystem::path> hostFormOf(Dos& dos, const std::string& arg) {
    if (arg[0] == '/') return std::filesystem::path(arg);
    std::string rest = arg;
    std::string from = dos.currentDirectory(dos.currentDrive());
    if (arg.size() >= 2 && arg[1] == ':') {
        if (arg.size() < 3 || arg[2] != '\\') return std::nullopt;
        from = arg.substr(0, 2) + "\\";
        rest = arg.substr(3);
    } else if (arg[0] == '\\') {
        from = std::string(1, dos.currentDrive()) + ":\\";
        rest = arg.substr(1);
    }
    const auto base = dos.hostPath(from);
    if (!base) return std::nullopt;
    for (char& c : rest)
        if (c == '\\') c = '/';
    return *base / rest;  // the command line is the host's text already
}

// The DOS form of the folder the argument names, found as every program of
// the suite finds its data folder (the kernel's resolution: "link\.." is
// the folder above where the link leads). nullopt when the kernel does not
// find it: DOS then finds it its own way (names in another case). An empty
// string: the folder is on no DOS drive.
std::optional<std::string> kernelResolved(Dos& dos, const std::string& arg) {
    const auto host = hostFormOf(dos, arg);
    if (!host) return std::nullopt;
    std::error_code error;
    const std::filesystem::path resolved = datafolder::resolveDataFolder(*host, error);
    if (error) return std::nullopt;
    return dos.dosPath(resolved).value_or("");
}

// Why a normalised data directory cannot be used; empty when it can (it is
// then the current directory).
std::string whyUnusable(Dos& dos, const std::string& directory, std::size_t capacity) {
    if (directory.size() > capacity) return "name too long (" + std::to_string(capacity) + " characters at most)";
    if (!dos.directoryExists(directory)) return dos.attributes(directory) ? "not a folder" : "no such folder";
    if (!dos.changeDirectory(directory)) return "cannot be entered";
    return {};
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
    ctx.unusedDataDirectory.reset();
    std::string pending;
    bool havePending = false;
    for (const std::string& arg : args) {
        if (!arg.empty() && arg[0] == '/' && !isHostFolderArgument(arg)) {
            if (arg.size() < 2) continue;
            char c = upperCase(arg[1]);
            if (c == 'C') s.colorChoice = 1;
            if (c == 'M') s.colorChoice = 2;
        } else if (!arg.empty()) {  // an empty argument (possible on this host) names nothing
            pending = arg;
            havePending = true;
        }
    }

    // The colour switch wins over a wish for monochrome from the surroundings (NO_COLOR).
    if (s.colorChoice == 1) ctx.console.display().colourChosen();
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
        // A host folder is taken in its DOS form from here on.
        std::string dosForm = pending;
        std::string reason;
        if (const auto resolved = kernelResolved(dos, pending)) {
            if (resolved->empty()) reason = "not on a DOS drive (see MRL_DRIVES)";
            else dosForm = *resolved;
        } else if (pending[0] == '/') {
            const auto onDrive = dos.dosPath(std::filesystem::path(pending).lexically_normal());
            if (onDrive)
                dosForm = *onDrive;
            else
                reason = "not on a DOS drive (see MRL_DRIVES)";
        }
        // A full name longer than the setting holds would be kept cut, and the
        // cut name is another directory (or none): it is passed over like a
        // name of no directory.
        if (reason.empty()) {
            const std::string candidate = NormaliseDirectory(dos, dosForm);
            reason = whyUnusable(dos, candidate, decltype(s.dataDirectory)::capacity);
            if (reason.empty()) s.dataDirectory = candidate;
        }
        if (!reason.empty()) ctx.unusedDataDirectory = UnusedDataDirectory{utf8ToCp437(pending), reason};
    }

    // A failure to change is not reported: the status line shows the directory in use.
    (void)dos.changeDirectory(s.dataDirectory.str());
}

}  // namespace mrl
