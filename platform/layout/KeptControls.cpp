#include "platform/layout/KeptControls.h"

#include "platform/layout/WorkArea.h"

#include <gtk/gtk.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct Holder {
    wxWeakRef<wxWindow> window;
    std::vector<wxWeakRef<wxWindow>> controls;
    bool moved = false;
    std::function<int()> widest;
    std::optional<int> roomWidth;
};

std::vector<Holder>& Holders()
{
    static std::vector<Holder> holders;
    return holders;
}

void ForgetGone()
{
    std::vector<Holder>& holders = Holders();
    holders.erase(std::remove_if(holders.begin(), holders.end(), [](const Holder& h) { return !h.window; }),
                  holders.end());
}

Holder* HolderOf(const wxWindow* window)
{
    ForgetGone();
    for (Holder& holder : Holders())
        if (holder.window.get() == window)
            return &holder;
    return nullptr;
}

Holder& KnownHolder(wxWindow* holder)
{
    if (Holder* known = HolderOf(holder))
        return *known;
    Holders().push_back({holder, {}, false, {}, {}});
    return Holders().back();
}

// The rectangle around the holder's controls, its frame where the program
// last put it: the window manager may not have moved it there yet, and the
// controls are measured where they stand now, against the frame as it is
// now. The whole frame while it is not on the screen yet.
PlaceRect ControlsRect(const Holder& holder, const wxRect& frame)
{
    GtkWidget* widget = holder.window->GetHandle();
    GdkWindow* shown = widget && gtk_widget_get_mapped(widget) ? gtk_widget_get_window(widget) : nullptr;
    if (!shown)
        return PlaceRectOf(frame);
    GdkRectangle now{};
    gdk_window_get_frame_extents(shown, &now);
    wxRect around;
    for (const wxWeakRef<wxWindow>& control : holder.controls)
        if (control && control->IsShown())
            around = around.IsEmpty() ? control->GetScreenRect() : around.Union(control->GetScreenRect());
    if (around.IsEmpty())
        return PlaceRectOf(frame);
    around.Offset(frame.x - now.x, frame.y - now.y);
    return PlaceRectOf(around);
}

} // namespace

void KeepUncovered(wxWindow* holder, std::initializer_list<wxWindow*> controls)
{
    Holder* known = &KnownHolder(holder);
    for (wxWindow* control : controls)
        if (control)
            known->controls.emplace_back(control);
}

bool KeepsControlsUncovered(const wxWindow* window)
{
    return HolderOf(window) != nullptr;
}

KeptRects KeptRectsFor(const wxWindow* placed)
{
    KeptRects kept;
    ForgetGone();
    for (const Holder& holder : Holders()) {
        if (holder.window.get() == placed || !holder.window->IsShown() || holder.window->IsBeingDeleted())
            continue;
        const wxRect frame = FrameRectOf(holder.window.get());
        kept.windows.push_back(PlaceRectOf(frame));
        kept.controls.push_back(ControlsRect(holder, frame));
    }
    return kept;
}

bool MayStillMove(const wxWindow* holder)
{
    const Holder* known = HolderOf(holder);
    return !known || !known->moved;
}

void MarkMoved(const wxWindow* holder)
{
    if (Holder* known = HolderOf(holder))
        known->moved = true;
}

void MakeRoomFor(wxWindow* holder, std::function<int()> widest)
{
    Holder& known = KnownHolder(holder);
    known.widest = std::move(widest);
    known.roomWidth.reset();
}

int RoomWidthFor(const wxWindow* holder)
{
    const Holder* known = HolderOf(holder);
    if (!known || !known->widest)
        return 0;
    if (known->roomWidth)
        return *known->roomWidth;
    // What it runs may make and place windows of its own, and so change the
    // list of holders: the holder is looked up again afterwards.
    const std::function<int()> widest = known->widest;
    const int width = widest();
    if (Holder* still = HolderOf(holder))
        still->roomWidth = width;
    return width;
}
