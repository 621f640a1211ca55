// A window is held by whatever the person must answer first, the toolkit's
// own boxes and dialogs among it, and nothing of a held window changes by a
// screen reader's request while it is held: a reader is told that its
// controls are unavailable and its actions, choices and selections on them
// are refused. Each case goes by the road the reader takes (AT-SPI, from a
// reader process of its own), under openbox on a private session bus:
// - the main window under its own message box: the toolbar's Write, New and
//   KeyPad do nothing; no frame goes to the drive;
// - the editor under its own box: Small Keyboard and a tab do nothing;
//   Connect under its own box: Connect and Close do nothing;
// - the control window under its own box: the reader's choice of station 2
//   is refused, and STOP after the box goes to station 1, byte for byte;
//   without the box the same choice and STOP go to station 2;
// - the recorder's Parameter Set under a later box of the recorder: its
//   Cancel and a choice of its curve do nothing until the box is answered,
//   and its Cancel ends it afterwards;
// - the main window under a live window and under Print Preview: a row of
//   the parameter list activated by the reader opens no editor, and the
//   project tree's edit action and a selection in it leave the group shown.

#include "editor/ParamGroupDlg.h"
#include "editor/SmallKeyboardDlg.h"
#include "monitor/GraphDlg.h"
#include "monitor/GraphSetDlg.h"
#include "monitor/KeyPadDlg.h"
#include "monitor/MonitorControlDlg.h"
#include "platform/a11y/Accessible.h"
#include "platform/windows/MessageBox.h"
#include "platform/windows/WindowModal.h"
#include "platform/windows/WxMessageBox.h"
#include "shell/ConnectDlg.h"
#include "tests/common/FrameCrc.h"
#include "tests/common/ShownTopLevel.h"
#include "tests/common/TimerScript.h"
#include "tests/platformgui/atspi/AtspiReading.h"
#include "tests/platformgui/atspi/MainWindowUnderAReaderFixture.h"

#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What a reader's request did, as change_control.py tells it.
struct ReaderRequest {
    long exitCode = -1;
    bool toldAvailable = false;
    std::string errors;
};

// The writes (function 06 or 16) that reached the drive since mark.
std::vector<Bytes> WritesSince(const CSimulatedDrive& drive, std::size_t mark)
{
    std::vector<Bytes> writes;
    for (const SimFrame& frame : drive.GetFramesFrom(mark))
        if (frame.request.size() >= 2 && (frame.request[1] == 0x06 || frame.request[1] == 0x10))
            writes.push_back(frame.request);
    return writes;
}

// The stop of station as it goes on the wire: the command word written 0.
Bytes StopFrame(std::uint8_t station)
{
    return WithCrc({station, 0x06, 0x25, 0x01, 0x00, 0x00});
}

class HeldWindowsChangeOnDesktop : public MainWindowUnderAReaderFixture {
protected:
    void SetUp() override
    {
        MainWindowUnderAReaderFixture::SetUp();
        if (IsSkipped())
            return;
        StartDriveForTheProgram(DriveConfig(Stations(), 0x11004B5, 1093));
        CancelAndCountDialogs();
        StartWithProject();
        // Connected to every station of the drive, each of the same model.
        CDriveSession& session = Frame().Session();
        while (session.m_Stations.size() < Stations().size()) {
            session.m_Stations.push_back(Stations()[session.m_Stations.size()]);
            session.m_StationModels.push_back(session.m_StationModels.front());
            session.m_StationVersions.push_back(session.m_StationVersions.front());
        }
        if (RunReader("read_focus.py", "", 5).NoBus())
            GTEST_SKIP() << "the accessibility bus did not start";
        AllowClosedMenuComplaints();
    }

    virtual std::vector<int> Stations() const { return {1}; }

    // The reader's request on the control of role and name in the window
    // titled within; returns once the program has handled what it started.
    ReaderRequest Reader(const std::string& within, const std::string& role, const std::string& name,
                         const std::string& how, const std::string& argument = "")
    {
        const ReaderOutput done =
            RunReader("change_control.py",
                      Quoted(within) + " " + Quoted(role) + " " + Quoted(name) + " " + how + " " + Quoted(argument),
                      3, wxEXEC_SYNC | wxEXEC_NODISABLE);
        ReaderRequest request;
        request.exitCode = done.exitCode;
        request.errors = done.errors;
        for (const std::vector<std::string>& line : done.lines)
            if (line[0] == "control")
                request.toldAvailable = line[1] == "1" && line[2] == "1";
        Settle();
        return request;
    }

