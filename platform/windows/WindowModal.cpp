#include "platform/windows/WindowModal.h"

#include "platform/windows/RunningModals.h"
#include "platform/windows/WindowModalDialog.h"
#include "platform/windows/WindowModalHold.h"
#include "platform/windows/WindowModalList.h"
#include "platform/windows/WindowModalWatch.h"

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <memory>

wxWindow* OpenTopLevelOf(wxWindow* window)
{
    if (!window || window->IsBeingDeleted())
        return nullptr;
    wxWindow* top = wxGetTopLevelParent(window);
    if (!top || !top->IsShown() || top->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(top)))
        return nullptr;
    return top;
}

void ShowBoxModalTo(wxWindow* owner, const std::string& text, unsigned type, WindowModalAnswer answered)
{
    wxWindow* over = OpenTopLevelOf(owner);
    if (!over)
        return; // its window closed: the message went with it
    WatchForWindowModals(over);
    QueueWindowModalBox(over, text, type, std::move(answered));
}

void WindowModalDetail::Show(wxDialog* dialog, WindowModalAnswer answered)
{
    wxWindow* over = OpenTopLevelOf(dialog->GetParent());
    // A test's hook, or the program's, may answer it without showing it.
    int preempted = wxID_NONE;
    {
        CWindowModalEnter entering;
        preempted = wxModalDialogHook::CallEnter(dialog);
    }
    if (preempted != wxID_NONE || !over) {
        wxModalDialogHook::CallExit(dialog);
        dialog->SetReturnCode(preempted != wxID_NONE ? preempted : wxID_CANCEL);
        if (preempted != wxID_NONE)
            RunAnswerAsWorkOf(over, answered, preempted);
        static_cast<wxWindow*>(dialog)->Destroy();
        return;
    }
    auto up = std::make_unique<CWindowModalDialog>(NextWindowModalId(), dialog, over, std::move(answered));
    CWindowModalDialog& shown = *up;
    WatchForWindowModals(over);
    ListWindowModalDialog(std::move(up));
    // What ends it (its buttons, Esc, its close box, a hide) ends it as
    // EndModal does; a window that watches it sees it go.
    WatchForWindowModals(dialog);
    shown.Show();
}

void WindowModalDetail::Ended(wxDialog* dialog, int code)
{
    std::unique_ptr<CWindowModalDialog> ended = TakeWindowModalDialog(dialog);
    LetWindowGo(dialog->GetHandle());
    static_cast<wxWindow*>(dialog)->Hide();
    wxModalDialogHook::CallExit(dialog);
    // The answer reads what the dialog holds: it goes afterwards.
    const wxWeakRef<wxDialog> still = dialog;
    if (ended)
        ended->RunAnswer(code);
    ended.reset();
    if (still && !still->IsBeingDeleted())
        static_cast<wxWindow*>(still.get())->Destroy();
}

void DropWindowModalsOver(const std::function<bool(const wxWindow*)>& belongs)
{
    DropListedWindowModalsOver(belongs);
}
