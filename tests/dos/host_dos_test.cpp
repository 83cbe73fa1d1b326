/*
 * Checks the DOS view of a host folder tree: paths and drives, attributes, searching, erasing and
 * making directories, free space, record files and the program's own path. Most tests share a
 * fixture that maps two folders of a temporary tree to drives C and D, creates host files in it,
 * calls Dos with DOS names and compares the answer or the state left on the host. The current
 * drive and each drive's current directory live in the Dos object, so the order of changeDirectory
 * calls within a test decides what later relative names mean.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "base/program_exit.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_dos.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using testing::TempFolder;

// Drive C is the temp folder's "c", drive D its "d"; the run starts in c/home/ann.
class HostDosTest : public ::testing::Test {
protected:
    HostDosTest() {
        tree.dir("c/home/ann");
        tree.dir("d");
        dos = makeDos();
    }
    // Gives a further Dos over the same tree, with current directories of its own. A test can thus
    // begin elsewhere, as with "d", without disturbing the fixture's object.
    std::unique_ptr<Dos> makeDos(const std::string& start = "c/home/ann") {
        HostDosOptions o;
        o.drives = "C=" + tree.root().string() + "/c;D=" + tree.root().string() + "/d";
        o.currentDirectory = tree.root() / start;
        o.environment = {{"MRL", "C:\\MRL"}, {"PATH", "/usr/bin:/bin"}};
        o.programFile = tree.root() / "c/mrl/mrlgraph";
        return makeHostDos(o);
    }
    // findFirst fills rec and findNext goes on from it, so the same record must be passed along. A
    // nonzero status ends the loop, which makes a bad path and a search without a match look alike
    // here; tests that care about the difference call findFirst themselves. Names stay in the
    // order found.
    std::vector<std::string> search(const std::string& pattern, std::uint8_t mask) {
        std::vector<std::string> names;
        SearchRec rec;
        for (int status = dos->findFirst(pattern, mask, rec); status == 0; status = dos->findNext(rec))
            names.push_back(rec.name);
        return names;
    }

    // Declared before dos, so the Dos object is destroyed first, while the folder object still
    // exists.
    TempFolder tree{"mrl-dos"};
    std::unique_ptr<Dos> dos;
};

TEST_F(HostDosTest, StartsOnTheDriveHoldingTheHostDirectory) {
    EXPECT_EQ(dos->currentDrive(), 'C');
    // Only the drive holding the start folder begins below its root; the other mapped drive begins
    // at the root. The drive letter may be given in either case, and an unmapped drive answers
    // with an empty string.
    EXPECT_EQ(dos->currentDirectory('C'), "C:\\home\\ann");
    EXPECT_EQ(dos->currentDirectory('d'), "D:\\");
    EXPECT_EQ(dos->currentDirectory('E'), "");
    EXPECT_EQ(dos->version(), 500);
    EXPECT_EQ(dos->environment("MRL"), "C:\\MRL");
    EXPECT_EQ(dos->environment("NOPE"), "");
    EXPECT_EQ(dos->programPath(), "C:\\mrl\\mrlgraph");

    // With the start folder being the mapped folder itself, no names are left over and the current
    // directory is the plain root.
    auto onD = makeDos("d");
    EXPECT_EQ(onD->currentDrive(), 'D');
    EXPECT_EQ(onD->currentDirectory('D'), "D:\\");
    EXPECT_EQ(onD->currentDirectory('C'), "C:\\");
}

TEST_F(HostDosTest, FullPathResolvesRelativePartsOnTheNamedDrive) {
    // From C:\home\ann, the two dots drop ann and DATA is added as written, although no such
    // folder exists: the result is worked out from the text, not looked up on the disk.
    EXPECT_EQ(dos->fullPath("..\\DATA"), "C:\\home\\DATA");
    EXPECT_EQ(dos->fullPath("D:\\DATA\\"), "D:\\DATA\\");
    EXPECT_EQ(dos->fullPath("D:x"), "D:\\x");
    // Four steps up from a folder two levels deep stop at the root instead of failing.
    EXPECT_EQ(dos->fullPath("../../../.."), "C:\\");
    ASSERT_TRUE(dos->changeDirectory("D:\\"));
    // D is the current drive now, yet C still has its own current directory, and a path with a
    // drive but no leading backslash starts from there.
    EXPECT_EQ(dos->fullPath("C:data"), "C:\\home\\ann\\data");
}

TEST_F(HostDosTest, NamesMatchWithoutRegardToCaseExactNameFirst) {
    // Three names that differ only in case need a host file system that tells them apart.
    tree.file("c/home/ann/Scoring.!!!", "index");
    tree.file("c/home/ann/MIX", "upper");
    tree.file("c/home/ann/mix", "lower");
    tree.file("c/home/ann/Mix", "title");
    EXPECT_EQ(dos->hostPath("SCORING.!!!"), tree.root() / "c/home/ann/Scoring.!!!");
    EXPECT_EQ(dos->hostPath("C:\\HOME\\ANN\\scoring.!!!"), tree.root() / "c/home/ann/Scoring.!!!");
    // An exact name wins over the others. Without one, as for mIx, the first in byte order is
    // taken: MIX comes before Mix because I (0x49) sorts before i (0x69).
    EXPECT_EQ(dos->hostPath("mix"), tree.root() / "c/home/ann/mix");
    EXPECT_EQ(dos->hostPath("mIx"), tree.root() / "c/home/ann/MIX");  // first in byte order
    // Parts that do not exist are kept as written, so a caller can get a host path for something
    // still to be created. Only an unmapped drive or an empty name gives no path.
    EXPECT_EQ(dos->hostPath("new\\File"), tree.root() / "c/home/ann/new/File");
    EXPECT_FALSE(dos->hostPath("E:\\X"));
    EXPECT_FALSE(dos->hostPath(""));

    auto file = dos->openRecords("scoring.!!!", 5);
    ASSERT_TRUE(file);
    std::uint8_t buf[5];
    file->read(buf);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 5), "index");
    // Record files are found by the same rule, the name as written first.
    for (auto [name, text] : {std::pair{"mix", "lower"}, {"Mix", "title"}, {"mIx", "upper"}}) {
        auto mix = dos->openRecords(name, 5);
        ASSERT_TRUE(mix) << name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(mix->next()), 5), text) << name;
    }
}

TEST_F(HostDosTest, ChangeDirectorySelectsTheDriveAndKeepsStoredCase) {
    tree.dir("d/Data/Classes");
    // The folder is found whatever the case of the request, but the directory remembered is the
    // one stored on the host, Data\Classes, not DATA\classes.
    EXPECT_TRUE(dos->changeDirectory("d:\\DATA\\classes"));
    EXPECT_EQ(dos->currentDrive(), 'D');
    EXPECT_EQ(dos->currentDirectory('D'), "D:\\Data\\Classes");
    EXPECT_EQ(dos->currentDirectory('C'), "C:\\home\\ann");
    EXPECT_TRUE(dos->changeDirectory(".."));
    EXPECT_EQ(dos->currentDirectory('D'), "D:\\Data");
    // A bare drive selects that drive and leaves its directory alone, so C is still in C:\home\ann
    // when the refused paths are tried next.
    EXPECT_TRUE(dos->changeDirectory("C:"));
    EXPECT_EQ(dos->currentDrive(), 'C');

    // A refused change must leave both the drive and its directory untouched. D:\NOPE is the
    // telling case: the drive is valid, so switching to it before checking the folder would show
    // here.
    const char* refused[] = {"", "D:\\NOPE", "E:\\", "E:", "C:\\home\\ann\\missing"};
    for (const char* path : refused) {
        EXPECT_FALSE(dos->changeDirectory(path)) << path;
        EXPECT_EQ(dos->currentDrive(), 'C') << path;
        EXPECT_EQ(dos->currentDirectory('C'), "C:\\home\\ann") << path;
    }
    tree.file("c/home/ann/plain");
    EXPECT_FALSE(dos->changeDirectory("plain"));
    EXPECT_FALSE(dos->setCurrentDrive('Q'));
    EXPECT_TRUE(dos->setCurrentDrive('d'));
    EXPECT_EQ(dos->currentDrive(), 'D');
}

TEST_F(HostDosTest, AttributesAndExistenceTests) {
    tree.dir("c/home/ann/DATA");
    tree.file("c/home/ann/grades.dat");
    tree.readOnlyFile("c/home/ann/locked.dat");
    tree.file("c/home/ann/.hidden");
    // A plain file has no bits set at all. The hidden bit comes from the leading dot of the host
    // name, and a drive's root counts as a directory.
    EXPECT_EQ(dos->attributes("grades.dat"), std::uint8_t{0});
    EXPECT_EQ(dos->attributes("LOCKED.DAT"), std::uint8_t{attr::ReadOnly});
    EXPECT_EQ(dos->attributes(".hidden"), std::uint8_t{attr::Hidden});
    EXPECT_EQ(dos->attributes("data"), std::uint8_t{attr::Directory});
    EXPECT_EQ(dos->attributes("C:\\"), std::uint8_t{attr::Directory});
    EXPECT_FALSE(dos->attributes("missing"));
    EXPECT_FALSE(dos->attributes(""));

    struct Case {
        const char* path;
        bool file, directory;
    };
    // The two tests exclude each other: a folder is no file and a file no folder. A bare drive
    // stands for its current directory, so C: and D: exist while the unmapped E: does not.
    const Case cases[] = {
        {"grades.dat", true, false}, {"locked.dat", true, false}, {"DATA", false, true},
        {"data\\", false, true},     {"C:", false, true},         {"D:", false, true},
        {"E:", false, false},        {"C:\\", false, true},       {"D:\\", false, true},
        {"E:\\", false, false},      {"..", false, true},         {"missing", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos->fileExists(c.path), c.file) << c.path;
        EXPECT_EQ(dos->directoryExists(c.path), c.directory) << c.path;
    }
}

TEST_F(HostDosTest, EraseRefusesReadOnlyFilesAndDirectoriesWhoeverRuns) {
    auto locked = tree.readOnlyFile("c/home/ann/MRL.DOC");
    auto plain = tree.file("c/home/ann/MRLGRAPH.HLP");
    tree.dir("c/home/ann/MRL.0XX");
    // A host may let a read-only file be removed, since that depends on its folder's permissions
    // and on the user. The attribute therefore has to be checked before the file is deleted.
    EXPECT_EQ(dos->erase("mrl.doc"), doserr::AccessDenied);
    EXPECT_TRUE(std::filesystem::exists(locked));
    EXPECT_EQ(dos->erase("MRL.0XX"), doserr::AccessDenied);
    EXPECT_EQ(dos->erase("mrlgraph.hlp"), doserr::Ok);
    EXPECT_FALSE(std::filesystem::exists(plain));
    // The same name again is now a missing file. A missing folder or an unmapped drive is reported
    // as a bad path instead.
    EXPECT_EQ(dos->erase("mrlgraph.hlp"), doserr::FileNotFound);
    EXPECT_EQ(dos->erase("nodir\\x"), doserr::PathNotFound);
    EXPECT_EQ(dos->erase("E:\\x"), doserr::PathNotFound);
}

TEST_F(HostDosTest, MakeDirectoryNeedsItsParent) {
    EXPECT_EQ(dos->makeDirectory("D:\\MRL"), doserr::Ok);
    EXPECT_TRUE(std::filesystem::is_directory(tree.root() / "d/MRL"));
    // A host that tells case apart would gladly make mrl beside MRL, so the existing name must be
    // looked for without regard to case first.
    EXPECT_EQ(dos->makeDirectory("D:\\mrl"), doserr::AccessDenied);  // exists, in another case
    // Only the last part is created. A is missing, so nothing is made, not even A.
    EXPECT_EQ(dos->makeDirectory("D:\\A\\B"), doserr::PathNotFound);
    EXPECT_EQ(dos->makeDirectory("E:\\MRL"), doserr::PathNotFound);
    EXPECT_EQ(dos->makeDirectory("D:\\"), doserr::AccessDenied);
}

// A name with a character DOS never takes in a file name (the drive colon,
// wildcards, redirection and quote characters, control characters) cannot
// be made, though the host would make it.
TEST_F(HostDosTest, MakeDirectoryRefusesNamesDosRefuses) {
    tree.dir("d/C:");  // made by some other host program
    // D:\C:\MRL is refused for its middle part, although that folder exists. C:: leaves a single
    // colon as a name relative to C:\home\ann. The three checks after the loop make sure that a
    // refusal also left nothing behind on the host.
    const char* refused[] = {"D:\\C:",     "D:\\C:\\MRL", "D:\\MRL?",  "D:\\*",   "D:\\A|B", "D:\\A\"B",
                             "D:\\A<B",    "D:\\A>B",      "D:\\A\tB", "D:\\A\x01", "C::",      "C:\\.\\X:"};
    for (const char* path : refused) EXPECT_EQ(dos->makeDirectory(path), doserr::PathNotFound) << path;
    EXPECT_TRUE(std::filesystem::is_empty(tree.root() / "d/C:"));
    EXPECT_FALSE(std::filesystem::exists(tree.root() / "c/X:"));
    EXPECT_FALSE(std::filesystem::exists(tree.root() / "c/home/ann/:"));
    // Every other character the host allows stays usable, and so do the
    // current directory's names, whatever the host called them.
    EXPECT_EQ(dos->makeDirectory("D:\\MY+OLD;1,[A]=B"), doserr::Ok);
    EXPECT_TRUE(dos->directoryExists("D:\\my+old;1,[a]=b"));
    ASSERT_TRUE(dos->changeDirectory("D:\\C:"));
    EXPECT_EQ(dos->makeDirectory("NEW"), doserr::Ok);
    EXPECT_TRUE(std::filesystem::is_directory(tree.root() / "d/C:/NEW"));
}

TEST_F(HostDosTest, SearchAppliesTheAttributeMask) {
    tree.file("d/MRLGRAPH.EXE");
    tree.readOnlyFile("d/MRLOLD.EXE");
    tree.file("d/.MRLHIDE.EXE");
    tree.dir("d/MRLDIR.EXE");
    tree.file("d/OTHER.BGI");
    // With an empty mask the read-only file is still listed, while directories are left out.
    // Asking for directories adds them to the ordinary files rather than replacing them.
    EXPECT_EQ(search("D:\\MRL*.EXE", 0), (std::vector<std::string>{"MRLGRAPH.EXE", "MRLOLD.EXE"}));
    EXPECT_EQ(search("D:\\MRL*.EXE", attr::Directory),
              (std::vector<std::string>{"MRLDIR.EXE", "MRLGRAPH.EXE", "MRLOLD.EXE"}));
    // The pattern ignores case and takes a forward slash. The names come in byte order, so the one
    // starting with a dot (0x2E) stands before those starting with M (0x4D).
    EXPECT_EQ(search("d:/*.exe", attr::Any),
              (std::vector<std::string>{".MRLHIDE.EXE", "MRLDIR.EXE", "MRLGRAPH.EXE", "MRLOLD.EXE"}));
    EXPECT_EQ(search("D:\\*.BGI", attr::Any), (std::vector<std::string>{"OTHER.BGI"}));
    // A search for the volume label alone must not return ordinary files, even where the pattern
    // matches one.
    EXPECT_TRUE(search("D:\\*.BGI", attr::VolumeLabel).empty());
    EXPECT_TRUE(search("D:\\*.COM", attr::Any).empty());

    SearchRec rec;
    ASSERT_EQ(dos->findFirst("D:\\MRLOLD.EXE", attr::Any, rec), 0);
    EXPECT_EQ(rec.attributes, attr::ReadOnly);
    EXPECT_EQ(rec.size, 1);
    // The end of a search is lasting: asking again gives the same status and does not start over.
    EXPECT_EQ(dos->findNext(rec), doserr::NoMoreFiles);
    EXPECT_EQ(dos->findNext(rec), doserr::NoMoreFiles);
    // No match in an existing folder differs from a folder or drive that cannot be found, and
    // callers can tell the two by the status.
    EXPECT_EQ(dos->findFirst("D:\\*.COM", attr::Any, rec), doserr::NoMoreFiles);
    EXPECT_EQ(dos->findFirst("D:\\NODIR\\*.*", attr::Any, rec), doserr::PathNotFound);
    EXPECT_EQ(dos->findFirst("E:\\*.*", attr::Any, rec), doserr::PathNotFound);

    // Relative patterns search the current directory; a bare drive its current directory.
    ASSERT_TRUE(dos->changeDirectory("D:\\"));
    EXPECT_EQ(search("*.BGI", 0), (std::vector<std::string>{"OTHER.BGI"}));
    EXPECT_EQ(search("D:*.BGI", 0), (std::vector<std::string>{"OTHER.BGI"}));
}

TEST_F(HostDosTest, FreeSpaceOfValidAndInvalidDrives) {
    // Drives are counted from 1 for A, so 3 is C and 4 is D, the two mapped ones; 0 means the
    // current drive. The upper limit is the largest signed 32-bit number, since a modern disk can
    // have more free bytes than that holds.
    EXPECT_GE(dos->freeSpace(3), 0);
    EXPECT_GE(dos->freeSpace(4), 0);
    EXPECT_LE(dos->freeSpace(0), 2147483647);
    // Unmapped letters and numbers beyond Z give -1, which keeps them apart from a full disk's 0.
    for (int n : {1, 2, 5, 26, 27, -1, 1000}) EXPECT_EQ(dos->freeSpace(n), -1) << n;
}

TEST_F(HostDosTest, RecordFilesCountWholeRecordsAndStopAtTheEnd) {
    // 44 * 3 + 10 is 142 bytes: three whole records, with 10 bytes left that count neither in
    // recordCount nor for atEnd.
    tree.file("c/home/ann/YEAREND.!01", std::string(44 * 3 + 10, 'r'));
    auto file = dos->openRecords("yearend.!01", 44);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->recordLength(), 44u);
    EXPECT_EQ(file->recordCount(), 3);
    std::vector<std::uint8_t> record(44);
    for (int i = 0; i < 3; ++i) file->read(record.data());
    EXPECT_TRUE(file->atEnd());
    // The remainder is no record: reading it is the run time's disk read error.
    try {
        file->read(record.data());
        FAIL() << "read past the end";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 100);
        EXPECT_EQ(e.stderrText, "Runtime error 100: Disk read error\n");
    }
    // Positions count records from 0, and a failed read does not spoil the file: seeking to 1 and
    // reading once leads to 2.
    file->seek(1);
    EXPECT_EQ(file->position(), 1);
    file->read(record.data());
    EXPECT_EQ(file->position(), 2);
    file->close();
    EXPECT_THROW(file->read(record.data()), ProgramExit);

    tree.dir("c/home/ann/folder");
    EXPECT_FALSE(dos->openRecords("folder", 44));
    // Opening a FIFO for reading normally blocks until something opens it for writing, so an open
    // without a check of the file type could hang the test.
    ASSERT_EQ(::mkfifo((tree.root() / "c/home/ann/FIFO").c_str(), 0644), 0);
    EXPECT_FALSE(dos->openRecords("fifo", 44));  // refused, not waited on
    EXPECT_FALSE(dos->openRecords("missing", 44));
    // A length of 0 would leave no way to divide the file into records, so the open is refused.
    EXPECT_FALSE(dos->openRecords("yearend.!01", 0));
    auto empty = tree.file("c/home/ann/EMPTY", "");
    auto none = dos->openRecords("empty", 44);
    // An empty file does open. It has no records and is at its end from the start, unlike a
    // missing file, which gives no object.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->recordCount(), 0);
    EXPECT_TRUE(none->atEnd());
}

// A record file's bytes are taken in whole when it is first read, its length
// when it opens; a record the file no longer holds is still the run time's
// disk read error at the read that asks for it.
TEST_F(HostDosTest, RecordFilesReadFromTheirBytesAtOpening) {
    // Failures are recorded without leaving the test, so the steps after a missing error still
    // run. An exception other than ProgramExit is not caught here and fails the test.
    auto expectReadError = [](RecordFile& file, std::vector<std::uint8_t>& record, const char* what) {
        try {
            file.read(record.data());
            ADD_FAILURE() << what;
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, 100) << what;
        }
    };
    std::vector<std::uint8_t> record(44);

    // Cut after opening, before the first read: the records still there
    // read, the one cut in half is the read error.
    auto cut = tree.file("c/home/ann/CUT", std::string(44 * 4, 'c'));
    auto file = dos->openRecords("cut", 44);
    ASSERT_TRUE(file);
    // 64 bytes remain: record 0 in full and 20 bytes of record 1. The count stays 4, so
    // recordCount alone does not promise that a read will succeed.
    std::filesystem::resize_file(cut, 44 + 20);
    EXPECT_EQ(file->recordCount(), 4);  // the length at opening
    file->read(record.data());
    EXPECT_EQ(record, std::vector<std::uint8_t>(44, 'c'));
    expectReadError(*file, record, "a record cut in half");
    // Asking again fails the same way; the 20 bytes left are not handed out as a record.
    expectReadError(*file, record, "the same record again");

    // Grown after opening: the records it had at opening, no more.
    auto grown = tree.file("c/home/ann/GROWN", std::string(44, 'g'));
    file = dos->openRecords("grown", 44);
    ASSERT_TRUE(file);
    tree.file("c/home/ann/GROWN", std::string(44 * 3, 'h'));
    EXPECT_EQ(file->recordCount(), 1);
    file->read(record.data());
    EXPECT_TRUE(file->atEnd());
    expectReadError(*file, record, "a record added after opening");

    // A seek far past the end is no record either.
    file->seek(INT64_MAX / 2);
    expectReadError(*file, record, "a seek far past the end");
}

// A file larger than one load (1 MB) reads record by record across the
// loads, forward and back, each record with its own bytes.
TEST_F(HostDosTest, RecordFilesLargerThanOneLoadReadEveryRecord) {
    // 2.5 MB hold 59578 whole records, and 7 more make 59585, enough for three loads. 1 MB is
    // 23831 records and 12 bytes, so the load size does not fall on a record boundary. The 10
    // extra bytes are again no record.
    constexpr std::size_t kLength = 44, kRecords = (std::size_t{5} << 20) / 2 / kLength + 7;
    std::string bytes(kRecords * kLength + 10, '\0');
    // Record i starts with (i * 7) % 251, so neighbours differ: 0, 7, 14 and so on. As 251 is
    // prime, the pattern comes back only after 251 records, and a read off by a few bytes or
    // records shows up.
    for (std::size_t i = 0; i < kRecords; ++i)
        for (std::size_t j = 0; j < kLength; ++j) bytes[i * kLength + j] = static_cast<char>((i * 7 + j) % 251);
    tree.file("c/home/ann/BIG", bytes);
    auto file = dos->openRecords("big", kLength);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->recordCount(), static_cast<std::int64_t>(kRecords));
    std::vector<std::uint8_t> record(kLength);
    // Reads at the current position, so i must be the record the file stands at; only the seeks
    // below change that. It stops at the first wrong byte, giving one failure per record instead
    // of 44.
    auto expectRecord = [&](std::size_t i) {
        file->read(record.data());
        for (std::size_t j = 0; j < kLength; ++j)
            if (record[j] != static_cast<std::uint8_t>((i * 7 + j) % 251)) {
                ADD_FAILURE() << "record " << i << " byte " << j;
                return;
            }
    };
    for (std::size_t i = 0; i < kRecords; ++i) expectRecord(i);
    EXPECT_TRUE(file->atEnd());
    // Goes back from the end to the first megabyte, then jumps to the last record, so bytes kept
    // from the previous read must not be taken for the wanted ones.
    file->seek(3);
    expectRecord(3);
    file->seek(static_cast<std::int64_t>(kRecords - 1));
    expectRecord(kRecords - 1);
    file->close();
}

TEST(HostDosProgram, AProgramOutsideEveryDriveGetsADriveOfItsOwn) {
    TempFolder tree{"mrl-dos"};
    tree.dir("c");
    tree.file("bin/install");
    HostDosOptions o;
    o.drives = "C=" + (tree.root() / "c").string();
    o.currentDirectory = tree.root() / "c";
    // The only mapped folder is c, and bin lies beside it. The program still needs a DOS path, so
    // its folder appears as drive Z, where names are matched without regard to case as on the
    // others.
    o.programFile = tree.root() / "bin/install";
    auto dos = makeHostDos(o);
    EXPECT_EQ(dos->programPath(), "Z:\\install");
    EXPECT_EQ(dos->hostPath("Z:\\INSTALL"), tree.root() / "bin/install");
    EXPECT_EQ(dos->currentDirectory('C'), "C:\\");
}

TEST(HostDosProgram, TheRunningProgramIsFoundThroughTheHost) {
    // Neither drives nor a program file are set. The path then has to come from the host, and the
    // default drive C is the host's root, so the whole host path follows C: with its slashes
    // turned round.
    HostDosOptions o;
    o.currentDirectory = "/";
    auto dos = makeHostDos(o);
    auto expected = std::filesystem::canonical("/proc/self/exe").string();
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(dos->programPath(), "C:" + expected);
}

TEST_F(HostDosTest, HostNamesInUtf8AreCodePage437OnTheDosSide) {
    // U+00DC and U+00E9 have code page 437 forms (0x9A, 0x82); U+20AC does not.
    tree.file("c/Noten-\xC3\x9C" "bersicht/Caf\xC3\xA9.DAT", "12345678");
    // The literals are split before bersicht because b and e are hex digits and would otherwise be
    // read as part of the escape before them.
    tree.file("c/Noten-\xC3\x9C" "bersicht/Euro\xE2\x82\xAC.DAT", "x");
    tree.file("c/Noten-\xC3\x9C" "bersicht/Latin\xE9.DAT", "y");  // not UTF-8
    const std::string folder = "C:\\Noten-\x9A" "bersicht";
    ASSERT_TRUE(dos->changeDirectory(folder));
    EXPECT_EQ(dos->currentDirectory('C'), folder);
    EXPECT_EQ(dos->hostPath("CAF\x82.DAT"), tree.root() / "c/Noten-\xC3\x9C" "bersicht/Caf\xC3\xA9.DAT");
    // The names are sorted so that the check does not depend on the search order. A character
    // without a code page 437 form becomes one question mark, three bytes for the euro sign
    // included, and so does a byte that is not UTF-8.
    auto names = search("*.DAT", 0);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Caf\x82.DAT", "Euro?.DAT", "Latin?.DAT"}));
    // A name as the search gave it opens the file it came from.
    auto file = dos->openRecords("Caf\x82.DAT", 4);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->recordCount(), 2);
    // The lookup compares DOS forms, so the question mark leads back to the host name with the odd
    // byte.
    EXPECT_EQ(dos->hostPath("Latin?.DAT"), tree.root() / "c/Noten-\xC3\x9C" "bersicht/Latin\xE9.DAT");
    // A directory made with a code page 437 name is stored in UTF-8.
    EXPECT_EQ(dos->makeDirectory("Sch\x81ler"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(tree.root() / "c/Noten-\xC3\x9C" "bersicht/Sch\xC3\xBCler"));
    // A host folder's DOS form for the command line.
    EXPECT_EQ(dos->dosPath(tree.root() / "c/Noten-\xC3\x9C" "bersicht"), folder);
    // A folder on no mapped drive has no DOS form, and the result is empty rather than a made-up
    // path.
    EXPECT_EQ(dos->dosPath("/nowhere/else"), std::nullopt);
}

TEST_F(HostDosTest, AFolderWithoutItsOwnersReadOrSearchPermissionCannotBeEntered) {
    const auto locked = tree.dir("c/LOCKED");
    // Each round leaves the owner a single permission. Reading without searching is not enough,
    // nor the other way round. Judging by the bits themselves keeps the result the same for a user
    // whom the host would let in regardless.
    for (const auto perms : {std::filesystem::perms::owner_write, std::filesystem::perms::owner_read,
                             std::filesystem::perms::owner_exec}) {
        std::filesystem::permissions(locked, perms);
        EXPECT_FALSE(dos->changeDirectory("C:\\LOCKED"));
        EXPECT_TRUE(dos->directoryExists("C:\\LOCKED"));  // it is there all the same
    }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    // With the owner's permissions back the same folder can be entered, so they were the only
    // reason for the refusals.
    EXPECT_TRUE(dos->changeDirectory("C:\\LOCKED"));
}

}  // namespace
}  // namespace mrl