    std::string ToolName(int id) { return Frame().GetToolBar()->GetToolShortHelp(id).utf8_string(); }
};

class ToolkitHoldsOnDesktop : public HeldWindowsChangeOnDesktop {};

class HeldWindowsStayOnDesktop : public HeldWindowsChangeOnDesktop {
protected:
    std::vector<int> Stations() const override { return m_stations; }
    std::vector<int> m_stations = {1};
};

class HeldControlWindowStationOnDesktop : public HeldWindowsStayOnDesktop {
protected:
    void SetUp() override
    {
        m_stations = {1, 2};
        HeldWindowsStayOnDesktop::SetUp();
    }
};

} // namespace

TEST_F(ToolkitHoldsOnDesktop, TheMainWindowsToolsDoNothingUnderItsOwnBox)
{
    // The program's message boxes, as the program shows them.
    InstallWxMessageHandler();
    wxWeakRef<wxDialog> box;
    CancelAndCountDialogs([&](wxDialog* dialog) {
        if (box || !dynamic_cast<wxMessageDialog*>(dialog))
            return false;
        box = dialog;
        return true;
    });
    const std::vector<int> tools = {ID_WRITE, ID_FILE_NEW, ID_KEYPAD};
    std::vector<std::string> failures;
    std::size_t mark = 0;
    CD390DocData* const project = Doc();
    TimerScript script({
        [&] { return box && box->GetHandle() && gtk_widget_get_mapped(box->GetHandle()); },
        [&] {
            for (const int id : tools) {
                const std::string name = ToolName(id);
                mark = m_drive->GetFrameCount();
                const ReaderRequest request = Reader(Frame().GetTitle().utf8_string(), "push button", name, "act");
                if (request.exitCode != 0)
                    failures.push_back(name + ": the reader did not find it: " + request.errors);
                if (request.toldAvailable)
                    failures.push_back(name + ": told available under the box");
                if (!WritesSince(*m_drive, mark).empty())
                    failures.push_back(name + ": a write reached the drive");
                if (ShownTopLevel<CKeyPadDlg>())
                    failures.push_back(name + ": the keypad opened");
                if (Doc() != project)
                    failures.push_back(name + ": the project was replaced");
            }
            gtk_dialog_response(GTK_DIALOG(box->GetHandle()), GTK_RESPONSE_OK);
            return true;
        },
    });
    Command(ID_HELP_HOWTO);
    ASSERT_TRUE(PumpUntil([&] { return script.Finished(); }, 60000)) << "step " << script.Reached();
    ASSERT_FALSE(!box && script.Reached() == 0) << "the box never came";
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    EXPECT_TRUE(m_dialogs.empty()) << Dialogs();
    // Answered, the window takes the reader's press again.
    m_dialogs.clear();
    const ReaderRequest request = Reader(Frame().GetTitle().utf8_string(), "push button", ToolName(ID_WRITE), "act");
    EXPECT_EQ(request.exitCode, 0) << request.errors;
    EXPECT_TRUE(request.toldAvailable);
    EXPECT_FALSE(m_dialogs.empty()) << "Write by the reader did nothing once the box was answered";
}

