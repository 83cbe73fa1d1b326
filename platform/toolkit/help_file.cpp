/*
 * Reads a help file up to a size limit and decodes it, giving each outcome as a toolkit status
 * code; running out of memory on the way is caught and becomes a status too.
 */
#include "platform/toolkit/help_file.h"

#include <new>

#include "base/small_file.h"
#include "platform/toolkit/status.h"

namespace mrl::tk {

std::uint16_t decodeHelpFile(std::string_view bytes, HelpDocument& out) {
    return formats::help::decode(bytes, out) ? status::Ok : status::NotAHelpFile;
}

std::uint16_t readHelpFile(const std::filesystem::path& file, HelpDocument& out) {
    try {
        const SmallFile read = readSmallFile(file.c_str(), formats::help::kMaxHelpFileSize);
        if (read.result == SmallFileResult::NotFound) return status::FileNotFound;
        // Any other result that is not a completed read is reported as AccessDenied.
        if (read.result != SmallFileResult::Read) return status::AccessDenied;
        if (read.bytes.size() > formats::help::kMaxHelpFileSize) return status::OutOfMemory;
        return tk::decodeHelpFile(read.bytes, out);
    } catch (const std::bad_alloc&) {
        return status::OutOfMemory;
    }
}

}  // namespace mrl::tk
