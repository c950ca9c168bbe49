/*
 * Checks reading and saving of files through platform::ReadRegularFile and
 * platform::WriteFileReplacing against real files, links, FIFOs, a socket and devices. The fixture
 * gives every test a fresh folder under /tmp; the tests build a situation there, make the call,
 * then look at contents, modes, inodes and the number of folder entries, where a stray temporary
 * file would show. The larger tests run tables of cases, in which rights are set after the files
 * are made and opened again before clean-up. WithoutRoot objects bracket the steps that depend on
 * file rights, since root would pass most of those checks. Umask, file size limit and space
 * reservation are changed just around the write and then put back.
 */
#include "platform/core/safefile.h"

#include "support/filesizelimit.h"
#include "support/withoutroot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
        // mkdtemp overwrites the six X characters with the name it chose, so this has to be a
        // writable array and not a pointer to a literal.
        char name[] = "/tmp/safefile-XXXXXX";
        dir = mkdtemp(name);
    }
    // Removal needs write permission on every folder that has entries, which is why tests that
    // take it away give it back before they end.
    void TearDown() override { fs::remove_all(dir); }

    // Makes or truncates a file in the test folder and returns its full path. The stream is a
    // temporary that closes at the end of its statement, so the bytes can be read by the time the
    // path is returned. Truncating keeps the inode, and with it any further hard links.
    std::string Put(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Follows links and yields an empty string for a file that cannot be opened as well as for an
    // empty one, so a test expecting no bytes needs another check to tell the two apart.
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
};

