#pragma once
// The program's main window on a desktop where a screen reader can listen:
// a session bus with the accessibility bridge and a window manager giving
// the focus. Skipped where either is missing.

#include "tests/common/GuiTestSupport.h"
#include "tests/platformgui/atspi/AtspiReading.h"
#include "tests/shellgui/MainWindowFixture.h"

class MainWindowUnderAReaderFixture : public MainWindowFixture {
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
};
