/*
 * Base for the monitor's picture pages: a station choice above a fixed 711×435 picture, a 400 ms
 * timer and an exchange over the session. Each tick queues one poll through the owner's worker,
 * unless one is still pending. The page's completion must call Done, which clears the pending flag
 * and reports the outcome to the owner. Start and Stop run the timer; Poll runs one tick and waits
 * until the worker is idle.
 */
#include "monitor/StatusTabPage.h"

#include "monitor/LiveWindowSupport.h"
#include "monitor/LiveWorker.h"
#include "monitor/MonitorStatusDlg.h"
#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"
#include "session/DriveSession.h"

#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kPictureWidth = 711;
constexpr int kPictureHeight = 435;

} // namespace

CStatusTabPage::CStatusTabPage(wxWindow* parent, CMonitorStatusDlg* owner, CDriveSession& state, int stationIndex)
    : wxPanel(parent)
    , m_pOwner(owner)
    , m_state(state)
    , m_exchange(state)
    , m_timer(this, 1)
    , m_nStationIndex(stationIndex)
{
    m_pStation = CreateStationChoice(this, IDC_STATION, m_state.m_Stations, m_nStationIndex);
    // The choice may not have taken the requested index, so the index is read back from it.
    m_nStationIndex = m_pStation->GetSelection();
    m_nStation = SelectedStation(m_pStation, m_state.m_Stations);
    m_pPicture = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(kPictureWidth, kPictureHeight));
    m_pPicture->SetMinSize(wxSize(kPictureWidth, kPictureHeight));
    // The paint-only background style is what wxAutoBufferedPaintDC expects; the page's painting
    // clears the whole picture itself.
    m_pPicture->SetBackgroundStyle(wxBG_STYLE_PAINT);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(LoadResString(IDS_STATION_NUM_LABEL)));
    NameByLabel(m_pStation, label->GetLabel());
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(m_pStation);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxALL, 4);
    sizer->Add(m_pPicture, 0, wxLEFT | wxRIGHT | wxBOTTOM, 2);
    SetSizer(sizer);

    m_pPicture->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(m_pPicture);
        OnPaintPicture(dc);
    });
    // The timer was created with id 1, so this binding catches only its ticks.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); }, 1);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_nStationIndex = m_pStation->GetSelection();
        m_nStation = SelectedStation(m_pStation, m_state.m_Stations);
        m_pOwner->OnPageStation(m_nStationIndex);
    }, IDC_STATION);
}

void CStatusTabPage::Start()
{
    m_timer.Start(400);
    m_bPending = false;
    // m_bStarted and m_bStopped are always set to opposite values by Start and Stop.
    m_bStarted = 1;
    m_bStopped = 0;
}

void CStatusTabPage::Stop()
{
    m_timer.Stop();
    m_bPending = false;
    m_bStarted = 0;
    m_bStopped = 1;
}

void CStatusTabPage::KillTimer()
{
    m_timer.Stop();
    m_bPending = false;
}

void CStatusTabPage::ShowStale()
{
    m_bStale = true;
    UpdateTexts();
    m_pPicture->Refresh(false);
}

void CStatusTabPage::SelectStationIndex(int index)
{
    // An index outside the choice's entries, -1 included, leaves the selection unchanged.
    if (index < 0 || index >= static_cast<int>(m_pStation->GetCount()))
        return;
    m_nStationIndex = index;
    m_pStation->SetSelection(index);
    m_nStation = SelectedStation(m_pStation, m_state.m_Stations);
}

void CStatusTabPage::Poll()
{
    OnTick();
    m_pOwner->Worker().WaitUntilIdle();
}

void CStatusTabPage::OnTick()
{
    // At most one poll per page is queued at a time: a slow reply makes later ticks return here
    // until Done clears the flag.
    if (m_bPending)
        return;
    if (!m_exchange.IsConnected())
        return m_pOwner->LinkGone();
    m_bPending = true;
    QueuePoll(m_pOwner->Worker());
}

bool CStatusTabPage::Done(const LiveReply& reply)
{
    m_bPending = false;
    // A not-connected reply, or any failure while the exchange reports no connection, counts as
    // the link gone and outranks the reply's own failure kind.
    if (reply.failure == LiveFailure::NotConnected || (!reply.Ok() && !m_exchange.IsConnected())) {
        m_pOwner->LinkGone();
        return false;
    }
    switch (reply.failure) {
    case LiveFailure::None:
        m_bStale = false;
        m_pOwner->LinkAnswered();
        return true;
    case LiveFailure::NotConnected:
        break;
    case LiveFailure::Link:
        // A link failure with message id 0 is not passed on to the owner.
        if (reply.messageId != 0)
            m_pOwner->LinkFailed(static_cast<int>(reply.messageId));
        break;
    case LiveFailure::WrongFunction:
        // The timer stops but m_bStarted stays set; the page shows no live values until a later
        // successful read clears m_bStale.
        KillTimer();
        ShowStale();
        ShowLiveMessage(reply);
        break;
    }
    return false;
}
