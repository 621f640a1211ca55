#pragma once
// One message box modal to one window: the toolkit's message dialog built by
// hand and shown without a loop of its own. It may wait its turn behind an
// earlier box of its window (WindowModalList.h) before it is shown. The same
// box asked for again while it is up or waits is this one: it answers every
// caller that asked it.

#include "platform/windows/WindowModalAnswer.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
class CBoxOwnerCloseBox;

class CWindowModalBox {
public:
    CWindowModalBox(unsigned long long id, wxWindow* over, std::string text, unsigned type, WindowModalAnswer answered);
    // Off the screen if it is up; its answer is not taken.
    ~CWindowModalBox();
    CWindowModalBox(const CWindowModalBox&) = delete;
    CWindowModalBox& operator=(const CWindowModalBox&) = delete;

    unsigned long long Id() const { return m_id; }
    // Compared only: the window may be on its way out.
    const wxWindow* Over() const { return m_overKey; }
    GtkWidget* Widget() const { return m_widget; }
    bool IsUp() const { return m_widget != nullptr; }
    // It says what text and type say, over the same window.
    bool Says(const wxWindow* over, const std::string& text, unsigned type) const;
    // Its window can take it now: shown, and not on its way out.
    bool MayShow() const;
    // One more caller asked it: its answer runs too, after those asked
    // before it.
    void AnswerAlso(WindowModalAnswer answered);

    // Shows it; a button, Esc or its close box then calls
    // WindowModalBoxAnswered(Id(), answer), its destruction by the toolkit
    // (its parent went) WindowModalBoxGone(Id()).
    void Show();
    // Runs its callers' answers as its window's work, in the order they
    // asked it.
    void RunAnswer(int answer) const;
    // Off the screen, its answer kept for RunAnswer.
    void TakeOffScreen();
    // The toolkit destroyed it: nothing left to take off the screen.
    void Forget() { m_widget = nullptr; }

private:
    unsigned long long m_id;
    wxWeakRef<wxWindow> m_over;
    const wxWindow* m_overKey;
    std::string m_text;
    unsigned m_type;
    std::vector<WindowModalAnswer> m_answers;
    GtkWidget* m_widget = nullptr;
    // The close box of the window it stands over works meanwhile: the grab
    // would hold the desktop's close request back.
    std::unique_ptr<CBoxOwnerCloseBox> m_closeBox;
};
