#include "platform/windows/HeldWindows.h"

#include "platform/windows/WindowModal.h"

#include <wx/event.h>
#include <wx/spinctrl.h>
#include <wx/tglbtn.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <array>

namespace {

// What a person gives a control as a command. Text typed into a field and
// the notices a program sends itself (workers' results, selection changes
// made in code) are no command: they go on under a box as they always did.
bool IsCommandType(wxEventType type)
{
    static const std::array<wxEventType, 15> commands {
        wxEVT_MENU, // the tools of a toolbar too (wxEVT_TOOL is the same type)
        wxEVT_BUTTON,
        wxEVT_TOGGLEBUTTON,
        wxEVT_CHECKBOX,
        wxEVT_RADIOBUTTON,
        wxEVT_RADIOBOX,
        wxEVT_CHOICE,
        wxEVT_COMBOBOX,
        wxEVT_LISTBOX,
        wxEVT_LISTBOX_DCLICK,
        wxEVT_CHECKLISTBOX,
        wxEVT_SLIDER,
        wxEVT_SPINCTRL,
        wxEVT_SPINCTRLDOUBLE,
        wxEVT_TEXT_ENTER,
    };
    return std::find(commands.begin(), commands.end(), type) != commands.end()
        || type == wxEVT_TOOL_DROPDOWN;
}

} // namespace

bool IsWindowHeld(const wxWindow* window)
{
    const wxWindow* top = window ? wxGetTopLevelParent(const_cast<wxWindow*>(window)) : nullptr;
    if (!top || top->IsBeingDeleted())
        return false;
    if (!top->IsEnabled())
        return true;
    const std::vector<WindowModalUp> up = WindowModalsUp();
    return std::any_of(up.begin(), up.end(), [top](const WindowModalUp& modal) { return modal.over == top; });
}

wxWindow* CommandWindowOf(const wxEvent& event)
{
    if (!IsCommandType(event.GetEventType()))
        return nullptr;
    wxObject* object = event.GetEventObject();
    if (auto* menu = dynamic_cast<wxMenu*>(object))
        return menu->GetWindow();
    return dynamic_cast<wxWindow*>(object);
}

bool IsCommandToHeldWindow(const wxEvent& event)
{
    wxWindow* window = CommandWindowOf(event);
    return window && IsWindowHeld(window);
}
