#include "monitor/GraphWindowFactory.h"

#include "monitor/GraphDlg.h"
#include "monitor/LiveDriveInfo.h"
#include "session/DriveSession.h"

wxWindow* CreateGraphWindow(wxWindow* parent, CDriveSession& state, CD390DocData* project)
{
    // The model the main window goes by, as for the keypad: the project's,
    // else the first connected station's.
    const int model = LiveDriveInfoOf(state, project).modelCode;
    return new CGraphDlg(parent, state, state.m_Stations, model, project);
}
