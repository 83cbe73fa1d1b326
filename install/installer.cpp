/*
 * Carries one installation from the introduction to the closing instructions. runInstaller resets
 * the InstallerRun, moves to the program directory and starts Installer, whose steps return false
 * to end the run. The steps share their results through InstallerRun: chooseTarget settles drive,
 * directory and erasePending, removal acts on them, and the archive steps extract to that target.
 * The exit code depends on failedArchive alone, so a cancelled run, a missing file or a lack of
 * space still returns 0.
 */
#include "install/installer.h"

#include "install/erase_old_installation.h"
#include "install/installer_prompts.h"
#include "install/installer_screens.h"
#include "shell/command_line.h"
#include "shell/dialogs.h"

namespace mrl {

std::string InstallerRun::targetPath() const { return std::string(1, targetDrive) + ":" + targetDir.str(); }

std::string InstallerRun::archiverTarget() const {
    std::string path = targetPath();
    // The path holds at least the drive and colon, so back() is valid. An empty directory gives
    // "A:\".
    if (path.back() != '\\') path += '\\';
    return path;
}

std::string NormaliseTargetDir(std::string typed, const std::string& currentDirectoryOfDrive) {
    // An invalid drive has no current directory: its root is taken.
    if (typed.empty()) typed = currentDirectoryOfDrive.size() > 2 ? currentDirectoryOfDrive.substr(2) : "";
    // Also turns a still empty answer into the root, so the result is never empty and starts with
    // a backslash.
    if (typed.empty() || typed.front() != '\\') typed.insert(0, 1, '\\');
    if (typed.size() > 1 && typed.back() == '\\') typed.pop_back();
    return typed;
}

std::string shellQuoted(const std::string& path) {
    // An empty path does not count as plain: it has to become '' or the shell would see no word at
    // all.
    const bool plain = !path.empty() && path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                               "0123456789/._-+,:@%") == std::string::npos;
    if (plain) return path;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

namespace {

// One installation run; every step answers whether the run goes on.
class Installer {
public:
    Installer(ShellContext& ctx, InstallerRun& run) : ctx_(ctx), run_(run) {}

    void run() {
        if (!introduction() || !distributionPresent()) return;
        targetExplanation();
        // chooseTarget must run before removal, which reads the target and the erasePending flag
        // it leaves.
        if (!chooseTarget() || !removal()) return;
        pause();
        // Checked after the removal, so that space freed by the erased files counts.
        if (!checkDiskSpace(run_.floppy() ? kFloppySpace : kHardDiskSpace) || !archives()) return;
        completion();
    }

private:
    ShellContext& ctx_;
    InstallerRun& run_;

    TextScreen& screen() { return ctx_.screen(); }
    std::uint8_t textAttr() const { return ctx_.settings.textAttr; }
    // Rows above from are kept; starting at 3 or later preserves the two banner rows.
    void clearRows(int from) { screen().fill(1, from, 80, 25, ' ', textAttr()); }
    void writeAt(int col, int row, std::string_view text) { screen().write(col, row, text, textAttr()); }
    template <std::size_t N>
    void writeLines(const installer_text::Line (&lines)[N]) {
        for (const auto& line : lines) writeAt(1, line.row, line.text);
    }
    bool yesNo(std::string_view title, std::string_view question) {
        // run_.escaped is handed on so that chooseTarget can tell a cancel from a plain no.
        return YesNoPrompt(ctx_, title, question, 'Y', run_.escaped);
    }
    bool requireFile(const CountedString<12>& name) {
        if (ctx_.dos.fileExists(name.str())) return true;
        ErrorBox(ctx_, "Required file \"" + name.str() + "\" not found");
        return false;
    }

    void banner(int row, std::string_view left, std::string_view right) {
        std::string line(80, ' ');
        line.replace(0, left.size(), left);
        // Both texts must fit in 80 characters, or the subtraction wraps and replace throws. The
        // 40 characters of kBannerRights start at column 41.
        line.replace(80 - right.size(), right.size(), right);
        screen().write(1, row, line, ctx_.settings.bannerAttr);
    }

    bool introduction() {
        clearRows(1);
        banner(1, installer_text::kBannerTitle, installer_text::kBannerMaker);
        banner(2, installer_text::kBannerVersion, installer_text::kBannerRights);
        writeLines(installer_text::kIntroduction);
        return yesNo("", "Continue installation?");
    }