TEST_F(HeldControlWindowStationOnDesktop, TheStationStaysUnderTheControlWindowsOwnBoxAndStopGoesToIt)
{
    m_answer = [](wxDialog*) { return int(wxID_NONE); }; // shown for real
    wxWeakRef<CMonitorControlDlg> control;
    std::string title, stationName;
    ReaderRequest underBox, stop;
    int heldChoice = -1, freeChoice = -1;
    std::vector<Bytes> heldStops, freeStops;
    std::size_t mark = 0;
    auto stopsSince = [&](std::size_t from) {
        std::vector<Bytes> stops;
        for (const Bytes& write : WritesSince(*m_drive, from))
            if (write.size() >= 6 && write[2] == 0x25 && write[3] == 0x01 && (write[5] & 0x01) == 0)
                stops.push_back(write);
        return stops;
    };
    auto station = [&] { return static_cast<wxChoice*>(control->FindWindow(CMonitorControlDlg::IDC_STATION)); };
    TimerScript script({
        [&] {
            control = ShownTopLevel<CMonitorControlDlg>();
            return control != nullptr;
        },
        [&] {
            title = control->GetTitle().utf8_string();
            stationName = GetAccessibleName(station()).utf8_string();
            ShowBoxModalTo(control, "Setting value out of range!", MB_OK | MB_ICONWARNING);
            return true;
        },
        [&] { return !WindowModalsUp().empty() && WindowModalsUp().front().widget; },
        [&] {
            underBox = Reader(title, "combo box", stationName, "choose", "1");
            heldChoice = station()->GetSelection();
            gtk_dialog_response(GTK_DIALOG(WindowModalsUp().front().widget), GTK_RESPONSE_OK);
            return true;
        },
        [&] {
            if (!WindowModalsUp().empty())
                return false;
            mark = m_drive->GetFrameCount();
            stop = Reader(title, "push button", "STOP", "act");
            return true;
        },
        [&] {
            heldStops = stopsSince(mark);
            if (heldStops.empty())
                return false;
            // Without a box the same choice acts, and STOP follows it.
            const ReaderRequest freeRequest = Reader(title, "combo box", stationName, "choose", "1");
            EXPECT_EQ(freeRequest.exitCode, 0) << freeRequest.errors;
            EXPECT_TRUE(freeRequest.toldAvailable);
            freeChoice = station()->GetSelection();
            mark = m_drive->GetFrameCount();
            Reader(title, "push button", "STOP", "act");
            return true;
        },
        [&] {
            freeStops = stopsSince(mark);
            if (freeStops.empty())
                return false;
            control->Close();
            return true;
        },
    });
    Command(ID_MONITOR_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return script.Finished(); }, 60000)) << "step " << script.Reached();
    EXPECT_EQ(underBox.exitCode, 0) << underBox.errors;
    EXPECT_FALSE(underBox.toldAvailable) << "the station list was told available under the box";
    EXPECT_EQ(heldChoice, 0) << "the reader's choice changed the station under the box";
    EXPECT_EQ(stop.exitCode, 0) << stop.errors;
    ASSERT_FALSE(heldStops.empty());
    EXPECT_EQ(heldStops.front(), StopFrame(1));
    EXPECT_EQ(freeChoice, 1) << "the reader's choice did nothing without a box";
    ASSERT_FALSE(freeStops.empty());
    EXPECT_EQ(freeStops.front(), StopFrame(2));
}

TEST_F(HeldWindowsStayOnDesktop, TheRecordersParameterSetWaitsForTheRecordersLaterBox)
{
    m_answer = [](wxDialog*) { return int(wxID_NONE); }; // shown for real
    wxWeakRef<CGraphDlg> recorder;
    wxWeakRef<wxDialog> set;
    std::string setTitle, curveName;
    int curveBefore = -1, curveUnderBox = -2;
    ReaderRequest cancelUnderBox, curveRequest, cancelAfter;
    bool stayedUnderBox = false;
    TimerScript script({
        [&] {
            recorder = ShownTopLevel<CGraphDlg>();
            return recorder != nullptr;
        },
        [&] {
            recorder->Set();
            return true;
        },
        [&] {
            set = ShownTopLevel<CGraphSetDlg>();
            return set != nullptr && !WindowModalsUp().empty();
        },
        [&] {
            setTitle = set->GetTitle().utf8_string();
            wxChoice* curve = static_cast<CGraphSetDlg*>(set.get())->CurveList(1);
            curveName = GetAccessibleName(curve).utf8_string();
            curveBefore = curve->GetSelection();
            // A later failure of the recorder's own work.
            ShowBoxModalTo(recorder, "Communication error!", MB_OK | MB_ICONERROR);
            return true;
        },
        [&] { return WindowModalsUp().size() == 2 && WindowModalsUp().back().widget; },
        [&] {
            cancelUnderBox = Reader(setTitle, "push button", "Cancel", "act");
            curveRequest = Reader(setTitle, "combo box", curveName, "choose", std::to_string(curveBefore == 1 ? 2 : 1));
            curveUnderBox = static_cast<CGraphSetDlg*>(set.get())->CurveList(1)->GetSelection();
            stayedUnderBox = set && set->IsShown() && WindowModalsUp().size() == 2;
            gtk_dialog_response(GTK_DIALOG(WindowModalsUp().back().widget), GTK_RESPONSE_OK);
            return true;
        },
        [&] {
            if (WindowModalsUp().size() != 1)
                return false;
            cancelAfter = Reader(setTitle, "push button", "Cancel", "act");
            return true;
        },
        [&] {
            if (!WindowModalsUp().empty())
                return false;
            recorder->Close();
            return true;
        },
    });
    Command(ID_GRAPH_WATCH);
    ASSERT_TRUE(PumpUntil([&] { return script.Finished(); }, 60000)) << "step " << script.Reached();
    EXPECT_EQ(cancelUnderBox.exitCode, 0) << cancelUnderBox.errors;
    EXPECT_FALSE(cancelUnderBox.toldAvailable) << "Cancel was told available under the box";
    EXPECT_TRUE(stayedUnderBox) << "Parameter Set ended under the recorder's box";
    EXPECT_EQ(curveRequest.exitCode, 0) << curveRequest.errors;
    EXPECT_EQ(curveUnderBox, curveBefore) << "the curve's choice changed under the box";
    EXPECT_EQ(cancelAfter.exitCode, 0) << cancelAfter.errors;
    EXPECT_TRUE(cancelAfter.toldAvailable);
}

