#include "mrlimport/help_text.h"

#if __has_include("mrl_version.h")
#include "mrl_version.h"
#define MRLIMPORT_VERSION kMrlVersion
#else
#define MRLIMPORT_VERSION MRLIMPORT_FALLBACK_VERSION
#endif

namespace mrl::import {

std::string versionText() { return "mrlimport (Marklore) " + std::string(MRLIMPORT_VERSION) + "\n"; }

}  // namespace mrl::import
