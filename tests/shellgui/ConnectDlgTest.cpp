// The Connect dialog, the adapter address dialogs and the password dialogs as
// windows, against the simulated drive on a pseudo-terminal and on loopback
// TCP as a network adapter.

#include "tests/session/ConnectTestSupport.h"

#include "document/D390DocData.h"
#include "platform/resources/ResourceModule.h"
#include "session/LinkSetup.h"
#include "shell/AssignIpDlg.h"
#include "shell/ChangePasswordDlg.h"
#include "shell/ConnectDlg.h"
#include "shell/MotorParamListDlg.h"
#include "shell/PasswordInputDlg.h"
#include "shell/PasswordSetDlg.h"
#include "shell/SetIpDlg.h"
#include "tests/common/GuiTestSupport.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dataview.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

// Casts the child with this id to the expected control type; a missing child or one of another
// type records a non-fatal failure naming the id, and nullptr is returned.
template <typename T>
T* Find(wxWindow* dialog, int id)
{
    T* control = dynamic_cast<T*>(dialog->FindWindow(id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

// Sends a button event through the control's own handler so the dialog's click handler runs as for
// a real click without the dialog being shown; ASSERT_NE in a void function leaves it early when
// the control is missing.
void ClickButton(wxWindow* dialog, int id)
{
    wxWindow* control = dialog->FindWindow(id);
    ASSERT_NE(control, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(click);
}

// Picks a listed entry by index, or types the text when it isn't listed. Programmatic SetSelection
// and SetValue do not raise wxEVT_COMBOBOX, so the event is sent by hand to make the dialog react
// to the new port.
void ChoosePort(CConnectDlg& dialog, const std::string& port)
{
    wxComboBox* combo = Find<wxComboBox>(&dialog, CConnectDlg::IDC_PORT);
    int index = combo->FindString(wxString::FromUTF8(port));
    if (index >= 0)
        combo->SetSelection(index);
    else
        combo->SetValue(wxString::FromUTF8(port));
    wxCommandEvent change(wxEVT_COMBOBOX, CConnectDlg::IDC_PORT);
    change.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(change);
}

// ChangeValue sets the text without emitting wxEVT_TEXT, so the dialog only sees it when it reads
// the control, for example on OK or in TransferDataFromWindow.
void SetText(wxWindow* dialog, int id, const std::string& text)
{
    Find<wxTextCtrl>(dialog, id)->ChangeValue(wxString::FromUTF8(text));
}

// The next modal dialog gets its texts and OK.
void AnswerNextDialog(std::vector<std::pair<int, std::string>> texts)
{
    // The lambda holds its own copy of texts because it runs later, when the code under test shows
    // its dialog. TransferDataFromWindow moves the typed texts into the dialog's members as OK
    // would, and wxID_OK stands in for the user's answer.
    SetModalAnswer([texts](wxDialog* shown) {
        for (const auto& [id, text] : texts)
            SetText(shown, id, text);
        shown->TransferDataFromWindow();
        shown->SetReturnCode(wxID_OK);
        return wxID_OK;
    });
}

// Each test gets its own settings folder, session and message recorder; dialogs are built on
// m_session and shown messages are checked through m_messages.
class ConnectDlgTest : public ::testing::Test {
protected:
    // Clears any answer a test left installed, so it cannot answer a modal dialog in the next
    // test.
    void TearDown() override { SetModalAnswer(nullptr); }

    SettingsFolder m_settings;
    TestSession m_session;
    // Collects the message texts shown during the test; tests compare Texts() and reset it with
    // Clear().
    MessageRecorder m_messages;
};

std::string IpButton(wxWindow* dialog)
{
    return Find<wxButton>(dialog, CConnectDlg::IDC_SET_IP)->GetLabel().utf8_string();
}

} // namespace

TEST_F(ConnectDlgTest, ShowsTheLastSettingsAndConnectsOnThePseudoTerminal)
{
    // The drive answers stations 1 and 3; its 1093 shows in the version pane as "1.093" after the
    // prefix text.
    auto drive = StartDrive(DriveConfig({1, 3}, 1205, 1093));
    // The globals are set before the dialog is made, because the dialog shows them when it is
    // constructed; baud index 3 turns on the radio button IDC_BAUD_4800 + 3.
    g_strCommPort = drive->GetPtyPath();
    g_nBaudIndex = 3;
    g_nDataBitsIndex = 1;
    g_nParityIndex = 0;
    g_nStopBitsIndex = 0;
    g_strStationText = "1,3";

    CConnectDlg dialog(nullptr, m_session, 1205);
    wxComboBox* port = Find<wxComboBox>(&dialog, CConnectDlg::IDC_PORT);
    EXPECT_EQ(port->GetValue().utf8_string(), drive->GetPtyPath()) << "a typed-in path is listed and chosen";
    EXPECT_EQ(port->GetString(port->GetCount() - 1), "TCPIP");
    EXPECT_TRUE(Find<wxRadioButton>(&dialog, CConnectDlg::IDC_BAUD_4800 + 3)->GetValue());
    EXPECT_TRUE(Find<wxRadioButton>(&dialog, CConnectDlg::IDC_PARITY_EVEN)->GetValue());
    EXPECT_TRUE(Find<wxRadioButton>(&dialog, CConnectDlg::IDC_STOP_1)->GetValue());
    EXPECT_EQ(Find<wxTextCtrl>(&dialog, CConnectDlg::IDC_STATIONS)->GetValue(), "1,3");
    EXPECT_FALSE(dialog.FindWindow(CConnectDlg::IDC_DISCONNECT)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(CConnectDlg::IDC_MODULE)->IsEnabled());
    EXPECT_EQ(IpButton(&dialog), LoadResString(61573));

    // Even parity and 38400 baud: a pseudo-terminal takes what it can.
    Find<wxRadioButton>(&dialog, CConnectDlg::IDC_PARITY_EVEN + 2)->SetValue(true);
    // 99 is a sentinel: if the callback never ran, the check below fails. The callback stores how
    // many messages existed at the moment of connection, which proves it runs before the success
    // message.
    std::size_t messagesWhenConnected = 99;
    dialog.m_onConnected = [&] { messagesWhenConnected = m_messages.Texts().size(); };
    ClickButton(&dialog, wxID_OK);
    EXPECT_EQ(messagesWhenConnected, 0u) << "the list is refreshed before \"Link successful!\"";
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61470)});
    EXPECT_EQ(m_session.m_bConnected, 1);
    EXPECT_EQ(m_session.m_Stations, (std::vector<int>{1, 3}));
    EXPECT_EQ(m_session.m_recorded.m_watchdogStarts, 1);
    EXPECT_EQ(m_session.m_recorded.GetStatusPaneText(kPaneVersion), LoadResString(61452) + "1.093");
    EXPECT_EQ(m_session.m_recorded.GetStatusPaneText(kPaneLink), LoadResString(61540));

    // Opened again while connected: Connect and the port list are off.
    CConnectDlg again(nullptr, m_session, 1205);
    EXPECT_FALSE(again.FindWindow(wxID_OK)->IsEnabled());
    EXPECT_TRUE(again.FindWindow(CConnectDlg::IDC_DISCONNECT)->IsEnabled());
    EXPECT_FALSE(again.FindWindow(CConnectDlg::IDC_PORT)->IsEnabled());
    EXPECT_EQ(Find<wxRadioButton>(&again, CConnectDlg::IDC_PARITY_EVEN + 2)->GetValue(), true);
    // Disconnect works inside the still-open dialog: it drops the session's link and turns the
    // controls back on at once.
    ClickButton(&again, CConnectDlg::IDC_DISCONNECT);
    EXPECT_EQ(m_session.m_bConnected, 0);
    EXPECT_EQ(m_session.m_pComm, nullptr);
    EXPECT_TRUE(again.FindWindow(wxID_OK)->IsEnabled());
    EXPECT_FALSE(again.FindWindow(CConnectDlg::IDC_DISCONNECT)->IsEnabled());
    EXPECT_TRUE(again.FindWindow(CConnectDlg::IDC_PORT)->IsEnabled());
    EXPECT_EQ(m_session.m_recorded.GetStatusPaneText(kPaneLink), LoadResString(61455));
}

