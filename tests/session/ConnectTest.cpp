// Connect, Disconnect and the connect-at-once job against the simulated drive:
// the frames on the wire, the messages, the status panes, the station lists
// and the two settings files.

#include "tests/common/FileBytes.h"
#include "ConnectTestSupport.h"

#include "document/D390DocData.h"
#include "link/SerialComm.h"
#include "platform/resources/ResourceModule.h"
#include "session/LinkSetup.h"
#include "session/NetModuleSettings.h"

#include <fstream>
#include <sstream>

namespace {

// Addresses read in each station's probe; the model address is read with a count of 2.
constexpr std::uint16_t kRegParam0002 = 0x0002;
constexpr std::uint16_t kRegSeries = 0x252F;
constexpr std::uint16_t kRegModel = 0x0D00;

// Status pane text as the session recorded it; the panes checked hold a resource-text prefix
// followed by the value, or the prefix alone after a disconnect.
std::string Pane(const TestSession& session, int pane)
{
    return session.m_recorded.GetStatusPaneText(pane);
}

std::string Text(unsigned id)
{
    return LoadResString(id);
}

ConnectRequest SerialRequest(const CSimulatedDrive& drive, const std::string& stations)
{
    ConnectRequest request;
    request.stationText = stations;
    request.port = drive.GetPtyPath();
    request.baudIndex = 1;
    request.dataBitsIndex = 1;
    request.parityIndex = 2;
    request.stopBitsIndex = 0;
    return request;
}

// The frames of one station's probe.
std::vector<Bytes> ProbeFrames(int station)
{
    // Three reads per station in this order; a station that fails one gets no later frames, as the
    // silent-station test shows.
    return {ReadRequest(station, kRegParam0002), ReadRequest(station, kRegSeries), ReadRequest(station, kRegModel, 2)};
}

// The three lists run in parallel, one entry per connected station; the helper expects one model
// and version for all, and empty lists mean nothing is connected.
void ExpectStationLists(const CDriveSession& session, const std::vector<int>& stations, int model, int version)
{
    EXPECT_EQ(session.m_Stations, stations);
    EXPECT_EQ(session.m_StationModels, std::vector<int>(stations.size(), model));
    EXPECT_EQ(session.m_StationVersions, std::vector<int>(stations.size(), version));
}

} // namespace

TEST(Connect, OneStationOnThePseudoTerminal)
{
    SettingsFolder settings;
    // Version 1093 shows in the version pane as 1.093.
    auto drive = StartDrive(DriveConfig({1}, 1205, 1093));
    TestSession session;
    MessageRecorder messages;
    CNetModuleSettings modules;
    ConnectRequest request = SerialRequest(*drive, "1");

    ASSERT_TRUE(ConnectStations(session, request, kDefaultModelCode)) << ::testing::PrintToString(messages.Texts());
    FinishConnect(session, request, modules);

    // After all probes the connect sends one more series read to the first station, so four frames
    // go out here.
    std::vector<Bytes> expected = ProbeFrames(1);
    expected.push_back(ReadRequest(1, kRegSeries));
    EXPECT_EQ(Requests(*drive), expected);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(61470)});
    EXPECT_EQ(session.m_bConnected, 1);
    EXPECT_EQ(session.m_bNetLink, 0);
    // A serial connect starts the watchdog once; the connect-at-once job starts none.
    EXPECT_EQ(session.m_recorded.m_watchdogStarts, 1);
    ExpectStationLists(session, {1}, 1205, 1093);
    EXPECT_EQ(session.m_nModelCode2, 1205);
    EXPECT_EQ(session.m_strModelName2, "D390-2P5-Hxx");
    EXPECT_EQ(Pane(session, kPaneVersion), Text(61452) + "1.093");
    EXPECT_EQ(Pane(session, kPaneStation), Text(61453) + "1");
    EXPECT_EQ(Pane(session, kPaneModel), Text(61454) + "D390-2P5-Hxx");
    EXPECT_EQ(Pane(session, kPaneLink), Text(61540));
    EXPECT_EQ(session.m_strStations, "1");

    // Both settings files, and what a later start reads back from them.
    EXPECT_EQ(ReadFileBytes(settings.Path("lcomfile.ini")), drive->GetPtyPath() + "\n1\n120\n1\n");
    // The second settings file in serial form holds only the port line.
    EXPECT_EQ(ReadFileBytes(settings.Path("tm4comfile.ini")), drive->GetPtyPath() + "\n");
    ResetCommSettings();
    ASSERT_TRUE(LoadCommSettings());
    EXPECT_EQ(g_strCommPort, drive->GetPtyPath());
    EXPECT_EQ(g_nBaudIndex, 1);
    EXPECT_EQ(g_nParityIndex, 2);
    EXPECT_EQ(g_nStopBitsIndex, 0);
    EXPECT_EQ(g_strStationText, "1");

    // Disconnect removes the link object, stops transfers once and empties the lists, leaving only
    // the prefixes in the version and station panes.
    DisconnectLink(session);
    EXPECT_EQ(session.m_pComm, nullptr);
    EXPECT_EQ(session.m_bConnected, 0);
    EXPECT_EQ(session.m_recorded.m_transferStops, 1);
    ExpectStationLists(session, {}, 0, 0);
    EXPECT_EQ(Pane(session, kPaneVersion), Text(61452));
    EXPECT_EQ(Pane(session, kPaneStation), Text(61453));
    EXPECT_EQ(Pane(session, kPaneLink), Text(61455));
}

