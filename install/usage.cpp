/*
 * Builds the help and version texts that main passes to answerInfoRequest before it opens the
 * terminal. Both end in a newline of their own, since main writes the answer out with fwrite and
 * adds nothing.
 */
#include "install/usage.h"

#include "mrl_version.h"

namespace mrl {

std::string installerUsage() {
    return "Usage: install [/C | /M]\n"
           "Installs the Marklore suite from the distribution folder this program is in\n"
           "(LHARC.EXE and the five archives beside it) onto a drive you choose: a\n"
           "directory of a hard disk, or blank floppy diskettes.\n"
           "\n"
           "  /C             use the colour attributes\n"
           "  /M             use the monochrome attributes\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "\n"
           "Settings:\n"
           "  MRL_DRIVES  DOS drives and their host folders, e.g. C=/;D=/srv/mrl\n"
           "              (default C=/)\n"
           "  NO_COLOR    the monochrome attributes unless /C is given\n"
           "\n"
           "The screen needs a terminal of at least 80 columns and 24 rows.\n";
}

// kMrlVersion becomes a std::string first, so that + joins the pieces as text.
std::string installerVersion() { return "install (Marklore) " + std::string(kMrlVersion) + "\n"; }

}  // namespace mrl
