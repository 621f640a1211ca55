// A screen reader's roads through the main window, on a desktop: each menu of
// the menu bar opened by its accessible action, and the windows walked
// (children, states, names) right after the system's file chooser of File >
// Open or the Set IP dialog of the Connect dialog was cancelled by Escape.
// The reader reads from the start, as a screen reader does, so that the
// accessibility bridge already holds the program's objects when the dialogs
// come and go. None of it may bring out a complaint of the toolkit: no
// warning of a menu popup without a trigger event, no Gdk, Atk or
// GLib-GObject critical (the test main fails a test on any critical of the
// toolkit; the warning is watched here). Runs under openbox on a private
// session bus.

#include "document/D390DocData.h"
#include "platform/resources/ResourceModule.h"
#include "res/CommandIds.h"
#include "session/CommSettings.h"
#include "shell/ConnectDlg.h"
#include "shell/SetIpDlg.h"
#include "tests/platformgui/atspi/AtspiReading.h"
#include "tests/platformgui/atspi/EscapeWhenFocused.h"
#include "tests/session/ConnectTestSupport.h"
#include "tests/platformgui/atspi/MainWindowUnderAReaderFixture.h"

#include <wx/menu.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the toolkit says when a reader's road goes wrong.
bool IsComplaint(const std::string& domain, const std::string& message)
{
    return (domain == "Gtk" && message.find("no trigger event for menu popup") != std::string::npos) ||
           domain == "Gdk" || domain == "Atk" || domain == "GLib-GObject";
}

class ReaderRoadsOnDesktop : public MainWindowUnderAReaderFixture {
protected:
    void SetUp() override
    {
        MainWindowUnderAReaderFixture::SetUp();
        if (IsSkipped())
            return;
        SetToolkitMessageObserver([this](const std::string& domain, const std::string& message) {
            if (IsComplaint(domain, message))
                m_complaints.push_back(domain + ": " + message);
        });
    }

    void TearDown() override
    {
        SetToolkitMessageObserver(nullptr);
        MainWindowUnderAReaderFixture::TearDown();
    }

    // The program with a project, read once by a reader: false when there
    // is no accessibility bus to read it on.
    bool StartRead()
    {
        StartWithProject();
        return !Walk().NoBus();
    }

    ReaderOutput Walk() { return RunReader("read_controls.py", "", 7, wxEXEC_SYNC | wxEXEC_NODISABLE); }

    static std::vector<std::string> WindowsOf(const ReaderOutput& walk)
    {
        std::vector<std::string> windows;
        for (const std::vector<std::string>& parts : walk.lines)
            if (parts[0] == "window")
                windows.push_back(parts[2]);
        return windows;
    }

    // The menu bar on the screen: the project window's while a project is
    // open, the main window's own one hidden meanwhile.
    wxMenuBar* MenuBarShown(bool shown = true)
    {
        for (wxMenuBar* bar : {Frame().GetMenuBar(), static_cast<wxFrame*>(View()->GetFrame())->GetMenuBar()})
            if (bar && bar->GetHandle() && gtk_widget_get_mapped(bar->GetHandle()) == shown)
                return bar;
        return nullptr;
    }

    static bool MenuOpen(wxMenu* menu) { return gtk_widget_get_mapped(menu->m_menu); }

    std::string Complaints() const
    {
        std::string all;
        for (const std::string& complaint : m_complaints)
            all += complaint + "\n";
        return all;
    }

    std::vector<std::string> m_complaints;
};

} // namespace

TEST_F(ReaderRoadsOnDesktop, EachMenuOpensByItsActionAsByItsKeyWithoutAComplaint)
{
    if (!StartRead())
        GTEST_SKIP() << "the accessibility bus did not start";
    wxMenuBar* bar = MenuBarShown();
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->GetMenuCount(), 1u);
    for (std::size_t index = 0; index < bar->GetMenuCount(); ++index) {
        const std::string title = wxStripMenuCodes(bar->GetMenuLabel(index)).utf8_string();
        const ReaderOutput opened = RunReader("open_menu.py", Quoted(title), 2, wxEXEC_SYNC | wxEXEC_NODISABLE);
        ASSERT_EQ(opened.exitCode, 0) << title << ": " << opened.errors;
        EXPECT_TRUE(PumpUntil([&] { return MenuOpen(bar->GetMenu(index)); })) << title << " opens";
        // The keyboard has the open menu, as after its key: Escape closes it.
        Key(WXK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&] { return !MenuOpen(bar->GetMenu(index)); })) << title << " closes by Escape";
    }
    EXPECT_TRUE(m_complaints.empty()) << Complaints();
}

