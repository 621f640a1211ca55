#pragma once
// Whose work runs on the window thread. Every event handler runs as the work
// of the top-level window it belongs to (CWorkTrackingApp opens the scope),
// and code that is some window's without being its handler (a result taken
// in from a worker) says so with a scope of its own. A nested loop (a box, a
// dialog, a menu, a wait) starts nobody's work: what runs in it belongs to
// whichever window it is handed to.
//
// The stack of these scopes tells whose boxes are shown (WxMessageBox.h), and,
// for a window that closed, whether a handler of it is still under way below
// a nested loop (a popup menu's): the window is deleted only when none of its
// work is on the stack (see WindowClose.h).

#include <functional>

class wxWindow;

class CWindowWork {
public:
    // window's top-level window is the one whose work this is; null opens
    // nobody's work (what a nested loop runs). ownsItsBoxes: the boxes this
    // work shows are the window's, wherever the focus is (CMessageBoxOwner).
    explicit CWindowWork(wxWindow* window, bool ownsItsBoxes = false);
    ~CWindowWork();
    CWindowWork(const CWindowWork&) = delete;
    CWindowWork& operator=(const CWindowWork&) = delete;

private:
    unsigned long long m_id;
};

// The top-level window whose work runs now; null when the innermost scope is
// nobody's, or when there is none.
wxWindow* CurrentWorkWindow();

// Whether the work that runs now said its boxes are its window's.
bool CurrentWorkOwnsItsBoxes();

// Whether work of a window that belongs(window) says yes to is on the stack,
// waiting or running.
bool AnyWorkOnStack(const std::function<bool(const wxWindow*)>& belongs);

// Called each time a scope of somebody's work closes: whoever waits for a
// window's work to end looks again.
void SetWorkEndedListener(std::function<void()> listener);