TEST_F(ConnectDlgTest, AFailedConnectKeepsTheDialogOpen)
{
    auto drive = StartDrive(DriveConfig({1}, 1205));
    // Station 1 stops answering, so the connect attempt fails.
    drive->SetSilent(1, true);
    g_strCommPort = drive->GetPtyPath();
    CConnectDlg dialog(nullptr, m_session, kDefaultModelCode);
    SetText(&dialog, CConnectDlg::IDC_STATIONS, "1");
    // With the return code preset to 0, a code still 0 after the click shows the dialog did not
    // end.
    dialog.SetReturnCode(0);
    ClickButton(&dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61479)});
    EXPECT_EQ(m_session.m_bConnected, 0);
    EXPECT_TRUE(m_session.m_Stations.empty());

    m_messages.Clear();
    // An empty station list is refused with a different message.
    SetText(&dialog, CConnectDlg::IDC_STATIONS, "");
    ClickButton(&dialog, wxID_OK);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61464)});
}

TEST_F(ConnectDlgTest, NetworkAdapterSearchSetIpAssignIpAndConnect)
{
    auto drive = StartAdapterDrive(1205);
    // Kept for the whole test, which reaches the adapter through the drive's UDP port.
    LoopbackAdapterSettings adapter(drive->GetUdpPort());

    // No adapter answers: the IP button asks for a search, the list is off.
    drive->SetDiscoverySilent(true);
    // "TCPIP" as the saved port makes the dialog start in network mode and search when it is
    // constructed.
    g_strCommPort = "TCPIP";
    {
        // The scoped block destroys this dialog before discovery answers again.
        CConnectDlg silent(nullptr, m_session, 1205);
        EXPECT_EQ(IpButton(&silent), LoadResString(61573));
        EXPECT_FALSE(silent.FindWindow(CConnectDlg::IDC_MODULE)->IsEnabled());
        EXPECT_FALSE(silent.FindWindow(CConnectDlg::IDC_SET_IP)->IsEnabled());
    }
    drive->SetDiscoverySilent(false);

    g_strCommPort = "/dev/ttyS0";
    CConnectDlg dialog(nullptr, m_session, 1205);
    // Switching to "TCPIP" in an open dialog sets m_nNetMode to 1 and runs the search, which lists
    // the one adapter by its MAC.
    ChoosePort(dialog, "TCPIP");
    EXPECT_EQ(dialog.m_nNetMode, 1);
    wxChoice* modules = Find<wxChoice>(&dialog, CConnectDlg::IDC_MODULE);
    ASSERT_EQ(modules->GetCount(), 1u);
    EXPECT_EQ(modules->GetString(0), "00-20-4a-00-00-01");
    EXPECT_TRUE(modules->IsEnabled());
    EXPECT_EQ(IpButton(&dialog), "127.0.0.1()");

    // The same address, a new name: nothing goes to the adapter.
    drive->ClearFrameLog();
    // The address is unchanged, so only the name changes; the module keeps 127.0.0.1.
    AnswerNextDialog({{CSetIpDlg::IDC_IP, "127.0.0.1"}, {CSetIpDlg::IDC_NAME, "pump room"}});
    ClickButton(&dialog, CConnectDlg::IDC_SET_IP);
    EXPECT_EQ(IpButton(&dialog), "127.0.0.1(pump room)");
    EXPECT_EQ(drive->GetModuleIp(), "127.0.0.1");

    // A new address: the adapter moves, a new search finds it there.
    AnswerNextDialog({{CSetIpDlg::IDC_IP, "127.0.0.5"}, {CSetIpDlg::IDC_NAME, "pump room"}});
    ClickButton(&dialog, CConnectDlg::IDC_SET_IP);
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(drive->GetModuleIp(), "127.0.0.5");
    EXPECT_EQ(IpButton(&dialog), "127.0.0.5(pump room)");

    // Another adapter by MAC.
    CConnectDlg::s_nAssignSettleMs = 0;
    AnswerNextDialog({{CAssignIpDlg::IDC_MAC, "00-20-4a-00-00-01"}, {CAssignIpDlg::IDC_IP, "127.0.0.6"}});
    ClickButton(&dialog, CConnectDlg::IDC_OTHER_QW47);
    CConnectDlg::s_nAssignSettleMs = 5000;
    EXPECT_EQ(drive->GetModuleIp(), "127.0.0.6");
    // Only the address and the opening parenthesis are checked; the name part is not fixed by this
    // test.
    EXPECT_EQ(IpButton(&dialog).substr(0, 10), "127.0.0.6(");

    // A refused change.
    drive->SetRefuseAddressChange(true);
    AnswerNextDialog({{CSetIpDlg::IDC_IP, "127.0.0.7"}, {CSetIpDlg::IDC_NAME, "x"}});
    ClickButton(&dialog, CConnectDlg::IDC_SET_IP);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"set IP address failed!"});
    EXPECT_EQ(drive->GetModuleIp(), "127.0.0.6");
    drive->SetRefuseAddressChange(false);
    // Removes the answer so no later dialog is answered by it.
    SetModalAnswer(nullptr);

    // Connect through "TCPIP" to the adapter.
    m_messages.Clear();
    SetText(&dialog, CConnectDlg::IDC_STATIONS, "1");
    ClickButton(&dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61470)});
    EXPECT_EQ(m_session.m_bNetLink, 1);
    ASSERT_NE(m_session.m_pComm, nullptr);
    EXPECT_TRUE(m_session.m_pComm->IsNetLink());
    // The last frame the drive logged came over TCP, not the pseudo-terminal.
    EXPECT_EQ(drive->GetFrameLog().back().transport, SimTransport::Tcp);

    // The dialog of a connected network link shows the adapter's address.
    CConnectDlg connected(nullptr, m_session, 1205);
    EXPECT_EQ(Find<wxChoice>(&connected, CConnectDlg::IDC_MODULE)->GetString(0), "00-20-4a-00-00-01");
    // While connected, the button shows the bare address with no name in parentheses.
    EXPECT_EQ(IpButton(&connected), "127.0.0.6");
    // After Disconnect there, the IP button searches first: with no adapter
    // answering it says so; once one answers, it offers that adapter.
    ClickButton(&connected, CConnectDlg::IDC_DISCONNECT);
    EXPECT_EQ(m_session.m_pComm, nullptr);
    drive->SetDiscoverySilent(true);
    m_messages.Clear();
    ClickButton(&connected, CConnectDlg::IDC_SET_IP);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61927)});
    drive->SetDiscoverySilent(false);
    // Counts the showings and checks that the Set IP dialog comes filled with the address just
    // found; the dialog is cancelled, so nothing is changed.
    int setIpShown = 0;
    SetModalAnswer([&](wxDialog* shown) {
        ++setIpShown;
        EXPECT_EQ(dynamic_cast<CSetIpDlg*>(shown)->m_strIp, "127.0.0.6");
        return int(wxID_CANCEL);
    });
    ClickButton(&connected, CConnectDlg::IDC_SET_IP);
    EXPECT_EQ(setIpShown, 1);
    EXPECT_EQ(Find<wxChoice>(&connected, CConnectDlg::IDC_MODULE)->GetCount(), 1u);
    SetModalAnswer(nullptr);
    // Leaves the session disconnected for the serial dialog below.
    DisconnectLink(m_session);

    // Back to a serial port: network mode off.
    CConnectDlg serial(nullptr, m_session, 1205);
    ChoosePort(serial, "/dev/ttyS0");
    EXPECT_EQ(serial.m_nNetMode, 0);
    EXPECT_FALSE(serial.FindWindow(CConnectDlg::IDC_MODULE)->IsEnabled());
}

