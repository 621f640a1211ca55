// Boxes and dialogs of different live windows answered in whatever order a
// person answers them. A box answered leaves the screen at once and its
// window takes clicks (STOP, clicked with the pointer, reaches the drive); a
// dialog's answer is taken at its OK and the last answer stands; a closed
// window never comes back. Each road is a script of steps run from a timer
// while the windows' loops run, the boxes and dialogs real.

#include "monitor/GraphCtrl.h"
#include "monitor/GraphDlg.h"
#include "monitor/GraphExchange.h"
#include "monitor/GraphSetDlg.h"
#include "monitor/FreqEdit.h"
#include "monitor/KeyPadDlg.h"
#include "monitor/LiveDriveInfo.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "monitor/SetTimeDlg.h"
#include "platform/windows/FileChooser.h"
#include "platform/windows/MessageBox.h"
#include "platform/windows/WindowModal.h"
#include "platform/workbook/Workbook.h"
#include "platform/windows/WxMessageBox.h"
#include "res/StringIds.h"
#include "tests/common/DesktopInput.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/PointerInput.h"
#include "tests/common/TestPaths.h"
#include "tests/monitorgui/LiveWindowFixture.h"
#include "tests/monitorgui/LiveWindowInput.h"
#include "tests/monitorgui/RecorderFiles.h"
#include "view/ExportFormatDlg.h"

#include <X11/keysym.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// What one road's steps see and touch.
struct Scene {
    // The simulated drive whose registers and recorded request frames the steps check. RunRoad
    // sets it from the fixture before the road's window opens.
    CSimulatedDrive* drive = nullptr;
    // The session and project that the keypad road hands to CKeyPadDlg. RunRoad fills both in.
    CDriveSession* state = nullptr;
    CD390DocData* project = nullptr;
    // A weak reference, so a keypad that was closed and destroyed reads as null. finish closes it
    // only while it still exists.
    wxWeakRef<wxWindow> keypad;
    // A plain frame that RunRoad makes for each road. The road's window runs modal to it, and
    // MainWindowsBox's box belongs to it. RunRoad destroys it once the road is over.
    wxFrame* mainWindow = nullptr;
    // Weak references, so a window the program closes in the middle of a road turns null instead
    // of dangling. Checks such as "s.graph && s.graph->IsShown()" rely on that. oldGraph keeps the
    // closed recorder so the new recorder can be told apart from it.
    wxWeakRef<wxWindow> status, control, graph, oldGraph;
    // The target of CallAfter. Each step's act and the main window's box are posted through it, so
    // they run from the event loop, possibly inside a loop that an earlier act nested.
    wxEvtHandler posts;
    // Set only after AfxMessageBox has returned, that is, after its box was answered. False proves
    // that the box still blocks; true proves that it has ended.
    bool mainBoxReturned = false;
    // Sticky. Once any sample sees the control window polling, this stays true, so a poll that
    // starts and stops between two ticks is still caught.
    bool polledAgain = false;
    // The drive's frame count taken just before an action, so frame checks look only at requests
    // sent after that action.
    std::size_t mark = 0;
    // now is the time of the current tick. since marks when a wait began, so "now - since > 400"
    // waits out at least 400 ms of ticks.
    long now = 0, since = 0;
    // Channel 0's maxText, copied before Parameter Set is touched, so a later step can show that a
    // cancelled dialog left it as it was.
    std::string maxText;
};

// One action of a road, together with the condition that ends it.
struct Step {
    // The step's name. RunRoad stores it as the failure text when the step runs out of time.
    const char* what;
    // Posted through Scene::posts when the step starts, and may be empty. It may not return until
    // a nested loop ends (a box it shows), so RunRoad moves on as soon as the act has begun, not
    // once it has returned.
    std::function<void(Scene&)> act;
    // Asked on each tick after the act has begun; the step passes the first time it returns true.
    // An empty until passes on the first tick after the act began.
    std::function<bool(Scene&)> until;
    // A deadline in ms, counted from the tick on which the step started. It covers both the act
    // beginning and until holding, and is 5000 unless the step gives its own.
    long withinMs = 5000;
};

// The road's name, shown through SCOPED_TRACE on any failure within it.
struct Road {
    const char* name;
    // Opens the window run modal to the main window.
    std::function<wxWindow*(CDriveSession&, CD390DocData&, Scene&)> open;
    // Run in order, one at a time. The road ends when every step has passed, or when one step runs
    // out of time.
    std::vector<Step> steps;
    // Where the keyboard goes is the window manager's matter: run on a
    // desktop only.
    bool desktopOnly = false;
    // Three windows stand apart on the screen: a large screen only.
    bool largeScreenOnly = false;
};

// The toolkit's message boxes up now with text (any text when empty), over
// over (any window when null).
std::vector<GtkWindow*> BoxesUp(const std::string& text, wxWindow* over = nullptr)
{
    // Every box that GTK shows is checked against both filters.
    std::vector<GtkWindow*> found;
    for (GtkWindow* box : ShownMessageBoxes()) {
        // An empty text skips the text test, and a null over skips the owner test. With over
        // given, only boxes transient for over's top-level window pass, so BoxesUp(TimeOut(),
        // s.control) ignores the recorder's TimeOut! box.
        if (!text.empty() && BoxText(box) != text)
            continue;
        if (over && gtk_window_get_transient_for(box) != GTK_WINDOW(wxGetTopLevelParent(over)->GetHandle()))
            continue;
        found.push_back(box);
    }
    return found;
}

// True if at least one box passes the same filters as in BoxesUp.
bool BoxUp(const std::string& text, wxWindow* over = nullptr)
{
    return !BoxesUp(text, over).empty();
}

// Ends the box's own run with response, which is GTK_RESPONSE_OK unless another is given. finish
// passes GTK_RESPONSE_DELETE_EVENT, GTK's response for a deleted window.
void Answer(GtkWindow* box, int response = GTK_RESPONSE_OK)
{
    gtk_dialog_response(GTK_DIALOG(box), response);
}

// The dialog of type Dialog shown over the recorder now, if any.
template <class Dialog>
Dialog* DialogUp()
{
    // Scans every window-modal entry and casts its dialog. An entry of another type, or a dialog
    // no longer shown, is skipped, so a dialog that is ending but still on the list reads as not
    // up.
    for (const WindowModalUp& up : WindowModalsUp())
        if (auto* dialog = dynamic_cast<Dialog*>(up.dialog); dialog && dialog->IsShown())
            return dialog;
    return nullptr;
}

// Sends the OK button's command to the dialog itself, so the dialog's own OK handling (its checks,
// its box, its ending) runs as it would on a click, without the pointer or the window manager.
void PressOk(wxDialog* dialog)
{
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    // The event object is whatever window carries wxID_OK in the dialog, so a handler that looks
    // at the sender sees the OK button.
    ok.SetEventObject(dialog->FindWindow(wxID_OK));
    dialog->ProcessWindowEvent(ok);
}

// Cancels every window-modal dialog that is still in a modal loop. Entries without a dialog are
// left for the caller.
void EndEveryDialog()
{
    for (const WindowModalUp& up : WindowModalsUp())
        if (up.dialog && up.dialog->IsModal())
            up.dialog->EndModal(wxID_CANCEL);
}

// Looks only at frames recorded since scene.mark. A request counts as STOP when byte 1 is 0x06,
// bytes 2 and 3 are 0x25 0x01 (the pair of register 0x2501, whose low bit RunAndGraph waits to see
// set after RUN), and byte 5 has that low bit clear. The size test guards the indexing up to byte
// 5.
bool StopReachedTheDrive(Scene& scene)
{
    for (const SimFrame& frame : scene.drive->GetFramesFrom(scene.mark)) {
        const Bytes& r = frame.request;
        if (r.size() >= 6 && r[1] == 0x06 && r[2] == 0x25 && r[3] == 0x01 && (r[5] & 0x01) == 0)
            return true;
    }
    return false;
}

// The same scan from scene.mark. A request with byte 1 at 0x03 and bytes 2 and 3 at 0x25 0x23
// shows that a new recorder samples in the closedRecorder roads.
bool RecorderSampled(Scene& scene)
{
    for (const SimFrame& frame : scene.drive->GetFramesFrom(scene.mark))
        if (frame.request.size() >= 4 && frame.request[1] == 0x03 && frame.request[2] == 0x25 && frame.request[3] == 0x23)
            return true;
    return false;
}

