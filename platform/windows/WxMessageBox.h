#pragma once
// Installs the window form of the program's message box and bell. A box is
// owned by the window whose work raised it (a CMessageBoxOwner scope: a live
// window's poll, the main window's link watchdog), else by the window the
// user works in (the one with the keyboard focus); the focus goes back to
// where it was when the box closes. A box never
// outlives its owner: it ends, answered as by Esc, as soon as its owner is
// hidden or destroyed, and it no longer refers to the owner afterwards.
//
// A box of a live window (one whose close box works under its boxes), whatever
// its buttons, is shown modal to that window alone and does not wait
// (WindowModal.h): AfxMessageBox returns at once, IDOK for an OK box and
// what Esc answers for any other, and the box stays until it is answered,
// in whatever order boxes of other windows are answered. Its window's later
// boxes follow it one by one. A live window's question takes its answer
// through ShowBoxModalTo.

#include "platform/windows/WindowWork.h"

class wxWindow;

void InstallWxMessageHandler();

// While one lives, the boxes shown on this thread are owned by window (its
// top-level window): the window whose pending result raised them, not
// whichever has the focus, so that closing another window does not end them. A box for a window that has closed (hidden, being
// destroyed or gone) is not shown at all. The code in the scope is window's
// work (WindowWork.h). Window thread only; they nest.
class CMessageBoxOwner {
public:
    explicit CMessageBoxOwner(wxWindow* window) : m_work(window, true) {}

private:
    CWindowWork m_work;
};
