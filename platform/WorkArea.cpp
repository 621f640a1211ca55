#include "platform/WorkArea.h"

#include "platform/WindowPlacement.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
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

// The size of the frame the window manager drew around the window, once the
// window is on the screen.
std::optional<wxSize> DrawnFrameSize(const wxWindow* window)
{
    GtkWidget* widget = window->GetHandle();
    GdkWindow* shown = widget && gtk_widget_get_mapped(widget) ? gtk_widget_get_window(widget) : nullptr;
    if (!shown)
        return std::nullopt;
    GdkRectangle frame{};
    gdk_window_get_frame_extents(shown, &frame);
    return wxSize(frame.width, frame.height);
}

// The window is on the screen in the frame the window manager drew, and wx
// counts that frame as its size.
bool FrameDrawn(const wxWindow* window)
{
    return DrawnFrameSize(window) == window->GetSize();
}

} // namespace

wxRect FrameRectOf(const wxWindow* window)
{
    wxRect rect = window->GetScreenRect();
    // Before the window manager has said how wide its frame is, wx counts the
    // window without it; the frame as drawn is then larger. (A window just
    // mapped may not have its frame yet: wx's size stands until it has.) Its
    // place may still be on its way there: the place given counts.
    if (const std::optional<wxSize> frame = DrawnFrameSize(window))
        rect.SetSize(wxSize(std::max(rect.width, frame->x), std::max(rect.height, frame->y)));
    return rect;
}

void PlaceBeside(wxWindow* opener, wxWindow* opened, PairSide whole)
{
    const wxRect area = WorkAreaOf(opener);
    const wxRect left = FrameRectOf(opener);
    const wxRect right = FrameRectOf(opened);
    // The frame's part that is not the window's own size as wx counts it.
    const wxSize frameMore = right.GetSize() - opened->GetSize();
    const int minWidth = opened->HasFlag(wxRESIZE_BORDER) ? opened->GetMinSize().x + frameMore.x : right.width;
    const PlacePair pair = PlaceSideBySide(ToPlace(left), ToPlace(right), ToPlace(area), whole, minWidth);
    if (pair.left.left != left.x || pair.left.top != left.y)
        opener->Move(pair.left.left, pair.left.top);
    if (pair.right.Width() != right.width)
        opened->SetSize(pair.right.left, pair.right.top, pair.right.Width() - frameMore.x, wxDefaultCoord,
                        wxSIZE_USE_EXISTING);
    else
        opened->Move(pair.right.left, pair.right.top);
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
    // how wide its frame is, and a menu bar takes its height only then: the
    // frame grows around the same content after this (where it then leaves
    // the screen, it is pushed back, out of line with the opener). The pair
    // is placed again as it grows, until the content changes size (the user
    // resizes it) or the frame is as drawn.
    auto settling = std::make_shared<bool>(true);
    const wxSize content = opened->GetClientSize();
    opened->Bind(wxEVT_SIZE, [settling, content, opened, whole, from = wxWeakRef<wxWindow>(opener)](wxSizeEvent& event) {
        event.Skip();
        if (!*settling)
            return;
        if (!from || opened->GetClientSize() != content) {
            *settling = false;
            return;
        }
        PlaceBeside(from.get(), opened, whole);
        *settling = !FrameDrawn(opened);
    });
}
