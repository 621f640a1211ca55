#pragma once
// The keypad's "FREQ.SET" entry: commits its frequency on Enter, or when the
// focus moves to another control of the keypad (not to another window).

#include <wx/textctrl.h>

#include <functional>

class CFreqEdit : public wxTextCtrl {
public:
    // commit() writes the entry; it is called with the sent flag below at
    // hand. A box it shows is a window of its own: the focus it
    // takes leaves the keypad and commits nothing.
    CFreqEdit(wxWindow* parent, int id, std::function<void()> commit);
    ~CFreqEdit() override;

    int m_bSent = 0; // the entry was written; the next poll places the knob from the drive

private:
    void OnEnter(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    // The focus has landed on a control of the keypad.
    void OnChildFocus(wxChildFocusEvent& event);
    void OnActivate(wxActivateEvent& event);

    // The focus left without saying where to (a click on another control):
    // where it lands decides.
    bool m_bLeaving = false;
    std::function<void()> m_commit;
    wxWindow* m_pTop = nullptr; // the keypad, whose focus changes this entry follows
};
