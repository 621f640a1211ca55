#pragma once
// While a message box is up, the toolkit drops the desktop's close request
// for the window that owns the box: the box's modal grab holds it back. The
// user who closes a live window by its close box means the window, as its
// Cancel does, and the box goes with it.

// While one lives, such a request reaches the box's owner; a request for
// any other window stays held back. They nest (a box over a box). The event
// loop must not be yielded to meanwhile: the toolkit's binding puts its own
// event handler back after a yield.
class CBoxOwnerCloseBox {
public:
    CBoxOwnerCloseBox();
    ~CBoxOwnerCloseBox();
    CBoxOwnerCloseBox(const CBoxOwnerCloseBox&) = delete;
    CBoxOwnerCloseBox& operator=(const CBoxOwnerCloseBox&) = delete;
};
