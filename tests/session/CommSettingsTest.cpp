/*
 * Checks the process-wide serial settings: their first-run values, how they are saved to and
 * loaded from the d390 folder under XDG_CONFIG_HOME with the program folder as fallback, how each
 * known line form of the settings file and of the connect-at-once job file becomes the index
 * globals, and how the port list is built and sorted. The fixture gives each test fresh temporary
 * program and settings folders and resets the globals before and after. As a result, values a test
 * sets, and files it writes, do not reach the next test.
 */
#include "tests/common/FileBytes.h"
#include "session/CommSettings.h"
#include "tests/common/PlantedFiles.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Keeps the process-wide settings of one test away from the next.
class CommSettingsTest : public ::testing::Test {
protected:
    // The globals are reset first, then g_strAppFolder and XDG_CONFIG_HOME are pointed at fresh
    // folders, so the files Load and Save find are only those the test makes; the old program
    // folder is kept for TearDown.
    void SetUp() override
    {
        ResetCommSettings();
        m_savedFolder = g_strAppFolder;
        g_strAppFolder = MakeTempFolder();
        m_configHome = MakeTempFolder();
        m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_configHome);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the environment variable is restored before its folder is
        // deleted, and the globals are reset last.
        m_config.reset();
        std::filesystem::remove_all(m_configHome);
        std::filesystem::remove_all(g_strAppFolder);
        g_strAppFolder = m_savedFolder;
        ResetCommSettings();
    }

    // Folder strings are joined to names without a separator, so they are used as ending in '/'.
    std::string SettingsPath(const std::string& name) const { return m_configHome + "d390/" + name; }

    // Feeds text to the parser with no file involved, so a case checks only how lines become
    // globals.
    static void Parse(const std::string& text)
    {
        std::istringstream in(text);
        ParseCommSettings(in);
    }

    std::string m_savedFolder;
    std::string m_configHome;
    std::unique_ptr<ScopedEnv> m_config;
};

} // namespace

TEST_F(CommSettingsTest, FirstRunValues)
{
    EXPECT_EQ(BaudOfIndex(g_nBaudIndex), 19200u);
    EXPECT_EQ(DataBitsOfIndex(g_nDataBitsIndex), 8);
    EXPECT_EQ(ParityCodeOfIndex(g_nParityIndex), 0);
    EXPECT_EQ(StopBitsOfIndex(g_nStopBitsIndex), 2);
    EXPECT_EQ(g_strCommPort, "");
    EXPECT_EQ(g_strStationText, "");
}

TEST_F(CommSettingsTest, WrittenAndReadBack)
{
    g_strCommPort = "/dev/pts/7";
    g_nBaudIndex = 3;
    g_nDataBitsIndex = 0;
    g_nParityIndex = 1;
    g_nStopBitsIndex = 0;
    g_strStationText = "1,3,5-7";
    ASSERT_TRUE(SaveCommSettings());
    // Four lines: port, baud index, one digit each for the data-bits, parity and stop-bits indexes
    // (0, 1, 0 gives 010), and the station text.
    EXPECT_EQ(ReadFileBytes(SettingsPath("lcomfile.ini")), "/dev/pts/7\n3\n010\n1,3,5-7\n");
    EXPECT_FALSE(std::filesystem::exists(g_strAppFolder + "lcomfile.ini"));

    ResetCommSettings();
    ASSERT_TRUE(LoadCommSettings());
    EXPECT_EQ(g_strCommPort, "/dev/pts/7");
    EXPECT_EQ(g_nBaudIndex, 3);
    EXPECT_EQ(g_nDataBitsIndex, 0);
    EXPECT_EQ(g_nParityIndex, 1);
    EXPECT_EQ(g_nStopBitsIndex, 0);
    EXPECT_EQ(g_strStationText, "1,3,5-7");
}