TEST_F(ConnectDlgTest, TheTypedPortDecidesSerialOrNetworkAfterTcpipWasUsed)
{
    SimDriveConfig config = DriveConfig({1}, 1205);
    config.tcpPort = 0;
    config.udpPort = 0;
    auto drive = StartDrive(config);
    LoopbackAdapterSettings adapter(drive->GetUdpPort());
    g_strCommPort = "TCPIP";
    g_strStationText = "1";

    CConnectDlg dialog(nullptr, m_session, 1205);
    ASSERT_EQ(dialog.m_nNetMode, 1) << "opens on the adapter it found";
    // Typed, as the README says, with no choice made in the list.
    Find<wxComboBox>(&dialog, CConnectDlg::IDC_PORT)->ChangeValue(wxString::FromUTF8(drive->GetPtyPath()));
    drive->ClearFrameLog();
    ClickButton(&dialog, wxID_OK);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61470)});
    ASSERT_NE(m_session.m_pComm, nullptr);
    EXPECT_FALSE(m_session.m_pComm->IsNetLink());
    EXPECT_EQ(m_session.m_bNetLink, 0);
    ASSERT_FALSE(drive->GetFrameLog().empty());
    // Every logged frame went over the pseudo-terminal, none over TCP.
    for (const SimFrame& frame : drive->GetFrameLog())
        EXPECT_EQ(frame.transport, SimTransport::Pty);
    // The typed path is what gets saved as the port.
    EXPECT_EQ(g_strCommPort, drive->GetPtyPath());
    DisconnectLink(m_session);
}

