/*
 * Resolves a path with std::filesystem::canonical, reporting an unresolvable one through `error`.
 */
#include "platform/datafolder/folder_path.h"

namespace mrl::datafolder {

std::filesystem::path resolveDataFolder(const std::filesystem::path& given, std::error_code& error) {
    return std::filesystem::canonical(given, error);
}

}  // namespace mrl::datafolder
