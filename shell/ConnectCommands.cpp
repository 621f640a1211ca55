/*
 * Wires the main frame's Connect, Read, Write and password menu commands to their dialogs and to
 * the session's transfer routines, and drives the link watchdog from a timer. Each timer tick
 * begins a watchdog pass unless the Connect dialog is open, and a finished pass hands its verdict
 * back through CallAfter, so it is taken later from the event loop. Read and Write first ask
 * TransferTarget for an active project that auto-refresh is not using, then ask for a station, run
 * the transfer under a progress window and refresh the list.
 */
#include "shell/ConnectCommands.h"

#include "document/D390DocData.h"
#include "platform/windows/ModalWindow.h"
#include "platform/windows/WxMessageBox.h"
#include "res/CommandIds.h"
#include "session/DriveSession.h"
#include "session/PasswordCommands.h"
#include "session/ReadWriteAll.h"
#include "shell/ChangePasswordDlg.h"
#include "shell/ConnectDlg.h"
#include "shell/MainFrame.h"
#include "shell/MotorParamListDlg.h"
#include "shell/PasswordInputDlg.h"
#include "shell/PasswordSetDlg.h"
#include "view/ProgressDlg.h"
#include "view/ProgressWindowTransfer.h"
#include "view/ReadStationDlg.h"
#include "view/StationSelectDlg.h"
#include "view/D390View.h"

#include <wx/dataview.h>

namespace {

// Each group's columns of the list, or the shown group's alone.
template <typename Update>
void ForShownGroups(const CD390View& view, CD390DocData& doc, Update update)
{
    // A selected group of -1 means no single group is shown, so each group of the document is
    // updated, from index 0 to size - 1.
    if (view.m_nSelGroup == -1) {
        for (std::size_t group = 0; group < doc.m_Groups.size(); ++group)
            update(static_cast<int>(group));
    } else {
        update(view.m_nSelGroup);
    }
}

} // namespace

// The timer is given this handler as its owner, so its ticks arrive here as wxEVT_TIMER events and
// go on to WatchdogTick.
CConnectCommands::CConnectCommands(CMainFrame* frame) : m_pFrame(frame), m_timer(this)
{
    frame->Bind(wxEVT_MENU, &CConnectCommands::OnConnect, this, ID_CONNECT);
    frame->Bind(wxEVT_MENU, &CConnectCommands::OnRead, this, ID_READ);
    frame->Bind(wxEVT_MENU, &CConnectCommands::OnWrite, this, ID_WRITE);
    frame->Bind(wxEVT_MENU, &CConnectCommands::OnPasswordSet, this, ID_PASSWORD_SET);
    frame->Bind(wxEVT_MENU, &CConnectCommands::OnPasswordRelease, this, ID_PASSWORD_RELEASE);
    Bind(wxEVT_TIMER, &CConnectCommands::OnTimer, this);
}

CConnectCommands::~CConnectCommands()
{
    // The pass's end would be posted to this handler.
    StopWatchdog();
}

void CConnectCommands::StartWatchdog()
{
    // The timer repeats every kIntervalMs, and each tick may begin a pass.
    m_timer.Start(CLinkWatchdog::kIntervalMs);
}

void CConnectCommands::StopWatchdog()
{
    // The timer stops first, so no new tick can begin a pass while the running one is being
    // stopped.
    m_timer.Stop();
    m_watchdog.StopPass();
}

void CConnectCommands::StopWatchdogPass()
{
    m_watchdog.StopPass();
}

void CConnectCommands::WatchdogTick()
{
    // The Connect dialog may close or replace the link object during a pass, so ticks are skipped
    // while it is open.
    if (m_bConnectDialogOpen)
        return;
    // The completion callback does not take the verdict itself: CallAfter queues TakePassVerdict
    // for the event loop.
    m_watchdog.BeginPass(m_pFrame->Session(), [this] { CallAfter([this] { TakePassVerdict(); }); });
}

void CConnectCommands::FinishWatchdogPass()
{
    // The command may come from a window of its own (the editor's row write,
    // Transmit Group): whichever it is takes no input while it waits.
    if (m_watchdog.IsPassRunning())
        RunModalWhileAllDisabled([this] { return m_watchdog.IsPassRunning(); });
    // The verdict is taken here at once, whether or not a pass was running, instead of waiting for
    // the queued call.
    TakePassVerdict();
}

void CConnectCommands::TakePassVerdict()
{
    // A dropped station's box is the main window's, whichever window has the
    // focus as it comes: closing another window (the keypad, the editor)
    // does not end it unanswered.
    CMessageBoxOwner boxes(m_pFrame);
    m_watchdog.OnPassDone(m_pFrame->Session());
}

