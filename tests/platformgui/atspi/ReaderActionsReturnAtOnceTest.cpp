// A screen reader's action that opens a window which runs a loop of its own
// (a station chooser, a live window run modal to the main window, the
// parameter editor, the save question) returns at once, and the window is
// read while it is open: the same reader's questions, asked over the same
// connection right after (as readers ask when a window opens), are
// answered, a key answers the window, and the program lives on with what it
// held. Run inside the accessibility bus's call, the window's loop would keep
// that connection from every later message: the reader would be deaf until
// the window closed, or the program would freeze for good. Runs under
// openbox on a private session bus, against a simulated drive.

#include "platform/windows/WxMessageBox.h"
#include "tests/common/TimerScript.h"
#include "tests/platformgui/atspi/AtspiReading.h"
#include "tests/platformgui/atspi/ReaderPress.h"
#include "tests/platformgui/atspi/MainWindowUnderAReaderFixture.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The program's windows on the screen, menus and tool tips left out.
std::set<GtkWindow*> ShownWindows()
{
    std::set<GtkWindow*> shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL && gtk_widget_get_visible(GTK_WIDGET(window)))
            shown.insert(window);
    }
    g_list_free(windows);
    return shown;
}

// A window shown since `before` that has the keyboard.
GtkWindow* NewActiveWindow(const std::set<GtkWindow*>& before)
{
    for (GtkWindow* window : ShownWindows())
        if (!before.count(window) && gtk_window_is_active(window))
            return window;
    return nullptr;
}

class ReaderActionsOnDesktop;

// A reader's action that opens a window, and what the program must still
// hold once a key has answered it.
struct OpeningAction {
    const char* what;
    const char* opens; // the window's name, as a reader reads it
    // For act_then_read.py: "menu WITHIN ITEM" or "row WINDOW TEXT ACTION".
    std::function<std::string(ReaderActionsOnDesktop&)> arguments;
    std::function<void(ReaderActionsOnDesktop&)> before;
    std::function<void(ReaderActionsOnDesktop&)> after;
    // The key that answers the window: Escape, or where Escape is kept from
    // throwing away what was typed (the editor), the window manager's close.
    int key = WXK_ESCAPE;
    int modifiers = wxMOD_NONE;
};

class ReaderActionsOnDesktop : public MainWindowUnderAReaderFixture {
protected:
    void SetUp() override
    {
        MainWindowUnderAReaderFixture::SetUp();
        if (IsSkipped())
            return;
        StartDriveForTheProgram(DriveConfig({1}, 0x11004B5, 1093));
        StartWithProject();
        InstallWxMessageHandler(); // message boxes too
        AllowClosedMenuComplaints();
    }

    void TearDown() override
    {
        SetMessageHandler(nullptr);
        MainWindowUnderAReaderFixture::TearDown();
    }

    // The reader's action, then, while the window it opened is up, the same
    // reader's walk of the windows (over the same connection, as a screen
    // reader asks), then the window's key typed into it.
    void ActOpenAndAnswer(const OpeningAction& action)
    {
        SCOPED_TRACE(action.what);
        if (action.before)
            action.before(*this);
        const std::string when = wxFileName::CreateTempFileName("d390-read").utf8_string();
        wxRemoveFile(wxString::FromUTF8(when));
        const std::set<GtkWindow*> before = ShownWindows();
        GtkWindow* opened = nullptr;
        std::string title;
        // A window that never comes up with the keyboard, a reader never
        // answered, or a window that stays after its key, is closed after a
        // while, and the test says so.
        wxStopWatch clock;
        bool closedByTest = false;
        const auto giveUp = [&] {
            if (clock.Time() < 20000)
                return false;
            closedByTest = true;
            for (GtkWindow* window : ShownWindows())
                if (!before.count(window))
                    gtk_window_close(window);
            return true;
        };
        auto reader = std::make_unique<ReaderProcess>();
        reader->Redirect();
        std::string output;
        const auto readOutput = [&] {
            while (reader->IsInputAvailable()) {
                const int c = reader->GetInputStream()->GetC();
                if (reader->GetInputStream()->LastRead() == 0)
                    break;
                output += static_cast<char>(c);
            }
        };
        TimerScript script({
            [&] {
                opened = NewActiveWindow(before);
                // As a reader names it (a message box by its text).
                const char* name = opened ? atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(opened))) : nullptr;
                if (name)
                    title = name;
                if (!opened)
                    return giveUp();
                wxFile().Create(wxString::FromUTF8(when));
                clock.Start();
                return true;
            },
            [&] {
                readOutput();
                return reader->m_ended || giveUp();
            },
            [&] {
                wxUIActionSimulator().Char(action.key, action.modifiers);
                clock.Start();
                return true;
            },
            [&] { return !ShownWindows().count(opened) || giveUp(); },
        });
        const wxString command =
            wxString::Format("/usr/bin/python3 -B %s/platformgui/atspi/act_then_read.py %ld %s %s",
                             D390_TEST_SOURCE_DIR, static_cast<long>(getpid()), wxString::FromUTF8(when),
                             wxString::FromUTF8(action.arguments(*this)));
        ASSERT_GT(wxExecute(command, wxEXEC_ASYNC, reader.get()), 0);
        const bool finished = PumpUntil([&] { return script.Finished(); }, 90000);
        EXPECT_EQ(title, action.opens);
        EXPECT_TRUE(finished && !closedByTest)
            << (!opened ? "nothing came up with the keyboard"
                        : !reader->m_ended ? "the reader was not answered while \"" + title + "\" was up"
                                          : "\"" + title + "\" stayed after its key");
        PumpUntil([&] { return reader->m_ended; }, 10000);
        readOutput();
        wxRemoveFile(wxString::FromUTF8(when));
        EXPECT_TRUE(reader->m_ended && reader->m_status == 0) << "the reader's action and walk";
        if (!reader->m_ended)
            reader.release()->Detach(); // it deletes itself when it ends
        if (!finished)
            return;

        // The reader read the open window and what is in it.
        bool windowRead = false;
        int controls = 0;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> parts = SplitTabs(line);
            parts.resize(std::max<std::size_t>(parts.size(), 3));
            windowRead = windowRead || (parts[0] == "window" && parts[2] == title);
            controls += parts[0] == "control" && parts[1] == title;
        }
        EXPECT_TRUE(windowRead) << "\"" << title << "\" was not read while it was open";
        EXPECT_GT(controls, 0) << "nothing of \"" << title << "\" was read";

        // The program lives and answers a reader.
        ASSERT_NE(m_app->m_pMainFrame, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return Frame().IsShown() && Frame().IsEnabled(); }, 5000));
        EXPECT_EQ(RunReader("read_focus.py", "", 6, wxEXEC_SYNC | wxEXEC_NODISABLE).exitCode, 0);
        if (action.after)
            action.after(*this);
    }

