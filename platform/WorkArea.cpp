#include "platform/WorkArea.h"

#include "platform/WindowPlacement.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>
#include <optional>

wxRect WorkAreaOf(const wxWindow* window)
{
    int display = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    if (display == wxNOT_FOUND)
        display = wxDisplay::GetFromPoint(wxGetMousePosition());
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

void MoveInsideWorkArea(wxWindow* window, const wxPoint& position, int decorations)
{
    const wxRect area = WorkAreaOf(window->GetParent() ? window->GetParent() : window);
    const wxSize size = window->GetSize();
    const PlaceRect fitted = FitRectInside(
        {position.x, position.y, position.x + size.x, position.y + size.y + decorations},
        {area.GetLeft(), area.GetTop(), area.GetLeft() + area.GetWidth(), area.GetTop() + area.GetHeight()},
        size.x, size.y + decorations);
    window->Move(fitted.left, fitted.top);
}

namespace {

PlaceRect ToPlace(const wxRect& rect)
{
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

// A window on the screen as the display has it now: the frame the window
// manager drew around it, and the window inside that frame.
struct DrawnWindow {
    wxSize frame;
    wxSize window;
};

std::optional<DrawnWindow> DrawnNow(const wxWindow* window)
{
    GtkWidget* widget = window->GetHandle();
    GdkWindow* shown = widget && gtk_widget_get_mapped(widget) ? gtk_widget_get_window(widget) : nullptr;
    if (!shown)
        return std::nullopt;
    GdkRectangle frame{};
    gdk_window_get_frame_extents(shown, &frame);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    gdk_window_get_geometry(shown, &x, &y, &width, &height);
    return DrawnWindow{{frame.width, frame.height}, {width, height}};
}

// The window is on the screen in the frame the window manager drew, and wx
// counts that frame as its size.
bool FrameDrawn(const wxWindow* window)
{
    const std::optional<DrawnWindow> drawn = DrawnNow(window);
    return drawn && drawn->frame == window->GetSize();
}

// The part of the window manager's frame that wx does not count in the
// window's size: all of it while wx has not learned how large the frame is
// (its size is then the bare window's), none once it has. (The frame as
// drawn is no measure of the window's size after the program resized it:
// the window manager may not have drawn the new one yet.)
wxSize UncountedFrame(const wxWindow* window)
{
    const std::optional<DrawnWindow> drawn = DrawnNow(window);
    if (!drawn || window->GetSize() != drawn->window)
        return wxSize(0, 0);
    return drawn->frame - drawn->window;
}

} // namespace

wxRect FrameRectOf(const wxWindow* window)
{
    // Its place may still be on its way there: the place given counts.
    wxRect rect = window->GetScreenRect();
    rect.SetSize(rect.GetSize() + UncountedFrame(window));
    return rect;
}

namespace {

// The least size of a top-level window, with its frame as drawn around it
// now: the larger of the minimum the window was given and the one the
// toolkit measures for what it holds (its menu bar, its toolbar). None (0)
// for a window the user cannot resize either, or a size it has no minimum
// for yet.
PlaceSize LeastFrameSize(wxWindow* window)
{
    if (!window->HasFlag(wxRESIZE_BORDER))
        return {};
    const wxSize uncounted = UncountedFrame(window);
    const wxSize given = window->GetMinSize();
    wxSize least(given.x > 0 ? given.x + uncounted.x : 0, given.y > 0 ? given.y + uncounted.y : 0);
    if (const std::optional<DrawnWindow> drawn = DrawnNow(window)) {
        int width = 0;
        int height = 0;
        gtk_widget_get_preferred_width(window->GetHandle(), &width, nullptr);
        gtk_widget_get_preferred_height(window->GetHandle(), &height, nullptr);
        least.IncTo(wxSize(width, height) + drawn->frame - drawn->window);
    }
    return {least.x, least.y};
}

// Gives a top-level window the frame rectangle `place`, where `frame` is the
// one it has.
void PutFrame(wxWindow* window, const wxRect& frame, const PlaceRect& place)
{
    if (place.Width() != frame.width || place.Height() != frame.height) {
        const wxSize uncounted = frame.GetSize() - window->GetSize();
        window->SetSize(place.left, place.top, place.Width() - uncounted.x, place.Height() - uncounted.y);
    } else if (place.left != frame.x || place.top != frame.y) {
        window->Move(place.left, place.top);
    }
}

} // namespace

void PlaceBeside(wxWindow* opener, wxWindow* opened, PairSide whole)
{
    const wxRect area = WorkAreaOf(opener);
    const wxRect left = FrameRectOf(opener);
    const wxRect right = FrameRectOf(opened);
    const PlaceSize least = LeastFrameSize(whole == PairSide::Left ? opened : opener);
    const PlacePair pair = PlaceSideBySide(ToPlace(left), ToPlace(right), ToPlace(area), whole, least);
    PutFrame(opener, left, pair.left);
    PutFrame(opened, right, pair.right);
}

void ShowBeside(wxWindow* opener, wxWindow* opened, PairSide whole)
{
    if (!opened->IsShown())
        PlaceBeside(opener, opened, whole);
    opened->Show();
    PlaceBeside(opener, opened, whole);
    if (FrameDrawn(opened))
        return;
    // The toolkit may map the window only once the window manager has said
    // how wide its frame is, and a menu bar or a resize handle takes its
    // height only then: the frame grows around the same content after this
    // (where it then leaves the screen, the window manager pushes it back or
    // cuts it, out of line with the opener). The pair is placed again as the
    // frame changes, until it is as drawn; a few times at most, should the
    // window manager never settle on the place asked for.
    auto settling = std::make_shared<int>(5);
    opened->Bind(wxEVT_SIZE, [settling, opened, whole, from = wxWeakRef<wxWindow>(opener)](wxSizeEvent& event) {
        event.Skip();
        if (*settling <= 0 || !from)
            return;
        PlaceBeside(from.get(), opened, whole);
        *settling = FrameDrawn(opened) ? 0 : *settling - 1;
    });
}