    bool distributionPresent() {
        const auto& files = RequiredFiles();
        // Stops at the first missing file, so a single error box appears.
        return requireFile(files[0]) && requireFile(files[1]) && requireFile(files[2]);
    }

    void targetExplanation() {
        clearRows(3);
        writeLines(installer_text::kTargetExplanation);
    }

    // The target questions, asked again after a "no" to the creation or a
    // failed creation. Each pass starts with the removal pending again, so
    // an existing hard-disk directory chosen after a floppy or a new
    // directory is still cleaned of the older installation.
    bool chooseTarget() {
        for (;;) {
            run_.erasePending = true;
            run_.targetDrive = ctx_.dos.currentDrive();
            if (!PromptLetter(ctx_, "", "Drive (A to Z) for MRL installation?  ", charRange('A', 'Z'),
                              run_.targetDrive))
                return false;
            // The field starts empty on every pass, and accepting it empty selects the current
            // directory of the drive just chosen.
            run_.targetDir.clear();
            if (!PromptLine(ctx_, "", "Directory for MRL installation?  ", true, true, 40, run_.targetDir))
                return false;
            run_.targetDir = NormaliseTargetDir(run_.targetDir.str(), ctx_.dos.currentDirectory(run_.targetDrive));

            if (run_.floppy()) {
                ShowNotice(ctx_, "", std::string("Put blank diskette #1 in drive ") + run_.targetDrive + ":");
                run_.erasePending = false;
            }
            std::string path = run_.targetPath();
            if (ctx_.dos.directoryExists(path)) return true;
            bool create = yesNo("Path \"" + path + "\" not found", "Do you want to create it?");
            // Tested before the answer itself: a cancel ends the installation, while a plain no
            // asks for the target again.
            if (run_.escaped) return false;
            if (!create) continue;
            if (ctx_.dos.makeDirectory(path) != doserr::Ok) {
                ErrorBox(ctx_, "Cannot create path \"" + path + "\"");
                continue;
            }
            // A directory just created holds nothing to remove.
            run_.erasePending = false;
            return true;
        }
    }

    bool removal() {
        clearRows(4);
        // Nothing to remove counts as success, so the run goes on.
        if (!run_.erasePending) return true;
        writeLines(installer_text::kRemoval);
        // A no here ends the whole installation, not just the removal.
        if (!yesNo("Installation -- Erasing Files", "Do you wish to continue?")) return false;
        writeAt(1, 9, "Erasing prior MRL software in \"" + run_.targetPath() + "\"");
        EraseOldInstallation(ctx_, run_.targetDrive, run_.targetDir.view());
        return true;
    }

    void pause() {
        // Written without clearing, so the erase count in row 11 stays readable until the key is
        // pressed. The rows are then emptied for the archiver's output.
        writeLines(installer_text::kPause);
        WaitKeyOrButton(ctx_);
        clearRows(4);
    }

    bool checkDiskSpace(std::int32_t threshold) {
        // Drives are numbered from A = 1, so 'C' gives 3. The prompt has already limited the
        // letter to A to Z.
        std::int64_t free = ctx_.dos.freeSpace(run_.targetDrive - 'A' + 1);
        if (free >= threshold) return true;
        writeAt(1, 8, std::string("Disk \"") + run_.targetDrive +
                          ":\" does not have enough free space to hold the MRL program files.");
        // The text is chosen by comparing with kFloppySpace; any other threshold gets the 900K
        // wording.
        writeAt(1, 9, threshold == kFloppySpace ? "Approximately 360K of free diskette space is needed."
                                                : "Approximately 900K of free disk space is needed.");
        writeAt(1, 11, "Make the necessary space available, then re-run the INSTALL program.");
        return false;
    }

    bool nextDiskette(int number) {
        ShowNotice(ctx_, "", "Put blank diskette #" + std::to_string(number) + " in drive \"" + run_.targetDrive +
                                 ":\" if not HIGH DENSITY");
        // The check looks at whatever diskette is in the drive, so leaving a high-density one in
        // place works while it has room.
        return checkDiskSpace(kFloppySpace);
    }

