/*
 * Checks against real files in a temporary folder that a read with a size limit returns at most
 * one byte beyond that limit, and that a place which cannot be read is told by its result code.
 */
#include "base/small_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

TEST(SmallFile, ReadsWholeUpToOnePastTheLimit) {
    const testing::TempFolder tmp("mrl-small-file");
    struct Case {
        std::string content;
        std::string read;
    };
    // With the limit of 4, files of 5 and of 100 bytes both give 5 bytes and still Read, so a
    // result longer than the limit is how a caller notices a file that is too long.
    const Case cases[] = {
        {"", ""}, {"abc", "abc"}, {"abcd", "abcd"}, {"abcde", "abcde"}, {std::string(100, 'x'), "xxxxx"},
    };
    for (const auto& c : cases) {
        const auto path = tmp.file("f", c.content);
        const SmallFile f = readSmallFile(path.c_str(), 4);
        EXPECT_EQ(f.result, SmallFileResult::Read) << c.content;
        EXPECT_EQ(f.bytes, c.read) << c.content;
    }
}

TEST(SmallFile, MissingAndUnreadablePlacesAreTold) {
    const testing::TempFolder tmp("mrl-small-file");
    const auto fifo = tmp.root() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readSmallFile((tmp.root() / "missing").c_str(), 10).result, SmallFileResult::NotFound);
    // A plain file stands where a folder is needed, which counts as NotFound.
    EXPECT_EQ(readSmallFile((tmp.file("plain") / "below").c_str(), 10).result, SmallFileResult::NotFound);
    EXPECT_EQ(readSmallFile(tmp.root().c_str(), 10).result, SmallFileResult::NotReadable);
    EXPECT_EQ(readSmallFile(fifo.c_str(), 10).result, SmallFileResult::NotReadable);  // and no wait for a writer
}

}  // namespace
}  // namespace mrl
