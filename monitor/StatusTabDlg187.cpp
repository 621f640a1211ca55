/*
 * Draws the monitor's "Terminal" page: the terminal picture, with lamps decoded from one status
 * word read from the selected station. QueuePoll reads the word on the owner's worker. The
 * completion runs back on the window side, passes the base class's Done check, stores the word,
 * updates the picture's accessible text and repaints the lamp band.
 */
#include "monitor/StatusTabDlg187.h"

#include "monitor/CommandWords.h"
#include "monitor/LiveWindowSupport.h"
#include "monitor/LiveWorker.h"
#include "monitor/StatusLamps.h"
#include "platform/a11y/Accessible.h"
#include "platform/resources/ResourceBitmap.h"
#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"

#include <wx/dc.h>

#include <memory>

CStatusTabDlg187::CStatusTabDlg187(wxWindow* parent, CMonitorStatusDlg* owner, CDriveSession& state, int stationIndex)
    : CStatusTabPage(parent, owner, state, stationIndex)
{
    // Named before the picture can take the focus.
    UpdateTexts();
}

void CStatusTabDlg187::QueuePoll(CLiveWorker& worker)
{
    // Shared ownership keeps the reply and the word alive until both the worker's read and the
    // completion have run, in whichever order they finish.
    auto reply = std::make_shared<LiveReply>();
    auto word = std::make_shared<std::uint16_t>(0);
    const int station = m_nStation;
    worker.Queue([reply, word, station](CLiveLink& link) { *reply = link.Read(station, kRegTerminalWord, 1, word.get()); },
        [this, reply, word] {
            if (!Done(*reply))
                return;
            m_nTerminal = *word;
            UpdateTexts();
            // Only this band is invalidated, so a lamp drawn outside it would not be repainted
            // after a poll.
            m_pPicture->RefreshRect(wxRect(wxPoint(249, 311), wxPoint(469, 350)), false);
        });
}

void CStatusTabDlg187::UpdateTexts()
{
    // When no live values are shown, a reader hears the not-polling text instead of the lamp
    // states.
    const std::string lamps = ShowsLiveValues() ? DescribeLamps(TerminalPageLamps(m_nTerminal))
                                                : LoadResString(IDS_LIVE_NOT_POLLING);
    SetAccessibleTextIfChanged(m_pPicture, "Terminal", wxString::FromUTF8(lamps));
}

void CStatusTabDlg187::OnPaintPicture(wxDC& dc)
{
    const wxBitmap& picture = LoadResourceBitmap(kBitmapTerminalPage);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (picture.IsOk())
        dc.DrawBitmap(picture, 0, 0);
    // Without live values the bare picture stays, with no lamps lit.
    if (!ShowsLiveValues())
        return;
    for (const StatusLamp& lamp : TerminalPageLamps(m_nTerminal))
        dc.DrawBitmap(LoadResourceBitmap(lamp.bitmap), lamp.x, lamp.y, true);
}
