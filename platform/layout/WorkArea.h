#pragma once
// The display's work area (the screen less the desktop's panels) and the
// placing of top-level windows inside it.

#include "platform/layout/WindowPlacement.h"

#include <wx/gdicmn.h>

#include <functional>

class wxWindow;

// The work area of the display that holds the window (or, for a window not
// yet on a display, the display under the mouse; else the first one).
wxRect WorkAreaOf(const wxWindow* window);

// Moves a top-level window with its top-left corner to position, or as near
// it as keeps the whole window inside the work area of its display; its
// size stays. decorations: room kept below for a frame the window manager
// has not drawn yet.
void MoveInsideWorkArea(wxWindow* window, const wxPoint& position, int decorations = 0);

// A screen rectangle as the placement rules take it.
PlaceRect PlaceRectOf(const wxRect& rect);

// A top-level window's rectangle on the screen with the frame the window
// manager draws around it: the place last given to it, and the frame's size
// as the window manager drew it once the window is on the screen.
wxRect FrameRectOf(const wxWindow* window);

// The least size of a top-level window, its frame included: the larger of
// the minimum it was given and the toolkit's own for what it holds. 0 where
// the user cannot resize it.
PlaceSize LeastFrameSize(wxWindow* window);

// Gives a top-level window the frame rectangle `place`.
void PutFrame(wxWindow* window, const PlaceRect& place);

// Notes the client size a top-level window not shown yet was made with,
// before a rule fits it to some room; the first note holds.
void NoteMadeSize(wxWindow* window);

// The client size a top-level window comes up at: for one never shown yet,
// the one it was made with (NoteMadeSize), however a rule has fitted it
// since; for one shown before, the one it has (the user's, or the room's).
wxSize ComingUpClientSize(const wxWindow* window);

// Runs `place` (which puts the window where a rule says) now, and again as
// the window manager draws the window's frame, until it stands as drawn: the
// frame's size is known only then, and a menu bar or a resize handle may
// take its room only then (a few times at most, should the window manager
// never settle). The rule given last holds.
void PlaceAsFramed(wxWindow* window, std::function<void()> place);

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
