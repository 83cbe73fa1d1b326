#pragma once
// A manual page (roff with the man macros) made from help source documents.
// The man source's topics are the page's sections (NAME, SYNOPSIS, ...) in
// their order; the topics of the program's own help, when given, follow as
// the subsections of the DESCRIPTION section, so the page says what the
// help window says. Within a topic empty lines part paragraphs; a paragraph
// with a line that begins with a blank (a table, a list) is shown as it is,
// any other is filled; cross-references are set in italics.
// Texts are code page 437; the page is UTF-8.
#include <string>

#include "platform/toolkit/help_file.h"

namespace mrl::tk {

struct ManPageTitle {
    std::string name;     // the program, "mrlgraph"
    std::string section;  // "1"
    std::string date;     // "2026-12-24"
    std::string source;   // "Marklore 1.0.0"
    std::string manual;   // "Marklore Manual"
};

std::string renderManPage(const ManPageTitle& title, const HelpDocument& manSource, const HelpDocument* help);

}  // namespace mrl::tk
