// What the room beside a window that keeps controls uncovered is made from:
// the size each window it opens was made with (however a rule fitted it
// before it came up), and the width of the widest of them, asked once.

#include "platform/layout/KeptControls.h"
#include "platform/layout/WorkArea.h"
#include "tests/common/PumpUntil.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

TEST(MadeSizeAndRoom, AWindowComesUpAtTheSizeItWasMadeWithNotAtTheOneARuleFittedItTo)
{
    auto* holder = new wxFrame(nullptr, wxID_ANY, "holder", wxPoint(0, 0), wxSize(200, 150));
    auto* opened = new wxFrame(holder, wxID_ANY, "opened");
    opened->SetClientSize(500, 300);
    const wxSize made = opened->GetClientSize();
    // Fitted to a narrower room before it is shown, as the recorder is
    // centred clear of the control window it opens from.
    PlaceAsFramed(opened, [opened] { opened->SetClientSize(250, 120); });
    ASSERT_EQ(opened->GetClientSize(), wxSize(250, 120));
    EXPECT_EQ(ComingUpClientSize(opened), made);
    // A later note does not take the fitted size for the made one.
    NoteMadeSize(opened);
    EXPECT_EQ(ComingUpClientSize(opened), made);
    // Once shown, the size it has is its own (the user's, or the room's).
    opened->Show();
    PumpUntil([&] { return opened->IsShownOnScreen(); }, 10000);
    opened->Hide();
    opened->SetClientSize(320, 160);
    EXPECT_EQ(ComingUpClientSize(opened), opened->GetClientSize());
    holder->Destroy();
    PumpUntil(nullptr, 50);
}

TEST(MadeSizeAndRoom, TheWidestWindowIsAskedForOnceForAllTheWindowsOpenedBeside)
{
    auto* holder = new wxFrame(nullptr, wxID_ANY, "holder", wxPoint(0, 0), wxSize(200, 150));
    EXPECT_EQ(RoomWidthFor(holder), 0);
    int asked = 0;
    MakeRoomFor(holder, [&] {
        ++asked;
        return 640;
    });
    EXPECT_EQ(RoomWidthFor(holder), 640);
    EXPECT_EQ(RoomWidthFor(holder), 640);
    EXPECT_EQ(asked, 1);
    holder->Destroy();
    PumpUntil(nullptr, 50);
}