TEST(Connect, ASerialLinkAfterANetworkLinkIsNoNetworkLink)
{
    SettingsFolder settings;
    auto drive = StartDrive(DriveConfig({1}, 1205, 1093));
    TestSession session;
    // What a network link leaves once the watchdog has closed it for lack of stations.
    session.m_bNetLink = 1;
    MessageRecorder messages;
    ASSERT_TRUE(ConnectStations(session, SerialRequest(*drive, "1"), kDefaultModelCode)) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(session.m_bConnected, 1);
    // A serial connect sets m_bNetLink to 0 even though it was 1 before.
    EXPECT_EQ(session.m_bNetLink, 0);
    DisconnectLink(session);
}

TEST(Connect, SeveralStationsThenASecondConnectShowsItsOwnDrives)
{
    SettingsFolder settings;
    // Stations are probed in list order with 5-7 expanded to 5, 6, 7, and the station pane shows
    // the text as entered.
    SimDriveConfig config = DriveConfig({1, 3, 5, 6, 7}, 1205, 1100);
    auto drive = StartDrive(config);
    TestSession session;
    MessageRecorder messages;
    CNetModuleSettings modules;
    ConnectRequest request = SerialRequest(*drive, "1,3,5-7");

    ASSERT_TRUE(ConnectStations(session, request, kDefaultModelCode));
    FinishConnect(session, request, modules);
    std::vector<Bytes> expected;
    for (int station : {1, 3, 5, 6, 7})
        for (const Bytes& probe : ProbeFrames(station))
            expected.push_back(probe);
    expected.push_back(ReadRequest(1, kRegSeries));
    EXPECT_EQ(Requests(*drive), expected);
    ExpectStationLists(session, {1, 3, 5, 6, 7}, 1205, 1100);
    EXPECT_EQ(Pane(session, kPaneStation), Text(61453) + "1,3,5-7");
    EXPECT_EQ(Pane(session, kPaneVersion), Text(61452) + "1.100");

    DisconnectLink(session);
    // A second drive after Disconnect, with project model 1102; lists and panes must show only the
    // new station, nothing left from the first connect.
    auto second = StartDrive(DriveConfig({2}, 1102, 1093));
    request = SerialRequest(*second, "2");
    ASSERT_TRUE(ConnectStations(session, request, 1102));
    FinishConnect(session, request, modules);
    ExpectStationLists(session, {2}, 1102, 1093);
    EXPECT_EQ(Pane(session, kPaneVersion), Text(61452) + "1.093");
    EXPECT_EQ(Pane(session, kPaneModel), Text(61454) + "D390-1P2-Hxx");
}

TEST(Connect, SilentStationsStopTheConnect)
{
    SettingsFolder settings;
    auto drive = StartDrive(DriveConfig({1, 3, 5, 6, 7}, 1205));
    // The connect stops at station 5, so stations 6 and 7 are never probed.
    drive->SetSilent(5, true);
    drive->SetSilent(7, true);
    TestSession session;
    MessageRecorder messages;

    EXPECT_FALSE(ConnectStations(session, SerialRequest(*drive, "1,3,5-7"), kDefaultModelCode));
    // Station 5 does not answer 00-02: the query says so and the connect ends there.
    std::vector<Bytes> expected = ProbeFrames(1);
    for (const Bytes& probe : ProbeFrames(3))
        expected.push_back(probe);
    expected.push_back(ReadRequest(5, kRegParam0002));
    EXPECT_EQ(Requests(*drive), expected);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(61479)});
    EXPECT_EQ(session.m_bConnected, 0);
    ExpectStationLists(session, {}, 0, 0);
    // Unlike a failed model read, a silent station leaves the link object in place, closed, and
    // starts no watchdog.
    ASSERT_NE(session.m_pComm, nullptr) << "the link object stays, closed";
    EXPECT_FALSE(session.m_pComm->IsOpen());
    EXPECT_EQ(session.m_recorded.m_watchdogStarts, 0);
}

