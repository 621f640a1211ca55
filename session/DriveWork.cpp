/*
 * Moves drive work onto a runner's thread while the window thread keeps control of message boxes
 * and progress display. RunDriveWork runs work inline when no runner is set or when it is already
 * on the work thread; otherwise it opens a transfer scope and sends message boxes back to the
 * window thread. Nested transfer scopes share one counter: the outermost start calls
 * BeforeTransfer, and the last end runs callbacks queued by WhenDriveTransfersEnd. CWorkerTransfer
 * gives the worker its own copies of session values until GiveBack, and CWindowThreadProgress
 * forwards each progress call to the window thread.
 */
#include "session/DriveWork.h"

#include "document/D390DocData.h"
#include "platform/windows/MessageBox.h"
#include "session/DriveSession.h"

#include <vector>

namespace {

CDriveWorkRunner* g_runner = nullptr;
int g_activeTransfers = 0;
std::vector<std::function<void()>> g_afterTransfers;
// Set on the thread that runs drive work, for as long as it does.
thread_local CDriveWorkRunner* t_workRunner = nullptr;

} // namespace

void SetDriveWorkRunner(CDriveWorkRunner* runner)
{
    g_runner = runner;
}

void RunDriveWork(const std::function<void()>& work)
{
    CDriveWorkRunner* runner = g_runner;
    // A set t_workRunner means this call is already inside drive work, so the work runs inline
    // instead of starting a second Run from the work thread.
    if (!runner || t_workRunner) {
        work();
        return;
    }
    CDriveTransferScope transfer;
    // Message boxes of the work: shown by the window thread, with whatever
    // shows them there.
    MessageHandler shown = SetMessageHandler(nullptr);
    SetMessageHandler([shown](const std::string& text, unsigned type) {
        if (!t_workRunner)
            return ShowMessageWith(shown, text, type);
        // Stays IDOK if the window-thread call never sets it.
        int answer = IDOK;
        t_workRunner->CallOnWindowThread([&] { answer = ShowMessageWith(shown, text, type); });
        return answer;
    });
    runner->Run([runner, &work] {
        t_workRunner = runner;
        work();
        // The calls it posted are made before the work is seen to end.
        runner->CallOnWindowThread([] {});
        t_workRunner = nullptr;
    });
    // Puts back the handler that was in place before this call.
    SetMessageHandler(shown);
}

void OnWindowThread(const std::function<void()>& call)
{
    if (t_workRunner)
        t_workRunner->CallOnWindowThread(call);
    else
        call();
}

void PostOnWindowThread(std::function<void()> call)
{
    if (t_workRunner)
        t_workRunner->PostToWindowThread(std::move(call));
    else
        call();
}

CDriveTransferScope::CDriveTransferScope()
{
    // Only the outermost scope notifies the runner. The counter going from 0 to 1 calls
    // BeforeTransfer; going from 1 to 2 does not.
    if (g_activeTransfers++ == 0 && g_runner)
        g_runner->BeforeTransfer();
}

CDriveTransferScope::~CDriveTransferScope()
{
    if (--g_activeTransfers > 0)
        return;
    // The list is swapped out before the calls run, so a call that opens and closes a new scope
    // adds to a fresh list instead of the vector being iterated.
    std::vector<std::function<void()>> then;
    then.swap(g_afterTransfers);
    for (const std::function<void()>& call : then)
        call();
}

void WhenDriveTransfersEnd(std::function<void()> then)
{
    // Outside any transfer, the callback runs at once on the calling thread.
    if (g_activeTransfers > 0)
        g_afterTransfers.push_back(std::move(then));
    else
        then();
}

bool IsDriveTransferActive()
{
    return g_activeTransfers > 0;
}

// The context is built from this object's member copies, not from the session fields. Members are
// initialised in declaration order, so those copies must be declared before m_context.
CWorkerTransfer::CWorkerTransfer(CDriveSession& session, CD390DocData& doc)
    : m_session(session)
    , m_param0002(session.m_nParam0002)
    , m_pressureMode(session.m_nPressureMode)
    , m_lastError(session.m_strLastError)
    , m_context{session.m_pComm, doc, doc.m_nModelCode, m_param0002, m_pressureMode, m_lastError}
{
}

void CWorkerTransfer::GiveBack()
{
    // Until this runs, the session keeps the values it had when the transfer object was made.
    m_session.m_nParam0002 = m_param0002;
    m_session.m_nPressureMode = m_pressureMode;
    m_session.m_strLastError = m_lastError;
}

bool CWindowThreadProgress::IsShown() const
{
    bool shown = false;
    // Waits for the window thread, so the answer reflects the display's current state.
    OnWindowThread([&] { shown = m_shown.IsShown(); });
    return shown;
}

void CWindowThreadProgress::ShowWithHeading(const std::string& heading)
{
    // The call is posted without waiting and keeps a pointer to m_shown, so this object has to
    // outlive the posted call.
    PostOnWindowThread([shown = &m_shown, heading] { shown->ShowWithHeading(heading); });
}

void CWindowThreadProgress::SetRange(int high)
{
    PostOnWindowThread([shown = &m_shown, high] { shown->SetRange(high); });
}

void CWindowThreadProgress::SetPosition(int position)
{
    PostOnWindowThread([shown = &m_shown, position] { shown->SetPosition(position); });
}

void CWindowThreadProgress::SetText(const std::string& text)
{
    PostOnWindowThread([shown = &m_shown, text] { shown->SetText(text); });
}

void CWindowThreadProgress::Hide()
{
    PostOnWindowThread([shown = &m_shown] { shown->Hide(); });
}