CMonitorControlDlg* Control(Scene& scene)
{
    return static_cast<CMonitorControlDlg*>(scene.control.get());
}

// Like Control, but for the recorder held in scene.graph.
CGraphDlg* Graph(Scene& scene)
{
    return static_cast<CGraphDlg*>(scene.graph.get());
}

// Out of each other's way: the control window bottom right, the recorder
// and whatever stands over it top left (where they place themselves is
// another test's matter; what holds the control window is asked here).
void MoveApart(Scene& scene)
{
    // The client area of the first display, so the desktop's panels are left out.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    if (wxWindow* control = scene.control.get())
        control->Move(screen.GetRight() - control->GetSize().x, screen.GetBottom() - control->GetSize().y);
    if (scene.graph)
        scene.graph->Move(screen.GetPosition());
    if (scene.status)
        scene.status->Move(screen.GetPosition() + wxPoint(0, 40));
    // Each window-modal entry with a GTK widget goes to the top-left corner, over the recorder,
    // and is made 300×300 so it stays clear of STOP at the bottom right.
    for (const WindowModalUp& up : WindowModalsUp())
        if (up.widget) {
            gtk_window_move(GTK_WINDOW(up.widget), screen.x, screen.y);
            gtk_window_resize(GTK_WINDOW(up.widget), 300, 300);
        }
    // Message boxes go top left as well, away from the control window.
    for (GtkWindow* box : ShownMessageBoxes())
        gtk_window_move(box, screen.x, screen.y);
}

// Steps every road shares.
Step RunAndGraph()
{
    // The act clicks RUN, then Graph, and keeps the recorder that the control window made. The
    // until needs three things: live values in the control window, bit 0 of register 0x2501 set on
    // the drive, and the recorder shown.
    return { "the drive runs and the recorder is open",
        [](Scene& s) {
            Click(s.control, CMonitorControlDlg::IDC_RUN);
            Click(s.control, CMonitorControlDlg::IDC_GRAPH);
            s.graph = Control(s)->GetGraphWindow();
        },
        [](Scene& s) {
            return Control(s)->ShowsLiveValues() && (s.drive->GetRegister(1, 0x2501) & 1) && s.graph
                && s.graph->IsShown();
        } };
}

// STOP clicked once the windows stand apart (a window manager moves them a
// little later than asked).
std::vector<Step> ClickStop(const char* what, std::function<bool(Scene&)> alsoHolds = {})
{
    // Two steps. The first moves the windows and lets at least 400 ms of ticks pass before the
    // pointer goes to STOP. The second passes only when STOP reaches the drive and alsoHolds (when
    // given, e.g. Parameter Set still up) holds as well, within 2000 ms.
    return { { "the windows stand apart",
                 [](Scene& s) {
                     MoveApart(s);
                     s.since = s.now;
                 },
                 [](Scene& s) { return s.now - s.since > 400; } },
        { what,
            [](Scene& s) {
                // Frames sent before the click are skipped, so an earlier STOP cannot satisfy the
                // check.
                s.mark = s.drive->GetFrameCount();
                // A real pointer click at STOP's place on the screen. It reaches the button only
                // if nothing covers it and the control window takes input.
                ClickPointerOnLater(s.control->FindWindow(CMonitorControlDlg::IDC_STOP));
            },
            [alsoHolds](Scene& s) { return StopReachedTheDrive(s) && (!alsoHolds || alsoHolds(s)); }, 2000 } };
}

// Takes the first list by value and appends copies of the second, so neither argument changes.
std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

Step MainWindowsBox()
{
    return { "the main window's box (the link watchdog's) is up",
        [](Scene& s) {
            // Posted, not run here. AfxMessageBox blocks in its own loop until answered, while the
            // act must return so the road can go on. The lambda holds s by reference, and RunRoad
            // pumps until mainBoxReturned (or no box is left) before the Scene ends.
            s.posts.CallAfter([&s] {
                CMessageBoxOwner boxes(s.mainWindow);
                AfxMessageBox("The station num 2 communcation error!");
                // Reached only once the box has been answered, which lets later steps tell a box
                // that still blocks from one that has ended.
                s.mainBoxReturned = true;
            });
        },
        [](Scene&) { return BoxUp("The station num 2 communcation error!"); } };
}

Step SetOutOfRange()
{
    return { "the control window's range box is up",
        [](Scene& s) {
            // 70 is entered and Set is clicked. The until expects the IDS_SET_RANGE box to belong
            // to the control window.
            static_cast<wxTextCtrl*>(s.control->FindWindow(CMonitorControlDlg::IDC_FREQUENCY))->SetValue("70");
            Click(s.control, CMonitorControlDlg::IDC_SET);
        },
        [](Scene& s) { return BoxUp(LoadResString(IDS_SET_RANGE), s.control); } };
}

Step AnswerBoxOf(const char* what, std::function<std::string()> text, std::function<wxWindow*(Scene&)> over)
{
    // text and over are called afresh on every use, so a window made later is looked up anew each
    // time.
    return { what,
        [text, over](Scene& s) {
            // Answers every matching box. The until passes once none is left, within 500 ms.
            for (GtkWindow* box : BoxesUp(text(), over(s)))
                Answer(box);
        },
        [text, over](Scene& s) { return !BoxUp(text(), over(s)); }, 500 };
}

// The command goes to the recorder in s.graph when the act runs, and up decides when the dialog
// counts as shown.
Step RecorderCommand(const char* what, int command, std::function<bool(Scene&)> up)
{
    return { what, [command](Scene& s) { Command(s.graph, command); }, std::move(up) };
}

template <class Dialog>
bool Up(Scene&)
{
    // DialogUp in the shape of an until, so &Up<CGraphSetDlg> can stand in a Step.
    return DialogUp<Dialog>() != nullptr;
}

// The file dialog counts as up only once it is on the window-modal list, has a native widget, and
// GTK shows that widget.
bool ChooserUp(Scene&)
{
    auto* chooser = DialogUp<wxFileDialog>();
    return chooser && chooser->GetHandle() && gtk_widget_get_visible(chooser->GetHandle());
}

// The recorder's dialogs under which the status monitor is opened.
struct RecorderDialog {
    // The label of the road made from this entry.
    const char* name;
    // The steps that bring the dialog up. The last step's until also serves later as the check
    // that the dialog is still up.
    std::vector<Step> show;
};

std::vector<RecorderDialog> RecorderDialogs()
{
    // Builds a fresh step on each call. It is used alone, and as the first half of the Export
    // chooser entry.
    auto exportFormat = [] {
        return RecorderCommand("the export format is up", CGraphDlg::ID_EXPORT, &Up<CExportFormatDlg>);
    };
    // The Export chooser comes from pressing OK in the export format dialog, so that entry has two
    // steps. Every other entry has one command.
    return {
        { "Set Time", { RecorderCommand("Set Time is up", CGraphDlg::ID_DIM_TIME, &Up<CSetTimeDlg>) } },
        { "Parameter Set", { RecorderCommand("Parameter Set is up", CGraphDlg::ID_SET, &Up<CGraphSetDlg>) } },
        { "the export format", { exportFormat() } },
        { "the Export chooser",
            { exportFormat(),
                { "the Export chooser is up", [](Scene&) { PressOk(DialogUp<CExportFormatDlg>()); }, &ChooserUp } } },
        { "the Save chooser", { RecorderCommand("the Save chooser is up", CGraphDlg::ID_SAVE_BMP, &ChooserUp) } },
    };
}

