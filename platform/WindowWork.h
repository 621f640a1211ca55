#pragma once
// Whose work runs on the window thread. Every event handler runs as the work
// of the top-level window it belongs to (CWorkTrackingApp opens the scope),
// and code that is some window's without being its handler (a result taken
// in from a worker) says so with a scope of its own. A nested loop (a box, a
// dialog, a menu, a wait) starts nobody's work: what runs in it belongs to
// whichever window it is handed to.
//
// The stack of these scopes is what tells, for a window that closed, whether
// code of it is still under way: a handler waiting in a box keeps its scope
// on the stack until the box has returned and the handler with it. A window
// is deleted only when none of its work is on the stack, and work of a window
// that closed after it began is over: it shows no box or dialog and sends
// nothing (see WindowClose.h).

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

// Whether the work that runs now belongs to a window that was closed after
// it began.
bool CurrentWorkEnded();

// Whether work of a window that belongs(window) says yes to is on the stack,
// waiting or running.
bool AnyWorkOnStack(const std::function<bool(const wxWindow*)>& belongs);

// Marks the work on the stack of every window that belongs(window) says yes
// to as over: it goes on to its end, but shows nothing and sends nothing.
void EndWorkOf(const std::function<bool(const wxWindow*)>& belongs);

// Called each time a scope of somebody's work closes: whoever waits for a
// window's work to end looks again.
void SetWorkEndedListener(std::function<void()> listener);
