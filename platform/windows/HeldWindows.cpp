#include "platform/windows/HeldWindows.h"

#include <gtk/gtk.h>
#include <wx/dataview.h>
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
    // The activation of a list's row (a double click, Enter, a reader's
    // action) opens what the row stands for, as a button would.
    return std::find(commands.begin(), commands.end(), type) != commands.end()
        || type == wxEVT_TOOL_DROPDOWN || type == wxEVT_DATAVIEW_ITEM_ACTIVATED;
}

} // namespace

bool IsWindowHeld(const wxWindow* window)
{
    const wxWindow* top = window ? wxGetTopLevelParent(const_cast<wxWindow*>(window)) : nullptr;
    if (!top || top->IsBeingDeleted())
        return false;
    if (!top->IsEnabled())
        return true;
    GtkWidget* widget = top->GetHandle();
    return widget && GTK_IS_WINDOW(widget) && IsHeldByGrab(GTK_WINDOW(widget));
}

bool IsHeldByGrab(GtkWindow* window)
{
    GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(window));
    if (!grab)
        return false;
    GtkWidget* grabbing = gtk_widget_get_toplevel(grab);
    // A menu or a drop list grabs from a popup of its own while it is open:
    // that is the window's own work, nothing it must answer first.
    return grabbing != GTK_WIDGET(window) && GTK_IS_WINDOW(grabbing)
        && gtk_window_get_window_type(GTK_WINDOW(grabbing)) == GTK_WINDOW_TOPLEVEL;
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