// Keys typed as a person types them (XTest), sent without waiting: the
// script runs inside the program's loops.
void TypeKeysLater(const std::vector<KeySym>& keys)
{
    // XTest events enter the X server's input, so they reach whichever window holds the keyboard
    // focus there, just as a person's keys do.
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    for (KeySym key : keys) {
        // Each key sym becomes a key code of the current keymap and is sent as a press followed by
        // a release.
        const KeyCode code = XKeysymToKeycode(display, key);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    // Flushes the queue to the server without waiting. The keys arrive while the program's loops
    // run, after the act has returned.
    XFlush(display);
}

// A click into the control window's frequency field, 30 and Return typed:
// the control window takes the keys and sets 30.00 Hz, while the recorder's
// dialog or box stays up unanswered.
std::vector<Step> TypeIntoTheControlWindow(std::function<bool(Scene&)> stillUp)
{
    // Looked up again on every call, in case the control window was made anew.
    auto field = [](Scene& s) { return static_cast<wxTextCtrl*>(s.control->FindWindow(CMonitorControlDlg::IDC_FREQUENCY)); };
    // STOP comes first, which also moves the windows apart; then the key steps follow.
    return Then(ClickStop("the windows stand apart and STOP went out"),
        { { "a click into the control window's frequency field gives it the keys",
              [field](Scene& s) {
                  // Emptied without an event, so the typed keys alone form the value: "30", with
                  // nothing left over.
                  field(s)->ChangeValue("");
                  // A pointer click through the server, so the window manager's focus rules apply
                  // as well.
                  ClickPointerOnLater(field(s));
              },
              [field](Scene& s) { return wxWindow::FindFocus() == field(s); } },
            { "30 typed lands in the field",
                [](Scene&) { TypeKeysLater({ XK_3, XK_0 }); },
                [field, stillUp](Scene& s) { return field(s)->GetValue() == "30" && stillUp(s); } },
            { "Return sets 30.00 Hz; the recorder's dialog stays up",
                [](Scene& s) {
                    // Marked before Return. The until then needs 3000 in register 0x2502, matching
                    // the 30.00 Hz of the step's name.
                    s.mark = s.drive->GetFrameCount();
                    TypeKeysLater({ XK_Return });
                },
                [stillUp](Scene& s) { return s.drive->GetRegister(1, 0x2502) == 3000 && stillUp(s); } },
            { "nothing answered it meanwhile",
                [](Scene& s) { s.since = s.now; },
                [stillUp](Scene& s) { return s.now - s.since > 300 && stillUp(s); } } });
}

wxWindow* OpenControl(CDriveSession& state, CD390DocData& project, Scene& scene)
{
    // Made without a parent, so it is a top-level window of its own. RunRoad runs it modal to the
    // main window and closes it at the end.
    auto* control = new CMonitorControlDlg(nullptr, state, 0, &project);
    scene.control = control;
    return control;
}

// A click on a held recorder: the dialog that holds it becomes the active
// window and takes the keys, as the person now sees; a click into the
// control window still gives that window the keys.

// The window that a box or dialog of WindowModal.h of type Dialog shows in.
template <class Dialog>
GtkWindow* DialogWindow()
{
    // Null when no dialog of that type is up; otherwise the GTK window of the shown dialog.
    Dialog* dialog = DialogUp<Dialog>();
    return dialog ? GTK_WINDOW(dialog->GetHandle()) : nullptr;
}

bool IsActive(wxWindow* window)
{
    // Asks GTK whether the window manager has made active the top-level window that holds window.
    // A null window gives false.
    return window && gtk_window_is_active(GTK_WINDOW(wxGetTopLevelParent(window)->GetHandle()));
}

// Where the person grabs the window's title bar: in the middle of the
// window manager's frame above the window, half way up.
wxPoint TitleBarOf(wxWindow* window)
{
    // The GDK window of the top-level window, not of window itself.
    GdkWindow* gdk = gtk_widget_get_window(wxGetTopLevelParent(window)->GetHandle());
    GdkRectangle frame{};
    // The frame extents are in root coordinates and include the window manager's decorations. The
    // origin is where the client area starts.
    gdk_window_get_frame_extents(gdk, &frame);
    int x = 0, y = 0;
    gdk_window_get_origin(gdk, &x, &y);
    // x is the middle of the client width, and y lies half way between the frame's top and the
    // client's top. A frame top of 0 and a client top of 30 give y = 15, inside the title bar.
    return { x + gdk_window_get_width(gdk) / 2, (frame.y + y) / 2 };
}

// A left click at a point of the screen, sent without waiting (the script
// runs inside the program's loops).
void ClickScreenLater(const wxPoint& at)
{
    // -1 tells XTest to use the current screen, and the coordinates are absolute on it.
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    // A press and a release of button 1 with no wait between them: one left click.
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

// The recorder top left, its title bar and the left of its chart in the
// open; the control window bottom right, raised; what stands over the
// recorder at the right, below the recorder's title bar.
void PlaceForClicksOnTheRecorder(Scene& scene)
{
    // Unlike MoveApart, this puts the dialogs at the right edge, level with the chart's top, so
    // the recorder's title bar and the left of its chart stay open for clicks.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    scene.graph->Move(screen.GetPosition());
    wxWindow* control = scene.control.get();
    control->Move(screen.GetRight() - control->GetSize().x, screen.GetBottom() - control->GetSize().y);
    // Raised so that the recorder does not cover the control window's field.
    control->Raise();
    const wxRect chart = Graph(scene)->Chart()->GetScreenRect();
    for (const WindowModalUp& up : WindowModalsUp())
        if (up.widget) {
            // Asks for 200×200, then reads the size back, because GTK may keep a larger one. The
            // width it reads puts the dialog's right edge at the screen's right.
            gtk_window_resize(GTK_WINDOW(up.widget), 200, 200);
            int width = 0, height = 0;
            gtk_window_get_size(GTK_WINDOW(up.widget), &width, &height);
            gtk_window_move(GTK_WINDOW(up.widget), screen.GetRight() - width, chart.y);
        }
}

// The control window's frequency field, looked up by id on every call.
wxTextCtrl* FrequencyField(Scene& s)
{
    return static_cast<wxTextCtrl*>(s.control->FindWindow(CMonitorControlDlg::IDC_FREQUENCY));
}

Step WindowsPlacedForClicks()
{
    return { "the windows stand apart",
        [](Scene& s) {
            // After the move, at least 400 ms of ticks give the window manager time to carry it
            // out.
            PlaceForClicksOnTheRecorder(s);
            s.since = s.now;
        },
        [](Scene& s) { return s.now - s.since > 400; } };
}

// The control window takes the keys from a click into its frequency field.
Step ClickIntoTheControlWindow()
{
    // The until needs both the focus in the field and the control window active, so the later
    // click on the recorder starts from the control window.
    return { "a click into the control window's frequency field gives it the keys",
        [](Scene& s) {
            FrequencyField(s)->ChangeValue("");
            ClickPointerOnLater(FrequencyField(s));
        },
        [](Scene& s) { return wxWindow::FindFocus() == FrequencyField(s) && IsActive(s.control); } };
}

// A click on the recorder (its title bar, or where) makes the dialog of
// type Dialog the active window, and the recorder not.
template <class Dialog>
Step ClickOnTheRecorder(const char* what, std::function<wxPoint(Scene&)> where)
{
    // The point is computed when the act runs, after the windows were placed. The until needs the
    // dialog's window to be active and the recorder's not.
    return { what, [where](Scene& s) { ClickScreenLater(where(s)); },
        [](Scene& s) {
            GtkWindow* dialog = DialogWindow<Dialog>();
            return dialog && gtk_window_is_active(dialog) && !IsActive(s.graph);
        } };
}

// The window of the root that holds window's top-level window on the screen
// (the window manager's frame around it).
Window FrameOf(wxWindow* window)
{
    // Climbs from the top-level window's X window through the parents that XQueryTree reports.
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    Window at = GDK_WINDOW_XID(gtk_widget_get_window(wxGetTopLevelParent(window)->GetHandle()));
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // Gives 0 if the server cannot answer.
        if (!XQueryTree(display, at, &root, &parent, &children, &count))
            return 0;
        // Only the parent is needed, so the list of children is freed.
        if (children)
            XFree(children);
        // The first ancestor whose parent is the root is what stands on the screen: the window
        // manager's frame when it reparents windows, otherwise the window itself.
        if (parent == root || parent == 0)
            return at;
        at = parent;
    }
}

// The frame of the window on top at a point of the screen.
Window FrameAt(const wxPoint& at)
{
    // Translating from the root to the root returns in child the root's mapped child at that
    // point, the one on top. The result is 0 when there is none or the call fails.
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    Window child = 0;
    return XTranslateCoordinates(display, root, root, at.x, at.y, &x, &y, &child) ? child : 0;
}

// A point of the recorder's chart that the recorder shows on top (where the
// chart scrolls in a narrow recorder, or another window covers it, not), else
// of the rest of the recorder.
wxPoint OpenPartOfTheRecorder(Scene& s)
{
    // Frames are compared because FrameAt reports only the root's children.
    const Window frame = FrameOf(s.graph);
    const wxRect client(s.graph->ClientToScreen(wxPoint()), s.graph->GetClientSize());
    auto onTop = [&](int x, int y) { return FrameAt({ x, y }) == frame; };
    // Searches first the chart's part inside the client area, then the whole client area, on an
    // 8-pixel grid that starts 8 pixels in from each edge. A point counts only when it and the
    // points 8 pixels up-left and down-right all fall on the recorder's frame, so the edge of a
    // covering window is not hit.
    for (const wxRect& area : { Graph(s)->Chart()->GetScreenRect().Intersect(client), client })
        for (int y = area.y + 8; y < area.GetBottom() - 8; y += 8)
            for (int x = area.x + 8; x < area.GetRight() - 8; x += 8)
                if (onTop(x, y) && onTop(x - 8, y - 8) && onTop(x + 8, y + 8))
                    return { x, y };
    // Records a failure but still returns the client corner, so the step clicks and then fails on
    // its until.
    ADD_FAILURE() << "the recorder is covered whole";
    return client.GetPosition();
}

template <class Dialog>
Step ClickOnTheRecordersTitleBar()
{
    // The title bar point must lie on the recorder's frame. If another window covers it, the
    // mismatch is reported, but the click is still sent.
    return ClickOnTheRecorder<Dialog>("a click on the recorder's title bar makes its dialog the active window",
        [](Scene& s) {
            const wxPoint at = TitleBarOf(s.graph);
            EXPECT_EQ(FrameAt(at), FrameOf(s.graph)) << "another window covers the recorder's title bar";
            return at;
        });
}

std::vector<Road> HeldRecorderRoads()
{
    std::vector<Road> roads;
    // Built by a function so that each road gets its own copy of the step.
    auto setUp = [] { return RecorderCommand("Parameter Set is up", CGraphDlg::ID_SET, &Up<CGraphSetDlg>); };
    // Looked up on every call, so Parameter Set must be up when it is used.
    auto firstMaximum = [] { return DialogUp<CGraphSetDlg>()->MaxEdit(0); };
    auto keysInFirstMaximum = [firstMaximum] {
        return Step{ "Parameter Set's keys are in its first maximum, emptied",
            [firstMaximum](Scene& s) {
                // Emptied and focused. The until then waits 100 ms and checks that the field is
                // still empty.
                firstMaximum()->ChangeValue("");
                firstMaximum()->SetFocus();
                s.since = s.now;
            },
            [firstMaximum](Scene& s) { return s.now - s.since > 100 && firstMaximum()->GetValue().empty(); } };
    };
    // Keys first go to the control window. After a click on the held recorder's title bar, 7 goes
    // to Parameter Set alone, and Esc discards it. The final true is desktopOnly.
    roads.push_back({ "Parameter Set: typed text, then Esc, after a click on the recorder's title bar", &OpenControl,
        { RunAndGraph(), setUp(), WindowsPlacedForClicks(), keysInFirstMaximum(),
            { "the first curve's scale as it was", [](Scene& s) { s.maxText = Graph(s)->Recorder().m_Channels[0].maxText; },
                [](Scene& s) { return !s.maxText.empty(); } },
            ClickIntoTheControlWindow(),
            { "30, Return set 30.00 Hz; Parameter Set stays up",
                [](Scene&) { TypeKeysLater({ XK_3, XK_0, XK_Return }); },
                [](Scene& s) { return s.drive->GetRegister(1, 0x2502) == 3000 && DialogUp<CGraphSetDlg>(); } },
            ClickOnTheRecordersTitleBar<CGraphSetDlg>(),
            { "7 typed lands in Parameter Set's first maximum", [](Scene&) { TypeKeysLater({ XK_7 }); },
                [firstMaximum](Scene& s) {
                    // 7 must be in the maximum while the control window's field still reads 30 and
                    // Parameter Set is active, so the key reached the dialog only.
                    return DialogUp<CGraphSetDlg>() && firstMaximum()->GetValue() == "7"
                        && FrequencyField(s)->GetValue() == "30" && IsActive(DialogUp<CGraphSetDlg>());
                } },
            { "Esc cancels Parameter Set: its 7 is not taken",
                [](Scene& s) {
                    // since is set before Esc, and the until waits 300 ms more, so an apply that
                    // came late would still show.
                    s.since = s.now;
                    TypeKeysLater({ XK_Escape });
                },
                [](Scene& s) {
                    // maxText is compared with the copy made earlier, so Esc must leave the
                    // curve's scale as it was.
                    return !DialogUp<CGraphSetDlg>() && Graph(s)->Recorder().m_Channels[0].maxText == s.maxText
                        && s.now - s.since > 300;
                } } },
        true });
    // The same start as the road before, but Return applies the dialog.
    roads.push_back({ "Parameter Set: typed text, then Return, after a click on the recorder's title bar", &OpenControl,
        { RunAndGraph(), setUp(), WindowsPlacedForClicks(), keysInFirstMaximum(), ClickIntoTheControlWindow(),
            ClickOnTheRecordersTitleBar<CGraphSetDlg>(),
            { "25 typed lands in Parameter Set's first maximum", [](Scene&) { TypeKeysLater({ XK_2, XK_5 }); },
                [firstMaximum](Scene&) { return DialogUp<CGraphSetDlg>() && firstMaximum()->GetValue() == "25"; } },
            { "Return applies Parameter Set",
                [](Scene&) { TypeKeysLater({ XK_Return }); },
                [](Scene& s) {
                    // rfind from position 0 is a prefix test, so "25" passes, and so does a
                    // formatted "25.00".
                    return !DialogUp<CGraphSetDlg>() && Graph(s)->Recorder().m_Channels[0].maxText.rfind("25", 0) == 0;
                } } },
        true });
    // The click lands on an open part of the recorder instead of its title bar.
    roads.push_back({ "Parameter Set after a click into the recorder", &OpenControl,
        { RunAndGraph(), setUp(), WindowsPlacedForClicks(), keysInFirstMaximum(), ClickIntoTheControlWindow(),
            ClickOnTheRecorder<CGraphSetDlg>("a click into the recorder makes Parameter Set the active window",
                &OpenPartOfTheRecorder),
            { "7 typed lands in Parameter Set's first maximum", [](Scene&) { TypeKeysLater({ XK_7 }); },
                [firstMaximum](Scene&) { return DialogUp<CGraphSetDlg>() && firstMaximum()->GetValue() == "7"; } } },
        true });
    auto formatUp = [] { return RecorderCommand("the export format is up", CGraphDlg::ID_EXPORT, &Up<CExportFormatDlg>); };
    // Esc closes the format dialog without a chooser. The dialog is then brought up again, placed
    // and clicked anew, and Return opens the chooser.
    roads.push_back({ "the export format: Esc, then Return, after a click on the recorder's title bar", &OpenControl,
        { RunAndGraph(), formatUp(), WindowsPlacedForClicks(), ClickIntoTheControlWindow(),
            ClickOnTheRecordersTitleBar<CExportFormatDlg>(),
            { "Esc closes the export format, and no chooser comes",
                [](Scene& s) {
                    // Waits 300 ms more, so a chooser that opened late would still show.
                    s.since = s.now;
                    TypeKeysLater({ XK_Escape });
                },
                [](Scene& s) { return !DialogUp<CExportFormatDlg>() && !ChooserUp(s) && s.now - s.since > 300; } },
            formatUp(), WindowsPlacedForClicks(), ClickIntoTheControlWindow(),
            ClickOnTheRecordersTitleBar<CExportFormatDlg>(),
            { "Return on the export format opens the Export chooser", [](Scene&) { TypeKeysLater({ XK_Return }); },
                [](Scene& s) { return !DialogUp<CExportFormatDlg>() && ChooserUp(s); } } },
        true });
    return roads;
}

// Like OpenControl, but for the status monitor. Roads that start here open the control window from
// it.
wxWindow* OpenStatus(CDriveSession& state, CD390DocData& project, Scene& scene)
{
    auto* status = new CMonitorStatusDlg(nullptr, state, 0, &project);
    scene.status = status;
    return status;
}

// A function, so AnswerBoxOf and BoxUp load the text again on every check.
std::string SetRange()
{
    return LoadResString(IDS_SET_RANGE);
}

std::string TimeOut()
{
    return LoadResString(IDS_TIMEOUT);
}

// The weak reference's current window, which is null once the control window is gone.
wxWindow* ControlOf(Scene& s)
{
    return s.control;
}

std::vector<Road> Roads(const std::string& workbook)
{
    // workbook is the import file with one bad line. Group 1's first road: the control window's
    // range box must leave while Parameter Set stays up, and STOP must still reach the drive under
    // that dialog.
    std::vector<Road> roads;
    // 1. A box of the control window answered while a dialog of the
    // recorder is up.
    roads.push_back({ "the control window's range box answered under the recorder's Parameter Set", &OpenControl,
        Then({ RunAndGraph(), SetOutOfRange(),
                 RecorderCommand("Parameter Set is up", CGraphDlg::ID_SET, &Up<CGraphSetDlg>),
                 AnswerBoxOf("the range box leaves the screen", &SetRange, &ControlOf) },
            ClickStop("STOP reaches the drive while Parameter Set is up", &Up<CGraphSetDlg>)) });
    // The same road, with the Import chooser standing instead of Parameter Set.
    roads.push_back({ "the control window's range box answered under the recorder's Import chooser", &OpenControl,
        Then({ RunAndGraph(), SetOutOfRange(),
                 RecorderCommand("the Import chooser is up", CGraphDlg::ID_IMPORT, &ChooserUp),
                 AnswerBoxOf("the range box leaves the screen", &SetRange, &ControlOf) },
            ClickStop("STOP reaches the drive while the chooser is up", &ChooserUp)) });
    // Two TimeOut! boxes, one per window. The control window's box is answered first, and STOP
    // must work while the recorder's box still stands. The step that ends the silence has no
    // until, so it passes on the next tick.
    roads.push_back({ "the control window's TimeOut! answered before the recorder's", &OpenControl,
        Then({ RunAndGraph(),
                 { "the control window says TimeOut!", [](Scene& s) { s.drive->SetSilent(1, true); },
                     [](Scene& s) { return BoxUp(TimeOut(), s.control); } },
                 { "the recorder says TimeOut! too", [](Scene& s) { Command(s.graph, CGraphDlg::ID_START); },
                     [](Scene& s) { return BoxUp(TimeOut(), s.graph); } },
                 { "the drive answers again", [](Scene& s) { s.drive->SetSilent(1, false); }, {} },
                 AnswerBoxOf("the control window's box leaves the screen", &TimeOut, &ControlOf) },
            ClickStop("STOP reaches the drive while the recorder's box is up",
                [](Scene& s) { return BoxUp(TimeOut(), s.graph); })) });
    // The status monitor opened for the first time while a dialog of the
    // recorder is up: the control window keeps taking clicks, also after.
    for (const RecorderDialog& dialog : RecorderDialogs()) {
        // One road per recorder dialog: the dialog comes up, then Show Status opens the status
        // monitor for the first time under it.
        Road road{ dialog.name, &OpenControl, { RunAndGraph() } };
        road.steps.insert(road.steps.end(), dialog.show.begin(), dialog.show.end());
        road.steps.push_back({ "Show Status opens the status monitor",
            [](Scene& s) {
                Click(s.control, CMonitorControlDlg::IDC_SHOW_STATUS);
                s.status = Control(s)->GetStatusWindow();
            },
            [](Scene& s) { return s.status && s.status->IsShown(); } });
        // Any window-modal entry still up counts as the recorder's dialog still standing.
        road.steps = Then(road.steps, ClickStop("STOP reaches the drive while the recorder's dialog is up",
                                          [](Scene&) { return !WindowModalsUp().empty(); }));
        road.steps.push_back({ "the recorder's dialog and the status monitor are closed",
            [](Scene& s) {
                // Every dialog is cancelled and the status monitor's Cancel is clicked, so STOP is
                // then checked with nothing up.
                EndEveryDialog();
                Click(s.status, wxID_CANCEL);
            },
            [](Scene& s) { return WindowModalsUp().empty() && !(s.status && s.status->IsShown()); } });
        road.steps = Then(road.steps, ClickStop("STOP reaches the drive afterwards"));
        roads.push_back(std::move(road));
    }
    // Keys reach the window the person clicked, whatever the recorder shows.
    auto stillUp = [](const std::vector<Step>& show) { return show.back().until; };
    // stillUp takes the last show step's until, which doubles as "the dialog is still up" while
    // keys go to the control window. These roads are desktopOnly, because where a click sends the
    // keys is the window manager's matter.
    for (const RecorderDialog& dialog : RecorderDialogs()) {
        Road road{ dialog.name, &OpenControl, { RunAndGraph() }, true };
        road.steps.insert(road.steps.end(), dialog.show.begin(), dialog.show.end());
        road.steps = Then(road.steps, TypeIntoTheControlWindow(stillUp(dialog.show)));
        roads.push_back(std::move(road));
    }
    {
        // The chooser hook answers at once with the workbook's path. The bad line is expected to
        // bring up IDS_IMPORT_LINES_SKIPPED, formatted with 1, over the recorder.
        const std::vector<Step> box{ { "the recorder's Import box is up",
            [workbook](Scene& s) {
                SetFileChooser([workbook](const FileChoice&, std::string& path) {
                    path = workbook;
                    return true;
                });
                Command(s.graph, CGraphDlg::ID_IMPORT);
                SetFileChooser(nullptr);
            },
            [](Scene& s) { return BoxUp(FormatResString(IDS_IMPORT_LINES_SKIPPED, 1), s.graph); } } };
        roads.push_back({ "a box of the recorder", &OpenControl,
            Then(Then({ RunAndGraph() }, box), TypeIntoTheControlWindow(stillUp(box))), true });
    }
    // The keypad clicked while Parameter Set is up takes the keys too.
    roads.push_back({ "the keypad clicked under Parameter Set", &OpenControl,
        { RunAndGraph(), RecorderCommand("Parameter Set is up", CGraphDlg::ID_SET, &Up<CGraphSetDlg>),
            { "the keypad opens at the bottom left",
                [](Scene& s) {
                    // The keypad's parent is the main window. It is made here because no open
                    // function makes it.
                    s.keypad = new CKeyPadDlg(s.mainWindow, *s.state, LiveDriveInfoOf(*s.state, s.project));
                    const wxRect screen = wxDisplay(0u).GetClientArea();
                    // Placed bottom left, where MoveApart puts none of the other windows.
                    s.keypad->Move(screen.x, screen.GetBottom() - s.keypad->GetSize().y);
                    s.keypad->Show();
                    MoveApart(s);
                    s.since = s.now;
                },
                // Its first poll read the limits FREQ.SET keeps to.
                [](Scene& s) {
                    // The keypad must be shown, have had 400 ms to settle, and show live values.
                    return s.keypad->IsShownOnScreen() && s.now - s.since > 400
                        && static_cast<CKeyPadDlg*>(s.keypad.get())->ShowsLiveValues();
                } },
            // On a small screen the recorder reaches over it.
            { "the keypad stands on top",
                [](Scene& s) {
                    // Raised, then given 400 ms before the click.
                    s.keypad->Raise();
                    s.since = s.now;
                },
                [](Scene& s) { return s.now - s.since > 400; } },
            { "a click into FREQ.SET gives it the keys",
                [](Scene& s) {
                    // Emptied without an event, so only the typed keys fill FREQ.SET.
                    static_cast<CKeyPadDlg*>(s.keypad.get())->GetFreqEdit()->ChangeValue("");
                    ClickPointerOnLater(static_cast<CKeyPadDlg*>(s.keypad.get())->GetFreqEdit());
                },
                [](Scene& s) { return wxWindow::FindFocus() == static_cast<CKeyPadDlg*>(s.keypad.get())->GetFreqEdit(); } },
            { "30 typed lands in FREQ.SET; Parameter Set stays up",
                [](Scene&) { TypeKeysLater({ XK_3, XK_0 }); },
                [](Scene& s) {
                    // The keys must land in FREQ.SET while Parameter Set stays up. The two trues
                    // mark the road desktopOnly and largeScreenOnly.
                    return static_cast<CKeyPadDlg*>(s.keypad.get())->GetFreqEdit()->GetValue() == "30"
                        && DialogUp<CGraphSetDlg>();
                } } },
        true, true });
    // The recorder's Parameter Set refuses a maximum not above its minimum:
    // once its box is answered, the keys are in that maximum.
    roads.push_back({ "Parameter Set's range box leaves the focus in the maximum", &OpenControl,
        { RunAndGraph(), RecorderCommand("Parameter Set is up", CGraphDlg::ID_SET, &Up<CGraphSetDlg>),
            { "Parameter Set has the keys", [](Scene&) { DialogUp<CGraphSetDlg>()->Raise(); },
                [](Scene&) {
                    // Focus anywhere inside Parameter Set counts.
                    wxWindow* focus = wxWindow::FindFocus();
                    return focus && wxGetTopLevelParent(focus) == DialogUp<CGraphSetDlg>();
                } },
            { "a maximum below its minimum refused",
                [](Scene&) {
                    // On curve index 1 the maximum of 1.00 lies below the minimum of 5.00. Focus
                    // is put on OK first, so the maximum has the keys later only if the dialog
                    // itself moves them there.
                    auto* set = DialogUp<CGraphSetDlg>();
                    set->MaxEdit(1)->ChangeValue("1.00");
                    set->MinEdit(1)->ChangeValue("5.00");
                    set->FindWindow(wxID_OK)->SetFocus();
                    PressOk(set);
                },
                [](Scene&) { return BoxUp(LoadResString(IDS_MAX_NOT_ABOVE_MIN), DialogUp<CGraphSetDlg>()); } },
            { "its box answered, Parameter Set has the keys again",
                [](Scene&) {
                    // Answered by text alone, whatever window the box belongs to.
                    for (GtkWindow* box : BoxesUp(LoadResString(IDS_MAX_NOT_ABOVE_MIN)))
                        Answer(box);
                },
                [](Scene&) {
                    auto* set = DialogUp<CGraphSetDlg>();
                    // Parameter Set must be active again and no box left.
                    return set && ShownMessageBoxes().empty() && gtk_window_is_active(GTK_WINDOW(set->GetHandle()));
                } },
            { "a key typed lands in that maximum", [](Scene&) { TypeKeysLater({ XK_7 }); },
                [](Scene&) {
                    auto* set = DialogUp<CGraphSetDlg>();
                    // Exactly "7", so the key must replace the old "1.00" rather than add to it.
                    return set && set->MaxEdit(1)->GetValue() == "7";
                } } },
        true });
    // A new control window and recorder made while the main window's box is up.
    roads.push_back({ "Show Control and Graph while the main window's box is up", &OpenStatus,
        Then({ MainWindowsBox(),
                 { "Show Control and Graph open their windows",
                     [](Scene& s) {
                         // Show Control in the status monitor, then Graph in the new control
                         // window, all while AfxMessageBox's loop holds the main window.
                         Click(s.status, CMonitorStatusDlg::IDC_SHOW_CONTROL);
                         s.control = static_cast<CMonitorStatusDlg*>(s.status.get())->GetControlWindow();
                         Click(s.control, CMonitorControlDlg::IDC_GRAPH);
                         s.graph = Control(s)->GetGraphWindow();
                     },
                     [](Scene& s) { return s.control && s.control->IsShown() && s.graph && s.graph->IsShown(); } } },
            ClickStop("the new control window's STOP reaches the drive", [](Scene& s) {
                // STOP must reach the drive while that box still stands and AfxMessageBox has not
                // returned.
                return BoxUp("The station num 2 communcation error!") && !s.mainBoxReturned;
            })) });
    // A failure is told once: Show Control clicked while the control
    // window's TimeOut! is up raises it and starts no poll; it polls again
    // once the box is answered.
    roads.push_back({ "Show Control under the control window's TimeOut!", &OpenStatus,
        { { "Show Control opens the control window",
              [](Scene& s) {
                  // The control window must show live values before the drive goes silent.
                  Click(s.status, CMonitorStatusDlg::IDC_SHOW_CONTROL);
                  s.control = static_cast<CMonitorStatusDlg*>(s.status.get())->GetControlWindow();
              },
              [](Scene& s) { return s.control && s.control->IsShown() && Control(s)->ShowsLiveValues(); } },
            { "the control window says TimeOut!", [](Scene& s) { s.drive->SetSilent(1, true); },
                [](Scene& s) { return BoxUp(TimeOut(), s.control); } },
            { "Show Control clicked five times",
                [](Scene& s) {
                    // Sampled after each click as well as on each tick, so a poll started by any
                    // one of the five clicks is caught.
                    for (int k = 0; k < 5; ++k) {
                        Click(s.status, CMonitorStatusDlg::IDC_SHOW_CONTROL);
                        s.polledAgain = s.polledAgain || Control(s)->IsPolling();
                    }
                    s.since = s.now;
                },
                [](Scene& s) {
                    // An exchange in progress counts as a poll too, and no poll may be seen for
                    // 300 ms.
                    s.polledAgain = s.polledAgain || Control(s)->IsPolling() || Control(s)->IsExchanging();
                    return s.now - s.since > 300 && !s.polledAgain;
                } },
            { "one box up, none waiting",
                [](Scene& s) { s.drive->SetSilent(1, false); },
                [](Scene&) { return BoxesUp(TimeOut()).size() == 1 && WindowModalsUp().size() == 1; } },
            { "its answer starts the poll again",
                [](Scene&) {
                    // The one TimeOut! box is answered, and the control window must then poll and
                    // show live values again.
                    for (GtkWindow* box : BoxesUp(TimeOut()))
                        Answer(box);
                },
                [](Scene& s) { return WindowModalsUp().empty() && Control(s)->IsPolling() && Control(s)->ShowsLiveValues(); } } } });
    // A control window closed under its own range box and shown again.
    roads.push_back({ "a control window closed under its range box and shown again", &OpenStatus,
        Then({ MainWindowsBox(),
            { "Show Control opens the control window",
                [](Scene& s) {
                    // The control window is opened while the main window's box stands. Its range
                    // box comes next, and the window is then closed from the desktop.
                    Click(s.status, CMonitorStatusDlg::IDC_SHOW_CONTROL);
                    s.control = static_cast<CMonitorStatusDlg*>(s.status.get())->GetControlWindow();
                },
                [](Scene& s) { return s.control && s.control->IsShown() && Control(s)->ShowsLiveValues(); } },
            SetOutOfRange(),
            { "its close box takes it and its box off the screen",
                [](Scene& s) { RequestCloseAsTheDesktop(s.control.get()); },
                [](Scene& s) { return !s.control->IsShown() && !BoxUp(SetRange()); }, 1000 },
            { "Show Control shows it again",
                [](Scene& s) {
                    // Shown again from the status monitor, after which STOP must reach the drive.
                    Click(s.status, CMonitorStatusDlg::IDC_SHOW_CONTROL);
                    s.control = static_cast<CMonitorStatusDlg*>(s.status.get())->GetControlWindow();
                },
                [](Scene& s) { return s.control && s.control->IsShown(); } } },
            ClickStop("its STOP reaches the drive at once")) });
    // 2. What is answered in Parameter Set and Set Time shows at once, and
    // the last answer stands.
    roads.push_back({ "Parameter Set answered under the main window's box, then again", &OpenControl,
        { RunAndGraph(), RecorderCommand("Parameter Set is up", CGraphDlg::ID_SET, &Up<CGraphSetDlg>),
            MainWindowsBox(),
            { "A, then OK: applied at once",
                [](Scene&) {
                    // 20.00 is put into channel 0's maximum and OK pressed while the main window's
                    // box blocks. The recorder must show it within 500 ms.
                    DialogUp<CGraphSetDlg>()->MaxEdit(0)->ChangeValue("20.00");
                    PressOk(DialogUp<CGraphSetDlg>());
                },
                [](Scene& s) { return !DialogUp<CGraphSetDlg>() && Graph(s)->Recorder().m_Channels[0].maxText == "20.00"; },
                500 },
            RecorderCommand("Parameter Set shows A", CGraphDlg::ID_SET,
                [](Scene&) {
                    // When reopened, Parameter Set must show the value just applied.
                    auto* set = DialogUp<CGraphSetDlg>();
                    return set && set->MaxEdit(0)->GetValue() == "20.00";
                }),
            { "B, then OK",
                [](Scene&) {
                    DialogUp<CGraphSetDlg>()->MaxEdit(0)->ChangeValue("30.00");
                    PressOk(DialogUp<CGraphSetDlg>());
                },
                [](Scene& s) { return Graph(s)->Recorder().m_Channels[0].maxText == "30.00"; }, 500 },
            { "the main window's box answered: B stands",
                [](Scene& s) {
                    // Once the main window's box is answered, 300 ms more must pass with B (30.00)
                    // still standing, so no earlier answer takes its place after the box ends.
                    for (GtkWindow* box : BoxesUp("The station num 2 communcation error!"))
                        Answer(box);
                    s.since = s.now;
                },
                [](Scene& s) {
                    return s.mainBoxReturned && s.now - s.since > 300
                        && Graph(s)->Recorder().m_Channels[0].maxText == "30.00";
                } } } });
    roads.push_back({ "Set Time answered under the main window's box, then again", &OpenControl,
        { RunAndGraph(), RecorderCommand("Set Time is up", CGraphDlg::ID_DIM_TIME, &Up<CSetTimeDlg>),
            MainWindowsBox(),
            { "two minutes, then OK: applied at once",
                [](Scene&) {
                    // Two minutes with 0 seconds must give 30000 ms per division, a quarter of
                    // 120000 ms. One minute later gives 15000, a quarter of 60000.
                    auto* time = DialogUp<CSetTimeDlg>();
                    time->MinutesEdit()->ChangeValue("2");
                    time->SecondsEdit()->ChangeValue("0");
                    PressOk(time);
                },
                [](Scene& s) { return !DialogUp<CSetTimeDlg>() && Graph(s)->Recorder().GetMsPerDivision() == 30000; },
                500 },
            RecorderCommand("Set Time is up again", CGraphDlg::ID_DIM_TIME, &Up<CSetTimeDlg>),
            { "one minute, then OK",
                [](Scene&) {
                    auto* time = DialogUp<CSetTimeDlg>();
                    time->MinutesEdit()->ChangeValue("1");
                    time->SecondsEdit()->ChangeValue("0");
                    PressOk(time);
                },
                [](Scene& s) { return Graph(s)->Recorder().GetMsPerDivision() == 15000; }, 500 },
            { "the main window's box answered: one minute stands",
                [](Scene& s) {
                    for (GtkWindow* box : BoxesUp("The station num 2 communcation error!"))
                        Answer(box);
                    s.since = s.now;
                },
                [](Scene& s) {
                    return s.mainBoxReturned && s.now - s.since > 300 && Graph(s)->Recorder().GetMsPerDivision() == 15000;
                } } } });
    // 3. A recorder closed under its box or dialog while the main window's
    // box is up never comes back: Graph opens a new one that works.
    auto closedRecorder = [](const char* name, std::vector<Step> up) {
        // The shape these roads share: the recorder is up, then its box or dialog, then the main
        // window's box. The recorder is closed, and a new recorder must sample and open its Set.
        Road road{ name, &OpenControl, { RunAndGraph() } };
        road.steps.insert(road.steps.end(), up.begin(), up.end());
        road.steps.push_back(MainWindowsBox());
        road.steps.push_back({ "the recorder's close box takes it off the screen",
            [](Scene& s) {
                // The old recorder is kept weakly, so the until can tell it gone or hidden, and
                // tell the new recorder apart from it.
                s.oldGraph = s.graph;
                RequestCloseAsTheDesktop(s.graph.get());
            },
            [](Scene& s) { return !(s.oldGraph && s.oldGraph->IsShown()) && WindowModalsUp().empty(); }, 1000 });
        road.steps.push_back({ "Graph opens a new recorder",
            [](Scene& s) {
                // Graph in the control window must make a new recorder, not bring back the closed
                // one.
                Click(s.control, CMonitorControlDlg::IDC_GRAPH);
                s.graph = Control(s)->GetGraphWindow();
            },
            [](Scene& s) { return s.graph && s.graph != s.oldGraph && s.graph->IsShown(); } });
        road.steps.push_back({ "it samples",
            [](Scene& s) {
                // Marked before the start, so RecorderSampled sees only the new recorder's
                // requests.
                s.mark = s.drive->GetFrameCount();
                Command(s.graph, CGraphDlg::ID_START);
            },
            &RecorderSampled });
        // The new recorder's Set must still open its dialog.
        road.steps.push_back(RecorderCommand("its Set opens", CGraphDlg::ID_SET, &Up<CGraphSetDlg>));
        return road;
    };
    roads.push_back(closedRecorder("a recorder closed under Parameter Set",
        { RecorderCommand("Parameter Set is up", CGraphDlg::ID_SET, &Up<CGraphSetDlg>) }));
    // The chooser hook feeds in the workbook, so the first Import box stands when the recorder is
    // closed.
    roads.push_back(closedRecorder("a recorder closed under its first Import box",
        { { "the first Import box is up",
            [workbook](Scene& s) {
                SetFileChooser([workbook](const FileChoice&, std::string& path) {
                    path = workbook;
                    return true;
                });
                Command(s.graph, CGraphDlg::ID_IMPORT);
                SetFileChooser(nullptr);
            },
            [](Scene& s) { return BoxUp(FormatResString(IDS_IMPORT_LINES_SKIPPED, 1), s.graph); } } }));
    return roads;
}

// Scans from scene.mark for a request with byte 1 at 0x03 and bytes 2 and 3 at 0x25 0x01, a read
// at the pair of register 0x2501, where STOP is a write with byte 1 at 0x06.
bool PolledSince(Scene& scene)
{
    for (const SimFrame& frame : scene.drive->GetFramesFrom(scene.mark)) {
        const Bytes& r = frame.request;
        if (r.size() >= 4 && r[1] == 0x03 && r[2] == 0x25 && r[3] == 0x01)
            return true;
    }
    return false;
}

// A failure of the control window's Set, then its poll failing with the same
// text: one box tells both, and its answer ends both. Once the drive answers
// again, Show Control (clicked while the box stood, or after) polls again.
std::vector<Road> FailureToldOnceRoads()
{
    // Each failure has the names of its two roads, the text its box shows, and the acts that make
    // the drive fail.
    struct Failure {
        // The road's name with Show Control clicked under the box, and after.
        const char* names[2];
        std::function<std::string()> text;
        // The limit read of Set fails; then the poll.
        std::function<void(CSimulatedDrive&)> failSet, failPoll;
    };
    // Communication error!: exception 0x52 is forced on 0x000C for Set, then on 0x2501 for the
    // poll. TimeOut!: the drive goes silent once 0x000C is touched, so its poll step has an empty
    // act.
    const Failure failures[] = {
        { { "Communication error! of Set and poll, Show Control under the box",
              "Communication error! of Set and poll, Show Control after" },
            [] { return LoadResString(IDS_COMM_ERROR); },
            [](CSimulatedDrive& drive) { drive.ForceException(1, 0x000C, 0x52); },
            [](CSimulatedDrive& drive) { drive.ForceException(1, 0x2501, 0x52); } },
        { { "TimeOut! of Set and poll, Show Control under the box", "TimeOut! of Set and poll, Show Control after" },
            &TimeOut,
            [](CSimulatedDrive& drive) { drive.SilenceWhenTouched(1, 0x000C); }, [](CSimulatedDrive&) {} },
    };
    // Also keeps the control window it returns, since a later click may replace it.
    auto showControl = [](Scene& s) {
        Click(s.status, CMonitorStatusDlg::IDC_SHOW_CONTROL);
        s.control = static_cast<CMonitorStatusDlg*>(s.status.get())->GetControlWindow();
    };
    std::vector<Road> roads;
    for (const Failure& failure : failures)
        for (bool underTheBox : { true, false }) {
            // underTheBox picks the name: index 0 when Show Control is clicked under the box,
            // index 1 when it is clicked after.
            Road road{ failure.names[underTheBox ? 0 : 1], &OpenStatus, {} };
            road.steps.push_back({ "Show Control opens the control window", showControl,
                [](Scene& s) { return s.control && s.control->IsShown() && Control(s)->ShowsLiveValues(); } });
            road.steps.push_back({ "Set's limit read fails: its box is up",
                [failSet = failure.failSet](Scene& s) {
                    failSet(*s.drive);
                    // 30 is entered and Set is clicked, so Set's limit read meets the forced
                    // failure.
                    static_cast<wxTextCtrl*>(s.control->FindWindow(CMonitorControlDlg::IDC_FREQUENCY))->SetValue("30");
                    Click(s.control, CMonitorControlDlg::IDC_SET);
                },
                [text = failure.text](Scene& s) { return BoxUp(text(), s.control); } });
            road.steps.push_back({ "the poll fails with the same text: still one box, none waiting",
                [failPoll = failure.failPoll](Scene& s) { failPoll(*s.drive); },
                [text = failure.text](Scene& s) {
                    // The control window must have stopped polling, exchange nothing and show no
                    // live values, while exactly one box with the text and one window-modal entry
                    // stand.
                    return !Control(s)->IsPolling() && !Control(s)->IsExchanging() && !Control(s)->ShowsLiveValues()
                        && BoxesUp(text()).size() == 1 && WindowModalsUp().size() == 1;
                } });
            // Under the box, Show Control must not start a poll.
            if (underTheBox)
                road.steps.push_back({ "Show Control clicked while the box is up", showControl,
                    [](Scene& s) { return !Control(s)->IsPolling(); } });
            road.steps.push_back({ "the drive answers again and the box is answered",
                [text = failure.text](Scene& s) {
                    // Silence ends and both forced exceptions are cleared with 0 before the box is
                    // answered, so the next poll gets answers.
                    s.drive->SetSilent(1, false);
                    s.drive->ForceException(1, 0x000C, 0);
                    s.drive->ForceException(1, 0x2501, 0);
                    for (GtkWindow* box : BoxesUp(text()))
                        Answer(box);
                },
                [](Scene&) { return WindowModalsUp().empty() && ShownMessageBoxes().empty(); } });
            // Afterwards Show Control is clicked with no until, so the step passes on the tick
            // after its act began.
            if (!underTheBox)
                road.steps.push_back({ "Show Control clicked", showControl, {} });
            // Marked first, so PolledSince counts only polls sent after this point.
            road.steps.push_back({ "its polls reach the drive again and the jog buttons work",
                [](Scene& s) { s.mark = s.drive->GetFrameCount(); },
                [](Scene& s) {
                    // A poll must have reached the drive, live values must show, and jog forward
                    // must be enabled again.
                    return PolledSince(s) && Control(s)->IsPolling() && Control(s)->ShowsLiveValues()
                        && s.control->FindWindow(CMonitorControlDlg::IDC_JOG_FORWARD)->IsEnabled();
                } });
            roads.push_back(std::move(road));
        }
    return roads;
}

class AnsweredInAnyOrder : public LiveWindowFixture {
protected:
    void TearDown() override
    {
        // The hooks are reset so that one test's chooser, message handler and modal answer do not
        // reach the next test.
        SetFileChooser(nullptr);
        SetMessageHandler(nullptr);
        SetModalAnswer(nullptr);
        LiveWindowFixture::TearDown();
    }

    void RunEveryRoad(bool onDesktop)
    {
        // The roads get the path of the workbook with one bad line, which the Import roads feed to
        // the recorder.
        RunRoads(Roads(RecorderWorkbookWithABadLine()), onDesktop);
    }

    void RunRoads(const std::vector<Road>& roads, bool onDesktop)
    {
        // Pointer and key input both go through XTest.
        if (!PointerInputAvailable())
            GTEST_SKIP() << "the display has no XTest";
        InstallWxMessageHandler();
        // Answering wxID_NONE through the modal answer hook lets every dialog show for real.
        SetModalAnswer([](wxDialog*) { return static_cast<int>(wxID_NONE); }); // every dialog shown for real
        // At least 1280 pixels of width makes a large screen. largeScreenOnly roads are skipped
        // below it, and desktopOnly roads are skipped when not onDesktop.
        const bool largeScreen = wxDisplay(0u).GetClientArea().width >= 1280;
        for (const Road& road : roads)
            if ((onDesktop || !road.desktopOnly) && (largeScreen || !road.largeScreenOnly))
                RunRoad(road);
    }

    void RunRoad(const Road& road)
    {
        SCOPED_TRACE(road.name);
        // Each road starts with the drive answering and register 0x2501 at 0, so RunAndGraph's bit
        // test and the STOP checks do not carry over from the road before.
        m_drive->SetSilent(1, false);
        m_drive->SetRegister(1, 0x2501, 0);
        Scene scene;
        scene.drive = m_drive.get();
        scene.state = &m_state;
        scene.project = &m_project;
        const wxRect screen = wxDisplay(0u).GetClientArea();
        // A 300×200 frame at the top left stands for the main window.
        scene.mainWindow = new wxFrame(nullptr, wxID_ANY, "main window", screen.GetPosition(), wxSize(300, 200));
        scene.mainWindow->Show();
        // top is the window that RunModalWithTicks runs. alive turns null once top is destroyed.
        wxWindow* top = road.open(m_state, m_project, scene);
        wxWeakRef<wxWindow> alive = top;
        std::size_t next = 0;
        bool started = false, acted = false, finished = false;
        long startedAt = 0;
        std::string failed;
        // Cleans up in order: the keypad, then the dialogs, then the boxes with a delete response,
        // then the drive's silence, then the top window while it still exists.
        auto finish = [&] {
            finished = true;
            if (scene.keypad)
                scene.keypad->Close();
            EndEveryDialog();
            for (GtkWindow* box : ShownMessageBoxes())
                Answer(box, GTK_RESPONSE_DELETE_EVENT);
            m_drive->SetSilent(1, false);
            if (alive)
                alive->Close();
        };
        // Called by RunModalWithTicks with the current time. Each tick moves the current step by
        // at most one stage: posting, waiting for the act to begin, or checking until.
        auto tick = [&](long now) {
            scene.now = now;
            // Once the road has finished, or the top window is gone, ticks do nothing. A road that
            // lost its window early then fails the step count check.
            if (finished || !alive)
                return;
            // Every step has passed.
            if (next == road.steps.size()) {
                finish();
                return;
            }
            const Step& step = road.steps[next];
            // The first tick of a step posts the act and returns. The step's clock starts here.
            if (!started) {
                // Posted: what it shows may run a loop of its own (a box of
                // the main window), and the ticks go on meanwhile.
                started = true;
                startedAt = now;
                acted = false;
                scene.posts.CallAfter([&scene, &acted, act = step.act] {
                    // What it shows may not return before the next steps
                    // (a loop nested in it): they go on once it began.
                    acted = true;
                    if (act)
                        act(scene);
                });
                return;
            }
            // An act that has not begun within withinMs means the loop is held elsewhere, and the
            // road fails with this step's name.
            if (!acted) {
                if (now - startedAt > step.withinMs) {
                    failed = step.what;
                    finish();
                }
                return;
            }
            // until is never asked before the act has begun. An empty until passes at once.
            if (!step.until || step.until(scene)) {
                ++next;
                started = false;
            } else if (now - startedAt > step.withinMs) {
                failed = step.what;
                finish();
            }
        };
        // The road runs here until finish closes the top window or the window goes away.
        RunModalWithTicks(top, scene.mainWindow, tick, [] {});
        // What the road left up (the main window's box) ends with it.
        for (GtkWindow* box : ShownMessageBoxes())
            Answer(box, GTK_RESPONSE_DELETE_EVENT);
        // Waits up to 2000 ms for the posted AfxMessageBox to return, since its lambda holds this
        // function's Scene.
        PumpUntil([&] { return scene.mainBoxReturned || ShownMessageBoxes().empty(); }, 2000);
        scene.mainWindow->Destroy();
        // A further 100 ms of pumping lets the destroyed main window go before the next road.
        PumpUntil(nullptr, 100);
        EXPECT_EQ(failed, "") << "this did not come in time";
        // next equals the step count only when each step passed.
        EXPECT_EQ(next, road.steps.size());
    }
};

} // namespace

