/*
 * Reads and replaces real files in a temporary folder that is made anew for each test and removed
 * afterwards. Put and Contents use plain streams, so the functions under test are compared with
 * independent file access. The read tests look at the error code and the size limit, the write
 * tests at the contents, at links and at the number of entries left in the folder.
 */
#include "platform/core/safefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::FileError;

namespace {

class SafeFile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/safefile-XXXXXX";
        dir = mkdtemp(name);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Put(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir / name).string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
};

TEST_F(SafeFile, ReadsARegularFileUpToItsLimit)
{
    // The length is given because the text holds a NUL: 8 letters, CR, LF, NUL and x make 12
    // bytes, and without it the string would end after 10.
    const std::string path = Put("a.txt", std::string("PROGRAMM\r\n\0x", 12));
    auto r = platform::ReadRegularFile(path, 12);
    EXPECT_EQ(r.error, FileError::None);
    EXPECT_EQ(r.bytes, std::string("PROGRAMM\r\n\0x", 12));

    // One byte too many gives an error and no partial contents.
    r = platform::ReadRegularFile(path, 11);
    EXPECT_EQ(r.error, FileError::TooLarge);
    EXPECT_TRUE(r.bytes.empty());

    // The limit is inclusive, so even a limit of 0 admits an empty file.
    EXPECT_EQ(platform::ReadRegularFile(Put("empty", ""), 0).error, FileError::None);
}

TEST_F(SafeFile, RefusesWhatIsNoRegularFileWithoutWaiting)
{
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        FileError error;
    } cases[] = {
        {fifo, FileError::NotRegular},  // no writer: opening must not block
        {"/dev/zero", FileError::NotRegular},
        {dir.string(), FileError::NotRegular},
        {(dir / "none").string(), FileError::Missing},
        {(dir / "none" / "deeper").string(), FileError::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::ReadRegularFile(c.path, 1 << 20).error, c.error);
    }
}

TEST_F(SafeFile, WritingReplacesTheFileAndLeavesNoTemporary)
{
    const std::string path = Put("prog.txt", "old");
    ASSERT_TRUE(platform::WriteFileReplacing(path, "new contents"));
    EXPECT_EQ(Contents(path), "new contents");
    ASSERT_TRUE(platform::WriteFileReplacing((dir / "fresh").string(), ""));
    // The two entries are prog.txt and fresh; a temporary file left behind would be a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(SafeFile, WritingReplacesALinkInsteadOfWritingThroughIt)
{
    const std::string target = Put("other", "keep me");
    const std::string link = (dir / "Torvimo85.ini").string();
    // Writing through the link would change the target, so both the target's text and the kind of
    // the link's entry are checked afterwards.
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(platform::WriteFileReplacing(link, "COM3"));
    EXPECT_EQ(Contents(target), "keep me");
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(Contents(link), "COM3");
}

TEST_F(SafeFile, AFailedWriteKeepsTheOldFile)
{
    const std::string path = Put("prog.txt", "old");
    // A folder that is a file: the temporary file cannot be made there.
    EXPECT_FALSE(platform::WriteFileReplacing(path + "/x", "new"));
    // A folder in the place of the file: the rename fails.
    fs::create_directory(dir / "folder");
    // A file inside shows that the failed replacement did not empty or remove the folder either.
    fs::path inside = dir / "folder" / "f";
    std::ofstream(inside) << "x";
    EXPECT_FALSE(platform::WriteFileReplacing((dir / "folder").string(), "new"));
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(Contents(inside.string()), "x");
    // Only prog.txt and folder may remain, so the temporary file must be gone after a failed
    // rename too.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

}  // namespace
