#pragma once
// Text from outside (a CSV cell, a name in a data file or an archive, a
// file name) on its way to a terminal or a log: every control character
// is shown as \xHH, so that none can move the cursor, retitle or recolour
// the terminal or forge a line of its own. Escaped: the C0 controls, DEL,
// and the C1 controls in their UTF-8 form (U+0080..U+009F as \xc2\xHH).
#include <string>
#include <string_view>

namespace mrl {

enum class LineEnds { Escaped, Kept };

std::string escapeControls(std::string_view text, LineEnds lineEnds = LineEnds::Escaped);

}  // namespace mrl
