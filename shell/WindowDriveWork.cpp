/*
 * Runs drive work on a background job while the window thread stays in a modal loop, and lets that
 * work hand calls back to the window thread. Each object registers itself as the drive work runner
 * when made and clears the registration when destroyed.
 */
#include "shell/WindowDriveWork.h"

#include "platform/files/BackgroundJob.h"
#include "platform/windows/ModalWindow.h"

#include <wx/app.h>

#include <condition_variable>
#include <mutex>

CWindowDriveWork::CWindowDriveWork(wxWindow* mainFrame, std::function<void()> beforeTransfer)
    : m_pMainFrame(mainFrame)
    , m_beforeTransfer(std::move(beforeTransfer))
{
    SetDriveWorkRunner(this);
}

CWindowDriveWork::~CWindowDriveWork()
{
    SetDriveWorkRunner(nullptr);
}

void CWindowDriveWork::BeforeTransfer()
{
    if (m_beforeTransfer)
        m_beforeTransfer();
}

void CWindowDriveWork::Run(const std::function<void()>& work)
{
    CBackgroundJob job;
    // The loop looks whether the job has ended whenever it runs out of
    // events: the ended job posts one.
    job.Start(work, [] { wxTheApp->CallAfter([] {}); });
    // The caller stays here in a modal loop over the main frame until the job ends, and only then
    // joins it.
    RunModalWhile([&job] { return job.IsRunning(); }, m_pMainFrame);
    job.Join();
}

void CWindowDriveWork::CallOnWindowThread(const std::function<void()>& call)
{
    std::mutex mutex;
    std::condition_variable made;
    bool done = false;
    // The posted call and the waiting caller share mutex, condition variable and flag, which live
    // on this stack until the wait returns.
    wxTheApp->CallAfter([&] {
        call();
        std::lock_guard lock(mutex);
        done = true;
        made.notify_all();
    });
    std::unique_lock lock(mutex);
    // The caller blocks until call has run on the window thread. It must not be called from that
    // thread, whose loop could then never run the posted call.
    made.wait(lock, [&] { return done; });
}

// Returns at once, with no waiting for the call to run.
void CWindowDriveWork::PostToWindowThread(std::function<void()> call)
{
    wxTheApp->CallAfter(std::move(call));
}