TEST_F(HeldWindowsStayOnDesktop, TheMainWindowsListAndTreeStayUnderALiveWindowAndPrintPreview)
{
    CCJTreeCtrl* tree = Frame().m_wndTree;
    std::vector<std::string> groups;
    for (CJTreeItem* item = tree->GetRootItem(); item; item = tree->GetNextItem(item))
        groups.push_back(item->text);
    ASSERT_GE(groups.size(), 4u);
    const std::string otherGroup = groups[3];
    struct Holder {
        const char* name;
        int command;
        std::function<wxWindow*()> shown;
    };
    const std::vector<Holder> holders = {
        {"the keypad", ID_KEYPAD, [] { return static_cast<wxWindow*>(ShownTopLevel<CKeyPadDlg>()); }},
        {"the control window", ID_MONITOR_CONTROL,
         [] { return static_cast<wxWindow*>(ShownTopLevel<CMonitorControlDlg>()); }},
        {"Print Preview", ID_FILE_PRINT_PREVIEW,
         [] { return static_cast<wxWindow*>(ShownTopLevel<wxPreviewFrame>()); }},
    };
    for (const Holder& holder : holders) {
        const std::string what = std::string("under ") + holder.name;
        const int groupBefore = View()->GetListGroup();
        const std::string row = static_cast<CXListCtrl*>(List())->GetItemText(1, 1).utf8_string();
        const std::string frameTitle = Frame().GetTitle().utf8_string();
        wxWeakRef<wxWindow> window;
        ReaderRequest activate, edit, select;
        int groupAfter = -1;
        bool editorOpened = false;
        TimerScript script({
            [&] {
                window = holder.shown();
                return window != nullptr;
            },
            [&] {
                activate = Reader(frameTitle, "table cell", row, "act", "activate");
                edit = Reader(frameTitle, "table cell", otherGroup, "act", "edit");
                select = Reader(frameTitle, "table cell", otherGroup, "select");
                editorOpened = ShownTopLevel<CParamGroupDlg>() != nullptr;
                groupAfter = View()->GetListGroup();
                window->Close();
                return true;
            },
        });
        m_dialogs.clear();
        Command(holder.command);
        ASSERT_TRUE(PumpUntil([&] { return script.Finished(); }, 60000)) << what;
        EXPECT_EQ(activate.exitCode, 0) << what << ": " << activate.errors;
        EXPECT_FALSE(activate.toldAvailable) << what << ": the list's row was told available";
        EXPECT_EQ(edit.exitCode, 0) << what << ": " << edit.errors;
        EXPECT_EQ(select.exitCode, 0) << what << ": " << select.errors;
        EXPECT_FALSE(editorOpened) << what << ": the row's activation opened the editor";
        EXPECT_EQ(groupAfter, groupBefore) << what << ": the tree switched the group";
        EXPECT_TRUE(m_dialogs.empty()) << what << ": " << Dialogs();
    }
}

namespace {

// The label a reader reads of the button id of window.
std::string ButtonName(wxWindow* window, int id)
{
    auto* button = window ? dynamic_cast<wxControl*>(window->FindWindow(id)) : nullptr;
    return button ? button->GetLabelText().utf8_string() : std::string();
}

// The reads of parameter 13-00 (the model, asked first as a drive is
// connected) that reached the drive since mark.
std::size_t ModelReadsSince(const CSimulatedDrive& drive, std::size_t mark)
{
    std::size_t reads = 0;
    for (const SimFrame& frame : drive.GetFramesFrom(mark)) {
        const Bytes& r = frame.request;
        if (r.size() >= 4 && r[1] == 0x03 && r[2] == 0x0D && r[3] == 0x00)
            ++reads;
    }
    return reads;
}

} // namespace

