/*
 * Both answers come from the virtual services alone, so replacing one changes them too.
 */
#include "platform/dos/dos.h"

#include "platform/dos/dos_path.h"

namespace mrl {

bool Dos::fileExists(const std::string& path) {
    auto a = attributes(path);
    return a && (*a & (attr::Directory | attr::VolumeLabel)) == 0;
}

bool Dos::directoryExists(const std::string& path) {
    auto drive = dospath::driveOf(path);
    // For a bare "C:" the drive itself is tested: currentDirectory gives empty text when it is
    // invalid.
    if (drive && path.size() == 2) return !currentDirectory(*drive).empty();
    auto a = attributes(path);
    if (!a) return false;
    bool root = drive && path.size() == 3 && dospath::isSeparator(path[2]);
    return root || path == ".." || (*a & attr::Directory) != 0;
}

}  // namespace mrl
