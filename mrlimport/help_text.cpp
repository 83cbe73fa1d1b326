/*
 * Joins the program's name, kMrlVersion and a line end.
 */
#include "mrlimport/help_text.h"

#include "mrl_version.h"

namespace mrl::import {

std::string versionText() { return "mrlimport (Marklore) " + std::string(kMrlVersion) + "\n"; }

}  // namespace mrl::import
