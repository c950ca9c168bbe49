/*
 * Checks how a COM name is parsed and turned into a device path. The path comes from an
 * environment variable of that name, else from the mapping file "comports", else from a fixed
 * table. The fixture gives each test its own configuration directory and clears the variables, so
 * the settings of the machine do not count.
 */
#include "platform/core/comnames.h"
#include "support/envguard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using platform::ComDevicePath;
using platform::ComPortNumber;

namespace {

class ComNames : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("comnames-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        env_.Set("XDG_CONFIG_HOME", dir_.string());
        // COM1 to COM20 are the names the default table knows; a variable left set would hide its
        // entry.
        for (int n = 1; n <= 20; ++n) env_.Set("COM" + std::to_string(n), std::nullopt);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void WriteConfig(const std::string& text) { std::ofstream(dir_ / "comports") << text; }

    std::filesystem::path dir_;
    testsupport::EnvGuard env_;
};

}  // namespace

TEST(ComPortNumber, AcceptsOnlyComNames)
{
    EXPECT_EQ(ComPortNumber("COM1"), 1);
    EXPECT_EQ(ComPortNumber("com12"), 12);
    EXPECT_EQ(ComPortNumber("COM255"), 255);
    // Refused are zero, a leading zero, numbers above 255 and anything behind the digits, path
    // parts included.
    for (const char* bad : {"COM", "COM0", "COM07", "COM256", "COM1a", "LPT1", "COM-1", "COM1/../x", ""})
        EXPECT_FALSE(ComPortNumber(bad)) << bad;
}

TEST(ComPortNumber, NameInTheDeviceNamespaceIsTheComName)
{
    const auto com = platform::ParseComName("\\\\.\\COM12");
    ASSERT_TRUE(com);
    EXPECT_EQ(com->name, "COM12");
    EXPECT_EQ(com->number, 12);
    // The name keeps the case it was given in.
    EXPECT_EQ(platform::ParseComName("com3")->name, "com3");
    for (const char* bad : {"\\\\.\\", "\\\\.\\COM0", "\\\\?\\COM3", "\\\\.\\COM1:", "\\.\\COM3"})
        EXPECT_FALSE(platform::ParseComName(bad)) << bad;
}

TEST_F(ComNames, DefaultTable)
{
    // The first and last name of each group: COM1 to COM4 count from ttyS0, COM5 to COM12 from
    // ttyUSB0, COM13 to COM20 from ttyACM0. COM12 is thus 12 - 5 = 7.
    const std::pair<const char*, const char*> cases[] = {
        {"COM1", "/dev/ttyS0"},    {"COM4", "/dev/ttyS3"},    {"COM5", "/dev/ttyUSB0"},
        {"COM12", "/dev/ttyUSB7"}, {"COM13", "/dev/ttyACM0"}, {"COM20", "/dev/ttyACM7"},
    };
    for (const auto& [name, path] : cases) EXPECT_EQ(ComDevicePath(name), std::string(path)) << name;
    EXPECT_FALSE(ComDevicePath("COM21"));
    EXPECT_FALSE(ComDevicePath("ttyS0"));
}

TEST_F(ComNames, EnvironmentBeforeFileBeforeTable)
{
    // COM5 stands in the file and in the environment, where the latter wins. COM30 is not in the
    // table at all, and its lower-case key still matches.
    WriteConfig("# my adapters\nCOM3 = /dev/ttyUSB4\nCOM5=/dev/serial/by-id/x\ncom30=/dev/ttyACM9\nbroken line\n");
    env_.Set("COM5", "/dev/pts/7");
    EXPECT_EQ(ComDevicePath("COM5"), "/dev/pts/7");
    EXPECT_EQ(ComDevicePath("COM3"), "/dev/ttyUSB4");
    EXPECT_EQ(ComDevicePath("COM30"), "/dev/ttyACM9");
    EXPECT_EQ(ComDevicePath("COM2"), "/dev/ttyS1");
}

TEST_F(ComNames, HomeConfigWhenXdgIsUnset)
{
    env_.Set("XDG_CONFIG_HOME", std::nullopt);
    env_.Set("HOME", dir_.string());
    std::filesystem::create_directories(dir_ / ".config");
    // The table would give ttyUSB2 for COM7, so ttyUSB0 can only come from this file.
    std::ofstream(dir_ / ".config" / "comports") << "COM7=/dev/ttyUSB0\n";
    EXPECT_EQ(ComDevicePath("COM7"), "/dev/ttyUSB0");
}

// A FIFO would block a plain read until a writer came; a huge file is no
// mapping. Both are passed over for the default table.
TEST_F(ComNames, MappingThatIsNoSmallRegularFileIsIgnored)
{
    ASSERT_EQ(mkfifo((dir_ / "comports").c_str(), 0600), 0);
    EXPECT_EQ(ComDevicePath("COM3"), "/dev/ttyS2");
    std::filesystem::remove(dir_ / "comports");

    std::string big = "COM3=/dev/ttyUSB4\n";
    // One byte over the limit of 65536. The valid first line must be ignored too; cut to exactly
    // the limit below, the same text is read.
    big.resize(64 * 1024 + 1, '#');
    WriteConfig(big);
    EXPECT_EQ(ComDevicePath("COM3"), "/dev/ttyS2");
    big.resize(64 * 1024);
    WriteConfig(big);
    EXPECT_EQ(ComDevicePath("COM3"), "/dev/ttyUSB4");
}

TEST(ComPathFromMapping, LinesOfTheText)
{
    // The comment, the line without '=' and the empty value are passed over. The first usable line
    // wins over the later one, and blanks and the CR are trimmed.
    const std::string text = "\r\n# COM1=/dev/no\nCOM1\n COM1 =  \nCOM1 = /dev/ttyUSB3 \r\nCOM1=/dev/later\nCOM2=/dev/x";
    EXPECT_EQ(platform::ComPathFromMapping(text, 1), "/dev/ttyUSB3");
    EXPECT_EQ(platform::ComPathFromMapping(text, 2), "/dev/x");  // no line end at the end
    EXPECT_FALSE(platform::ComPathFromMapping(text, 3));
    EXPECT_FALSE(platform::ComPathFromMapping("", 1));
}