TEST_F(SafeFile, ReadsARegularFileUpToItsLimit)
{
    // The length is given because of the zero byte inside: 8 letters, CR, LF, zero and x make 12.
    // Built from the bare literal, the string would end after 10.
    const std::string path = Put("a.txt", std::string("PROGRAMM\r\n\0x", 12));
    auto r = platform::ReadRegularFile(path, 12);
    EXPECT_EQ(r.error, FileError::None);
    EXPECT_EQ(r.bytes, std::string("PROGRAMM\r\n\0x", 12));

    // A limit equal to the size passes, one byte less does not, and the refusal hands back no
    // partial contents.
    r = platform::ReadRegularFile(path, 11);
    EXPECT_EQ(r.error, FileError::TooLarge);
    EXPECT_TRUE(r.bytes.empty());

    // The same boundary at zero: an empty file fits a limit of 0.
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
    // /dev/zero never ends, so a reader that went by the limit alone would report TooLarge here;
    // NotRegular shows that the kind of file decides. A name below a folder that does not exist
    // counts as Missing, like a plain absent name.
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
    // The two entries are prog.txt and fresh; a temporary file left behind would make it three.
    // The iterator leaves out the dot entries.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(SafeFile, WritingReplacesALinkInsteadOfWritingThroughIt)
{
    const std::string target = Put("other", "keep me");
    const std::string link = (dir / "Torvimo85.ini").string();
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(platform::WriteFileReplacing(link, "COM3", Links::Replace), WriteError::None);
    EXPECT_EQ(Contents(target), "keep me");
    // Contents follows links, so reading the new bytes through this path would not prove that the
    // link itself is gone.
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
    // The file inside lets the test see that the refused save left the folder's contents alone.
    fs::path inside = dir / "folder" / "f";
    std::ofstream(inside) << "x";
    EXPECT_EQ(platform::WriteFileReplacing((dir / "folder").string(), "new", Links::WriteThrough),
              WriteError::NotCreated);
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(Contents(inside.string()), "x");
    // Counts prog.txt and folder; the iterator does not descend, so f is not among them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// A save keeps what a plain write would keep: the file's rights, its write
// protection, the link in its place (where links are written through), and
// it works in a folder that takes no new file and for the longest names.
// Run as a user that file rights bind, in a folder that user may write.
TEST_F(SafeFile, WritingKeepsWhatAPlainWriteKeeps)
{
    // mkdtemp makes the folder with mode 0700, which would shut out the user that WithoutRoot
    // switches to when the tests are started as root.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    // Uses lstat, so a link would be judged itself and not its target. The file type bits are
    // masked off, and the failure value ~0u has more bits set than 07777 lets through, so it can
    // match no expected mode.
    const auto mode = [](const fs::path& p) {
        struct stat st {};
        return lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
    };
    // Yields 0 if there is nothing at the path, which is the normal state before a new file is
    // saved.
    const auto inode = [](const fs::path& p) {
        struct stat st {};
        return lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // One save and its expected outcome. For each case the loop below runs setUp, then the write,
    // then check, all under the same WithoutRoot object.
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
    // The mode is set by chmod after writing: the umask would trim it at creation, and a file
    // already at 0444 could not be opened for writing by this user.
    const auto file = [&](const fs::path& p, mode_t m) {
        std::ofstream(p, std::ios::binary) << old;
        chmod(p.c_str(), m);
        return p;
    };
    // Counts direct entries, a link as one, without descending into subfolders.
    const auto entries = [](const fs::path& folder) {
        return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    };
    // A setUp may change this for its own case; the loop sets it back to 022 before the next one.
    mode_t umaskDuringWrite = 022;
    // Filled in by the loop between setUp and the write, for checks that compare the inode
    // afterwards.
    ino_t inodeBefore = 0;
    // The lambdas capture by reference, so they see the umask and inode values of the moment they
    // run. The long names at the end have 246 + 4 = 250 and 251 + 4 = 255 bytes; 255 is the usual
    // limit for one name on Linux file systems, so a temporary name made by appending a longer
    // suffix to them would not fit.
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
             // 0666 without the bits of 077 leaves 0600, where the default 022 leaves 0644.
             umaskDuringWrite = 077;
             return f / "neu.vlx";
         },
         WriteError::None, [&](const fs::path& p, const fs::path&) { EXPECT_EQ(mode(p), 0600u); }},
        {"read-only program refused", Links::WriteThrough, [&](const fs::path& f) { return file(f / "p.vlx", 0444); },
         WriteError::NotCreated,
         [&](const fs::path& p, const fs::path& f) {
             // A rename needs rights on the folder, not on the file it displaces, so replacing
             // would succeed here despite mode 0444. The refusal has to come from looking at the
             // file's own write permission.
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
             // The target is relative and therefore counts from the link's folder, not from the
             // working directory of the tests.
             fs::create_symlink("echt.vlx", f / "p.vlx");
             return f / "p.vlx";
         },
         WriteError::None,
         [&](const fs::path& p, const fs::path& f) {
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(Contents((f / "echt.vlx").string()), now);
             EXPECT_EQ(mode(f / "echt.vlx"), 0640u);
             // The link and its target; a temporary file left beside the target would be a third
             // entry.
             EXPECT_EQ(entries(f), 2);
         }},
        {"program link to a file not there yet creates it", Links::WriteThrough,
         [&](const fs::path& f) {
             // The subfolder exists and its file does not, so the link dangles and the save has to
             // make the file at the far end, in another folder than the link's.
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
             // a leads to b and b back to a, so following them never reaches a file. The write
             // must give up and leave both links in place.
             fs::create_symlink("b", f / "a");
             fs::create_symlink("a", f / "b");
             return f / "a";
         },
         WriteError::NotCreated, [&](const fs::path&, const fs::path& f) { EXPECT_EQ(entries(f), 2); }},
        {"settings link replaced", Links::Replace,
         [&](const fs::path& f) {
             // The link's target is an ordinary writable file, so a write through the link would
             // succeed and show up as changed bytes in other.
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
             // Taken away last, because the file could not be made in a folder without write
             // permission. Mode 0555 still allows passing through, so the existing file can be
             // opened and written.
             chmod((f / "ro").c_str(), 0555);
             return f / "ro" / "p.vlx";
         },
         WriteError::None,
         [&](const fs::path& p, const fs::path&) {
             // The same inode as before proves that the bytes went into the existing file and no
             // new one took its name.
             EXPECT_EQ(inode(p), inodeBefore);
             EXPECT_EQ(mode(p), 0600u);
             EXPECT_EQ(entries(p.parent_path()), 1);
         }},
        {"unwritable folder, read-only file", Links::WriteThrough,
         [&](const fs::path& f) {
             fs::create_directory(f / "ro");
             // Both ways are closed: the folder takes no temporary file and the file cannot be
             // opened for writing.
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
             // Mode 0644 leaves other writable, so falling back to an in-place write would reach
             // it through the link. With Links::Replace that fallback must not happen.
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
        // A numbered folder per case keeps names and entry counts of the cases apart.
        const fs::path folder = dir / std::to_string(n++);
        fs::create_directory(folder);
        // The mode given at creation is trimmed by the umask, so it is set explicitly; the folder
        // belongs to whoever runs the tests, and the user below must be able to write in it.
        ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
        umaskDuringWrite = 022;
        {
            testsupport::WithoutRoot user;
            const fs::path path = c.setUp(folder);
            inodeBefore = inode(path);
            // The umask belongs to the whole process. It is changed for the write alone, so the
            // files made by setUp and by later cases do not depend on it.
            const mode_t mask = umask(umaskDuringWrite);
            const WriteError error = platform::WriteFileReplacing(path.string(), now, c.links);
            umask(mask);
            EXPECT_EQ(error, c.error);
            // After an expected failure there may be no file to read, as with the ring of links;
            // check then looks at what matters for its case.
            if (c.error == WriteError::None) {
                EXPECT_EQ(Contents(path.string()), now);
            }
            c.check(path, folder);
            // Without write permission the entries in ro could not be deleted by an ordinary user
            // when the test folder is removed.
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
    // Expects instead of asserts, because a gtest ASSERT returns without a value and cannot stand
    // in a lambda that returns one. If lstat fails, the result stays zeroed.
    const auto statOf = [](const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(lstat(p.c_str(), &st), 0);
        return st;
    };

    const fs::path linked = dir / "p.vlx";
    const fs::path otherName = dir / "auch.vlx";
    std::ofstream(linked, std::ios::binary) << "old";
    // Under root these files belong to root, so write permission for others is what lets the
    // switched user write them at all.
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
    // Read through the second name: a rename over p.vlx would have left the old bytes here and a
    // link count of 1.
    EXPECT_EQ(Contents(otherName.string()), now);
    EXPECT_EQ(statOf(linked).st_ino, linkedInode);
    EXPECT_EQ(statOf(linked).st_nlink, 2u);
    EXPECT_EQ(Contents(foreign.string()), now);
    EXPECT_EQ(statOf(foreign).st_uid, foreignBefore.st_uid);
    EXPECT_EQ(statOf(foreign).st_gid, foreignBefore.st_gid);
    EXPECT_EQ(statOf(foreign).st_mode & 07777, 0666u);
    // p.vlx, auch.vlx and fremd.vlx, with no temporary file beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

// A write that fails half-way, as on a full disk, costs the old file
// nothing on any path: neither its bytes nor its mode, owner or inode, and
// no temporary file is left. Run as a user that file rights bind.
TEST_F(SafeFile, AWriteThatFailsLeavesTheOldFileAsItWasOnEveryPath)
{
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    // The sizes lie on both sides of the 30000 byte limit set below. The 50000 new bytes cannot
    // fit, and an in-place write stopped at the limit would already have run over all 20000 old
    // ones, while putting those back still fits.
    const std::string old(20000, 'a');
    const std::string now(50000, 'n');
    // Answers every request for space with EOPNOTSUPP, as on a file system that cannot reserve, so
    // lack of room shows up during the write itself.
    const auto unsupported = [](int, off_t) { return EOPNOTSUPP; };
    // secondLink and folderTakesNoFile are the two conditions that lead to a write in place; with
    // neither set, the save goes through a temporary file.
    struct Case {
        const char* what;
        mode_t mode;
        bool secondLink;
        bool folderTakesNoFile;
        platform::SpaceReservation reservation;  // nullptr: the file system's
        WriteError error;
    };
    // Failed stands for a write that was begun, NotCreated for one refused beforehand. Mode 0200
    // can be written but not read, so the old bytes could not be kept for putting back, and the
    // write must not start.
    const Case cases[] = {
        {"replaced through a temporary file", 0640, false, false, nullptr, WriteError::Failed},
        {"in place: a second hard link", 0640, true, false, nullptr, WriteError::Failed},
        {"in place: the folder takes no new file", 0640, false, true, nullptr, WriteError::Failed},
        {"in place, nothing reserved: the old bytes are put back", 0640, true, false, unsupported,
         WriteError::Failed},
        {"in place, nothing reserved, the file cannot be read: not touched", 0200, true, false, unsupported,
         WriteError::NotCreated},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Covers the whole pass, so the folder and file belong to the same user that saves them
        // and later changes their modes.
        testsupport::WithoutRoot user;
        const fs::path folder = dir / std::to_string(n++);
        fs::create_directory(folder);
        const fs::path path = folder / "p.vlx";
        std::ofstream(path, std::ios::binary) << old;
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        if (c.secondLink) fs::create_hard_link(path, folder / "auch.vlx");
        if (c.folderTakesNoFile) {
            // Set after the file and its second link exist, since both need a writable folder.
            ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        }
        // Taken once all set-up is done, so that differences found later come from the write.
        struct stat before {};
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        // One entry, or two with the second hard link.
        const auto entries = std::distance(fs::directory_iterator(folder), fs::directory_iterator());

        // The setter returns the reservation that was installed before, which is put back after
        // the write so that the next case starts from it.
        const auto installed = platform::SetSpaceReservation(c.reservation);
        WriteError error;
        {
            // The limit lives in a block of its own, which ends before the expectations run.
            testsupport::FileSizeLimit limit(30000);
            ASSERT_TRUE(limit.ok);
            error = platform::WriteFileReplacing(path.string(), now, Links::WriteThrough);
        }
        platform::SetSpaceReservation(installed);

        EXPECT_EQ(error, c.error);
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        // Holds for the temporary file route too: the failure comes before the rename, so the old
        // file still has its name.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        // An in-place write left as it stopped would show the limit's 30000 bytes here instead of
        // 20000.
        EXPECT_EQ(after.st_size, off_t(old.size()));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), entries);
        // Done after the modes were compared. Contents could not read a file of mode 0200, and a
        // folder of mode 0555 could not be emptied at clean-up.
        chmod(folder.c_str(), 0777);
        chmod(path.c_str(), 0600);
        EXPECT_EQ(Contents(path.string()), old);
    }
}

// A save that fits writes in place as before, whether or not the file
// system reserves the room, and over a longer or a shorter old file.
TEST_F(SafeFile, AnInPlaceWriteThatFitsGivesTheNewBytesWholeAndNoMore)
{
    const auto unsupported = [](int, off_t) { return EOPNOTSUPP; };
    for (const auto reservation : {platform::SpaceReservation(nullptr), platform::SpaceReservation(unsupported)}) {
        // Longer, shorter and empty against 3000 old bytes. If the file were not cut after writing
        // 11 bytes, 2989 old ones would follow them.
        for (const std::string& now : {std::string(9000, 'n'), std::string(11, 'k'), std::string()}) {
            SCOPED_TRACE(std::to_string(now.size()) + (reservation ? " bytes, nothing reserved" : " bytes"));
            const std::string path = Put("p.vlx", std::string(3000, 'a'));
            const fs::path other = dir / "auch.vlx";
            // From the second round on the name is already there, and making a hard link over an
            // existing name fails. On the first round there is nothing to remove, which is no
            // error.
            fs::remove(other);
            fs::create_hard_link(path, other);
            const auto installed = platform::SetSpaceReservation(reservation);
            EXPECT_EQ(platform::WriteFileReplacing(path, now, Links::WriteThrough), WriteError::None);
            platform::SetSpaceReservation(installed);
            EXPECT_EQ(Contents(path), now);
            // The second name shows the new bytes only if the shared inode was written, so this
            // also confirms that the write was in place.
            EXPECT_EQ(Contents(other.string()), now);
        }
    }
}

// A FIFO, a socket or a device in the file's place is refused as a file
// that cannot be made: nothing is written into it, nothing renamed over it.
// A settings file still replaces a link, whatever the link leads to. Run as
// a user that may not replace the real device.
TEST_F(SafeFile, WhatIsNoRegularFileIsNeitherWrittenNorReplaced)
{
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    const fs::path socketPath = dir / "socket";
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A socket address holds a short path, 108 bytes on Linux; the 27 characters of this one fit.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Three links with different ends: to the FIFO and to the device for writing through, and the
    // settings link, which also leads to the FIFO but is to be replaced itself.
    fs::create_symlink(fifo, dir / "zur-fifo.vlx");
    fs::create_symlink("/dev/null", dir / "zum-geraet.vlx");
    fs::create_symlink(fifo, dir / "Torvimo85.ini");
    struct Case {
        fs::path path;
        Links links;
        WriteError error;
    } cases[] = {
        {fifo, Links::WriteThrough, WriteError::NotCreated},
        {fifo, Links::Replace, WriteError::NotCreated},
        {socketPath, Links::WriteThrough, WriteError::NotCreated},
        {dir / "zur-fifo.vlx", Links::WriteThrough, WriteError::NotCreated},
        {dir / "zum-geraet.vlx", Links::WriteThrough, WriteError::NotCreated},
        {dir / "Torvimo85.ini", Links::Replace, WriteError::None},
    };
    // Nobody reads from the FIFO, so an ordinary blocking open for writing would wait for a reader
    // and hang the test instead of failing it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        testsupport::WithoutRoot user;
        EXPECT_EQ(platform::WriteFileReplacing(c.path.string(), "COM3\r\n", c.links), c.error);
    }
    // Closing the descriptor does not remove the socket's entry from the folder, so it can still
    // be checked below.
    close(sock);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_TRUE(fs::is_symlink(dir / "zur-fifo.vlx"));
    EXPECT_TRUE(fs::is_symlink(dir / "zum-geraet.vlx"));
    // symlink_status looks at the entry itself; the plain path overload would follow a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "Torvimo85.ini")));
    EXPECT_EQ(Contents((dir / "Torvimo85.ini").string()), "COM3\r\n");
    // The FIFO, the socket, the two remaining links and the settings file that took the third
    // link's place.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 5);
}

}  // namespace
