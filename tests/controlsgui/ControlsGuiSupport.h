#pragma once
// Helpers of the custom controls' window tests: letting the display and the
// event queue run, and real mouse input through the X server.

#include "tests/common/PumpUntil.h"

#include <wx/app.h>
#include <wx/time.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <functional>


inline void Pump(int ms = 200)
{
    PumpUntil(nullptr, ms);
}

// Moves the pointer to a point of window (client coordinates) and lets the
// window see the motion.
inline void MoveTo(wxWindow* window, const wxPoint& point)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(point));
    Pump(100);
}