    bool distributionDiskette() {
        const auto& files = RequiredFiles();
        // When all files lie in one folder the marker is found at once and no diskette is asked
        // for.
        while (!ctx_.dos.fileExists(files[3].str()))
            ShowNotice(ctx_, "", std::string("Insert MRL Distribution Diskette #2 in drive \"") +
                                     ctx_.settings.programDirectory.str().substr(0, 1) + ":\"");
        // The archiver is required again because the later extractions run it from this diskette.
        return requireFile(files[0]) && requireFile(files[4]) && requireFile(files[5]);
    }

    bool extractArchive(const std::string& archive) {
        screen().gotoXY(1, 4);
        auto output = [this](std::string_view text) {
            // teletype returns the number of bells in the text. They are rung after the flush, so
            // the text is on screen first.
            const int bells = screen().teletype(text, textAttr());
            ctx_.console.flush();
            for (int i = 0; i < bells; ++i) ctx_.console.bell();
        };
        int result = ctx_.dos.execute("LHARC.EXE", " X " + archive + " " + run_.archiverTarget(), output);
        run_.archiverResult = static_cast<std::int16_t>(result);
        // An archiver that ran but did not extract everything whole (its
        // exit code says so) leaves the installation as incomplete as one
        // that could not run.
        const int returnCode = result == 0 ? ctx_.dos.childReturnCode() : 0;
        if (result == 0 && returnCode == 0) return true;
        if (result == -1 || result == -4) ErrorBox(ctx_, "Insufficient free memory to install MRL");
        else ErrorBox(ctx_, "Unable to decompress file \"" + archive + "\"");
        // This is what makes runInstaller return 1.
        run_.failedArchive = archive;
        notComplete(archive, result == 0 ? "did not decompress whole (LHARC.EXE exit code " +
                                               std::to_string(returnCode) + ")."
                                         : "was not decompressed: LHARC.EXE could not be run.");
        return false;
    }

    // Below what the archiver wrote, which tells which files it left out.
    void notComplete(const std::string& archive, const std::string& why) {
        clearRows(21);
        writeAt(1, 21, "The installation of MRL is not complete.");
        writeAt(1, 22, "The archive \"" + archive + "\" " + why);
    }

    bool archives() {
        const auto& files = RequiredFiles();
        // Index 0 is the archiver itself; 1 to 5 are the archives.
        for (int i = 1; i <= 5; ++i) {
            const std::string archive = files[static_cast<std::size_t>(i)].str();
            bool ready = true;
            if (i == 3) ready = distributionDiskette();
            else if (run_.floppy() && i != 1) ready = nextDiskette(i == 2 ? 2 : i - 1);
            // The order matters: each question follows a finished extraction. A no after the last
            // archive also skips the completion screen.
            if (!ready || !extractArchive(archive) || !yesNo("", "OK to continue?")) return false;
            if (i < 5) clearRows(4);
        }
        return true;
    }

    void completion() {
        clearRows(4);
        writeAt(1, 5, "Successful installation of MRL.");
        writeAt(1, 6, std::string("To start MRL, enter these commands:   ") + run_.targetDrive + ":");
        writeAt(39, 7, "CD " + run_.targetDir.str());
        writeAt(39, 8, "MRL");
        // The same from a Linux shell, on as many rows as the folder needs.
        auto host = ctx_.dos.hostPath(run_.targetPath());
        // Without a host path the DOS commands above are the whole instruction.
        if (!host) return;
        const std::string line = "From a Linux shell: cd " + shellQuoted(host->string()) + " && ./mrlgraph";
        // Cuts the line into 80-column pieces on rows 10 to 23, so text beyond 14 rows is dropped
        // and row 24 stays free for the cursor.
        for (std::size_t at = 0, row = 10; at < line.size() && row <= 23; at += 80, ++row)
            writeAt(1, static_cast<int>(row), std::string_view(line).substr(at, 80));
    }
};

}  // namespace

int runInstaller(ShellContext& ctx, const std::vector<std::string>& args, InstallerRun& run) {
    ReadCommandLine(ctx, args);
    run = InstallerRun{};  // the removal is pending from the start
    // Every file test and archiver run is made from the installer's own folder.
    ctx.dos.changeDirectory(ctx.settings.programDirectory.str());
    Installer(ctx, run).run();
    ctx.screen().gotoXY(1, 24);
    return run.failedArchive.empty() ? 0 : 1;
}

int runInstaller(ShellContext& ctx, const std::vector<std::string>& args) {
    InstallerRun run;
    return runInstaller(ctx, args, run);
}

}  // namespace mrl
