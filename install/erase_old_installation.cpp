/*
 * Runs one directory search per old-file pattern, erasing matches as they are found and counting
 * the erasures that succeed.
 */
#include "install/erase_old_installation.h"

#include <cstdint>
#include <string>

namespace mrl {

void EraseOldInstallation(ShellContext& ctx, char targetDrive, std::string_view targetDir) {
    CountedString<79> basePath{std::string(1, targetDrive) + ":" + std::string(targetDir)};
    // The root already ends in a backslash; without one, "C:\MRL" and "MRL*.COM" would join into
    // "C:\MRLMRL*.COM".
    if (basePath.empty() || basePath.view().back() != '\\') basePath = basePath.str() + "\\";

    std::uint16_t count = 0;
    for (const auto& pattern : OldFilePatterns()) {
        SearchRec rec;
        int status = ctx.dos.findFirst(basePath.str() + pattern.str(), attr::Any, rec);
        while (status == doserr::Ok) {
            if (ctx.dos.erase(basePath.str() + rec.name) == doserr::Ok) ++count;
            status = ctx.dos.findNext(rec);
        }
    }

    std::string line = count > 0 ? std::to_string(count) + " files erased." : "No files were erased.";
    ctx.screen().write(1, 11, line, ctx.settings.textAttr);
}

}  // namespace mrl
