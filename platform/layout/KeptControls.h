#pragma once
// Controls that stay in view under every window the program places: the
// control window's STOP, Set and Cancel. The window that holds them may move
// once to make room for the windows it opens, and not again.

#include "platform/layout/ClearPlacement.h"

#include <functional>
#include <initializer_list>

class wxWindow;

// Marks `holder` (a top-level window) as one whose `controls` no window that
// the program places or resizes covers while it is shown.
void KeepUncovered(wxWindow* holder, std::initializer_list<wxWindow*> controls);

// Whether window is so marked.
bool KeepsControlsUncovered(const wxWindow* window);

// What a window placed now leaves uncovered, on the screen: the frames of the
// shown holders other than itself, as the program last placed them, and the
// rectangles around their kept controls.
KeptRects KeptRectsFor(const wxWindow* placed);

// The room beside a holder is made once for all the windows it opens there:
// `widest` gives the frame width of the widest of them, and of the dialogs
// they open that must leave its controls in view, as each comes up. It is
// asked the first time the room is needed (RoomWidthFor), and not again.
void MakeRoomFor(wxWindow* holder, std::function<int()> widest);
// That width; 0 for a holder that gave none.
int RoomWidthFor(const wxWindow* holder);

// A holder's one move: whether it is still to come, and that it came.
bool MayStillMove(const wxWindow* holder);
void MarkMoved(const wxWindow* holder);