TEST_F(ToolkitHoldsOnDesktop, TheEditorAndConnectTakeNothingUnderTheirOwnBoxes)
{
    InstallWxMessageHandler();
    struct Case {
        const char* name;
        int command;
        const char* box;
        std::function<bool(wxDialog*)> isIt;
    };
    const std::vector<Case> cases = {
        {"the editor", ID_GROUP_00, "Write successful!",
         [](wxDialog* d) { return dynamic_cast<CParamGroupDlg*>(d) != nullptr; }},
        {"Connect", ID_CONNECT, "Link successful!",
         [](wxDialog* d) { return dynamic_cast<CConnectDlg*>(d) != nullptr; }},
    };
    for (const Case& held : cases) {
        const std::string what = std::string(held.name) + " under \"" + held.box + "\"";
        wxWeakRef<wxDialog> dialog, box;
        m_dialogs.clear();
        CancelAndCountDialogs([&](wxDialog* shown) {
            if (!dialog && held.isIt(shown))
                dialog = shown;
            else if (!box && dynamic_cast<wxMessageDialog*>(shown))
                box = shown;
            else
                return false;
            return true;
        });
        std::vector<std::string> failures;
        auto expectRefused = [&](const std::string& name, const ReaderRequest& request) {
            if (request.exitCode != 0)
                failures.push_back(name + ": the reader did not find it: " + request.errors);
            if (request.toldAvailable)
                failures.push_back(name + ": told available under the box");
        };
        bool stayed = false;
        std::size_t mark = 0;
        TimerScript script({
            [&] { return dialog && dialog->IsShownOnScreen(); },
            [&] {
                // The box of the dialog's own work, shown from its loop.
                const std::string text = held.box;
                wxTheApp->CallAfter([text] { AfxMessageBox(text, MB_OK | MB_ICONINFORMATION); });
                return true;
            },
            [&] { return box && box->GetHandle() && gtk_widget_get_mapped(box->GetHandle()); },
            [&] {
                const std::string title = dialog->GetTitle().utf8_string();
                mark = m_drive->GetFrameCount();
                if (auto* editor = dynamic_cast<CParamGroupDlg*>(dialog.get())) {
                    const std::string keyboard = ButtonName(editor, CParamGroupDlg::IDC_KEYBOARD);
                    expectRefused(keyboard, Reader(title, "push button", keyboard, "act"));
                    if (editor->Keyboard() && editor->Keyboard()->IsShown())
                        failures.push_back("Small Keyboard opened");
                    const int page = editor->Notebook()->GetSelection();
                    const std::string tab = editor->Notebook()->GetPageText(page == 1 ? 2 : 1).utf8_string();
                    expectRefused(tab, Reader(title, "page tab", tab, "select"));
                    if (editor->Notebook()->GetSelection() != page)
                        failures.push_back("the tab " + tab + " was chosen");
                } else {
                    const std::string connect = ButtonName(dialog, wxID_OK);
                    const std::string close = ButtonName(dialog, wxID_CANCEL);
                    expectRefused(connect, Reader(title, "push button", connect, "act"));
                    expectRefused(close, Reader(title, "push button", close, "act"));
                    if (ModelReadsSince(*m_drive, mark) != 0)
                        failures.push_back("Connect connected again");
                }
                stayed = dialog && dialog->IsShown();
                gtk_dialog_response(GTK_DIALOG(box->GetHandle()), GTK_RESPONSE_OK);
                return true;
            },
            [&] {
                if (box)
                    return false;
                Click(dialog, wxID_CANCEL);
                return true;
            },
        });
        Command(held.command);
        ASSERT_TRUE(PumpUntil([&] { return script.Finished(); }, 60000)) << what << ": step " << script.Reached();
        for (const std::string& failure : failures)
            ADD_FAILURE() << what << ": " << failure;
        EXPECT_TRUE(stayed) << what << ": the dialog ended under its box";
        EXPECT_TRUE(m_dialogs.empty()) << what << ": " << Dialogs();
    }
}
