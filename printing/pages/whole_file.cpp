/*
 * Writes a file through a caller's function under a temporary name, then renames it over the real
 * one.
 */
#include "printing/pages/whole_file.h"

#include <unistd.h>

namespace mrl {

std::string cannotWrite(const std::filesystem::path& file) {
    std::string message = "cannot write ";
    message += file.string();
    return message;
}

std::string writeWholeFile(const std::filesystem::path& file, const std::function<std::string(std::FILE*)>& write) {
    std::filesystem::path temporary = file;
    temporary += ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) return cannotWrite(file);
    std::string error = write(out);
    // Closing flushes what is still buffered, so it can fail after write succeeded; an earlier
    // reason is kept.
    if (std::fclose(out) != 0 && error.empty()) error = cannotWrite(file);
    if (error.empty() && std::rename(temporary.c_str(), file.c_str()) != 0) error = cannotWrite(file);
    if (!error.empty()) ::unlink(temporary.c_str());
    return error;
}

}  // namespace mrl
