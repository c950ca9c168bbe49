// The files the kit tool reads and writes: the settings file, which is read
// only as a regular file and only as far as the port digit, and written
// through a rename; and HEX files, read only as regular files up to 1 MiB.
#include "kitfixture.h"
#include "kittool/kithex.h"
#include "kittool/kitisp.h"
#include "kittool/kitsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class KitFiles : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("kitfiles-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const char* name) const { return (folder / name).string(); }
    static std::string Text(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder;
};

}  // namespace

TEST_F(KitFiles, SettingsAreReadOnlyFromARegularFileAndOnlyTheDigit)
{
    const std::string ini = Path("Torvimo85.ini");
    struct Case {
        const char* what;
        std::string text;
        std::int32_t port;
    };
    const Case cases[] = {
        {"COM7", "COM7\r\n", 7},
        {"no line end", "COM4", 4},
        {"a long file", "COM5\r\n" + std::string(5 << 20, 'x'), 5},
        {"line ends before", "CO\n7", 2},
        {"CR before", "CO\r7", 2},
        {"empty", "", 2},
    };
    for (const auto& c : cases) {
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(kitsettings::ReadPortNumber(ini), c.port) << c.what;
    }

    // A link to an endless device and a FIFO without a writer: neither is
    // read nor waited on.
    fs::remove(ini);
    fs::create_symlink("/dev/zero", ini);
    EXPECT_EQ(kitsettings::ReadPortNumber(ini), 2);
    fs::remove(ini);
    ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
    EXPECT_EQ(kitsettings::ReadPortNumber(ini), 2);
}

TEST_F(KitFiles, SettingsAreWrittenThroughARenameNeverThroughALink)
{
    const std::string ini = Path("Torvimo85.ini");
    const std::string other = Path("other.txt");
    std::ofstream(other, std::ios::binary) << "keep me";
    fs::create_symlink(other, ini);
    EXPECT_EQ(kitsettings::WritePortNumber(3, ini), kitsettings::WriteResult::Written);
    EXPECT_EQ(Text(other), "keep me");
    EXPECT_FALSE(fs::is_symlink(ini));
    EXPECT_EQ(Text(ini), "COM3\r\n");

    // A folder in the file's place cannot be replaced: nothing is written.
    fs::remove(ini);
    fs::create_directory(ini);
    EXPECT_EQ(kitsettings::WritePortNumber(3, ini), kitsettings::WriteResult::CannotCreate);
    EXPECT_TRUE(fs::is_directory(ini));
    // Nor a FIFO: it is neither written into nor replaced.
    fs::remove(ini);
    ASSERT_EQ(mkfifo(ini.c_str(), 0666), 0);
    EXPECT_EQ(kitsettings::WritePortNumber(3, ini), kitsettings::WriteResult::CannotCreate);
    EXPECT_TRUE(fs::is_fifo(ini));
}

TEST_F(KitFiles, AWriteThatFailsIsAnInputOutputError)
{
    const std::string ini = Path("Torvimo85.ini");
    std::ofstream(ini, std::ios::binary) << "COM4\r\n";
    kitsettings::WriteResult result;
    {
        testsupport::FileSizeLimit limit(2);  // the write itself fails
        ASSERT_TRUE(limit.ok);
        result = kitsettings::WritePortNumber(9, ini);
    }
    EXPECT_EQ(result, kitsettings::WriteResult::IoError);
    EXPECT_EQ(Text(ini), "COM4\r\n");  // the old file stays whole
    EXPECT_EQ(kitsettings::WriteErrorText(), "E/A-Fehler: Die Datei Torvimo85.ini konnte nicht geschrieben werden.");
}

TEST_F(KitFiles, HexFilesAreReadOnlyAsRegularFilesUpToOneMebibyte)
{
    auto& disk = kitisp::DiskFiles();
    const std::string hex = Path("a.hex");
    std::ofstream(hex, std::ios::binary) << ":00000001FF\r\n";
    const auto read = disk.Open(hex);
    EXPECT_EQ(read.error, platform::FileError::None);
    EXPECT_EQ(read.bytes, ":00000001FF\r\n");

    // Exactly 1 MiB is read; one byte more is refused.
    std::ofstream(hex, std::ios::binary | std::ios::trunc) << std::string(kithex::kMaxHexFileBytes, '\n');
    EXPECT_EQ(disk.Open(hex).error, platform::FileError::None);
    std::ofstream(hex, std::ios::binary | std::ios::app) << "\n";
    EXPECT_EQ(disk.Open(hex).error, platform::FileError::TooLarge);

    // A FIFO without a writer is refused at once, and so is a device; a
    // missing file is told apart from one that cannot be read.
    const std::string fifo = Path("fifo.hex");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(disk.Open(fifo).error, platform::FileError::NotRegular);
    EXPECT_EQ(disk.Open("/dev/zero").error, platform::FileError::NotRegular);
    EXPECT_EQ(disk.Open(Path("missing.hex")).error, platform::FileError::Missing);
}
