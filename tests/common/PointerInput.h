#pragma once
// The pointer as a person moves it: real input made by the X server itself
// (the XTest extension), not a wx or GDK event put into the program. The
// server delivers it as it delivers a mouse's: to the window under the
// pointer, or to the one holding a grab, past the window manager's frames,
// so that captures, grabs and modal loops take part as they do for a user.
// Test programs that use it link Xtst (and X11).

#include "tests/common/PumpUntil.h"

// Before Xlib: its None macro would break the test framework's headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

namespace pointer_input_detail {

inline Display* TheDisplay()
{
    return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}

// Waits until the server has made the input and the program has taken in
// what it was sent.
inline void Deliver(Display* display)
{
    XSync(display, False);
    PumpUntil(nullptr, 60);
}

} // namespace pointer_input_detail

// False where the display has no XTest: a test then says so and skips.
inline bool PointerInputAvailable()
{
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension(pointer_input_detail::TheDisplay(), &event, &error, &major, &minor) == True;
}

// To a point of the screen.
inline void MovePointerTo(const wxPoint& screen)
{
    Display* display = pointer_input_detail::TheDisplay();
    XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
    pointer_input_detail::Deliver(display);
}

// To a client point of a window, wherever the window stands now.
inline void MovePointerTo(wxWindow* window, const wxPoint& client)
{
    MovePointerTo(window->ClientToScreen(client));
}

// The middle of a window.
inline wxPoint MiddleOf(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    return {size.x / 2, size.y / 2};
}

// A button (1 the left) pressed or let go where the pointer is.
inline void PressPointer(unsigned button = 1)
{
    Display* display = pointer_input_detail::TheDisplay();
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    pointer_input_detail::Deliver(display);
}

inline void ReleasePointer(unsigned button = 1)
{
    Display* display = pointer_input_detail::TheDisplay();
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    pointer_input_detail::Deliver(display);
}

// A left click at a client point of a window.
inline void ClickPointerAt(wxWindow* window, const wxPoint& client)
{
    MovePointerTo(window, client);
    PressPointer();
    ReleasePointer();
}

// A left click in the middle of a window.
inline void ClickPointerOn(wxWindow* window)
{
    ClickPointerAt(window, MiddleOf(window));
}

// A left click in the middle of a window, sent without waiting for it to be
// delivered: for a script that runs inside the program's loops (a timer's
// tick), which must return for the click to arrive.
inline void ClickPointerOnLater(wxWindow* window)
{
    const wxPoint at = window->GetScreenRect().GetPosition() + MiddleOf(window);
    Display* display = pointer_input_detail::TheDisplay();
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}