TEST_F(ReaderRoadsOnDesktop, AMenuOfTheHiddenMenuBarStaysClosed)
{
    if (!StartRead())
        GTEST_SKIP() << "the accessibility bus did not start";
    // The main window's own bar, kept for when no project is open.
    wxMenuBar* hidden = MenuBarShown(false);
    ASSERT_NE(hidden, nullptr);
    wxMenuBar* shown = MenuBarShown();
    ASSERT_NE(shown, nullptr);
    const ReaderOutput hiddenFile = RunReader("open_menu.py", "File hidden", 2, wxEXEC_SYNC | wxEXEC_NODISABLE);
    ASSERT_EQ(hiddenFile.exitCode, 0) << hiddenFile.errors;
    // The window's File next: once it is open, the action before it has run.
    const ReaderOutput shownFile = RunReader("open_menu.py", "File", 2, wxEXEC_SYNC | wxEXEC_NODISABLE);
    ASSERT_EQ(shownFile.exitCode, 0) << shownFile.errors;
    EXPECT_TRUE(PumpUntil([&] { return MenuOpen(shown->GetMenu(0)); }));
    EXPECT_FALSE(MenuOpen(hidden->GetMenu(0)));
    Key(WXK_ESCAPE);
    EXPECT_TRUE(m_complaints.empty()) << Complaints();
}

TEST_F(ReaderRoadsOnDesktop, AWalkRightAfterTheFileChooserClosesMeetsNothingOfIt)
{
    if (!StartRead())
        GTEST_SKIP() << "the accessibility bus did not start";
    SetFileChooser(nullptr); // the system's file chooser
    EscapeWhenFocused cancel([](GtkWindow* window) { return GTK_IS_FILE_CHOOSER_DIALOG(window); });
    Command(ID_FILE_OPEN);
    ASSERT_TRUE(cancel.Pressed()) << "the file chooser had the focus";

    const ReaderOutput walk = Walk();
    ASSERT_EQ(walk.exitCode, 0) << walk.errors;
    const std::vector<std::string> windows = WindowsOf(walk);
    EXPECT_EQ(std::count(windows.begin(), windows.end(), cancel.Title()), 0) << "the chooser is gone";
    EXPECT_EQ(std::count(windows.begin(), windows.end(), Frame().GetTitle().utf8_string()), 1);
    EXPECT_TRUE(m_complaints.empty()) << Complaints();
}

TEST_F(ReaderRoadsOnDesktop, AWalkRightAfterTheSetIpDialogClosesMeetsNothingOfIt)
{
    // A network adapter on loopback for the Connect dialog to find.
    auto drive = StartAdapterDrive(1205);
    LoopbackAdapterSettings adapter(drive->GetUdpPort());
    if (!StartRead())
        GTEST_SKIP() << "the accessibility bus did not start";
    const std::string savedPort = g_strCommPort;
    g_strCommPort = "TCPIP";
    {
        CConnectDlg connect(&Frame(), Frame().Session(), Doc()->m_nModelCode);
        connect.Show();
        Pump(300);
        EscapeWhenFocused cancel([](GtkWindow* window) {
            for (wxWindow* shown : wxTopLevelWindows)
                if (dynamic_cast<CSetIpDlg*>(shown) && shown->GetHandle() == GTK_WIDGET(window))
                    return true;
            return false;
        });
        Click(&connect, CConnectDlg::IDC_SET_IP);
        ASSERT_TRUE(cancel.Pressed()) << "the Set IP dialog had the focus";

        const ReaderOutput walk = Walk();
        ASSERT_EQ(walk.exitCode, 0) << walk.errors;
        const std::vector<std::string> windows = WindowsOf(walk);
        EXPECT_EQ(std::count(windows.begin(), windows.end(), cancel.Title()), 0) << "Set IP is gone";
        EXPECT_EQ(std::count(windows.begin(), windows.end(), connect.GetTitle().utf8_string()), 1);
    }
    g_strCommPort = savedPort;
    EXPECT_TRUE(m_complaints.empty()) << Complaints();
}
