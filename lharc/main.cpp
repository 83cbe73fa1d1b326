// LHARC.EXE X archive target: extracts an LHA archive into a DOS directory.
// Exit codes:
//   0  everything extracted;
//   1  some entries refused (outside the target, links, devices), the rest extracted;
//   2  not an archive, a damaged one (an entry that fails its check or ends
//      early is not written, and the extraction stops there), or one that
//      holds more than 64 MB;
//   3  wrong command line, archive or target not found;
//   4  the extraction failed: a file could not be written whole (no room, a
//      write error, a read-only file of its name); nothing half-written is
//      left and an older file of its name is kept.
// Any other code than 0 means the archive did not extract whole.
#include <sys/stat.h>

#include <csignal>

#include <cstdio>
#include <string>
#include <string_view>

#include "base/escaped_text.h"
#include "platform/dos/dos.h"
#include "lharc/extract.h"

namespace {

// Entry names come from the archive: their control characters are escaped.
void writeOut(std::string_view text) {
    const std::string shown = mrl::escapeControls(text, mrl::LineEnds::Kept);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fflush(stdout);
}

bool isDirectory(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (argc < 4 || (command != "X" && command != "x")) {
        writeOut("Usage: LHARC X archive target-directory\n");
        return 3;
    }
    // A file-size limit is a write error like a full disk, not the end of
    // the program half-way through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    // The command tail comes split at blanks: a target folder with blanks in
    // its name is the rest of the line.
    std::string archiveName = argv[2], targetName = argv[3];
    for (int i = 4; i < argc; ++i) targetName += std::string(" ") + argv[i];
    auto dos = mrl::makeHostDos();
    auto archive = dos->hostPath(archiveName);
    if (!archive || !isFile(*archive)) {
        writeOut("Archive not found: " + archiveName + "\n");
        return 3;
    }
    auto target = dos->hostPath(targetName);
    if (!target || !isDirectory(*target)) {
        writeOut("Target directory not found: " + targetName + "\n");
        return 3;
    }
    writeOut("Extracting " + archiveName + " into " + targetName + "\n");
    auto result = mrl::lharc::extractArchive(*archive, *target, writeOut);
    writeOut(std::to_string(result.extracted) + " extracted, " + std::to_string(result.refused) + " refused, " +
          std::to_string(result.failed) + " not written.\n");
    if (result.damaged) return 2;
    if (result.failed > 0) return 4;
    return result.refused > 0 ? 1 : 0;
}
