#include "platform/windows/RunningModals.h"

#include "platform/windows/BoxOwnerCloseBox.h"
#include "platform/windows/WindowWork.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>

namespace {

struct RunningDialog {
    wxWeakRef<wxDialog> dialog;
    wxWeakRef<wxWindow> focus; // where the focus was as it was shown
    // The close box of a live window works while it runs.
    std::unique_ptr<CBoxOwnerCloseBox> closeBox;
    // What runs in its loop is nobody's work until a handler says whose.
    std::unique_ptr<CWindowWork> nobodys;
};

int g_windowModalEnter = 0;

std::vector<const CModalEndListener*>& Listeners()
{
    static std::vector<const CModalEndListener*> listeners;
    return listeners;
}

class CRunningModals : public wxModalDialogHook {
public:
    CRunningModals() { Register(); }
    ~CRunningModals() override { Unregister(); }
    CRunningModals(const CRunningModals&) = delete;
    CRunningModals& operator=(const CRunningModals&) = delete;

    std::vector<wxDialog*> Dialogs()
    {
        ForgetGone();
        std::vector<wxDialog*> dialogs;
        for (const RunningDialog& running : m_running)
            dialogs.push_back(running.dialog.get());
        return dialogs;
    }

private:
    int Enter(wxDialog* dialog) override
    {
        // The file chooser enters twice: by its own ShowModal and by the
        // dialog's that one calls.
        if (g_windowModalEnter > 0)
            m_running.push_back({ dialog, wxWindow::FindFocus(), nullptr, nullptr });
        else
            m_running.push_back({ dialog, wxWindow::FindFocus(), std::make_unique<CBoxOwnerCloseBox>(),
                                  std::make_unique<CWindowWork>(nullptr) });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        ForgetGone();
        // The latest entry of it: an outer one of the same dialog stays.
        auto it = std::find_if(m_running.rbegin(), m_running.rend(),
                               [dialog](const RunningDialog& running) { return running.dialog.get() == dialog; });
        if (it == m_running.rend())
            return;
        wxWindow* focus = it->focus.get();
        m_running.erase(std::next(it).base());
        // A listener may end the program's last window: copied first.
        const std::vector<const CModalEndListener*> listeners = Listeners();
        for (const CModalEndListener* listener : listeners)
            if (std::find(Listeners().begin(), Listeners().end(), listener) != Listeners().end())
                (*listener)(dialog, focus);
    }
    void ForgetGone()
    {
        m_running.erase(std::remove_if(m_running.begin(), m_running.end(),
                                       [](const RunningDialog& running) { return !running.dialog; }),
                        m_running.end());
    }

    std::vector<RunningDialog> m_running;
};

// From the program's start, before any dialog is shown.
CRunningModals g_running;

} // namespace

std::vector<wxDialog*> RunningModalDialogs()
{
    return g_running.Dialogs();
}

bool AnyModalDialogRunning()
{
    return !g_running.Dialogs().empty();
}

CWindowModalEnter::CWindowModalEnter()
{
    ++g_windowModalEnter;
}

CWindowModalEnter::~CWindowModalEnter()
{
    --g_windowModalEnter;
}

CModalEndListener::CModalEndListener(std::function<void(wxDialog*, wxWindow*)> ended)
    : m_ended(std::move(ended))
{
    Listeners().push_back(this);
}

CModalEndListener::~CModalEndListener()
{
    std::erase(Listeners(), this);
}
