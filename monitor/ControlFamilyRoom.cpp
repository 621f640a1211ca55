#include "monitor/ControlFamilyRoom.h"

#include "monitor/GraphSetDlg.h"
#include "monitor/GraphWindowFactory.h"
#include "monitor/LiveDriveInfo.h"
#include "monitor/MonitorStatusDlg.h"
#include "monitor/SetTimeDlg.h"
#include "platform/layout/ChooserPlacement.h"
#include "platform/layout/WorkArea.h"
#include "session/DriveSession.h"
#include "view/ExportFormatDlg.h"

#include <wx/window.h>

#include <algorithm>

int WidestOfControlFamily(wxWindow* control, CDriveSession& state, CD390DocData* project)
{
    // The window manager's frame adds as much to each of them.
    const int sides = FrameRectOf(control).width - control->GetClientSize().x;
    int widest = ChooserLeastWidth(control) + sides;
    const auto measure = [&](wxWindow* made) {
        if (!made)
            return;
        widest = std::max(widest, ComingUpClientSize(made).x + sides);
        // Never shown: nothing of it is on its way to the screen.
        delete made;
    };
    measure(new CMonitorStatusDlg(control, state, 0, project));
    measure(CreateGraphWindow(control, state, project));
    measure(new CGraphSetDlg(control, state.m_Stations, LiveDriveInfoOf(state, project).modelCode));
    measure(new CSetTimeDlg(control));
    measure(new CExportFormatDlg(control));
    return widest;
}
