#pragma once
// The program's shown top-level window of a class, one not on its way out.

#include <wx/toplevel.h>
#include <wx/window.h>

template <class Window>
Window* ShownTopLevel()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<Window*>(window); found && found->IsShown() && !found->IsBeingDeleted())
            return found;
    return nullptr;
}
