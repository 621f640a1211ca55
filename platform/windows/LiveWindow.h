#pragma once
// What makes a window a live window (the keypad, the control window, the
// status monitor, the recorder): it closes by its close box whatever is up
// (BoxOwnerCloseBox.h), and its boxes, dialogs and file choosers hold it
// alone. On the desktop the program is made for, a dialog disables the window
// that opened it, not the program: while the recorder's "Parameter Set" or a
// box of the main window is up, the control window's STOP still reaches the
// drive.

class wxWindow;

// Call once the window is created; the windows it opens later are live
// windows by their own call.
void AdoptLiveWindow(wxWindow* window);
