#include "platform/windows/WxMessageBox.h"

#include "platform/windows/BoxOwnerCloseBox.h"
#include "platform/windows/FocusReturn.h"
#include "platform/windows/MessageBox.h"
#include "platform/windows/WindowModal.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <utility>

namespace {

// The owner the work that runs now names, when it names one: work that said
// its boxes are its window's, and any work of a live window (a box of the
// recorder is the recorder's, wherever the focus is). Null in found when the
// work names none.
wxWindow* WorkOwner(bool& found)
{
    wxWindow* work = CurrentWorkWindow();
    found = work && (CurrentWorkOwnsItsBoxes() || CloseBoxWorksUnderBoxesFor(work));
    return found ? work : nullptr;
}

// Ends a box as soon as its owner closes. While a box is up its nested loop
// runs the program on: a timer, a posted result, a reader pressing a button
// of another window may close or destroy the owner. The box then ends at
// once, and once the owner is destroyed the box no longer names it as its
// parent: the toolkit would ask the freed window for its handle as the box
// goes.
class CBoxOwnerWatch {
public:
    CBoxOwnerWatch(wxWindow* owner, wxMessageDialog& box)
        : m_owner(owner)
        , m_box(box)
    {
        if (m_owner) {
            m_owner->Bind(wxEVT_DESTROY, &CBoxOwnerWatch::OnDestroy, this);
            m_owner->Bind(wxEVT_SHOW, &CBoxOwnerWatch::OnShow, this);
        }
    }
    ~CBoxOwnerWatch() { Forget(); }
    CBoxOwnerWatch(const CBoxOwnerWatch&) = delete;
    CBoxOwnerWatch& operator=(const CBoxOwnerWatch&) = delete;

    bool OwnerClosed() const { return m_closed; }

private:
    void OnDestroy(wxWindowDestroyEvent& event)
    {
        event.Skip();
        if (event.GetEventObject() != m_owner)
            return; // one of its children
        Forget();
        m_box.SetParent(nullptr);
        if (GtkWidget* widget = m_box.GetHandle())
            gtk_window_set_transient_for(GTK_WINDOW(widget), nullptr);
        End();
    }
    void OnShow(wxShowEvent& event)
    {
        event.Skip();
        if (event.GetEventObject() == m_owner && !event.IsShown())
            End();
    }
    void End()
    {
        m_closed = true;
        // Off the screen at once: its loop returns only after the loops
        // nested in it, a later box of another window that stays up.
        if (GtkWidget* widget = m_box.GetHandle()) {
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
            gtk_widget_hide(widget);
        }
    }
    void Forget()
    {
        if (!m_owner)
            return;
        m_owner->Unbind(wxEVT_SHOW, &CBoxOwnerWatch::OnShow, this);
        m_owner->Unbind(wxEVT_DESTROY, &CBoxOwnerWatch::OnDestroy, this);
        m_owner = nullptr;
    }

    wxWindow* m_owner;
    wxMessageDialog& m_box;
    bool m_closed = false;
};

// The top-level window of window when it can own a box: shown, taking input.
wxWindow* UsableTopOf(wxWindow* window)
{
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    return top && top->IsShown() && top->IsEnabled() && !top->IsBeingDeleted() ? top : nullptr;
}

// The window the user works in, which raised the box: the one with the
// keyboard focus; without a focus (no window manager gave one), the newest
// shown window that takes input, as a window run modal disables those
// below it; else the application's top window. A box owned by the main
// frame while an editor is up can open behind the editor.
wxWindow* BoxOwner()
{
    if (wxWindow* top = UsableTopOf(wxWindow::FindFocus()))
        return top;
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious())
        if (wxWindow* top = UsableTopOf(node->GetData()))
            return top;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// The control the box on screen gives the focus back to.
wxWeakRef<wxWindow> g_boxReturnFocus;

int ShowWxMessage(const std::string& text, unsigned type)
{
    // Taken first: a box asked for while this one waits has its own.
    MessageAnswer later = TakeLaterAnswer();
    long style = 0;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: style = wxOK | wxCANCEL; break;
    case MB_YESNO: style = wxYES_NO; break;
    case MB_YESNOCANCEL: style = wxYES_NO | wxCANCEL; break;
    default: style = wxOK; break;
    }
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONWARNING: style |= wxICON_WARNING; break;
    case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
    default: break;
    }
    // Above every window of the program: a live window's box must not open
    // behind a sibling its owner keeps above itself (the recorder).
    style |= wxSTAY_ON_TOP;
    bool named = false;
    wxWindow* owner = WorkOwner(named);
    if (named) {
        owner = OpenTopLevelOf(owner); // null: its window closed
        if (!owner)
            return EscapeAnswer(type); // its window closed: the message went with it
        // A live window's box holds that window alone and never waits,
        // whatever its buttons: the work that raised it goes on, and a box of
        // another window can be answered first (a nested loop would keep
        // this one up until then). Nothing chosen in it reaches the caller,
        // who is told what Esc answers; a live window that asks a question
        // takes its answer through ShowBoxModalTo.
        if (CloseBoxWorksUnderBoxesFor(owner)) {
            ShowBoxModalTo(owner, text, type, std::move(later));
            return (type & MB_TYPEMASK) == MB_OK ? IDOK : EscapeAnswer(type);
        }
    } else {
        owner = BoxOwner();
    }
    // The control that had the focus in the owner gets it back: the toolkit
    // would hand it to the owner's owner, maybe a disabled main frame. A box
    // raised while another is up finds no focus of ours: it gives back the
    // control the first box will.
    wxWeakRef<wxWindow> focus = wxWindow::FindFocus();
    if (!focus)
        focus = g_boxReturnFocus;
    // A box of a window that takes no input now (the main window under a
    // live window or an editor) gives it back where the user works.
    if (focus && UsableTopOf(focus) != owner && UsableTopOf(owner))
        focus = nullptr;
    const wxWeakRef<wxWindow> outerFocus = g_boxReturnFocus;
    g_boxReturnFocus = focus;
    wxWeakRef<wxWindow> ownerRef = owner;
    int answer = IDOK;
    {
        wxMessageDialog dialog(owner, wxString::FromUTF8(text),
                               wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("d390"), style);
        CBoxOwnerWatch watch(dialog.GetParent(), dialog);
        int shown = wxID_CANCEL;
        {
            // The close box of a window built to close under its boxes (a
            // live window) works meanwhile, whoever's box this is. What runs
            // in the box's loop is nobody's work (the modal hook says so): a
            // box another window raises there is that window's.
            CBoxOwnerCloseBox closeBox;
            shown = dialog.ShowModal();
        }
        if (watch.OwnerClosed()) {
            g_boxReturnFocus = outerFocus;
            return EscapeAnswer(type);
        }
        switch (shown) {
        case wxID_YES: answer = IDYES; break;
        case wxID_NO: answer = IDNO; break;
        case wxID_CANCEL: answer = IDCANCEL; break;
        default: answer = IDOK; break;
        }
    }
    g_boxReturnFocus = outerFocus;
    if (ownerRef && UsableTopOf(ownerRef) == ownerRef) {
        if (!ReturnFocusTo(focus) && !outerFocus)
            ownerRef->SetFocus();
    } else {
        ReturnFocusTo(focus);
    }
    if (later)
        later(answer);
    return answer;
}

} // namespace

void InstallWxMessageHandler()
{
    SetMessageHandler(ShowWxMessage);
    SetBellHandler([] { wxBell(); });
}
