#pragma once
// How wide the room beside a control window is made: as wide as the widest
// window that the control window opens there (the status monitor, the
// recorder) and that the recorder opens over it, where that must leave STOP,
// Set and Cancel in view (Parameter Set, Set Time, the export format, a file
// chooser).

class CD390DocData;
class CDriveSession;
class wxWindow;

// The frame width of the widest of them as each comes up: the status monitor
// and the recorder at the size they are made with, the dialogs at theirs, a
// file chooser at the least width at which the toolkit lays it out. Each is
// made hidden over `control`, measured and deleted; `control` is on the
// screen, in the frame that the window manager draws around all of them.
int WidestOfControlFamily(wxWindow* control, CDriveSession& state, CD390DocData* project);
