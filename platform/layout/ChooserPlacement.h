#pragma once
// The system's file chooser of a window that stands beside a control window
// (the recorder's Import, Export and Save): the toolkit's own chooser would
// come up at a size of its own, on a small screen as large as the screen,
// over the control window's STOP, Set and Cancel.

class wxWindow;

// Gives the chooser, before it is shown, the place and size of the window it
// belongs to (its top-level parent), or as near them as leaves the kept
// controls in view (PlaceClear), never below the least size at which the
// toolkit lays it out; again as the toolkit sizes it and as the window
// manager draws its frame. Nothing changes while no window keeps controls
// uncovered.
void PlaceChooserClearOfKept(wxWindow* chooser, wxWindow* parent);

// The least width (without the window manager's frame) at which the toolkit
// lays out a file chooser of `parent`, measured on one made and let go
// unshown.
int ChooserLeastWidth(wxWindow* parent);
