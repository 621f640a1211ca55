#pragma once
// How a box or dialog holds the one window it stands over, and no other.
//
// The toolkit's grab keeps pointer and keys from the windows of the grabbing
// window's group: the box joins its window's group (a live window has a
// group of its own) and grabs while it is shown. It stands over its window
// (transient for it) but tells the window manager nothing of being modal:
// a window manager hands the focus of a window, and of every window that
// window stands under, to a modal window over it, so that a click into the
// control window would give the keys to a dialog of the recorder standing
// over it. Without the hint the window the person clicks takes the keys.

typedef struct _GtkWidget GtkWidget;
class wxWindow;

void HoldWindowUnder(GtkWidget* widget, wxWindow* over);

// Lets the window go before the box or dialog leaves the screen.
void LetWindowGo(GtkWidget* widget);
