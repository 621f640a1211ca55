#pragma once
// The one rule of held windows, whatever road a command takes: the pointer,
// the keys, an accelerator, or a screen reader's action on a button, a menu
// item or a tool. GTK keeps the pointer and the keys from a disabled window
// and from a window under a grab, but it still runs a menu item's or a
// button's action when AT-SPI asks for it; the command of a held window is
// dropped here, before any handler sees it.
//
// What holds a window is what the toolkit holds it by, so that no kind of
// box or dialog can be missed: a top-level window is held while it is
// disabled (the main window while a live window runs from it or Print
// Preview is up, and during Read and Write), and while the grab of its
// window group belongs to another window: a message box or dialog of the
// toolkit run modal (the program's message boxes, the editor, Connect,
// About, the station choosers, the file choosers, Print), or a box or dialog
// of WindowModal.h standing over a live window. A box or dialog itself is not
// held by the window it stands over: it is what holds it. A popup (a menu,
// a drop list) holds nothing.
//
// A window held by a grab also has its contents insensitive meanwhile
// (HeldWindowContents.h), as a disabled window has: no road changes what it
// shows.

class wxEvent;
class wxWindow;
typedef struct _GtkWindow GtkWindow;

// Whether the top-level window of window is held now.
bool IsWindowHeld(const wxWindow* window);

// Whether the grab of window's group belongs to another window than window.
bool IsHeldByGrab(GtkWindow* window);

// The window a command event acts on: the control that sent it, or, for a
// menu's item, the window of its menu bar or the one it popped up over.
// Null for an event that is no command of a control or a menu.
wxWindow* CommandWindowOf(const wxEvent& event);

// Whether event is a command to a held window, to be dropped.
bool IsCommandToHeldWindow(const wxEvent& event);
