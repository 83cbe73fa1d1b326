/*
 * Gathers the three port settings and works out what each leads to. The texts are stored
 * unexamined; lptTarget interprets one when asked, looking at the file system at that moment, so
 * the answer can change between calls.
 */
#include "platform/printer/lpt_settings.h"

#include <sys/stat.h>

#include <cstdlib>

namespace mrl {

LptSettings lptSettingsFrom(const std::function<std::optional<std::string>(const std::string&)>& lookup,
                            const std::filesystem::path& startDirectory) {
    LptSettings s;
    s.startDirectory = startDirectory;
    for (int i = 0; i < 3; ++i)
        if (auto v = lookup("MRL_LPT" + std::to_string(i + 1))) s.ports[static_cast<std::size_t>(i)] = *v;
    // An empty value counts as not set, so it too gets the default; the other two ports stay
    // unset.
    if (s.ports[0].empty()) s.ports[0] = "LPT1.PRN";
    return s;
}

LptSettings lptSettingsFromHost() {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return lptSettingsFrom(
        [](const std::string& name) -> std::optional<std::string> {
            if (const char* v = std::getenv(name.c_str())) return std::string(v);
            return std::nullopt;
        },
        ec ? std::filesystem::path("/") : cwd);
}

LptTarget lptTarget(const LptSettings& settings, int port) {
    LptTarget t;
    if (port < 0 || port > 2) return t;
    const auto& setting = settings.ports[static_cast<std::size_t>(port)];
    if (setting.empty()) return t;
    if (setting.front() == '|') {
        t.kind = LptKind::Pipe;
        t.command = setting.substr(1);
        return t;
    }
    std::filesystem::path p{setting};
    t.path = p.is_absolute() ? p : settings.startDirectory / p;
    struct stat st {};
    // stat follows symbolic links, so a link to a character device counts as a device. A path that
    // does not exist yet becomes a plain file.
    const bool found = ::stat(t.path.c_str(), &st) == 0;
    t.kind = found && S_ISCHR(st.st_mode) ? LptKind::Device : found && S_ISFIFO(st.st_mode) ? LptKind::Fifo : LptKind::File;
    return t;
}

}  // namespace mrl
