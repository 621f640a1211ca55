#pragma once
// A held window (HeldWindows.h) that the person activates or clicks hands the
// activation to the box or dialog that holds it, as desktops do for a window
// under a dialog: the keys go where the person can see them go.
//
// The toolkit gives the keys of a held window to the window that grabs its
// window group, however the window manager shows the two: a click on the
// recorder's title bar left the recorder looking active while Esc and Return
// answered its Parameter Set unseen. A box or dialog holds its window without
// telling the window manager that it is modal (WindowModalHold.h), so that a
// click into any other window gives that window the keys; that stays so.
//
// Only under a window manager that activates windows: on a bare display the
// keys follow the pointer, and nobody activates anything.

typedef struct _GtkWindow GtkWindow;
class wxWindow;

// Installs the hand-over for the process; once, by the application object,
// after the toolkit has started. Later calls do nothing.
void InstallHeldWindowActivation();

// The box or dialog that holds window's top-level window now (the toolkit's
// window of it): the top-level window of the grab of its window group, else
// the latest box or dialog of WindowModal.h shown over it. Null when window
// is not held, or nothing that holds it is on the screen (a window that is
// disabled while a live window runs from it is held by no box or dialog).
GtkWindow* HolderOfHeldWindow(const wxWindow* window);