TEST_F(CommSettingsTest, TheProgramFolderIsReadWhenTheSettingsFolderHasNone)
{
    // An older installation's file beside the program, in a folder that cannot
    // be written: a change is saved to the settings folder, and the next start
    // reads that one, not the old file.
    std::ofstream(g_strAppFolder + "lcomfile.ini") << "2\n3\n100\n5\n";
    // Only read and search rights are left, so the old file can be read but nothing written beside
    // it; full rights are given back at the end so TearDown can delete the folder.
    std::filesystem::permissions(g_strAppFolder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ASSERT_TRUE(LoadCommSettings());
    // A bare number on the first line is the older form, read as a serial port number, so 2
    // becomes /dev/ttyS2.
    EXPECT_EQ(g_strCommPort, "/dev/ttyS2");
    EXPECT_EQ(g_strStationText, "5");

    g_strStationText = "7";
    ASSERT_TRUE(SaveCommSettings());
    // The save writes the port as the converted path, not the 2 it was read as.
    EXPECT_EQ(ReadFileBytes(SettingsPath("lcomfile.ini")), "/dev/ttyS2\n3\n100\n7\n");
    ResetCommSettings();
    ASSERT_TRUE(LoadCommSettings());
    EXPECT_EQ(g_strStationText, "7");
    std::filesystem::permissions(g_strAppFolder, std::filesystem::perms::owner_all);
}

TEST_F(CommSettingsTest, TheSharedTemporaryFolderIsNeitherReadNorWritten)
{
    // TMPDIR points at a folder with a complete settings file; Load returning false with the
    // station text unchanged shows it was not read, and after Save its bytes are unchanged.
    std::string tempFolder = MakeTempFolder();
    ScopedEnv tmp("TMPDIR", tempFolder);
    std::ofstream(tempFolder + "lcomfile.ini") << "/dev/ttyS9\n0\n000\n9\n";
    g_strStationText = "4";
    EXPECT_FALSE(LoadCommSettings());
    EXPECT_EQ(g_strStationText, "4");
    EXPECT_TRUE(SaveCommSettings());
    EXPECT_EQ(ReadFileBytes(tempFolder + "lcomfile.ini"), "/dev/ttyS9\n0\n000\n9\n");
    std::filesystem::remove_all(tempFolder);
}

TEST_F(CommSettingsTest, AFailedWriteKeepsTheOldFile)
{
    g_strStationText = "1";
    ASSERT_TRUE(SaveCommSettings());
    g_strStationText = "2";
    StderrToPipe captured;
    {
        // Capping file size at 4 bytes makes the write fail with EFBIG, which stderr reports as
        // File too large.
        ScopedFileSizeLimit full(4); // the disk is full
        EXPECT_FALSE(SaveCommSettings());
    }
    std::string said = captured.Take();
    EXPECT_NE(said.find("File too large"), std::string::npos) << said;
    // The file still holds the first save: an empty port, the default indexes and station 1.
    EXPECT_EQ(ReadFileBytes(SettingsPath("lcomfile.ini")), "\n2\n121\n1\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_configHome + "d390"),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

TEST_F(CommSettingsTest, PlantedFilesAreSkippedWithALine)
{
    // Each kind sits where the settings file goes: a FIFO, a link to /dev/zero and an oversized
    // file; each is skipped with a stderr line naming the path, and the program folder's file is
    // read instead.
    for (Planted kind : {Planted::Fifo, Planted::LinkToDevZero, Planted::HugeFile}) {
        SCOPED_TRACE(PlantedName(kind));
        // Globals are reset per pass and the planted entry is removed at its end, so Plant starts
        // from an empty path each time.
        ResetCommSettings();
        g_strStationText = "3";
        // create_directories returns false when an earlier pass already made the folder, hence the
        // is_directory alternative.
        ASSERT_TRUE(std::filesystem::create_directories(m_configHome + "d390") ||
                    std::filesystem::is_directory(m_configHome + "d390"));
        ASSERT_TRUE(Plant(kind, SettingsPath("lcomfile.ini")));
        // The program folder's older file is what is read instead.
        std::ofstream(g_strAppFolder + "lcomfile.ini") << "1\n1\n111\n8\n";
        testing::internal::CaptureStderr();
        EXPECT_TRUE(LoadCommSettings());
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(SettingsPath("lcomfile.ini")), std::string::npos) << said;
        // Station 8 only exists in the program folder's file, so it proves the fallback was taken.
        EXPECT_EQ(g_strStationText, "8");
        std::filesystem::remove(SettingsPath("lcomfile.ini"));
    }
}

TEST_F(CommSettingsTest, MissingFileKeepsTheValues)
{
    g_strStationText = "9";
    EXPECT_FALSE(LoadCommSettings());
    EXPECT_EQ(g_strStationText, "9");
    // A missing file leaves every global, including the default baud index 2, as it was.
    EXPECT_EQ(g_nBaudIndex, 2);
}

TEST_F(CommSettingsTest, ReadsFilesOfEveryForm)
{
    struct Case {
        const char* text;
        const char* port;
        int baud, dataBits, parity, stopBits;
        const char* stations;
        const char* why;
    };
    // Columns are port, baud, data-bits, parity and stop-bits indexes and station text. The third
    // line is used only with three digits each in range, else those three indexes keep 1, 2, 1. An
    // out-of-range baud index such as 7 or -4 falls back to 2, while a missing baud line reads as
    // 0.
    const Case cases[] = {
        {"2\n3\n100\n5\n", "/dev/ttyS2", 3, 1, 0, 0, "5", "the older form: COM3 is the third serial port"},
        {"-1\n1\n121\n1\n", "TCPIP", 1, 1, 2, 1, "1", "the older form's network adapter"},
        {"TCPIP\n0\n011\n2-4\n", "TCPIP", 0, 0, 1, 1, "2-4", "the network adapter by name"},
        {"/dev/ttyUSB0\r\n2\r\n121\r\n1\r\n", "/dev/ttyUSB0", 2, 1, 2, 1, "1", "lines ending in CR LF"},
        {"/dev/ttyS0\n1\n12\n3\n", "/dev/ttyS0", 1, 1, 2, 1, "3", "a third line of two characters leaves the indexes"},
        {"/dev/ttyS0\n7\n999\n3\n", "/dev/ttyS0", 2, 1, 2, 1, "3", "indexes out of range take the defaults"},
        {"/dev/ttyS0\n-4\n1x1\n", "/dev/ttyS0", 2, 1, 2, 1, "", "a negative index and a third line with a letter"},
        {"99999999999\n2\n121\n1\n", "", 2, 1, 2, 1, "1", "a port number no system has: the first listed port"},
        {"", "", 0, 1, 2, 1, "", "an empty file: missing lines read as 0 and empty, as ever"},
        {"  /dev/ttyACM1  \n", "/dev/ttyACM1", 0, 1, 2, 1, "", "blanks around the port are trimmed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ResetCommSettings();
        Parse(c.text);
        EXPECT_EQ(g_strCommPort, c.port);
        EXPECT_EQ(g_nBaudIndex, c.baud);
        EXPECT_EQ(g_nDataBitsIndex, c.dataBits);
        EXPECT_EQ(g_nParityIndex, c.parity);
        EXPECT_EQ(g_nStopBitsIndex, c.stopBits);
        EXPECT_EQ(g_strStationText, c.stations);
    }
}

TEST(PortList, NaturalOrderThenTheNetworkAdapter)
{
    int selection = -1;
    // Duplicates collapse to one entry, digit runs sort by value so ttyS2 precedes ttyS10, TCPIP
    // is appended last, and the selection is the current port's index in the built list:
    // /dev/ttyS10 lands at 3.
    std::vector<std::string> ports =
        BuildPortList({"/dev/ttyUSB0", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyS2", "/dev/ttyACM0", "/dev/ttyS1"},
                      "/dev/ttyS10", &selection);
    std::vector<std::string> expected = {"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS10",
                                         "/dev/ttyUSB0", "TCPIP"};
    EXPECT_EQ(ports, expected);
    EXPECT_EQ(selection, 3);
}

TEST(PortList, NoSerialPortStillOffersTheNetworkAdapter)
{
    int selection = -1;
    // With no serial ports TCPIP is the only entry; an empty current port selects index 0 here.
    EXPECT_EQ(BuildPortList({}, "", &selection), std::vector<std::string>{"TCPIP"});
    EXPECT_EQ(selection, 0);
    EXPECT_EQ(BuildPortList({"/dev/ttyS0"}, "TCPIP", &selection), (std::vector<std::string>{"/dev/ttyS0", "TCPIP"}));
    EXPECT_EQ(selection, 1);
}

TEST(PortList, AnEnteredPathIsListedAndChosen)
{
    int selection = -1;
    // A current port that is not among the given ports is put at the front and selected.
    std::vector<std::string> ports = BuildPortList({"/dev/ttyS0", "/dev/ttyS1"}, "/dev/pts/12", &selection);
    EXPECT_EQ(ports, (std::vector<std::string>{"/dev/pts/12", "/dev/ttyS0", "/dev/ttyS1", "TCPIP"}));
    EXPECT_EQ(selection, 0);
}

TEST(PortList, ComparesNumbersByValue)
{
    // Digit runs compare as numbers, the rest as characters: 'U' after 'S' puts ttyUSB0 after
    // ttyS99. Leading zeros keep S01 and S1 apart, and runs of 20 and 21 digits still order by
    // value.
    EXPECT_LT(ComparePortNames("/dev/ttyS2", "/dev/ttyS10"), 0);
    EXPECT_GT(ComparePortNames("/dev/ttyUSB0", "/dev/ttyS99"), 0);
    EXPECT_EQ(ComparePortNames("/dev/ttyS3", "/dev/ttyS3"), 0);
    EXPECT_NE(ComparePortNames("/dev/ttyS01", "/dev/ttyS1"), 0);
    EXPECT_LT(ComparePortNames("/dev/ttyS99999999999999999999", "/dev/ttyS100000000000000000000"), 0);
}

TEST(PortList, SystemListDoesNotFail)
{
    // Whatever the machine has: device paths only, never the adapter entry.
    for (const std::string& name : ListSystemSerialPorts()) {
        // Runs against the real machine, so it checks only what holds for any result, an empty one
        // included.
        EXPECT_FALSE(name.empty());
        EXPECT_NE(name, "TCPIP");
    }
}

TEST_F(CommSettingsTest, HandOverConnectJob)
{
    // Job lines are port, baud rate, one digit each for data bits, parity and stop bits, station
    // and frequency. Reading sets the index globals: 4800, 9600 and 38400 map to baud indexes 0, 1
    // and 3, 57600 has none and leaves 2; parity digits 0, 1, 2 map to indexes 2, 1, 0, stop
    // digits 1, 2 to 0, 1.
    struct Case {
        const char* text;
        const char* port;
        unsigned long baud;
        int dataBits, parity, stopBits, station, freq;
        int baudIndex, dataBitsIndex, parityIndex, stopBitsIndex;
        const char* why;
    };
    const Case cases[] = {
        {"COM4\n57600\n812\n1\n0\n", "/dev/ttyS3", 57600, 8, 1, 2, 1, 0, 2, 1, 1, 1,
         "an older port name; a baud rate without a radio position keeps 19200 shown"},
        {"/dev/pts/3\n9600\n702\n5\n1\n", "/dev/pts/3", 9600, 7, 0, 2, 5, 1, 1, 0, 2, 1, "a device path"},
        {"/dev/ttyUSB1\n38400\n821\n2\n", "/dev/ttyUSB1", 38400, 8, 2, 1, 2, 0, 3, 1, 0, 0, "even parity, 1 stop bit"},
        {"/dev/ttyS0\n4800\n953\n7\n4\n", "/dev/ttyS0", 4800, 9, 5, 3, 7, 0, 0, 1, 2, 1,
         "digits out of range leave the indexes; the frequency set is 0 or 1"},
        {"/dev/ttyS0\n", "/dev/ttyS0", 0, 8, 0, 2, 0, 0, 2, 1, 2, 1, "missing lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ResetCommSettings();
        std::istringstream in(c.text);
        // A digit out of range such as 9, 5 or 3 leaves its index; with lines missing the job
        // still carries 8 data bits, parity 0 and 2 stop bits, but baud, station and frequency are
        // 0.
        HandOverConnect job = ReadHandOverConnect(in);
        EXPECT_EQ(job.port, c.port);
        EXPECT_EQ(g_strCommPort, c.port);
        EXPECT_EQ(job.baud, c.baud);
        EXPECT_EQ(job.dataBits, c.dataBits);
        EXPECT_EQ(job.parity, c.parity);
        EXPECT_EQ(job.stopBits, c.stopBits);
        EXPECT_EQ(job.station, c.station);
        EXPECT_EQ(job.freqIndex, c.freq);
        EXPECT_EQ(g_nBaudIndex, c.baudIndex);
        EXPECT_EQ(g_nDataBitsIndex, c.dataBitsIndex);
        EXPECT_EQ(g_nParityIndex, c.parityIndex);
        EXPECT_EQ(g_nStopBitsIndex, c.stopBitsIndex);
    }
}
