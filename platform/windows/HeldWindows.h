#pragma once
// The one rule of held windows, whatever road a command takes: the pointer,
// the keys, an accelerator, or a screen reader's action on a button, a menu
// item or a tool. GTK keeps the pointer and the keys from a disabled window
// and from a window under a grab, but it still runs a menu item's or a
// button's action when AT-SPI asks for it; the command of a held window is
// dropped here, before any handler sees it.
//
// A top-level window is held while it is disabled (the main window while a
// live window runs from it, or during Read and Write; every window while a
// modal dialog of the toolkit runs) and while a box or dialog of
// WindowModal.h stands over it. A box or dialog itself is not held by the
// window it stands over: it is what holds it.

class wxEvent;
class wxWindow;

// Whether the top-level window of window is held now.
bool IsWindowHeld(const wxWindow* window);

// The window a command event acts on: the control that sent it, or, for a
// menu's item, the window of its menu bar or the one it popped up over.
// Null for an event that is no command of a control or a menu.
wxWindow* CommandWindowOf(const wxEvent& event);

// Whether event is a command to a held window, to be dropped.
bool IsCommandToHeldWindow(const wxEvent& event);
