#pragma once
// The one rule for closing a window whose work may still be under way: a live
// window (the keypad, the control window, the status monitor, the recorder),
// which closes under its own boxes and dialogs and takes the windows it
// opened with it.
//
// At the close, the window and every window it opened leave the screen at
// once: they are hidden (their Show(false) stops their timers, workers and
// polling), and their boxes, dialogs, file choosers (with any question a
// chooser asks) and menus end as Esc would end them. The work of theirs that
// waits on the stack (a handler in a box) is over: it goes on to its end, but
// what it asks for afterwards is refused. A box is not shown and answers as
// Esc would, a dialog or chooser is not shown and answers Cancel, a menu does
// not open, and a live window's worker sends nothing. A window closed for good
// is deleted once no work of it, or of a window it opened, is on the stack:
// the handler that showed the box has returned to the loop it came from.
//
// The same holds whoever closes the window: its own button, its close box
// (also under a box of another window), Esc, the window that opened it.

class wxWindow;

enum class CloseKind {
    // Hidden, then deleted once its work has returned.
    ForGood,
    // Hidden and kept for its opener to show again (a sibling window's
    // Cancel); what it opened closes for good.
    KeptHidden,
};

void CloseWindow(wxWindow* window, CloseKind kind = CloseKind::ForGood);

// window, or a window that opened it, was closed and is not shown again.
bool IsWindowClosed(const wxWindow* window);

// The work that runs now is over: its window closed after it began, or is
// closed.
bool WorkEnded();

// Whether window's work may go on after a box or dialog of it returned:
// the work is not over, and window is shown and not on its way out.
bool StillWanted(const wxWindow* window);

// Installs the refusal of boxes asked for by work that is over (once, by the
// application object).
void RefuseBoxesOfEndedWork();

// While one lives, window is deleted by whoever holds it (a window run modal
// by a loop of its own, deleted as the loop returns), not by the close rule.
class CWindowHeld {
public:
    explicit CWindowHeld(wxWindow* window);
    ~CWindowHeld();
    CWindowHeld(const CWindowHeld&) = delete;
    CWindowHeld& operator=(const CWindowHeld&) = delete;

private:
    wxWindow* m_window;
};
