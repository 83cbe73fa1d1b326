#pragma once
// The help compiler's reading of help source text into a help document.
//
// Help source (the help compiler's input), one directive or text line a line:
//   ; comment              ignored
//   @topic <name>          starts a topic; the lines up to the next @topic are its text
//   {text|Topic name}      a cross-reference showing text, leading to the named topic
//   {Topic name}           a cross-reference showing the topic's name
//   {{ and }}              literal braces
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/help_file.h"

namespace mrl::tk {

struct HelpSourceError {
    int line = 0;  // 1-based source line
    std::string message;
};

// Compiles help source; on errors (unknown topic in a reference, unbalanced
// braces, text before the first topic, duplicate topic names, lines wider than
// kHelpLineWidth, no topics) the errors are listed and the document is
// incomplete.
HelpDocument compileHelpSource(std::string_view source, std::vector<HelpSourceError>& errors);

}  // namespace mrl::tk
