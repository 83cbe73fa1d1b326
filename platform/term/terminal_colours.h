#pragma once
// What the terminal description (terminfo, by TERM) says about colours.

namespace mrl {

// The number of colours of the terminal on `fd`: terminfo "colors"; 0 when
// the description names none; -1 when there is no description to read.
int terminfoColorCount(int fd);

// True when the terminal on `fd` erases in the current background colour
// (terminfo "bce"); false when it does not or there is no description.
bool terminfoBackgroundErase(int fd);

}  // namespace mrl
