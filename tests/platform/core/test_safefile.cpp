#include "platform/core/safefile.h"

#include "support/withoutroot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::FileError;
using platform::Links;
using platform::WriteError;

namespace {

class SafeFile : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/safefile-XXXXXX";
        dir = mkdtemp(name);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Put(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir / name).string();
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
    const std::string path = Put("a.txt", std::string("PROGRAMM\r\n\0x", 12));
    auto r = platform::ReadRegularFile(path, 12);
    EXPECT_EQ(r.error, FileError::None);
    EXPECT_EQ(r.bytes, std::string("PROGRAMM\r\n\0x", 12));

    r = platform::ReadRegularFile(path, 11);
    EXPECT_EQ(r.error, FileError::TooLarge);
    EXPECT_TRUE(r.bytes.empty());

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
    ASSERT_EQ(platform::WriteFileReplacing(path, "new contents", Links::Replace), WriteError::None);
    EXPECT_EQ(Contents(path), "new contents");
    ASSERT_EQ(platform::WriteFileReplacing((dir / "fresh").string(), "", Links::Replace), WriteError::None);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(SafeFile, WritingReplacesALinkInsteadOfWritingThroughIt)
{
    const std::string target = Put("other", "keep me");
    const std::string link = (dir / "Torvimo85.ini").string();
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(platform::WriteFileReplacing(link, "COM3", Links::Replace), WriteError::None);
    EXPECT_EQ(Contents(target), "keep me");
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(Contents(link), "COM3");
}

TEST_F(SafeFile, AFailedWriteKeepsTheOldFile)
{
    const std::string path = Put("prog.txt", "old");
    // A folder that is a file: the temporary file cannot be made there.
    EXPECT_EQ(platform::WriteFileReplacing(path + "/x", "new", Links::WriteThrough), WriteError::NotCreated);
    // A folder in the place of the file: the rename fails.
    fs::create_directory(dir / "folder");
    fs::path inside = dir / "folder" / "f";
    std::ofstream(inside) << "x";
    EXPECT_EQ(platform::WriteFileReplacing((dir / "folder").string(), "new", Links::WriteThrough),
              WriteError::NotCreated);
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(Contents(inside.string()), "x");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// A save keeps what a plain write would keep: the file's rights, its write
// protection, the link in its place (where links are written through), and
// it works in a folder that takes no new file and for the longest names.
// Run as a user that file rights bind, in a folder that user may write.
TEST_F(SafeFile, WritingKeepsWhatAPlainWriteKeeps)
{
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    const auto mode = [](const fs::path& p) {
        struct stat st {};
        return lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
    };
    const auto inode = [](const fs::path& p) {
        struct stat st {};
        return lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    struct Case {
        const char* what;
        Links links;
        // Makes the files and returns the path to write.
        std::function<fs::path(const fs::path& folder)> setUp;
        WriteError error;
        // The written path and the folder afterwards.
        std::function<void(const fs::path& path, const fs::path& folder)> check;
    };
    const std::string old = "old";
    const std::string now = "PROGRAMM\r\nENDE.\r\n";
    const auto file = [&](const fs::path& p, mode_t m) {
        std::ofstream(p, std::ios::binary) << old;
        chmod(p.c_str(), m);
        return p;
    };
    const auto entries = [](const fs::path& folder) {
        return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    };
    mode_t umaskDuringWrite = 022;
    ino_t inodeBefore = 0;
    const Case cases[] = {
        {"mode 0600 kept", Links::WriteThrough, [&](const fs::path& f) { return file(f / "p.vlx", 0600); },
         WriteError::None,
         [&](const fs::path& p, const fs::path& f) {
             EXPECT_EQ(mode(p), 0600u);
             EXPECT_EQ(entries(f), 1);
         }},
        {"mode 0664 kept against the umask", Links::Replace,
         [&](const fs::path& f) { return file(f / "Torvimo85.ini", 0664); }, WriteError::None,
         [&](const fs::path& p, const fs::path&) { EXPECT_EQ(mode(p), 0664u); }},
        {"a new file: 0666 less the umask 022", Links::WriteThrough, [](const fs::path& f) { return f / "neu.vlx"; },
         WriteError::None, [&](const fs::path& p, const fs::path&) { EXPECT_EQ(mode(p), 0644u); }},
        {"a new file: 0666 less the umask 077", Links::WriteThrough,
         [&](const fs::path& f) {
             umaskDuringWrite = 077;
             return f / "neu.vlx";
         },
         WriteError::None, [&](const fs::path& p, const fs::path&) { EXPECT_EQ(mode(p), 0600u); }},
        {"read-only program refused", Links::WriteThrough, [&](const fs::path& f) { return file(f / "p.vlx", 0444); },
         WriteError::NotCreated,
         [&](const fs::path& p, const fs::path& f) {
             EXPECT_EQ(Contents(p), old);
             EXPECT_EQ(mode(p), 0444u);
             EXPECT_EQ(entries(f), 1);
         }},
        {"read-only settings file refused", Links::Replace,
         [&](const fs::path& f) { return file(f / "Torvimo85.ini", 0444); }, WriteError::NotCreated,
         [&](const fs::path& p, const fs::path&) { EXPECT_EQ(Contents(p), old); }},
        {"program link written through and kept", Links::WriteThrough,
         [&](const fs::path& f) {
             file(f / "echt.vlx", 0640);
             fs::create_symlink("echt.vlx", f / "p.vlx");
             return f / "p.vlx";
         },
         WriteError::None,
         [&](const fs::path& p, const fs::path& f) {
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(Contents((f / "echt.vlx").string()), now);
             EXPECT_EQ(mode(f / "echt.vlx"), 0640u);
             EXPECT_EQ(entries(f), 2);
         }},
        {"program link to a file not there yet creates it", Links::WriteThrough,
         [&](const fs::path& f) {
             fs::create_directory(f / "sub");
             fs::create_symlink("sub/echt.vlx", f / "p.vlx");
             return f / "p.vlx";
         },
         WriteError::None,
         [&](const fs::path& p, const fs::path& f) {
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(Contents((f / "sub" / "echt.vlx").string()), now);
         }},
        {"links in a ring", Links::WriteThrough,
         [&](const fs::path& f) {
             fs::create_symlink("b", f / "a");
             fs::create_symlink("a", f / "b");
             return f / "a";
         },
         WriteError::NotCreated, [&](const fs::path&, const fs::path& f) { EXPECT_EQ(entries(f), 2); }},
        {"settings link replaced", Links::Replace,
         [&](const fs::path& f) {
             file(f / "other", 0644);
             fs::create_symlink("other", f / "Torvimo85.ini");
             return f / "Torvimo85.ini";
         },
         WriteError::None,
         [&](const fs::path& p, const fs::path& f) {
             EXPECT_FALSE(fs::is_symlink(p));
             EXPECT_EQ(Contents((f / "other").string()), old);
         }},
        {"unwritable folder, writable file: written in place", Links::WriteThrough,
         [&](const fs::path& f) {
             fs::create_directory(f / "ro");
             file(f / "ro" / "p.vlx", 0600);
             chmod((f / "ro").c_str(), 0555);
             return f / "ro" / "p.vlx";
         },
         WriteError::None,
         [&](const fs::path& p, const fs::path&) {
             EXPECT_EQ(inode(p), inodeBefore);
             EXPECT_EQ(mode(p), 0600u);
             EXPECT_EQ(entries(p.parent_path()), 1);
         }},
        {"unwritable folder, read-only file", Links::WriteThrough,
         [&](const fs::path& f) {
             fs::create_directory(f / "ro");
             file(f / "ro" / "p.vlx", 0444);
             chmod((f / "ro").c_str(), 0555);
             return f / "ro" / "p.vlx";
         },
         WriteError::NotCreated, [&](const fs::path& p, const fs::path&) { EXPECT_EQ(Contents(p), old); }},
        {"unwritable folder, no file", Links::WriteThrough,
         [&](const fs::path& f) {
             fs::create_directory(f / "ro");
             chmod((f / "ro").c_str(), 0555);
             return f / "ro" / "p.vlx";
         },
         WriteError::NotCreated, [&](const fs::path& p, const fs::path&) { EXPECT_FALSE(fs::exists(p)); }},
        {"unwritable folder, settings link: neither replaced nor written through", Links::Replace,
         [&](const fs::path& f) {
             fs::create_directory(f / "ro");
             file(f / "ro" / "other", 0644);
             fs::create_symlink("other", f / "ro" / "Torvimo85.ini");
             chmod((f / "ro").c_str(), 0555);
             return f / "ro" / "Torvimo85.ini";
         },
         WriteError::NotCreated,
         [&](const fs::path& p, const fs::path&) {
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(Contents((p.parent_path() / "other").string()), old);
         }},
        {"250-byte name saved", Links::WriteThrough,
         [&](const fs::path& f) { return file(f / (std::string(246, 'n') + ".vlx"), 0644); }, WriteError::None,
         [&](const fs::path&, const fs::path& f) { EXPECT_EQ(entries(f), 1); }},
        {"255-byte name saved anew", Links::WriteThrough,
         [](const fs::path& f) { return f / (std::string(251, 'n') + ".vlx"); }, WriteError::None,
         [](const fs::path&, const fs::path&) {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / std::to_string(n++);
        fs::create_directory(folder);
        ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
        umaskDuringWrite = 022;
        {
            testsupport::WithoutRoot user;
            const fs::path path = c.setUp(folder);
            inodeBefore = inode(path);
            const mode_t mask = umask(umaskDuringWrite);
            const WriteError error = platform::WriteFileReplacing(path.string(), now, c.links);
            umask(mask);
            EXPECT_EQ(error, c.error);
            if (c.error == WriteError::None) {
                EXPECT_EQ(Contents(path.string()), now);
            }
            c.check(path, folder);
            if (fs::exists(folder / "ro")) chmod((folder / "ro").c_str(), 0755);
        }
    }
}

// A replacement would hand another user's file to the writer, or cut its
// other names off; such files are written in place.
TEST_F(SafeFile, AFileOfAnotherOwnerOrWithFurtherNamesKeepsThemAndItsInode)
{
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    const std::string now = "PROGRAMM\r\nENDE.\r\n";
    const auto statOf = [](const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(lstat(p.c_str(), &st), 0);
        return st;
    };

    const fs::path linked = dir / "p.vlx";
    const fs::path otherName = dir / "auch.vlx";
    std::ofstream(linked, std::ios::binary) << "old";
    ASSERT_EQ(chmod(linked.c_str(), 0666), 0);
    fs::create_hard_link(linked, otherName);
    const ino_t linkedInode = statOf(linked).st_ino;

    // Made by the user running the tests; under root, written by nobody.
    const fs::path foreign = dir / "fremd.vlx";
    std::ofstream(foreign, std::ios::binary) << "old";
    ASSERT_EQ(chmod(foreign.c_str(), 0666), 0);
    const struct stat foreignBefore = statOf(foreign);
    {
        testsupport::WithoutRoot user;
        EXPECT_EQ(platform::WriteFileReplacing(linked.string(), now, Links::WriteThrough), WriteError::None);
        EXPECT_EQ(platform::WriteFileReplacing(foreign.string(), now, Links::WriteThrough), WriteError::None);
    }
    EXPECT_EQ(Contents(otherName.string()), now);
    EXPECT_EQ(statOf(linked).st_ino, linkedInode);
    EXPECT_EQ(statOf(linked).st_nlink, 2u);
    EXPECT_EQ(Contents(foreign.string()), now);
    EXPECT_EQ(statOf(foreign).st_uid, foreignBefore.st_uid);
    EXPECT_EQ(statOf(foreign).st_gid, foreignBefore.st_gid);
    EXPECT_EQ(statOf(foreign).st_mode & 07777, 0666u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

}  // namespace