TEST_F(AnsweredInAnyOrder, BoxesAndDialogsOfDifferentWindowsAnsweredInAnyOrder)
{
    // Without a window manager, so desktopOnly roads are skipped.
    RunEveryRoad(false);
}

TEST_F(AnsweredInAnyOrder, BoxesAndDialogsOfDifferentWindowsAnsweredInAnyOrderOnDesktop)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager (run under tests/common/with-openbox.sh)";
    // With a window manager every road runs, desktopOnly ones included.
    RunEveryRoad(true);
}

// A failure told once still ends once: the control window's Set and then its
// poll fail with the same text, the one box that tells both is answered, and
// the control window polls again.
TEST_F(AnsweredInAnyOrder, AFailureToldOnceForTwoCallersAnswersBoth)
{
    // Between roads the forced exceptions are cleared, since RunRoad resets only the silence and
    // register 0x2501.
    InstallWxMessageHandler();
    for (const Road& road : FailureToldOnceRoads()) {
        RunRoad(road);
        m_drive->ForceException(1, 0x000C, 0);
        m_drive->ForceException(1, 0x2501, 0);
    }
}

TEST_F(AnsweredInAnyOrder, AClickOnTheHeldRecorderGivesItsDialogTheKeysOnDesktop)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager (run under tests/common/with-openbox.sh)";
    // All these roads are desktopOnly, so only the desktop run makes sense.
    RunRoads(HeldRecorderRoads(), true);
}