TEST(Connect, StationsThatFailTheModelReadAreListed)
{
    struct Case {
        std::vector<int> refusing;
        const char* tail;
    };
    // Each case names the stations whose model read raises an exception; they follow the message
    // text comma-separated with a '!' appended. Listing both 1 and 3 shows the probe goes on past
    // the first failure.
    const Case cases[] = {{{3}, "3!"}, {{3, 5}, "3,5!"}, {{1, 3}, "1,3!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        SettingsFolder settings;
        auto drive = StartDrive(DriveConfig({1, 3, 5}, 1205));
        for (int station : c.refusing)
            drive->ForceException(station, kRegModel, kSimExceptionAddress);
        TestSession session;
        MessageRecorder messages;
        EXPECT_FALSE(ConnectStations(session, SerialRequest(*drive, "1,3,5"), kDefaultModelCode));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(61469) + c.tail});
        // This failure deletes the link object and saves no settings file.
        EXPECT_EQ(session.m_pComm, nullptr);
        EXPECT_EQ(session.m_bConnected, 0);
        ExpectStationLists(session, {}, 0, 0);
        EXPECT_FALSE(std::filesystem::exists(settings.Path("lcomfile.ini")));
    }
}

TEST(Connect, FamilyAndModelDecisionTable)
{
    struct Case {
        int project;
        std::uint32_t drive;
        int answer;       // to the question, 0 when none is expected
        unsigned message; // the first message, 0 for none
        bool connected;
        const char* why;
    };
    // The cases label 0x11004B2 and 0x11004B5 as S and 0x11104B2 and 0x111019F as S-P. Another
    // model of the same family asks Yes/No; a family mismatch shows one message and connects
    // nothing; a project code exactly at 0x1100000 or 0x1110000 is asked for a drive of another
    // family too.
    const Case cases[] = {
        {1205, 1205, 0, 0, true, "the same model: nothing to ask"},
        {1205, 1102, IDYES, 61555, true, "another plain model, Yes"},
        {1205, 1102, IDNO, 61555, false, "another plain model, No"},
        {1205, 0x11004B2, 0, 61642, false, "plain project, S drive: no question"},
        {0x11004B2, 1205, 0, 61642, false, "S project, plain drive"},
        {0x11004B2, 0x11004B5, IDYES, 61555, true, "two S models"},
        {0x11104B2, 0x11004B2, 0, 61642, false, "S-P project, S drive"},
        {0x11104B2, 0x111019F, IDYES, 61555, true, "two S-P models"},
        {0x1100000, 1205, IDYES, 61555, true, "a project at the S base accepts any series"},
        {0x1110000, 0x11004B2, IDYES, 61555, true, "a project at the S-P base accepts any series"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SettingsFolder settings;
        auto drive = StartDrive(DriveConfig({1}, c.drive));
        TestSession session;
        CD390DocData project;
        project.m_nModelCode = c.project;
        MessageRecorder messages;
        // Only cases expecting the question queue an answer; the rest must show no question.
        if (c.answer)
            messages.Answer(c.answer);
        EXPECT_EQ(ConnectStations(session, SerialRequest(*drive, "1"), project.m_nModelCode), c.connected);
        std::vector<MessageRecorder::Message> shown = messages.Messages();
        if (c.message == 0) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front().text, Text(c.message));
        }
        if (c.message == 61555) {
            EXPECT_EQ(shown.front().type, MB_YESNO | MB_ICONINFORMATION);
        }
        if (c.message == 61642) {
            EXPECT_EQ(shown.size(), 1u) << "no question after a family mismatch";
        }
        EXPECT_EQ(session.m_bConnected, c.connected ? 1 : 0);
        EXPECT_EQ(project.m_nModelCode, c.project) << "the project's model is only read";
        if (c.connected) {
            EXPECT_EQ(session.m_nModelCode2, static_cast<int>(c.drive));
            // DriveConfig without a version gives the station version 1100.
            ExpectStationLists(session, {1}, static_cast<int>(c.drive), 1100);
        } else {
            ExpectStationLists(session, {}, 0, 0);
            ASSERT_NE(session.m_pComm, nullptr);
            EXPECT_FALSE(session.m_pComm->IsOpen());
        }
    }
}

