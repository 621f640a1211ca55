#pragma once
// The one rule for closing a live window (the keypad, the control window,
// the status monitor, the recorder), which closes under its own boxes and
// dialogs and takes the windows it opened with it.
//
// At the close, the window and every window it opened leave the screen at
// once: their boxes and dialogs (WindowModal.h) go, their answers dropped,
// the windows are hidden (their Show(false) stops their timers, workers and
// polling), and the menus they run end as Esc would end them. A window closed
// for good is deleted once no handler of it, or of a window it opened, is on
// the stack (a popup menu's loop runs inside one).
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
