// Kept apart: <term.h> defines macros (lines, columns, bell, ...) that would
// clash with ordinary names elsewhere.
#include "platform/term/terminal_colours.h"

#include <curses.h>
#include <term.h>

namespace mrl {

int terminfoColorCount(int fd) {
    int status = 0;
    if (setupterm(nullptr, fd, &status) != OK) return -1;
    const int colors = tigetnum(const_cast<char*>("colors"));
    del_curterm(set_curterm(nullptr));
    return colors < 0 ? 0 : colors;
}

bool terminfoBackgroundErase(int fd) {
    int status = 0;
    if (setupterm(nullptr, fd, &status) != OK) return false;
    const int bce = tigetflag(const_cast<char*>("bce"));
    del_curterm(set_curterm(nullptr));
    return bce > 0;
}

}  // namespace mrl