TEST(Connect, InputRefusedBeforeTheLinkOpens)
{
    SettingsFolder settings;
    TestSession session;
    MessageRecorder messages;
    ConnectRequest request;
    request.port = "/dev/nonexistent-port";
    EXPECT_FALSE(ConnectStations(session, request, kDefaultModelCode));
    // An empty list and a duplicated one are refused before any port is opened, and the refused
    // text is not stored in g_strStationText.
    request.stationText = "3,3";
    EXPECT_FALSE(ConnectStations(session, request, kDefaultModelCode));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{Text(61464), Text(61467)}));
    EXPECT_EQ(g_strStationText, "") << "a refused list is not kept";

    request.stationText = "1";
    messages.Clear();
    EXPECT_FALSE(ConnectStations(session, request, kDefaultModelCode));
    // The reason follows the message.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(61468) + "\n/dev/nonexistent-port: No such file or directory"});
    // The port setting is kept although opening it failed.
    EXPECT_EQ(session.m_pComm, nullptr);
    EXPECT_EQ(g_strCommPort, "/dev/nonexistent-port");
    ExpectStationLists(session, {}, 0, 0);
}

TEST(Connect, ThroughTheNetworkAdapter)
{
    SettingsFolder settings;
    auto drive = StartAdapterDrive(1205);
    // The adapter drive answers discovery over UDP on this loopback port; the connect's requests
    // then travel by TCP.
    LoopbackAdapterSettings adapter(drive->GetUdpPort());
    TestSession session;
    MessageRecorder messages;

    CNetModuleSettings modules;
    CSerialComm* comm = EnsureLinkObject(session);
    // Discovery returns the count found and fills MAC and IP; the name is set here so the save has
    // one to write.
    ASSERT_EQ(comm->DiscoverModules(&modules.m_Discovered), 1);
    ASSERT_EQ(modules.m_Discovered.size(), 1u);
    EXPECT_EQ(modules.m_Discovered[0].m_strMac, "00-20-4a-00-00-01");
    EXPECT_EQ(modules.m_Discovered[0].m_strIp, "127.0.0.1");
    modules.m_Discovered[0].m_strName = "pump room";
    modules.m_strSelectedMac = modules.m_Discovered[0].m_strMac;

    ConnectRequest request;
    request.stationText = "1";
    request.port = kNetPortName;
    request.module = &modules.m_Discovered[0];
    ASSERT_TRUE(ConnectStations(session, request, kDefaultModelCode));
    FinishConnect(session, request, modules);
    EXPECT_EQ(session.m_bNetLink, 1);
    EXPECT_TRUE(session.m_pComm->IsNetLink());
    std::vector<Bytes> expected = ProbeFrames(1);
    expected.push_back(ReadRequest(1, kRegSeries));
    EXPECT_EQ(Requests(*drive), expected);
    for (const SimFrame& logged : drive->GetFrameLog())
        EXPECT_EQ(logged.transport, SimTransport::Tcp);
    // In network form the file holds TCPIP, the selected MAC, the count, then a MAC and a name
    // line per adapter.
    EXPECT_EQ(ReadFileBytes(settings.Path("tm4comfile.ini")), "TCPIP\n00-20-4a-00-00-01\n1\n00-20-4a-00-00-01\npump room\n");
    EXPECT_EQ(ReadFileBytes(settings.Path("lcomfile.ini")).substr(0, 6), "TCPIP\n");

    // A later dialog finds the adapter under its saved name.
    CNetModuleSettings later;
    // The discovered entry loses its name, so only Load, matching by MAC against the saved list,
    // can give it back.
    later.m_Discovered = {modules.m_Discovered[0]};
    later.m_Discovered[0].m_strName.clear();
    ASSERT_TRUE(later.Load());
    EXPECT_EQ(later.m_strSelectedMac, "00-20-4a-00-00-01");
    EXPECT_EQ(later.m_Discovered[0].m_strName, "pump room");
    // The button shows the IP followed by the name in brackets.
    EXPECT_EQ(CNetModuleSettings::ButtonText(later.m_Discovered[0]), "127.0.0.1(pump room)");
    DisconnectLink(session);
    EXPECT_EQ(session.m_bNetLink, 0);
}