public:
    static std::string MenuItem(const char* menu, const char* item)
    {
        return std::string("menu '") + menu + "' '" + item + "'";
    }
    std::string MainWindowTool(int id) const
    {
        CMainFrame& frame = *m_app->m_pMainFrame;
        return "menu '" + frame.GetTitle().utf8_string() + "' '" +
               frame.GetToolBar()->GetToolShortHelp(id).utf8_string() + "'";
    }
    std::string MainWindowRow(const char* text) const
    {
        return "row '" + m_app->m_pMainFrame->GetTitle().utf8_string() + "' '" + text + "' activate";
    }
    CD390DocData* Project() { return Doc(); }
    wxDocument* Document() { return View() ? View()->GetDocument() : nullptr; }
};

} // namespace

TEST_F(ReaderActionsOnDesktop, AWindowAReaderOpensIsReadWhileItIsOpenAndAnsweredByAKey)
{
    if (RunReader("read_focus.py", "", 6, wxEXEC_SYNC | wxEXEC_NODISABLE).NoBus())
        GTEST_SKIP() << "the accessibility bus did not start";
    const std::vector<OpeningAction> actions = {
        {"Password > Release... (the station chooser)", "Station Select",
         [](ReaderActionsOnDesktop&) { return MenuItem("Password", "Release..."); }, {}, {}},
        {"the toolbar's Write (the station chooser)", "Station Select",
         [](ReaderActionsOnDesktop& test) { return test.MainWindowTool(ID_WRITE); }, {}, {}},
        {"Monitor > Control (the control window, modal to the main window)", "Monitor Control",
         [](ReaderActionsOnDesktop&) { return MenuItem("Monitor", "Control"); }, {}, {}},
        {"Parameter > Group 00 (the parameter editor)", "D390 Parameter",
         [](ReaderActionsOnDesktop&) { return MenuItem("Parameter", "Group 00: Basic Functions"); }, {}, {},
         WXK_F4, wxMOD_ALT},
        {"activate on a row of the parameter list (the editor at that row)", "D390 Parameter",
         [](ReaderActionsOnDesktop& test) { return test.MainWindowRow("00-02"); }, {}, {}, WXK_F4, wxMOD_ALT},
        {"File > Exit with a change made (the save question, cancelled)", "Question",
         [](ReaderActionsOnDesktop&) { return MenuItem("File", "Exit"); },
         [](ReaderActionsOnDesktop& test) {
             ASSERT_NE(test.Project(), nullptr);
             test.Project()->FindParam(0, 1)->m_strValue = "12.34";
             test.Document()->Modify(true);
         },
         [](ReaderActionsOnDesktop& test) {
             // Cancelled: the project stays with its change, still unsaved.
             ASSERT_NE(test.Project(), nullptr);
             EXPECT_EQ(test.Project()->FindParam(0, 1)->m_strValue, "12.34");
             EXPECT_TRUE(test.Document()->IsModified());
         }},
    };
    for (const OpeningAction& action : actions)
        ActOpenAndAnswer(action);
}
