// Program files: the exact bytes written, the reader's header and
// "PROGRAMM" rules and its line ends, and a save that fails.
#include "measure/logic/programfile.h"
#include "support/withoutroot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using programfile::ProgramOfFile;
using V = std::vector<std::string>;

namespace {

// The nine lines that come before every program the tests write, kept as literal bytes so that a
// changed key, order or line end shows up as a failure.
const std::string kHeaderBytes =
    "[Tekko]\r\nDatei=\r\nDatum=\r\nKlasse=\r\nInfo=\r\nDelay=0\r\nVersion=1.00\r\nAutor=T.-K. Ostrim\r\nLine=10\r\n";

// Gives a test a real folder of its own, because the reader and the writer work on paths and
// permissions.
class Folder : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("programfile_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        // The save test leaves the folder at 0500, where an ordinary user can't delete entries, so
        // the owner's rights must come back before remove_all.
        chmod(dir.c_str(), 0700);
        std::filesystem::remove_all(dir);
    }
    std::string Bytes(const std::filesystem::path& p) const
    {
        // Binary mode hands over CR and LF as they are on disk. A file that can't be opened gives
        // an empty string.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
};

TEST(ProgramFileBytes, TheEmptyProgramIsElevenLinesEachEndedByCrLf)
{
    // Nine header lines plus PROGRAMM and ENDE. make the eleven, and the last one ends in CR LF
    // too.
    EXPECT_EQ(programfile::ProgramFileBytes({"PROGRAMM", "ENDE."}), kHeaderBytes + "PROGRAMM\r\nENDE.\r\n");
}

TEST_F(Folder, ALineWithItsBlankAndTabAndLinesAfterTheEndAreWrittenAndReadBackUnchanged)
{
    // \xE4 is one byte, not a UTF-8 pair, and has to stay one byte on the way out and back. The
    // escape stops at the "n", which is no hex digit.
    const V program{"PROGRAMM", " \tAusgang 0 = O", " Ausg\xE4nge = OIOI", "ENDE.", "Nachsatz"};
    const auto path = (dir / "p.vlx").string();
    ASSERT_TRUE(programfile::WriteProgramFile(path, program));
    EXPECT_EQ(Bytes(path), kHeaderBytes + "PROGRAMM\r\n \tAusgang 0 = O\r\n Ausg\xE4nge = OIOI\r\nENDE.\r\nNachsatz\r\n");
    EXPECT_EQ(programfile::ReadProgramFile(path), program);
}

TEST(ProgramOfFile, TheReadersTable)
{
    // An empty `program` means that the reader must refuse the bytes.
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<V> program;
    };
    // CR, LF and CR LF each end one line. In the mixed row, "PROGRAMM\r\n\n\rENDE." splits into
    // PROGRAMM, one empty line ended by LF, one ended by CR, and ENDE., hence two empty strings.
    // An end after the last line adds no further empty line.
    const Case cases[] = {
        {"just [Te", "[Te\nPROGRAMM\nENDE.", V{"PROGRAMM", "ENDE."}},
        {"[Te and anything", "[Tellerrand\r\nPROGRAMM\r\nENDE.\r\n", V{"PROGRAMM", "ENDE."}},
        {"a blank before the header", " [Tekko]\r\nPROGRAMM\r\nENDE.\r\n", std::nullopt},
        {"the header in lower case", "[tekko]\r\nPROGRAMM\r\nENDE.\r\n", std::nullopt},
        {"an empty file", "", std::nullopt},
        {"the header alone", "[Tekko]", std::nullopt},
        {"no line that is exactly PROGRAMM", "[Tekko]\r\nProgramm\r\nPROGRAMM \r\n Zahl + 1\r\nENDE.\r\n",
         std::nullopt},
        {"everything before PROGRAMM dropped",
         "[Tekko]\r\nDatei=x\r\nProgramm\r\nPROGRAMM \r\nPROGRAMM\r\n Zahl + 1\r\nENDE.\r\n",
         V{"PROGRAMM", " Zahl + 1", "ENDE."}},
        {"only the first PROGRAMM starts", "[Te\nPROGRAMM\nPROGRAMM\nENDE.", V{"PROGRAMM", "PROGRAMM", "ENDE."}},
        {"LF only", "[Tekko]\n\nPROGRAMM\n \tWarte 1 Sekunden\nENDE.\n",
         V{"PROGRAMM", " \tWarte 1 Sekunden", "ENDE."}},
        {"CR only", "[Tekko]\r\rPROGRAMM\r \tWarte 1 Sekunden\rENDE.\r",
         V{"PROGRAMM", " \tWarte 1 Sekunden", "ENDE."}},
        {"mixed ends, empty lines kept, no end at the end", "[Tekko]\rPROGRAMM\r\n\n\rENDE.",
         V{"PROGRAMM", "", "", "ENDE."}},
        {"lines after ENDE. and no ENDE. at all", "[Te\r\nPROGRAMM\r\nENDE.\r\nSchluss\r\n",
         V{"PROGRAMM", "ENDE.", "Schluss"}},
        {"a program without ENDE.", "[Te\r\nPROGRAMM\r\n Zahl + 1", V{"PROGRAMM", " Zahl + 1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramOfFile(c.bytes), c.program) << c.what;
}

TEST_F(Folder, FilesThatAreMissingOrNoRegularFileAreRefused)
{
    EXPECT_EQ(programfile::ReadProgramFile((dir / "missing.vlx").string()), std::nullopt);
    EXPECT_EQ(programfile::ReadProgramFile(dir.string()), std::nullopt);
    // Opening a FIFO for reading normally blocks until a writer comes, so a reader that opens it
    // without checking its type would hang here instead of failing.
    const auto fifo = dir / "fifo.vlx";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(programfile::ReadProgramFile(fifo.string()), std::nullopt);
}

TEST_F(Folder, ASaveIntoAFolderWithoutWritePermissionKeepsTheOldReadOnlyFile)
{
    const auto path = (dir / "alt.vlx").string();
    ASSERT_TRUE(programfile::WriteProgramFile(path, {"PROGRAMM", " Zahl + 1", "ENDE."}));
    const std::string before = Bytes(path);
    // A file its user may write would be written in place there.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // With 0500 the old file can still be reached and read, but no file can be created, renamed or
    // removed in the folder.
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    {
        // Root passes permission checks, which would let the save succeed. The block limits the
        // guard to the save alone.
        testsupport::WithoutRoot user;
        EXPECT_FALSE(programfile::WriteProgramFile(path, {"PROGRAMM", "ENDE."}));
    }
    // Comparing the bytes catches a save that reports failure after it has already cut or changed
    // the old file.
    EXPECT_EQ(Bytes(path), before);
}

}  // namespace
