#pragma once
// Boxes, dialogs and file choosers that are modal to one window and never
// wait in a nested event loop. Each is shown and the code that asked for it
// returns at once; what it did afterwards runs when the user answers.
//
// People answer the boxes of different windows in whatever order they like,
// and nested loops can only return last in, first out: an answered box would
// stay on the screen, holding its window, until every loop started after it
// had returned. Here an answer ends its box at once.
//
// The window a box or dialog stands over is held while it is up (the
// toolkit's grab keeps to that window's window group); other windows take
// clicks and, once clicked, the keys (WindowModalHold.h). The close box of a window built to close under its boxes still
// works. When the window closes, hides or goes, its boxes and dialogs go
// with it and their answers are never taken.

#include "platform/windows/WindowModalAnswer.h"

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

class wxWindow;

// Shows a message box (text and MB_ flags as for AfxMessageBox) over owner's
// top-level window: the one road of a live window's boxes, whatever their
// buttons. The boxes of one window come one after another: a box asked for
// while another of the same window is up shows once that one is answered.
// The same box (text and type) of a window already up or waiting is not
// asked again: answered runs when that box is answered, after the answers of
// those who asked it before. answered may be empty.
void ShowBoxModalTo(wxWindow* owner, const std::string& text, unsigned type, WindowModalAnswer answered = {});

namespace WindowModalDetail {
// Shows dialog window-modal over its parent (the parts of TWindowModal that
// need no template).
void Show(wxDialog* dialog, WindowModalAnswer answered);
// The dialog ended with code (its OK, Cancel, Esc, close box): leaves the
// screen, runs its answer, and is destroyed.
void Ended(wxDialog* dialog, int code);
} // namespace WindowModalDetail

// A dialog class that shows window-modal: create it on the heap and call
// ShowThen. Its OK, Cancel, Esc and close box end it as EndModal does for a
// modal dialog; the dialog is destroyed once its answer has run.
template <class Dialog>
class TWindowModal : public Dialog {
public:
    using Dialog::Dialog;

    void ShowThen(WindowModalAnswer answered)
    {
        m_windowModal = true;
        WindowModalDetail::Show(this, std::move(answered));
    }

    bool IsModal() const override { return m_windowModal || Dialog::IsModal(); }

    void EndModal(int code) override
    {
        if (!m_windowModal) {
            Dialog::EndModal(code);
            return;
        }
        if (!MayEnd(code))
            return;
        m_windowModal = false;
        this->SetReturnCode(code);
        WindowModalDetail::Ended(this, code);
    }

protected:
    // Whether the dialog may end with code now (a chooser first asks whether
    // to replace the file it names).
    virtual bool MayEnd(int) { return true; }

private:
    bool m_windowModal = false;
};

// window's top-level window while it can have a box or dialog over it:
// shown, and not on its way out; null otherwise (its window closed).
wxWindow* OpenTopLevelOf(wxWindow* window);

// Takes the boxes and dialogs standing over the windows that belongs(window)
// says yes to off the screen, their answers dropped.
void DropWindowModalsOver(const std::function<bool(const wxWindow*)>& belongs);

// The toolkit windows of the boxes and dialogs up now, and of the boxes that
// wait for an earlier one of their window, in the order they were asked for
// (WindowModalList.cpp keeps them). over is the top-level window each holds.
struct WindowModalUp {
    void* widget = nullptr;  // the GtkWindow, null for a box that waits its turn
    wxDialog* dialog = nullptr; // null for a box
    const wxWindow* over = nullptr;
};
std::vector<WindowModalUp> WindowModalsUp();
