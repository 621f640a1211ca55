/*
 * Gives keyboard focus to a control only when both it and its top-level window can take it, and
 * reports whether it did.
 */
#include "platform/windows/FocusReturn.h"

#include <wx/toplevel.h>
#include <wx/window.h>

bool ReturnFocusTo(wxWindow* control)
{
    if (!control || !control->IsShownOnScreen() || !control->IsEnabled() || control->IsBeingDeleted())
        return false;
    wxWindow* top = wxGetTopLevelParent(control);
    if (!top || !top->IsEnabled() || top->IsBeingDeleted())
        return false;
    control->SetFocus();
    return true;
}