TEST_F(ConnectDlgTest, DialogTextsFollowTheResourceLanguage)
{
    // Every caption and label of the link dialogs: English where the program
    // is English, Chinese where it is Chinese.
    auto texts = [](wxWindow* dialog) {
        // Text and combo controls are skipped; only the caption and the fixed labels are compared.
        std::vector<wxString> all{dialog->GetLabel()};
        for (wxWindow* child : dialog->GetChildren())
            if (!dynamic_cast<wxTextCtrl*>(child) && !dynamic_cast<wxComboBox*>(child))
                all.push_back(child->GetLabel());
        return all;
    };
    // U+4E00 to U+9FFF is the CJK Unified Ideographs block; one such character counts as Chinese
    // text.
    auto hasCjk = [](const wxString& text) {
        for (wxUniChar c : text)
            if (c.GetValue() >= 0x4E00 && c.GetValue() <= 0x9FFF)
                return true;
        return false;
    };
    g_strCommPort = "/dev/ttyS0";
    // The dialogs are made inside the loop, after SetResLanguage, so each set takes the language
    // just chosen.
    for (ResLanguage language : {ResLanguage::English, ResLanguage::Chinese}) {
        SetResLanguage(language);
        CConnectDlg connect(nullptr, m_session, kDefaultModelCode);
        CSetIpDlg setIp;
        CAssignIpDlg assignIp;
        CMotorParamListDlg motors(nullptr, {});
        for (wxWindow* dialog : std::initializer_list<wxWindow*>{&connect, &setIp, &assignIp, &motors}) {
            bool cjk = false;
            for (const wxString& text : texts(dialog)) {
                if (language == ResLanguage::English) {
                    EXPECT_FALSE(hasCjk(text)) << text.utf8_string();
                }
                cjk = cjk || hasCjk(text);
            }
            // In Chinese every dialog needs at least one CJK text; in English none may have any.
            EXPECT_EQ(cjk, language == ResLanguage::Chinese) << dialog->GetLabel().utf8_string();
        }
        if (language == ResLanguage::English) {
            EXPECT_EQ(connect.GetLabel(), "Connect");
            EXPECT_EQ(connect.FindWindow(wxID_CANCEL)->GetLabel(), "Close");
            EXPECT_EQ(connect.FindWindow(CConnectDlg::IDC_DISCONNECT)->GetLabel(), "Disconnect");
        } else {
            EXPECT_EQ(connect.GetLabel().utf8_string(), "连接");
            EXPECT_EQ(connect.FindWindow(wxID_CANCEL)->GetLabel().utf8_string(), "关闭");
        }
    }
    // Puts English back so later tests start from it.
    SetResLanguage(ResLanguage::English);
}