TEST(Connect, NetworkModeWithoutAnAdapter)
{
    SettingsFolder settings;
    TestSession session;
    MessageRecorder messages;
    ConnectRequest request;
    request.stationText = "1";
    request.port = kNetPortName;
    EXPECT_FALSE(ConnectStations(session, request, kDefaultModelCode));
    // Two messages appear, the second the open failure with its reason; no link object is made,
    // yet the port setting becomes TCPIP.
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"no qw47!", Text(61468) + "\nno network adapter chosen"}));
    EXPECT_EQ(session.m_pComm, nullptr);
    EXPECT_EQ(g_strCommPort, "TCPIP");
}

TEST(NetModuleSettings, MergesAndKeepsBlankNames)
{
    SettingsFolder settings;
    CNetModuleSettings modules;
    NetDeviceInfo a;
    a.m_strMac = "0a-1b-2c-3d-4e-5f";
    a.m_strIp = "127.0.0.2";
    NetDeviceInfo b = a;
    b.m_strMac = "00-20-4a-00-00-02";
    b.m_strName = "line 2";
    modules.m_Discovered = {a, b};
    // In serial form no selected-MAC line follows the port: then the count, then MAC and name
    // pairs, an empty name written as one blank.
    ASSERT_TRUE(modules.Save("/dev/ttyUSB0"));
    EXPECT_EQ(ReadFileBytes(settings.Path("tm4comfile.ini")),
              "/dev/ttyUSB0\n2\n0a-1b-2c-3d-4e-5f\n \n00-20-4a-00-00-02\nline 2\n");

    // A known adapter takes the discovered name; a new one is appended.
    CNetModuleSettings next;
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.m_Saved.size(), 2u);
    EXPECT_EQ(next.m_Saved[0].m_strName, " ") << "a blank name reads back as one blank";
    NetDeviceInfo c = a;
    c.m_strMac = "00-20-4a-00-00-03";
    b.m_strName = "line two";
    // b is known and takes its new name in place, c is new and goes after the saved entries, a
    // stays though not rediscovered; with TCPIP as port the selected MAC follows it.
    next.m_Discovered = {b, c};
    next.m_strSelectedMac = b.m_strMac;
    ASSERT_TRUE(next.Save("TCPIP"));
    EXPECT_EQ(ReadFileBytes(settings.Path("tm4comfile.ini")),
              "TCPIP\n00-20-4a-00-00-02\n3\n0a-1b-2c-3d-4e-5f\n \n00-20-4a-00-00-02\nline two\n"
              "00-20-4a-00-00-03\n \n");

    // A file of 3 bytes or less is ignored.
    std::ofstream(settings.Path("tm4comfile.ini"), std::ios::trunc) << "ab\n";
    // A file this short makes Load return false and leave every field as it was.
    CNetModuleSettings empty;
    empty.m_strSelectedMac = "kept";
    EXPECT_FALSE(empty.Load());
    EXPECT_EQ(empty.m_strSelectedMac, "kept");
}

TEST(HandOverConnect, ConnectsAtOnce)
{
    SettingsFolder settings;
    auto drive = StartDrive(DriveConfig({4}, 0x11004B2, 1093));
    TestSession session;
    MessageRecorder messages;
    // Port, 9600 baud, 8 data bits, parity 1, 2 stop bits, station 4, frequency 1; the saved
    // lcomfile.ini turns these into baud index 1 and the digits 111.
    std::istringstream file(drive->GetPtyPath() + "\n9600\n812\n4\n1\n");
    HandOverConnect job = ReadHandOverConnect(file);

    // The new project takes the drive's model from the station list and the
    // base frequency from the job.
    ASSERT_TRUE(RunHandOverConnect(session, job));
    EXPECT_EQ(job.freqIndex, 1);
    ExpectStationLists(session, {4}, 0x11004B2, 1093);
    FinishHandOverConnect(session, job);
    EXPECT_EQ(session.m_bConnected, 1);
    EXPECT_EQ(session.m_nModelCode2, 0x11004B2);
    EXPECT_EQ(session.m_strModelName2, "RQ5 02 A240");
    EXPECT_EQ(session.m_recorded.m_watchdogStarts, 0) << "the connect-at-once job starts no watchdog";
    EXPECT_EQ(Pane(session, kPaneVersion), Text(61452) + "1.093");
    EXPECT_EQ(Pane(session, kPaneStation), Text(61453) + "4");
    EXPECT_EQ(Pane(session, kPaneModel), Text(61454) + "RQ5 02 A240");
    EXPECT_EQ(Pane(session, kPaneLink), Text(61540));
    EXPECT_TRUE(messages.Texts().empty());
    // Only the probe goes out, without the extra series read a Connect adds.
    EXPECT_EQ(Requests(*drive), ProbeFrames(4));
    EXPECT_EQ(ReadFileBytes(settings.Path("lcomfile.ini")), drive->GetPtyPath() + "\n1\n111\n4\n");
}

