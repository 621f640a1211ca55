#include "monitor/MonitorStatusDlg.h"

#include "monitor/LiveWindowSupport.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/StatusTabDlg145.h"
#include "monitor/StatusTabDlg187.h"
#include "platform/windows/LiveWindow.h"
#include "platform/resources/ResourceModule.h"
#include "platform/layout/ScrollBars.h"
#include "platform/windows/WindowClose.h"
#include "platform/layout/WorkArea.h"
#include "res/StringIds.h"
#include "session/DriveSession.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

// Room left and right of the lines that say the link failed or is gone.
constexpr int kLineMargin = 8;

} // namespace

CMonitorStatusDlg::CMonitorStatusDlg(wxWindow* parent, CDriveSession& state, int stationIndex, CD390DocData* project)
    : wxDialog(parent, IDD, "Monitor Status", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_state(state)
    , m_pProject(project)
    , m_worker(state, this)
    , m_nStationIndex(stationIndex)
{
    auto* pages = new wxScrolledWindow(this);
    m_pTabs = new wxNotebook(pages, IDC_TABS);
    pages->SetSizer(new wxBoxSizer(wxVERTICAL));
    pages->GetSizer()->Add(m_pTabs, 1, wxEXPAND);
    m_pStatusPage = new CStatusTabDlg145(m_pTabs, this, m_state, m_nStationIndex);
    m_pTerminalPage = new CStatusTabDlg187(m_pTabs, this, m_state, m_nStationIndex);
    m_pTabs->AddPage(m_pStatusPage, wxString::FromUTF8(LoadResString(IDS_STATUS_TAB)), true);
    m_pTabs->AddPage(m_pTerminalPage, wxString::FromUTF8(LoadResString(IDS_TERMINAL_TAB)));
    // The page chosen takes the focus by the toolkit's own rule: a click on
    // the other tab from elsewhere in the window, or Ctrl+PageDown in a page,
    // puts it in the new page; a click while the tabs have the focus, and the
    // arrow keys there, keep it on the tabs, so that a reader says the new
    // tab. A page given the focus on every change would take it from the tabs.
    m_pLinkGone = CreateLinkGoneLine(this);
    m_pLinkFailed = CreateLinkFailedLine(this);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IDC_START, "Start"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, IDC_STOP, "Stop"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, IDC_SHOW_CONTROL, "Show Control"), 0, wxRIGHT, 6);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pages, 1, wxEXPAND | wxALL, 6);
    sizer->Add(m_pLinkGone, 0, wxLEFT | wxRIGHT, kLineMargin);
    sizer->Add(m_pLinkFailed, 0, wxLEFT | wxRIGHT, kLineMargin);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizer(sizer);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); }, IDC_START);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_worker.Stop();
        m_pStatusPage->Stop();
        m_pTerminalPage->Stop();
        m_pStatusPage->GetPicture()->Refresh(false);
        m_pTerminalPage->GetPicture()->Refresh(false);
    }, IDC_STOP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnShowControl(); }, IDC_SHOW_CONTROL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    // Its boxes and dialogs end with it and hold it alone.
    AdoptLiveWindow(this);
    if (m_state.m_bConnected == 0 || m_state.m_pComm == nullptr)
        LinkGone();
    LetPagesScroll(pages);
}

// The window comes up at the pages' full size. On a screen too small for it
// beside the control window it becomes narrower (or lower) and the pages
// scroll; the tabs and the station row, with the buttons, are the least it
// keeps in view.
void CMonitorStatusDlg::LetPagesScroll(wxScrolledWindow* pages)
{
    // Sized once, as the pages need: a size fitted to the sizer would be
    // fitted again when the window manager's frame is known, to the least.
    SetClientSize(GetSizer()->ComputeFittingClientSize(this));
    pages->SetScrollRate(10, 10);
    KeepScrollBarsOffContent(pages);
    const int picture = m_pStatusPage->GetPicture()->GetMinSize().y;
    pages->SetMinSize(wxSize(0, m_pTabs->GetBestSize().y - picture));
    SetMinSize(GetSizer()->ComputeFittingWindowSize(this));
}

// The control window is a child of this window and is deleted with it.
CMonitorStatusDlg::~CMonitorStatusDlg()
{
    m_worker.Stop();
}

bool CMonitorStatusDlg::Show(bool show)
{
    if (!show)
        StopBothPages();
    return wxDialog::Show(show);
}

CMonitorControlDlg* CMonitorStatusDlg::GetControlWindow() const
{
    return static_cast<CMonitorControlDlg*>(m_pControlDlg.get());
}

void CMonitorStatusDlg::SetStationIndex(int index)
{
    m_nStationIndex = index;
    m_pStatusPage->SelectStationIndex(index);
    m_pTerminalPage->SelectStationIndex(index);
}

void CMonitorStatusDlg::EnableShowControl(bool enable)
{
    FindWindow(IDC_SHOW_CONTROL)->Enable(enable);
}

void CMonitorStatusDlg::OnStart()
{
    if (m_state.m_bConnected == 0 || m_state.m_pComm == nullptr)
        return LinkGone();
    m_worker.Stop();
    m_pStatusPage->Start();
    m_pTerminalPage->Start();
}

void CMonitorStatusDlg::StopBothPages()
{
    m_worker.Stop();
    m_pStatusPage->KillTimer();
    m_pTerminalPage->KillTimer();
}

void CMonitorStatusDlg::LinkFailed(int messageId)
{
    StopBothPages();
    m_pStatusPage->ShowStale();
    m_pTerminalPage->ShowStale();
    // The line wraps at the window's width: grown for it, the window would
    // reach over the control window beside it.
    if (ShowLinkFailed(m_pLinkFailed, messageId, std::max(GetClientSize().x - 2 * kLineMargin, 1)))
        Refit(this);
}

void CMonitorStatusDlg::LinkAnswered()
{
    if (ShowLinkFailed(m_pLinkFailed, -1))
        Refit(this);
}

void CMonitorStatusDlg::LinkGone()
{
    StopBothPages();
    m_pStatusPage->ShowStale();
    m_pTerminalPage->ShowStale();
    FindWindow(IDC_START)->Disable();
    if (!m_pLinkGone->IsShown()) {
        m_pLinkGone->Show();
        Refit(this);
    }
}

void CMonitorStatusDlg::OnShowControl()
{
    CMonitorControlDlg* control = GetControlWindow();
    if (!control) {
        control = new CMonitorControlDlg(this, m_state, m_nStationIndex, m_pProject);
        m_pControlDlg = control;
    } else {
        control->SetStationIndex(m_nStationIndex);
    }
    // The control window stays whole on the screen: this window gives way.
    ShowBeside(this, control, PairSide::Right);
    control->FindWindow(CMonitorControlDlg::IDC_SHOW_STATUS)->Disable();
    control->Raise();
}

void CMonitorStatusDlg::OnCancel()
{
    // The control window it opened closes with it, for good, and the
    // recorder that one opened; a sibling hidden by its own Cancel stops
    // polling, and its opener shows it again.
    m_pControlDlg = nullptr;
    CloseWindow(this, CloseKind::KeptHidden);
}
