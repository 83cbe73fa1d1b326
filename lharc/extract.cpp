#include "lharc/extract.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "lharc/entry_names.h"

namespace mrl::lharc {
namespace {

struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};

constexpr int kWriteFlags = ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                            ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS;

std::string errorText(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown error";
}

// DOS runs any program file; here a program needs its execute permission,
// so a file that starts as a program does gets it.
bool looksLikeProgram(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size >= 4 && std::memcmp(bytes, "\x7f" "ELF", 4) == 0) return true;
    return size >= 2 && bytes[0] == '#' && bytes[1] == '!';
}

bool isReadOnlyFile(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// Reads the whole data of an entry, so that nothing is written for an entry
// whose data fails its check (a warning from the reader is the CRC) or ends
// before the size its header declares. `budget` is what the extraction may
// still take in all; an entry beyond it is refused before it is kept.
bool readEntryData(archive* reader, archive_entry* entry, std::string& data, std::size_t budget, std::string& problem) {
    if (archive_entry_size_is_set(entry) && static_cast<std::uint64_t>(archive_entry_size(entry)) > budget) {
        problem = "more than " + std::to_string(kMaxExtractedBytes >> 20) + " MB in all";
        return false;
    }
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        int r = archive_read_data_block(reader, &block, &size, &offset);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK) {
            problem = errorText(reader);
            return false;
        }
        if (offset < 0 || static_cast<std::uint64_t>(offset) + size > budget) {
            problem = "more than " + std::to_string(kMaxExtractedBytes >> 20) + " MB in all";
            return false;
        }
        auto end = static_cast<std::size_t>(offset) + size;
        if (data.size() < end) data.resize(end);
        if (size > 0) std::memcpy(data.data() + offset, block, size);
    }
    if (archive_entry_size_is_set(entry) && static_cast<la_int64_t>(data.size()) != archive_entry_size(entry)) {
        problem = "its data ends after " + std::to_string(data.size()) + " of " +
                  std::to_string(archive_entry_size(entry)) + " bytes";
        return false;
    }
    return true;
}

// A temporary name in the entry's own folder, which no file of an archive has.
std::filesystem::path temporaryName(const std::filesystem::path& relative) {
    static int counter = 0;
    return relative.parent_path() / ("LHARC" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".$$$");
}

// Writes a checked entry; false with the writer's reason when it cannot. A
// file is written whole under a temporary name in its folder and then
// renamed over its final name, so an older file of that name stays as it
// was until the new one is complete, and a failed write leaves nothing.
bool writeEntry(archive* writer, archive_entry* entry, const std::filesystem::path& relative, const std::string& data,
                std::string& problem) {
    const bool isDirectory = archive_entry_filetype(entry) == AE_IFDIR;
    archive_entry_set_perm(entry, isDirectory || looksLikeProgram(data.data(), data.size()) ? 0755 : 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
    const std::filesystem::path written = isDirectory ? relative : temporaryName(relative);
    archive_entry_set_pathname(entry, written.c_str());
    bool ok = archive_write_header(writer, entry) >= ARCHIVE_WARN;
    if (ok && !data.empty()) ok = archive_write_data(writer, data.data(), data.size()) == static_cast<la_ssize_t>(data.size());
    if (ok) ok = archive_write_finish_entry(writer) >= ARCHIVE_WARN;
    if (!ok) {
        problem = errorText(writer);
        if (problem == "unknown error") problem = std::strerror(errno);
    }
    if (ok && !isDirectory && ::rename(written.c_str(), relative.c_str()) != 0) {
        problem = std::strerror(errno);
        ok = false;
    }
    if (!ok && !isDirectory) ::unlink(written.c_str());
    return ok;
}

// Whether a folder on the way to the entry is a symbolic link, which could
// lead out of the target.
bool throughLink(const std::filesystem::path& relative) {
    std::filesystem::path folder;
    for (const auto& part : relative.parent_path()) {
        folder /= part;
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return true;
    }
    return false;
}

}  // namespace

ExtractResult extractArchive(const std::filesystem::path& archivePath, const std::filesystem::path& target,
                             const std::function<void(std::string_view)>& out) {
    ExtractResult result;
    auto say = [&](const std::string& line) { out(line + "\n"); };

    std::unique_ptr<archive, ReaderDeleter> reader{archive_read_new()};
    archive_read_support_format_lha(reader.get());
    archive_read_support_filter_none(reader.get());
    if (archive_read_open_filename(reader.get(), archivePath.c_str(), 16384) != ARCHIVE_OK) {
        say("Not an LHA archive: " + errorText(reader.get()));
        result.damaged = true;
        return result;
    }
    if (::chdir(target.c_str()) != 0) {
        say("Cannot enter the target directory");
        result.failed = 1;
        return result;
    }
    std::unique_ptr<archive, WriterDeleter> writer{archive_write_disk_new()};
    archive_write_disk_set_options(writer.get(), kWriteFlags);
    archive_write_disk_set_standard_lookup(writer.get());

    int entries = 0;
    std::size_t taken = 0;  // data bytes of the entries so far
    for (;;) {
        archive_entry* entry = nullptr;
        int r = archive_read_next_header(reader.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) {
            say("Damaged archive: " + errorText(reader.get()));
            result.damaged = true;
            break;
        }
        ++entries;
        const char* storedName = archive_entry_pathname(entry);
        std::string stored = storedName != nullptr ? storedName : "";
        auto names = namesInsideTarget(stored);
        auto type = archive_entry_filetype(entry);
        if (!names) {
            say("Refused:    " + printableName(stored) + " (outside the target directory)");
            ++result.refused;
            continue;
        }
        std::string shown = printableName(dosName(*names));
        if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry) != nullptr) {
            say("Refused:    " + shown + " (not a plain file)");
            ++result.refused;
            continue;
        }
        auto relative = hostRelativePath(target, *names);
        if (throughLink(relative)) {
            say("Refused:    " + shown + " (a link on the way)");
            ++result.refused;
            continue;
        }
        if (type == AE_IFREG && isReadOnlyFile(target / relative)) {
            say("Not written: " + shown + " (read-only file)");
            ++result.failed;
            continue;
        }
        std::string data, problem;
        if (type == AE_IFREG && !readEntryData(reader.get(), entry, data, kMaxExtractedBytes - taken, problem)) {
            say("Damaged:    " + shown + " (" + problem + ")");
            result.damaged = true;
            break;
        }
        taken += data.size();
        if (writeEntry(writer.get(), entry, relative, data, problem)) {
            say("Extracted:  " + shown);
            ++result.extracted;
        } else {
            say("Not written: " + shown + " (" + problem + ")");
            ++result.failed;
        }
    }
    if (entries == 0 && !result.damaged) {
        say("The archive holds no files");
        result.damaged = true;
    }
    return result;
}

}  // namespace mrl::lharc