void CConnectCommands::OnConnect(wxCommandEvent&)
{
    CD390View* view = m_pFrame->GetActiveProjectView();
    if (!view)
        return;
    // A pass in progress is stopped before the dialog can touch the link.
    m_watchdog.StopPass();
    m_bConnectDialogOpen = true;
    // The guard's destructor clears the flag on every way out of this method, so ticks resume once
    // ShowModal returns.
    struct DialogOpen {
        bool& open;
        ~DialogOpen() { open = false; }
    } dialogOpen{m_bConnectDialogOpen};
    CD390DocData* project = view->GetDocData();
    // Without a project, the dialog gets kDefaultModelCode.
    CConnectDlg dialog(nullptr, m_pFrame->Session(), project ? project->m_nModelCode : kDefaultModelCode);
    dialog.m_onConnected = [view] {
        // The factory defaults the drive's model gives, the set values kept.
        if (CD390DocData* doc = view->GetDocData()) {
            // The flag is held at 0 only while the shown groups are updated and is then set to 1,
            // whatever value it had before.
            doc->m_bApplyInitParams = 0;
            ForShownGroups(*view, *doc, [view](int group) { view->UpdateGroupDefaults(group); });
            doc->m_bApplyInitParams = 1;
        }
    };
    dialog.ShowModal();
}

bool CConnectCommands::TransferTarget(CD390View*& view, CD390DocData*& doc) const
{
    view = m_pFrame->GetActiveProjectView();
    // doc is null whenever view is, so this one check covers both.
    doc = view ? view->GetDocData() : nullptr;
    if (!doc)
        return false;
    // The auto-refresh reader shares the link and the records.
    return !m_pFrame->Session().RefusedWhileAutoRefresh();
}

void CConnectCommands::OnRead(wxCommandEvent&)
{
    CD390View* view = nullptr;
    CD390DocData* doc = nullptr;
    if (!TransferTarget(view, doc))
        return;
    CReadStationDlg dialog(nullptr, m_pFrame->Session());
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The model code is kept so the step after the read can tell whether the read changed the
    // drive's model.
    const int modelBefore = doc->m_nModelCode;
    CProgressWindowTransfer progress(m_pFrame, m_pFrame->m_pProgressDlg);
    // Shown before "Read sucessful !" is.
    auto showRead = [this, view, doc, modelBefore] {
        if (doc->m_nModelCode != modelBefore) {
            // Another model has other rows and groups: the list and the tree are rebuilt.
            m_pFrame->InitProjectTree(doc->m_nModelCode);
            view->FillParamList();
        } else {
            // Same model: only the shown groups' defaults and values are refreshed in place.
            ForShownGroups(*view, *doc, [view](int group) { view->UpdateGroupDefaultsAndValues(group); });
        }
        view->GetList()->Refresh();
    };
    RunReadAll(m_pFrame->Session(), *doc, dialog.GetStation(), progress, showRead);
}

void CConnectCommands::OnWrite(wxCommandEvent&)
{
    CD390View* view = nullptr;
    CD390DocData* doc = nullptr;
    if (!TransferTarget(view, doc))
        return;
    // This is set before the station dialog opens and stays set even if that dialog is cancelled.
    m_pFrame->Session().m_bWriteAll = 1;
    CStationSelectDlg dialog(nullptr, m_pFrame->Session());
    if (dialog.ShowModal() != wxID_OK)
        return;
    CProgressWindowTransfer progress(m_pFrame, m_pFrame->m_pProgressDlg);
    // The document's motor parameters are shown in a modal list; RunWriteAll is handed this step
    // and decides when it runs.
    auto showMotorList = [doc] {
        CMotorParamListDlg list(nullptr, doc->m_MotorParams);
        list.ShowModal();
    };
    // The change marks of what was written go before the outcome is told.
    RunWriteAll(m_pFrame->Session(), *doc, dialog.GetStation(), progress, showMotorList,
                [view] { view->GetList()->Refresh(); });
}

namespace {

// Bundles the four prompts the password routines call; each prompt returns false on cancel and
// fills its out-parameters only on OK.
PasswordDialogs MakePasswordDialogs(const CDriveSession& session)
{
    PasswordDialogs dialogs;
    // session is captured by reference, so the returned prompts are only usable while that session
    // lives; both callers use them within a single call.
    dialogs.selectStation = [&session](int& station) {
        CStationSelectDlg dialog(nullptr, session);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        station = dialog.GetStation();
        return true;
    };
    dialogs.askNewPassword = [](std::string& password) {
        CPasswordSetDlg dialog(nullptr);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        password = dialog.m_strPassword;
        return true;
    };
    dialogs.askChangePassword = [](std::string& oldText, std::string& newText) {
        CChangePasswordDlg dialog(nullptr);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        oldText = dialog.m_strOld;
        newText = dialog.m_strNew;
        return true;
    };
    dialogs.askPassword = [](std::string& password) {
        CPasswordInputDlg dialog(nullptr);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        password = dialog.m_strPassword;
        return true;
    };
    return dialogs;
}

} // namespace

void CConnectCommands::OnPasswordSet(wxCommandEvent&)
{
    // A fresh set of prompts is built for each command.
    RunPasswordSet(m_pFrame->Session(), MakePasswordDialogs(m_pFrame->Session()));
}

void CConnectCommands::OnPasswordRelease(wxCommandEvent&)
{
    RunPasswordRelease(m_pFrame->Session(), MakePasswordDialogs(m_pFrame->Session()));
}
