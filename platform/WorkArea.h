#pragma once
// The display's work area (the screen less the desktop's panels) and the
// placing of top-level windows inside it.

#include "platform/WindowPlacement.h"

#include <wx/gdicmn.h>

class wxWindow;

// The work area of the display that holds the window (or, for a window not
// yet on a display, the display under the mouse; else the first one).
wxRect WorkAreaOf(const wxWindow* window);

// Moves a top-level window with its top-left corner to position, or as near
// it as keeps the whole window inside the work area of its display; its
// size stays. decorations: room kept below for a frame the window manager
// has not drawn yet.
void MoveInsideWorkArea(wxWindow* window, const wxPoint& position, int decorations = 0);

// A top-level window's rectangle on the screen with the frame the window
// manager draws around it: the place last given to it, and the frame's size
// as the window manager drew it once the window is on the screen.
wxRect FrameRectOf(const wxWindow* window);

// Places `opened` beside `opener`, its left edge on the opener's right edge
// and its top on the opener's top, both windows inside the work area
// (PlaceSideBySide): where the pair does not fit there, the opener moves with
// it. `whole` is the side of the window that keeps its size; the other one,
// where the user can resize it, gives way down to its least size (the one it
// was given or the toolkit's own for what it holds, whichever is larger):
// it becomes narrower, or, opened on the right, stands beneath the opener
// rather than over it.
void PlaceBeside(wxWindow* opener, wxWindow* opened, PairSide whole);

// Shows `opened` beside `opener` as PlaceBeside places it: a window not yet
// shown is placed first, so that it comes up there, and placed again with
// its frame as the window manager drew it.
void ShowBeside(wxWindow* opener, wxWindow* opened, PairSide whole);
