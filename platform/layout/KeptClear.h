#pragma once
// The program's windows placed and sized so that they leave the kept
// controls in view (KeptControls): the windows a control window opens, their
// dialogs, and any of them that grows.

class wxWindow;
class wxSize;

// Shows a window that `holder` opened beside it (MakeRoomBeside), in the
// room made for the widest of the windows it opens there (MakeRoomFor), so
// that each comes up in the same place at the same size whichever opened
// first. The holder moves at most once in its life, as the first window that
// needs the room opens while no other window it opened is up (moved, it
// would go under that one); afterwards the windows it opens take the room
// there is. The opened window, at the size it was made with the first time it
// comes up (the one it has afterwards), or at least its least size, stands
// clear of the holder (PlaceClear), again once the window manager has drawn
// its frame.
void ShowInRoomOf(wxWindow* holder, wxWindow* opened);

// A dialog about to open over its parent: centred on it, as the window
// manager would put it, where that leaves the kept windows uncovered, else as
// near as does (PlaceClear); again once its frame is drawn. Nothing changes
// while no window keeps controls uncovered.
void OpenClearOfKeptControls(wxWindow* dialog);

// Gives a top-level window a new size (as SetSize takes it) from its top-left
// corner, or, where that leaves the work area or covers what is kept, as
// near there as does not. A window that keeps controls uncovered itself
// grows where it stands.
void ResizeClearOfKept(wxWindow* window, const wxSize& size);

// Centres a top-level window not yet shown in the work area of `over` (or
// its own), at its size or as much of it as the area holds, clear of what is
// kept; again once its frame is drawn, so that no guess of the frame's size
// decides its size.
void CentreInWorkArea(wxWindow* window, wxWindow* over);
