// The live windows when their link goes: the red line that says so appears
// and the window grows to hold it, so that no button or text of the window
// is squeezed below its size to make room for it.

#include "monitor/KeyPadDlg.h"
#include "monitor/LiveDriveInfo.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "platform/layout/DialogTextFit.h"
#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/TextRoom.h"
#include "tests/monitorgui/LiveWindowFixture.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The fixture adds nothing to LiveWindowFixture; it only gives this test a name of its own.
class LinkGoneLineRefitTest : public LiveWindowFixture {};

// Walks the window's tree depth first and gathers every control that CDialogTextFit::ShowsText
// accepts; child top-level windows are skipped with their whole subtrees, so another window's text
// never counts toward this one.
void CollectTexts(wxWindow* window, std::vector<wxWindow*>& controls)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (CDialogTextFit::ShowsText(child))
            controls.push_back(child);
        // The walk goes on below each control too, so texts inside panels or other containers are
        // found as well.
        CollectTexts(child, controls);
    }
}

std::string Describe(const wxWindow* control)
{
    // Gives the class name and label, e.g. wxStaticText "Speed", so that a failed expectation
    // names the control it is about.
    return wxString(control->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
           control->GetLabel().utf8_string() + "\"";
}

} // namespace

TEST_F(LinkGoneLineRefitTest, TheLineThatAppearsGrowsItsWindowAndSqueezesNothing)
{
    // The red line is found among the collected controls by this exact label.
    const std::string gone = LoadResString(IDS_NOT_CONNECTED);
    const struct {
        const char* name;
        std::function<wxDialog*(CDriveSession&, CD390DocData&)> open;
        std::function<void(wxDialog*)> loseLink;
    } windows[] = {
        {"control window", [](CDriveSession& state, CD390DocData& project) -> wxDialog* {
             return new CMonitorControlDlg(nullptr, state, 0, &project);
         },
         [](wxDialog* w) { static_cast<CMonitorControlDlg*>(w)->Poll(); }},
        {"keypad", [](CDriveSession& state, CD390DocData& project) -> wxDialog* {
             return new CKeyPadDlg(nullptr, state, LiveDriveInfoOf(state, &project));
         },
         [](wxDialog* w) { static_cast<CKeyPadDlg*>(w)->Poll(); }},
        // The status monitor's pages report a closed link to it.
        {"status monitor", [](CDriveSession& state, CD390DocData& project) -> wxDialog* {
             return new CMonitorStatusDlg(nullptr, state, 0, &project);
         },
         [](wxDialog* w) { static_cast<CMonitorStatusDlg*>(w)->LinkGone(); }},
    };
    // StartDrive runs only when there is no link object; CloseLink at the end of each pass
    // releases the link so the next window starts afresh.
    for (const auto& entry : windows) {
        SCOPED_TRACE(entry.name);
        if (!m_state.m_pComm)
            StartDrive();
        wxDialog* window = entry.open(m_state, m_project);
        window->Show();
        // The predicate never holds, so this pumps events for the full 200 ms, letting the window
        // poll and lay itself out before its sizes are taken.
        PumpUntil([] { return false; }, 200);
        std::vector<wxWindow*> texts;
        CollectTexts(window, texts);
        // A control that is at least its old width and height afterwards counts as not squeezed.
        std::map<wxWindow*, wxSize> before;
        for (wxWindow* text : texts)
            before[text] = text->GetSize();

        // As the watchdog does when the last station stops answering: the
        // link closes, its object stays.
        m_state.m_pComm->Close();
        // The flag is cleared after the link closes, so loseLink sees both a closed link and a
        // session marked unconnected.
        m_state.m_bConnected = 0;
        entry.loseLink(window);
        PumpUntil([] { return false; }, 200);

        // If several shown controls carry the label, the last one in tree order is taken.
        wxWindow* line = nullptr;
        for (wxWindow* text : texts)
            if (text->GetLabel().utf8_string() == gone && text->IsShown())
                line = text;
        ASSERT_NE(line, nullptr) << "the line that the link is gone shows";
        const wxSize client = window->GetClientSize();
        for (wxWindow* text : texts) {
            if (!text->IsShown())
                continue;
            const wxSize size = text->GetSize();
            // The line itself is exempt from the no-shrink check; it is only held to showing its
            // whole text inside the window.
            if (text != line) {
                EXPECT_GE(size.x, before[text].x) << Describe(text);
                EXPECT_GE(size.y, before[text].y) << Describe(text);
            }
            // An empty result from CutText means none of the control's text is cut off at its
            // present size.
            EXPECT_EQ(CutText(text), "") << Describe(text);
            // Screen position minus the window's screen position minus the client-area origin
            // gives client coordinates: a control at (130,260), a window at (100,200) and an
            // origin of (0,30) give (30,30).
            const wxRect rect(text->GetScreenPosition() - window->GetClientAreaOrigin() - window->GetScreenPosition(),
                              size);
            EXPECT_TRUE(wxRect(client).Contains(rect)) << Describe(text) << " leaves the window";
        }
        // The short pump after Destroy gives the window's deletion time to run before the link is
        // closed for the next entry.
        window->Destroy();
        PumpUntil([] { return false; }, 20);
        CloseLink();
    }
}