TEST(HandOverConnect, RollsBackOnFailure)
{
    SettingsFolder settings;
    auto drive = StartDrive(DriveConfig({4}, 0x11004B2));
    // The model read of station 4 raises an exception, so the job fails after the port has opened.
    drive->ForceException(4, kRegModel, kSimExceptionAddress);
    TestSession session;
    session.m_strModelName2 = "D390-2P5-Hxx";
    MessageRecorder messages;

    std::istringstream file(drive->GetPtyPath() + "\n19200\n802\n4\n1\n");
    EXPECT_FALSE(RunHandOverConnect(session, ReadHandOverConnect(file)));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(61479)});
    // The model code is 1205 afterwards and the name set before the job is kept; no stations are
    // listed and the link object stays, closed.
    EXPECT_EQ(session.m_nModelCode2, 1205);
    EXPECT_EQ(session.m_strModelName2, "D390-2P5-Hxx");
    EXPECT_EQ(session.m_bConnected, 0);
    ExpectStationLists(session, {}, 0, 0);
    ASSERT_NE(session.m_pComm, nullptr);
    EXPECT_FALSE(session.m_pComm->IsOpen());

    // A port that does not open: no link object.
    messages.Clear();
    // A missing port fails at open with the system's reason; the link object is removed but the
    // port read from the job stays as the setting.
    std::istringstream missing("/dev/nonexistent-port\n19200\n802\n4\n0\n");
    EXPECT_FALSE(RunHandOverConnect(session, ReadHandOverConnect(missing)));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(61468) + "\n/dev/nonexistent-port: No such file or directory"});
    EXPECT_EQ(session.m_pComm, nullptr);
    EXPECT_EQ(g_strCommPort, "/dev/nonexistent-port") << "the job's settings are kept for the Connect dialog";
}

TEST(HandOverConnect, RefusesAStationThatIsNoStation)
{
    struct Case {
        const char* station;
        unsigned message;
        const char* why;
    };
    // Accepted stations stop at 32; an empty line has its own message, and every refusal comes
    // before anything is sent.
    const Case cases[] = {
        {"", 61464, "no station at all"},
        {"257", 61465, "would be station 1 on the wire"},
        {"33", 61465, "above 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SettingsFolder settings;
        auto drive = StartDrive(DriveConfig({1}, 1205));
        TestSession session;
        MessageRecorder messages;
        std::istringstream file(drive->GetPtyPath() + "\n19200\n802\n" + c.station + "\n0\n");
        EXPECT_FALSE(RunHandOverConnect(session, ReadHandOverConnect(file)));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{Text(c.message)});
        EXPECT_EQ(drive->GetFrameCount(), 0u) << "nothing is sent";
        EXPECT_EQ(session.m_bConnected, 0);
        EXPECT_TRUE(session.m_Stations.empty());
    }
    // "x" and "0" are refused with the station list's own message, naming the item.
    for (const char* station : {"x", "0"}) {
        SettingsFolder settings;
        auto drive = StartDrive(DriveConfig({1}, 1205));
        TestSession session;
        MessageRecorder messages;
        std::istringstream file(drive->GetPtyPath() + "\n19200\n802\n" + station + "\n0\n");
        EXPECT_FALSE(RunHandOverConnect(session, ReadHandOverConnect(file)));
        ASSERT_EQ(messages.Texts().size(), 1u);
        // The check only looks for the item inside the single message, not at the whole text.
        EXPECT_NE(messages.Texts()[0].find(station), std::string::npos);
        EXPECT_EQ(drive->GetFrameCount(), 0u);
    }
}
