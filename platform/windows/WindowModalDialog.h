#pragma once
// One dialog of ours shown modal to one window without a loop of its own
// (TWindowModal in WindowModal.h ends it): it holds that window while it is
// up and answers once, when it ends.

#include "platform/windows/WindowModalAnswer.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <memory>

class CBoxOwnerCloseBox;

class CWindowModalDialog {
public:
    CWindowModalDialog(unsigned long long id, wxDialog* dialog, wxWindow* over, WindowModalAnswer answered);
    ~CWindowModalDialog();
    CWindowModalDialog(const CWindowModalDialog&) = delete;
    CWindowModalDialog& operator=(const CWindowModalDialog&) = delete;

    unsigned long long Id() const { return m_id; }
    wxDialog* Dialog() const { return m_dialog.get(); }
    // Compared only: the window may be on its way out.
    const wxWindow* Over() const { return m_overKey; }

    // Stands over its window, holding it, and comes up.
    void Show();
    // It ended with code: the focus goes back where it was in its window as
    // it came up, then its answer runs (which may put the focus elsewhere).
    void RunAnswer(int code) const;
    // Ends it as Esc would, its answer dropped.
    void EndUnanswered();

private:
    unsigned long long m_id;
    wxWeakRef<wxDialog> m_dialog;
    wxWeakRef<wxWindow> m_over;
    const wxWindow* m_overKey;
    WindowModalAnswer m_answered;
    // The control that had the focus in the window as it came up.
    wxWeakRef<wxWindow> m_focus;
    // The close box of the window it stands over works meanwhile.
    std::unique_ptr<CBoxOwnerCloseBox> m_closeBox;
};
