#pragma once
// A change of several files of a folder that no reader and no crash can see
// half done: each new file is written whole under a temporary name and
// flushed, a small journal naming the renames is flushed into place, the
// renames are made, the folder is flushed and the journal removed. A journal
// left by a process that died is carried out by the next writer before
// anything else; until then a reader reads the files it names in their new
// state (the temporary file where the rename is still to come). No hard
// links: the folder may be on a FAT stick.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mrl::datafolder {

inline constexpr std::string_view kJournalFileName = ".mrlimport-journal";
// Every temporary file of a commit (the journal's own too) begins so.
inline constexpr std::string_view kTemporaryPrefix = ".mrlimport-new-";

// A rename of the journal: names of files in the folder, no paths.
struct Rename {
    std::string from;  // a temporary name
    std::string to;
};

struct JournalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A fresh temporary name (kTemporaryPrefix and ten random letters).
std::string temporaryName();

// Writes `bytes` to a new temporary file of `dir` and flushes it to disk;
// returns its name. Throws JournalError.
std::string writeTemporary(const std::filesystem::path& dir, std::string_view bytes);

// Flushes the folder's entries (renames, new and removed names) to disk.
void syncFolder(const std::filesystem::path& dir);

// The journal's renames; nullopt when the folder has none. Throws
// JournalError when it is there and cannot be read or is not a journal.
std::optional<std::vector<Rename>> readJournal(const std::filesystem::path& dir);

// Makes the renames as one change (journal, renames, journal removed), with
// SIGINT, SIGTERM and SIGHUP held off until it is done. Throws JournalError
// when the journal cannot be written (nothing is renamed then) or a rename
// fails (the journal stays, and the next writer finishes the change).
void commitRenames(const std::filesystem::path& dir, const std::vector<Rename>& renames);

// What a writer does first, under the exclusive lock: finishes a journal
// left behind and removes the temporary files no journal names (a run that
// died before its journal was whole). Returns whether there was a journal.
// Throws JournalError.
bool recoverFolder(const std::filesystem::path& dir);

// Whether the folder holds a journal or temporary files: what
// recoverFolder would act on.
bool needsRecovery(const std::filesystem::path& dir);

// The file a reader opens for `name` in `dir` while a journal is left
// there: the temporary that holds its new state when the journal names a
// rename to it (names compared without regard to case, as the readers look
// files up) and that rename is still to come; nullopt otherwise.
std::optional<std::filesystem::path> journalledFile(const std::filesystem::path& dir, std::string_view name);

}  // namespace mrl::datafolder
