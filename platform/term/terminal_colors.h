#pragma once
// What the terminal description (terminfo, by TERM) says about colours.

namespace mrl {

// The number of colours of the terminal on `fd`: terminfo "colors"; 0 when
// the description names none; -1 when there is no description to read.
int terminfoColorCount(int fd);

}  // namespace mrl
