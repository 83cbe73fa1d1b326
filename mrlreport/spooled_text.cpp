/*
 * Gathers text in memory and moves it to a temporary file once it would pass 4 MiB; copyTo() then
 * plays back whichever of the two holds the document.
 */
#include "mrlreport/spooled_text.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "mrlreport/output_files.h"

namespace mrl::report {

namespace {

// Far above the document of any real folder (15 classes of at most 45
// students each).
constexpr std::size_t kHeldInMemory = 4u << 20;

}  // namespace

void SpooledText::append(std::string_view text) {
    // Once the file exists even short pieces go there, which keeps the text in order.
    if (!file_ && memory_.size() + text.size() <= kHeldInMemory) {
        memory_.append(text);
        return;
    }
    if (!file_) {
        file_.reset(std::tmpfile());
        if (!file_ || std::fwrite(memory_.data(), 1, memory_.size(), file_.get()) != memory_.size())
            throw OutputError(std::string("standard output: no room to hold the document: ") + std::strerror(errno));
        // Swapping with an empty string gives the buffer back; clear() could keep its capacity.
        std::string().swap(memory_);
    }
    if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size())
        throw OutputError(std::string("standard output: no room to hold the document: ") + std::strerror(errno));
}

bool SpooledText::copyTo(std::ostream& out) {
    if (!file_) {
        out << memory_;
        return true;
    }
    if (std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) return false;
    std::vector<char> buffer(1u << 16);
    while (out) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file_.get());
        if (n == 0) break;
        out.write(buffer.data(), static_cast<std::streamsize>(n));
    }
    // A count of zero means end of file or a read error, and only ferror() tells them apart.
    return std::ferror(file_.get()) == 0;
}

}  // namespace mrl::report
