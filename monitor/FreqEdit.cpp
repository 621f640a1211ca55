/*
 * Commits through the given callback on Enter, or when focus leaves for another control of the
 * same top-level window. If the kill-focus event names no destination, m_bLeaving is set and the
 * top-level window's child-focus event decides. That event commits only if focus lands on a
 * control other than this entry. Deactivating the top-level window, or this entry regaining focus,
 * clears the flag so nothing is committed.
 */
#include "monitor/FreqEdit.h"

#include <wx/toplevel.h>

CFreqEdit::CFreqEdit(wxWindow* parent, int id, std::function<void()> commit)
    : wxTextCtrl(parent, id, "0.00", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER)
    , m_commit(std::move(commit))
{
    Bind(wxEVT_TEXT_ENTER, &CFreqEdit::OnEnter, this);
    Bind(wxEVT_KILL_FOCUS, &CFreqEdit::OnKillFocus, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        m_bLeaving = false;
    });
    // The kill-focus event may not say where focus went, so the top-level window's child-focus
    // events show where it lands; the destructor unbinds them because the handlers sit on that
    // other window.
    m_pTop = wxGetTopLevelParent(parent);
    if (m_pTop) {
        m_pTop->Bind(wxEVT_CHILD_FOCUS, &CFreqEdit::OnChildFocus, this);
        m_pTop->Bind(wxEVT_ACTIVATE, &CFreqEdit::OnActivate, this);
    }
}

CFreqEdit::~CFreqEdit()
{
    if (m_pTop) {
        m_pTop->Unbind(wxEVT_CHILD_FOCUS, &CFreqEdit::OnChildFocus, this);
        m_pTop->Unbind(wxEVT_ACTIVATE, &CFreqEdit::OnActivate, this);
    }
}

void CFreqEdit::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    // The focus went to another window: that commits nothing.
    if (!event.GetActive())
        m_bLeaving = false;
}

void CFreqEdit::OnEnter(wxCommandEvent&)
{
    m_commit();
}

void CFreqEdit::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    wxWindow* next = event.GetWindow();
    if (!next) {
        m_bLeaving = true;
        return;
    }
    if (next != this && wxGetTopLevelParent(next) == wxGetTopLevelParent(this))
        m_commit();
}

void CFreqEdit::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    // Clearing the flag first means one undirected leave commits at most once.
    if (!m_bLeaving || event.GetWindow() == this)
        return;
    m_bLeaving = false;
    m_commit();
}
