#pragma once
// Reading the help file (its layout: formats/help_file_format.h) with the
// toolkit's status codes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "formats/help_file_format.h"

namespace mrl::tk {

using formats::help::HelpDocument;
using formats::help::HelpLine;
using formats::help::HelpRef;
using formats::help::HelpTopic;
using formats::help::kHelpLineWidth;
using formats::help::kHelpSignature;

// Reads a help file; the status is 0, FileNotFound, AccessDenied,
// OutOfMemory (file too large) or NotAHelpFile.
std::uint16_t readHelpFile(const std::filesystem::path& file, HelpDocument& out);
// Decodes a help file's bytes: 0 or NotAHelpFile.
std::uint16_t decodeHelpFile(std::string_view bytes, HelpDocument& out);
// The bytes of a help file holding the document.
inline std::string encodeHelpFile(const HelpDocument& doc) { return formats::help::encode(doc); }

}  // namespace mrl::tk
