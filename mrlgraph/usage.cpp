/*
 * Builds the texts main answers --help and --version with, before run opens the terminal. They
 * read no settings: the defaults named here are plain text, so a default changed elsewhere in the
 * program has to be changed here as well.
 */
#include "mrlgraph/usage.h"

#include "mrl_version.h"

namespace mrl {

std::string mrlgraphUsage() {
    // A doubled backslash prints as one. With the default C=/ the first two examples name the same
    // folder: C:\home\ann\grades is /home/ann/grades on the host.
    return "Usage: mrlgraph [/C | /M] [DIRECTORY]\n"
           "Bar charts of how many students earn each letter grade in a teacher's classes.\n"
           "\n"
           "DIRECTORY is the folder of the grade files: a DOS path (C:\\home\\ann\\grades),\n"
           "a folder of this computer (/home/ann/grades), or a name relative to the\n"
           "current folder (grades, ..\\grades). Without one the current folder is used.\n"
           "\n"
           "  /C             use the colour attributes\n"
           "  /M             use the monochrome attributes\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "\n"
           "Settings:\n"
           "  MRL_DRIVES        DOS drives and their host folders (default C=/)\n"
           "  MRL_LPT1..MRL_LPT3  printer device, plain file or |command\n"
           "                    (LPT1 default: LPT1.PRN in the start-up folder)\n"
           "  MRL_ADAPTER       VGA (default), EGA or CGA\n"
           "  MRL_GRAPHICS      kitty, sixel or blocks, instead of asking the terminal\n"
           "  MRL_SNAPSHOT_DIR  also keep every chart shown as a PNG there\n"
           "  MRL_MOUSE         off: no mouse\n"
           "  NO_COLOR          the monochrome attributes unless /C is given\n"
           "\n"
           "Files: MRLGRAPH.HLP, EGAVGA.BGI, CGA.BGI and PRINTER.MRL beside the program;\n"
           "Scoring.!!!, the class grading files and YearEnd.!NN in DIRECTORY.\n"
           "The screen needs a terminal of at least 80 columns and 24 rows; on 24 rows it\n"
           "is moved by one row to keep the row in use in view, an arrow in the last\n"
           "column pointing to the row out of view.\n";
}

// The newline belongs to the text because main prints with fputs, which adds none.
std::string mrlgraphVersion() { return "mrlgraph (Marklore) " + std::string(kMrlVersion) + "\n"; }

}  // namespace mrl
