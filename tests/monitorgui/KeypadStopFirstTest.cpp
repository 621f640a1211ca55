// The keypad's STOP stops the drive at the first click whatever FREQ.SET
// holds. A value below the lower limit typed into FREQ.SET, and the STOP key
// clicked straight from the field, or after Enter and its range box: leaving
// the field commits it and its range box comes, but the stop has gone out
// first. Typed and clicked as a person does (input made by the X server),
// with the toolkit's own boxes on the screen, and with boxes that return at
// once; on a bare display and under a window manager.

#include "monitor/FreqEdit.h"
#include "monitor/KeyPadDlg.h"
#include "monitor/LiveDriveInfo.h"
#include "platform/windows/WxMessageBox.h"
#include "res/StringIds.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/monitorgui/LiveWindowFixture.h"
#include "tests/monitorgui/LiveWindowInput.h"

#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

// Last: Xlib's macros would break the headers after them.
#include "tests/common/DesktopInput.h"
#include "tests/common/PointerInput.h"

#include <X11/keysym.h>

namespace {

Display* XDisplay()
{
    return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}

// Input made by the server; nothing is pumped here, for it runs from
// whatever loop runs (a box's too).
void ClickAtScreen(const wxPoint& at)
{
    XTestFakeMotionEvent(XDisplay(), -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(XDisplay(), 1, True, CurrentTime);
    XTestFakeButtonEvent(XDisplay(), 1, False, CurrentTime);
    XFlush(XDisplay());
}

void ClickOn(wxWindow* window)
{
    ClickAtScreen(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
}

void TypeKey(KeySym key)
{
    const KeyCode code = XKeysymToKeycode(XDisplay(), key);
    XTestFakeKeyEvent(XDisplay(), code, True, CurrentTime);
    XTestFakeKeyEvent(XDisplay(), code, False, CurrentTime);
    XFlush(XDisplay());
}

// The box's OK, clicked where it stands on the screen.
void ClickOk(GtkWindow* box)
{
    GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    if (!ok || !gtk_widget_get_window(ok)) {
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
        return;
    }
    GtkAllocation area;
    gtk_widget_get_allocation(ok, &area);
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(ok), &x, &y);
    ClickAtScreen(wxPoint(x + area.x + area.width / 2, y + area.y + area.height / 2));
}

class KeypadStopFirst : public LiveWindowFixture {
protected:
    void SetUp() override
    {
        LiveWindowFixture::SetUp();
        m_drive->SetRegister(1, 0x000D, 1000); // lower limit 10.00 Hz
    }
    void TearDown() override
    {
        SetModalAnswer(nullptr);
        SetMessageHandler(nullptr);
        LiveWindowFixture::TearDown();
    }

    // What reached the drive since mark besides the keypad's polls.
    std::vector<Bytes> CommandsSince(std::size_t mark)
    {
        std::vector<Bytes> out;
        for (const SimFrame& frame : m_drive->GetFramesFrom(mark)) {
            const Bytes& request = frame.request;
            const std::uint16_t reg = static_cast<std::uint16_t>(request[2] << 8 | request[3]);
            if (request[1] == 0x03 && (reg == 0x2520 || reg == 0x0002 || reg == 0x000C || reg == 0x2523))
                continue;
            out.push_back(request);
        }
        return out;
    }
    bool StopReachedTheDrive(std::size_t mark)
    {
        for (const Bytes& r : CommandsSince(mark))
            if (r.size() >= 6 && r[1] == 0x06 && r[2] == 0x25 && r[3] == 0x01 && (r[5] & 0x01) == 0)
                return true;
        return false;
    }

    // FREQ.SET clicked into, 5 typed over its text, then (byEnter) Enter and
    // the range box answered; then the STOP key clicked once. boxesWait: the
    // toolkit's boxes, each waiting in its loop until it is answered; else
    // boxes that return at once, taking nothing of the pointer.
    void RunRoad(bool byEnter, bool boxesWait)
    {
        if (!PointerInputAvailable())
            GTEST_SKIP() << "the display has no XTest";
        m_drive->SetRegister(1, 0x2501, 0x0001); // running
        m_messages.Clear();
        std::vector<std::string> boxTexts;
        if (boxesWait) {
            InstallWxMessageHandler();
            SetModalAnswer([](wxDialog*) { return static_cast<int>(wxID_NONE); }); // shown for real
            // Each box's text as it is raised.
            MessageHandler shown = SetMessageHandler(nullptr);
            SetMessageHandler([&boxTexts, shown](const std::string& text, unsigned type) {
                boxTexts.push_back(text);
                return shown(text, type);
            });
        }
        auto* frame = new wxFrame(nullptr, wxID_ANY, "main window", wxPoint(0, 0), wxSize(300, 200));
        frame->Show();
        auto* pad = new CKeyPadDlg(frame, m_state, LiveDriveInfoOf(m_state, &m_project));
        pad->Move(40, 40);
        wxWeakRef<wxWindow> alive = pad;
        CFreqEdit* edit = pad->GetFreqEdit();
        const std::string rangeText = Res(IDS_FREQ_RANGE);

        int phase = 0;
        long since = 0;
        bool timedOut = false;
        bool typed = false;
        bool focusBack = !byEnter;
        bool stopBeforeAnswer = false;
        std::size_t mark = 0;
        std::vector<Bytes> afterClick;
        auto next = [&](int to, long now) {
            phase = to;
            since = now;
        };
        auto tick = [&](long now) {
            if (!alive)
                return;
            GtkWindow* box = boxesWait ? FirstShownBox() : nullptr;
            if (!boxesWait)
                boxTexts = m_messages.Texts();
            const long in = now - since;
            switch (phase) {
            case 0: // polled, on the screen: into the field
                if (pad->ShowsLiveValues() && pad->IsShownOnScreen() && in > 300) {
                    ClickOn(edit);
                    next(1, now);
                }
                break;
            case 1: // the field has the keyboard: 5 over its text
                if (wxWindow::FindFocus() == edit) {
                    edit->SelectAll();
                    TypeKey(XK_5);
                    next(2, now);
                } else if (in > 3000) {
                    next(9, now);
                }
                break;
            case 2:
                if (edit->GetValue() == "5") {
                    typed = true;
                    if (byEnter) {
                        TypeKey(XK_Return);
                        next(3, now);
                    } else {
                        next(5, now);
                    }
                } else if (in > 3000) {
                    next(9, now);
                }
                break;
            case 3: // Enter's range box: answered
                if (box && in > 300) {
                    ClickOk(box);
                    next(4, now);
                } else if (!boxesWait && !boxTexts.empty()) {
                    next(4, now);
                } else if (in > 3000) {
                    next(9, now);
                }
                break;
            case 4: // the box gone, the keyboard back in the field
                if (!box && wxWindow::FindFocus() == edit && in > 200) {
                    focusBack = true;
                    next(5, now);
                } else if (in > 3000) {
                    next(9, now);
                }
                break;
            case 5: // one click on STOP
                mark = m_drive->GetFrameCount();
                ClickOn(pad->GetKey(CKeyPadDlg::IDC_STOP));
                next(6, now);
                break;
            case 6: // the field's range box comes; the stop is there before it is answered
                if (box && StopReachedTheDrive(mark))
                    stopBeforeAnswer = true;
                if (box && (stopBeforeAnswer || in > 3000)) {
                    ClickOk(box);
                    next(7, now);
                } else if (!boxesWait && StopReachedTheDrive(mark)) {
                    stopBeforeAnswer = true;
                    next(7, now);
                } else if (!box && in > 3000) {
                    next(7, now);
                }
                break;
            case 7: // settled: what the one click sent
                if (!box && in > 600) {
                    afterClick = CommandsSince(mark);
                    next(9, now);
                } else if (box && in > 1000) {
                    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
                }
                break;
            case 9:
                phase = 10;
                pad->Close();
                break;
            default: break;
            }
            if (now > 25000 && !timedOut) {
                timedOut = true;
                if (box)
                    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
                pad->Close();
            }
        };
        RunModalWithTicks(pad, frame, tick, [] {});
        if (boxesWait)
            SetMessageHandler(nullptr); // boxTexts goes with this call
        frame->Destroy();
        PumpUntil(nullptr, 50);
        EXPECT_FALSE(timedOut);
        ASSERT_TRUE(typed) << "5 did not reach FREQ.SET";
        EXPECT_TRUE(focusBack) << "the keyboard did not come back to FREQ.SET after its box";
        EXPECT_TRUE(stopBeforeAnswer) << "the first click's stop did not go out before the field's box was answered";
        // One stop: the click of the press that stopped sends nothing more.
        EXPECT_EQ(afterClick, (std::vector<Bytes> { Read(1, 0x2501, 1), Write(1, 0x2501, 0x0000) }))
            << "one stop, and nothing of FREQ.SET's 5";
        const std::vector<std::string> ranges(byEnter ? 2 : 1, rangeText);
        EXPECT_EQ(boxTexts, ranges) << "the range box of Enter and the one of leaving the field";
        EXPECT_EQ(m_drive->GetRegister(1, 0x2501), 0x0000);
    }
};

} // namespace

TEST_F(KeypadStopFirst, StopClickedStraightFromFreqSetStopsAtTheFirstClick)
{
    RunRoad(false, true);
}

TEST_F(KeypadStopFirst, StopClickedAfterEnterAndItsRangeBoxStopsAtTheFirstClick)
{
    RunRoad(true, true);
}

// Boxes that do not wait: the release reaches STOP, and its click adds nothing.
TEST_F(KeypadStopFirst, WithBoxesThatDoNotWaitTheClickSendsOneStop)
{
    RunRoad(false, false);
    RunRoad(true, false);
}

TEST_F(KeypadStopFirst, StopClickedStraightFromFreqSetStopsAtTheFirstClickOnDesktop)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager (with-openbox.sh)";
    RunRoad(false, true);
}

TEST_F(KeypadStopFirst, StopClickedAfterEnterAndItsRangeBoxStopsAtTheFirstClickOnDesktop)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager (with-openbox.sh)";
    RunRoad(true, true);
}

TEST_F(KeypadStopFirst, WithBoxesThatDoNotWaitTheClickSendsOneStopOnDesktop)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager (with-openbox.sh)";
    RunRoad(false, false);
    RunRoad(true, false);
}
