/*
 * Records one window-modal dialog: its answer, the window under it and the control that had the
 * focus there as it came up. All three are held by weak references, so a dialog, window or control
 * deleted meanwhile reads as null. RunAnswer returns the focus and runs the answer only while the
 * window lives.
 */
#include "platform/windows/WindowModalDialog.h"

#include "platform/windows/BoxOwnerCloseBox.h"
#include "platform/windows/FocusReturn.h"
#include "platform/windows/WindowModalHold.h"

#include <wx/toplevel.h>

namespace {

// The control with the focus when it lies in top.
wxWindow* FocusIn(wxWindow* top)
{
    wxWindow* focus = wxWindow::FindFocus();
    return focus && top && wxGetTopLevelParent(focus) == top ? focus : nullptr;
}

} // namespace

CWindowModalDialog::CWindowModalDialog(unsigned long long id, wxDialog* dialog, wxWindow* over,
                                       WindowModalAnswer answered)
    : m_id(id)
    , m_dialog(dialog)
    , m_over(over)
    , m_overKey(over)
    , m_answered(std::move(answered))
    , m_focus(FocusIn(over))
    , m_closeBox(std::make_unique<CBoxOwnerCloseBox>())
{
}

CWindowModalDialog::~CWindowModalDialog() = default;

void CWindowModalDialog::Show()
{
    wxDialog* dialog = m_dialog.get();
    if (!dialog)
        return;
    HoldWindowUnder(dialog->GetHandle(), m_over.get());
    static_cast<wxWindow*>(dialog)->Show();
    dialog->Raise();
}

void CWindowModalDialog::RunAnswer(int code) const
{
    wxWindow* over = m_over.get();
    if (!over || over->IsBeingDeleted())
        return;
    ReturnFocusTo(m_focus.get());
    RunAnswerAsWorkOf(over, m_answered, code);
}

void CWindowModalDialog::EndUnanswered()
{
    // Emptied first, so nothing runs whatever the EndModal below leads to.
    m_answered = nullptr;
    // Ends as Esc would, through the dialog's own EndModal.
    if (wxDialog* dialog = m_dialog.get(); dialog && !dialog->IsBeingDeleted() && dialog->IsModal())
        dialog->EndModal(wxID_CANCEL);
}
