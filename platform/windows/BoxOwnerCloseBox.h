#pragma once
// While a modal box or dialog is up, the toolkit drops the desktop's close
// request for every window but the innermost box's: its modal grab holds
// them back (and the binding's own handler refuses a frame's close while any
// box runs). A window built to close under its boxes and dialogs (a live
// window: they end with it, as by Esc, and nothing chosen in them is carried
// out) is closed by its close box whatever is up: its own box, its own
// dialog, or a box of another window that came later.

class wxWindow;

// Marks window, and every window it opens (its children), as one whose close
// box works while boxes and dialogs run. Other windows keep the toolkit's
// rule: the command that raised their box still runs in them.
void CloseBoxWorksUnderBoxes(wxWindow* window);

// Whether window itself was so marked (not only a window that opened it).
bool MarkedForCloseUnderBoxes(const wxWindow* window);

// Whether window, or a window it was opened by, is so marked.
bool CloseBoxWorksUnderBoxesFor(const wxWindow* window);

// While one lives (held for each running box, dialog and popup menu), a
// close request for a marked window reaches its Close(). They nest. A yield
// of the event loop puts the toolkit's own event handler back; the next idle
// time puts this one back again.
class CBoxOwnerCloseBox {
public:
    CBoxOwnerCloseBox();
    ~CBoxOwnerCloseBox();
    CBoxOwnerCloseBox(const CBoxOwnerCloseBox&) = delete;
    CBoxOwnerCloseBox& operator=(const CBoxOwnerCloseBox&) = delete;
};
