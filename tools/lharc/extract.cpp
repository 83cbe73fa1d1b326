/*
 * Unpacks an LHA archive with libarchive, pairing a reader on the archive file with a writer on
 * the disk. Each header is first checked by name and type, then given a path relative to the
 * target, and only then are its data copied block by block. A refused or unwritable entry is
 * counted and the loop goes on, while damage in the archive ends it. The archive is opened before
 * the working directory changes, and writing starts only after that change. Progress goes out as
 * text lines, and the totals come back in the result.
 */
#include "tools/lharc/extract.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "tools/lharc/entry_names.h"

namespace mrl::lharc {
namespace {

struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};

// The flags restore file times and make the writer itself reject "..", absolute paths and paths
// that lead through symbolic links, behind the name check made earlier. ARCHIVE_EXTRACT_PERM is
// left out, so the process's umask still applies to the modes set in copyEntry.
constexpr int kWriteFlags = ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                            ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS;

std::string errorText(archive* a) {
    // libarchive gives null when no message was set, and a std::string must not be built from
    // null.
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown error";
}

// DOS runs any program file; here a program needs its execute permission,
// so a file that starts as a program does gets it.
bool looksLikeProgram(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size >= 4 && std::memcmp(bytes, "\x7f" "ELF", 4) == 0) return true;
    // Sizes are tested before bytes are read, so an empty or one-byte block is simply not a
    // program.
    return size >= 2 && bytes[0] == '#' && bytes[1] == '!';
}

bool isReadOnlyFile(const std::filesystem::path& path) {
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link is never judged by what it leads to. A
    // missing file gives false and can be created. Mode 0444 gives true, 0644 false, since only
    // the owner's write bit counts.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// WriteFailed concerns one entry and lets the rest go on; ReadFailed means the archive itself
// cannot be relied on and stops the run.
enum class Copy { Done, WriteFailed, ReadFailed };

// Writes the entry's header and data. The first block is read before the
// header so the file's permission can follow its content.
Copy copyEntry(archive* reader, archive* writer, archive_entry* entry, std::string& problem) {
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    // Directories have no data, so they start at ARCHIVE_EOF and pass the copy loop untouched. An
    // empty file gets the same value from its first read.
    int r = archive_entry_filetype(entry) == AE_IFREG ? archive_read_data_block(reader, &block, &size, &offset)
                                                       : ARCHIVE_EOF;
    if (r < ARCHIVE_WARN) {
        problem = errorText(reader);
        return Copy::ReadFailed;
    }
    bool isDirectory = archive_entry_filetype(entry) == AE_IFDIR;
    // The stored permissions are replaced. A file starting "#!/bin/sh" gets 0755, a text file or
    // an empty one 0644, and a directory 0755 so that it can be entered.
    archive_entry_set_perm(entry, isDirectory || (r == ARCHIVE_OK && looksLikeProgram(block, size)) ? 0755 : 0644);
    if (archive_write_header(writer, entry) < ARCHIVE_WARN) {
        problem = errorText(writer);
        // The rest of this entry's data is passed over so the reader stands at the next header.
        if (r != ARCHIVE_EOF) archive_read_data_skip(reader);
        return Copy::WriteFailed;
    }
    while (r == ARCHIVE_OK || r == ARCHIVE_WARN) {
        // The block belongs to the reader and holds only until its next read, so it is written
        // before another is fetched. The offset places it in the file.
        if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_WARN) {
            problem = errorText(writer);
            archive_read_data_skip(reader);
            return Copy::WriteFailed;
        }
        r = archive_read_data_block(reader, &block, &size, &offset);
    }
    // The loop ends on any result but OK or WARN, and only ARCHIVE_EOF means the data came through
    // whole.
    if (r != ARCHIVE_EOF) {
        problem = errorText(reader);
        return Copy::ReadFailed;
    }
    // Closing the entry can still fail, so it counts as done only after this.
    if (archive_write_finish_entry(writer) < ARCHIVE_WARN) {
        problem = errorText(writer);
        return Copy::WriteFailed;
    }
    return Copy::Done;
}

}  // namespace

ExtractResult extractArchive(const std::filesystem::path& archivePath, const std::filesystem::path& target,
                             const std::function<void(std::string_view)>& out) {
    ExtractResult result;
    auto say = [&](const std::string& line) { out(line + "\n"); };

    std::unique_ptr<archive, ReaderDeleter> reader{archive_read_new()};
    archive_read_support_format_lha(reader.get());
    archive_read_support_filter_none(reader.get());
    // Opening comes before chdir, so a relative archive path is still resolved from the caller's
    // directory.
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
    for (;;) {
        archive_entry* entry = nullptr;
        int r = archive_read_next_header(reader.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) {
            say("Damaged archive: " + errorText(reader.get()));
            result.damaged = true;
            break;
        }
        // Counted before the refusals, so an archive holding only refused entries is not reported
        // as empty.
        ++entries;
        const char* storedName = archive_entry_pathname(entry);
        std::string stored = storedName != nullptr ? storedName : "";
        auto names = namesInsideTarget(stored);
        auto type = archive_entry_filetype(entry);
        if (!names) {
            say("Refused:    " + stored + " (outside the target directory)");
            ++result.refused;
            continue;
        }
        std::string shown = dosName(*names);
        // A hard link can carry the type of a regular file, so it needs a test of its own.
        if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry) != nullptr) {
            say("Refused:    " + shown + " (not a plain file)");
            ++result.refused;
            continue;
        }
        auto relative = hostRelativePath(target, *names);
        if (type == AE_IFREG && isReadOnlyFile(target / relative)) {
            say("Not written: " + shown + " (read-only file)");
            ++result.failed;
            continue;
        }
        // The checked name takes the place of the stored one, so the writer never sees the path as
        // the archive spelled it.
        archive_entry_set_pathname(entry, relative.c_str());
        std::string problem;
        switch (copyEntry(reader.get(), writer.get(), entry, problem)) {
            case Copy::Done:
                say("Extracted:  " + shown);
                ++result.extracted;
                break;
            case Copy::WriteFailed:
                say("Not written: " + shown + " (" + problem + ")");
                ++result.failed;
                break;
            case Copy::ReadFailed:
                // A file whose data did not check out is not left half written.
                archive_write_finish_entry(writer.get());
                if (type == AE_IFREG) ::unlink(relative.c_str());
                say("Damaged:    " + shown + " (" + problem + ")");
                result.damaged = true;
                break;
        }
        // The break inside the switch leaves only the switch; this one leaves the entry loop.
        if (result.damaged) break;
    }
    if (entries == 0 && !result.damaged) {
        say("The archive holds no files");
        result.damaged = true;
    }
    return result;
}

}  // namespace mrl::lharc
