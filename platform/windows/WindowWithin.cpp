/*
 * Walks window's parent chain upward; a null window lies within nothing.
 */
#include "platform/windows/WindowWithin.h"

#include <wx/window.h>

bool IsWithin(const wxWindow* window, const wxWindow* top)
{
    for (const wxWindow* up = window; up; up = up->GetParent())
        if (up == top)
            return true;
    return false;
}
