#pragma once
// The program's main window on a desktop where a screen reader can listen:
// a session bus with the accessibility bridge and a window manager giving
// the focus. Skipped where either is missing. A test that needs a drive
// starts one with StartDriveForTheProgram before the program starts.

#include "tests/common/GuiTestSupport.h"
#include "tests/common/PumpUntil.h"
#include "tests/platformgui/atspi/AtspiReading.h"
#include "tests/shellgui/ConnectedMainWindowFixture.h"

#include <functional>
#include <string>
#include <vector>

class MainWindowUnderAReaderFixture : public ConnectedMainWindowFixture {
protected:
    // Dialogs and boxes are shown for real, for the reader to hear. A test's
    // own SetUp goes on only where this one was not skipped.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SKIP_WITHOUT_SESSION_BUS();
        if (!WindowManagerRunning())
            GTEST_SKIP() << "the focus is given as on a desktop only under a window manager (openbox)";
        m_answer = [](wxDialog*) { return int(wxID_NONE); };
    }

    void TearDown() override
    {
        SetExpectedToolkitCritical(nullptr);
        ConnectedMainWindowFixture::TearDown();
    }

    // A dialog that comes up is a command that acted: its title is kept and
    // it is cancelled, unless showForReal takes it (the box or dialog a case
    // stands under, shown as the program shows it).
    void CancelAndCountDialogs(std::function<bool(wxDialog*)> showForReal = nullptr)
    {
        m_answer = [this, showForReal](wxDialog* dialog) {
            if (showForReal && showForReal(dialog))
                return int(wxID_NONE);
            m_dialogs.push_back(dialog->GetTitle().utf8_string());
            return int(wxID_CANCEL);
        };
    }

    std::string Dialogs() const
    {
        std::string all;
        for (const std::string& title : m_dialogs)
            all += "\"" + title + "\" ";
        return all;
    }

    // A reader's action on an item of a menu that is not open takes GTK's
    // own road: it selects the item in an unmapped menu and looks for the
    // menu among the item's accessible parents up to the window. What GTK
    // complains of on that road is not the program's.
    static void AllowClosedMenuComplaints()
    {
        SetExpectedToolkitCritical([](const std::string& domain, const std::string& message) {
            return (domain == "Gdk" && message.find("gdk_window_get_window_type") != std::string::npos) ||
                   (domain == "Gtk" && message.find("gtk_accessible_get_widget") != std::string::npos);
        });
    }

    // The bridge answers a reader before the program acts: whatever the
    // action started has come once what was posted after it has run.
    static void Settle()
    {
        bool settled = false;
        wxTheApp->CallAfter([&settled] { settled = true; });
        PumpUntil([&settled] { return settled; }, 10000);
    }

    std::vector<std::string> m_dialogs;
};