TEST_F(ConnectDlgTest, PasswordDialogsCheckTheirTexts)
{
    // Differing repeat texts keep the dialog open; once they match, OK ends it and the password is
    // kept.
    CPasswordSetDlg set;
    SetText(&set, CPasswordSetDlg::IDC_PASSWORD, "123");
    SetText(&set, CPasswordSetDlg::IDC_REPEAT, "124");
    set.SetReturnCode(0);
    ClickButton(&set, wxID_OK);
    EXPECT_EQ(set.GetReturnCode(), 0) << "the dialog stays open";
    SetText(&set, CPasswordSetDlg::IDC_REPEAT, "123");
    ClickButton(&set, wxID_OK);
    EXPECT_EQ(set.GetReturnCode(), wxID_OK);
    EXPECT_EQ(set.m_strPassword, "123");

    // "1a" is refused. Of the numbers, 65536 is refused and 65535 accepted, so 65535 is the
    // largest value taken.
    CChangePasswordDlg change;
    SetText(&change, CChangePasswordDlg::IDC_OLD, "1a");
    change.SetReturnCode(0);
    ClickButton(&change, wxID_OK);
    EXPECT_EQ(change.GetReturnCode(), 0);
    SetText(&change, CChangePasswordDlg::IDC_OLD, "11");
    SetText(&change, CChangePasswordDlg::IDC_NEW, "65536");
    SetText(&change, CChangePasswordDlg::IDC_REPEAT, "65536");
    ClickButton(&change, wxID_OK);
    EXPECT_EQ(change.GetReturnCode(), 0);
    SetText(&change, CChangePasswordDlg::IDC_NEW, "65535");
    SetText(&change, CChangePasswordDlg::IDC_REPEAT, "65535");
    ClickButton(&change, wxID_OK);
    EXPECT_EQ(change.GetReturnCode(), wxID_OK);
    EXPECT_EQ(change.m_strOld, "11");
    EXPECT_EQ(change.m_strNew, "65535");

    CPasswordInputDlg input;
    // A text with a space inside is refused.
    SetText(&input, CPasswordInputDlg::IDC_PASSWORD, "9 9");
    input.SetReturnCode(0);
    ClickButton(&input, wxID_OK);
    EXPECT_EQ(input.GetReturnCode(), 0);
    // Four clicks were refused above; the recorded texts are compared as one list, in their order.
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{LoadResString(61550), LoadResString(61552),
                                                            LoadResString(61460), LoadResString(61552)}));
}

TEST_F(ConnectDlgTest, MotorParameterList)
{
    // Each pair becomes one row of two columns, in the order given, so row 1 holds the second
    // pair.
    CMotorParamListDlg dialog(nullptr, {{"02-00", "Motor rated current"}, {"02-03", "Motor rated speed"}});
    wxDataViewListCtrl* list = dialog.GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetColumnCount(), 2u);
    EXPECT_EQ(list->GetColumn(0)->GetTitle().utf8_string(), LoadResString(61556));
    EXPECT_EQ(list->GetColumn(1)->GetTitle().utf8_string(), LoadResString(61542));
    EXPECT_EQ(list->GetTextValue(1, 0), "02-03");
    EXPECT_EQ(list->GetTextValue(1, 1), "Motor rated speed");
}
