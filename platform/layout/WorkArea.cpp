#include "platform/layout/WorkArea.h"

#include "platform/layout/FrameSettling.h"
#include "platform/layout/WindowPlacement.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <map>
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
        PlaceRectOf(area),
        size.x, size.y + decorations);
    window->Move(fitted.left, fitted.top);
}

PlaceRect PlaceRectOf(const wxRect& rect)
{
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

namespace {

// What this unit keeps of a top-level window: what its frame adds to its
// content as last drawn (the window manager's frame, a menu bar, a
// toolbar), and the rule that places it while its frame is being drawn,
// how far its place has settled and whether a run is on its way.
struct WindowRecord {
    wxWeakRef<wxWindow> alive;
    std::optional<wxSize> extras;
    // The client size it was made with, until it is first shown.
    std::optional<wxSize> made;
    bool shown = false;
    std::function<void()> place;
    FrameSettling settling;
    bool due = false;
    bool bound = false;
};

std::map<const wxWindow*, WindowRecord>& Records()
{
    static std::map<const wxWindow*, WindowRecord> records;
    return records;
}

// The window's record, a fresh one where the window is new (or a new one
// took the place in memory of one that is gone).
WindowRecord& RecordOf(wxWindow* window)
{
    std::map<const wxWindow*, WindowRecord>& records = Records();
    for (auto it = records.begin(); it != records.end();)
        it = it->second.alive ? std::next(it) : records.erase(it);
    WindowRecord& record = records[window];
    if (!record.alive)
        record.alive = window;
    return record;
}

// The record of a live window, where it has one.
WindowRecord* FoundRecordOf(const wxWindow* window)
{
    const auto found = Records().find(window);
    return found != Records().end() && found->second.alive.get() == window ? &found->second : nullptr;
}

// A window on the screen as the display has it now: the frame the window
// manager drew around it, and the window inside that frame.
struct DrawnWindow {
    wxRect frame;
    wxSize window;
};

// Whether a window manager frames the program's windows: a window it has
// not framed yet then stands on the screen bare for a moment.
bool WindowManagerFrames()
{
#ifdef GDK_WINDOWING_X11
    GdkScreen* screen = gdk_screen_get_default();
    if (screen && GDK_IS_X11_SCREEN(screen))
        return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"));
#endif
    return false;
}

GdkWindow* MappedWindowOf(const wxWindow* window)
{
    GtkWidget* widget = window->GetHandle();
    return widget && gtk_widget_get_mapped(widget) ? gtk_widget_get_window(widget) : nullptr;
}

// None while the window is not on the screen, or not yet in the frame the
// window manager draws for a window with a title bar (its place and size
// are then neither the ones given nor the ones it will have).
std::optional<DrawnWindow> DrawnNow(const wxWindow* window)
{
    GdkWindow* shown = MappedWindowOf(window);
    if (!shown)
        return std::nullopt;
    GdkRectangle frame{};
    gdk_window_get_frame_extents(shown, &frame);
    const wxSize inside(gdk_window_get_width(shown), gdk_window_get_height(shown));
    const bool bare = frame.width == inside.x && frame.height == inside.y;
    if (bare && window->HasFlag(wxCAPTION) && WindowManagerFrames())
        return std::nullopt;
    return DrawnWindow{{frame.x, frame.y, frame.width, frame.height}, inside};
}

// The window is on the screen in the frame the window manager drew, and wx
// counts that frame as its size.
bool FrameDrawn(const wxWindow* window)
{
    const std::optional<DrawnWindow> drawn = DrawnNow(window);
    return drawn && drawn->frame.GetSize() == window->GetSize();
}

// And it stands where it was put.
bool StandsWherePut(const wxWindow* window)
{
    const std::optional<DrawnWindow> drawn = DrawnNow(window);
    return drawn && drawn->frame == window->GetScreenRect();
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
    return drawn->frame.GetSize() - drawn->window;
}

} // namespace

wxRect FrameRectOf(const wxWindow* window)
{
    // Its place may still be on its way there: the place given counts.
    wxRect rect = window->GetScreenRect();
    if (FrameDrawn(window)) {
        // The toolkit forgets the window manager's part while the window is
        // hidden, and counts the bare window as its size until it is framed
        // again: what the frame adds is kept for then.
        RecordOf(const_cast<wxWindow*>(window)).extras = rect.GetSize() - window->GetClientSize();
        return rect;
    }
    const WindowRecord* record = FoundRecordOf(window);
    if (!DrawnNow(window) && record && record->extras)
        rect.SetSize(window->GetClientSize() + *record->extras);
    else
        rect.SetSize(rect.GetSize() + UncountedFrame(window));
    return rect;
}

// With its frame as drawn around it now: the toolkit measures what it holds
// (its menu bar, its toolbar). None (0) also for a size it has no minimum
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
        least.IncTo(wxSize(width, height) + drawn->frame.GetSize() - drawn->window);
    }
    return {least.x, least.y};
}

void PutFrame(wxWindow* window, const PlaceRect& place)
{
    const wxRect frame = FrameRectOf(window);
    // The window manager may have put the window elsewhere than it was
    // sent, and wx may not know.
    const std::optional<DrawnWindow> drawn = DrawnNow(window);
    const bool elsewhere = drawn && drawn->frame.GetPosition() != wxPoint(place.left, place.top);
    if (place.Width() != frame.width || place.Height() != frame.height) {
        const wxSize uncounted = frame.GetSize() - window->GetSize();
        window->SetSize(place.left, place.top, place.Width() - uncounted.x, place.Height() - uncounted.y);
    } else if (place.left != frame.x || place.top != frame.y || elsewhere) {
        window->Move(place.left, place.top);
    }
    // A window on its way to the screen tells the window manager where it
    // goes only where the toolkit was asked to move it, and wx does not ask
    // for the place it believes the window has (0,0 for a new one): the
    // window manager would put it where it likes, centred on its parent, over
    // the control window's STOP.
    GtkWidget* widget = window->GetHandle();
    if (widget && GTK_IS_WINDOW(widget) && !gtk_widget_get_mapped(widget))
        gtk_window_move(GTK_WINDOW(widget), place.left, place.top);
}

namespace {

// Runs the window's rule where it stands in its frame as drawn (and wx counts
// that frame): in between, its place and size are neither the ones it was
// given nor the ones it will have.
void SettleStep(wxWindow* window)
{
    WindowRecord* record = FoundRecordOf(window);
    if (!record)
        return;
    record->due = false;
    if (!record->settling.Due(FrameDrawn(window)))
        return;
    // The rule may place the window again: a copy runs.
    const std::function<void()> place = record->place;
    place();
    if ((record = FoundRecordOf(window)))
        record->settling.Ran(StandsWherePut(window));
}

// The window's frame may have changed: the step runs once the toolkit has
// taken the change in.
void NoteFrameChange(wxWindow* window)
{
    WindowRecord* record = FoundRecordOf(window);
    if (!record || record->settling.Settled() || record->due || window->IsBeingDeleted())
        return;
    record->due = true;
    window->CallAfter([window] { SettleStep(window); });
}

gboolean OnFrameNotice(GtkWidget*, GdkEvent*, gpointer window)
{
    NoteFrameChange(static_cast<wxWindow*>(window));
    return FALSE;
}

// The window manager mapped the window once it had placed it: what it did
// up to then has come in, and where the window stands now counts.
gboolean OnMapNotice(GtkWidget*, GdkEvent* event, gpointer window)
{
    if (WindowRecord* record = FoundRecordOf(static_cast<wxWindow*>(window)))
        record->settling.Mapped(event->type == GDK_MAP);
    NoteFrameChange(static_cast<wxWindow*>(window));
    return FALSE;
}

} // namespace

void NoteMadeSize(wxWindow* window)
{
    if (window->IsShown())
        return;
    WindowRecord& record = RecordOf(window);
    if (record.made || record.shown)
        return;
    record.made = window->GetClientSize();
    window->Bind(wxEVT_SHOW, [window](wxShowEvent& event) {
        event.Skip();
        WindowRecord* shown = event.IsShown() ? FoundRecordOf(window) : nullptr;
        if (shown) {
            shown->made.reset();
            shown->shown = true;
        }
    });
}

wxSize ComingUpClientSize(const wxWindow* window)
{
    const WindowRecord* record = FoundRecordOf(window);
    return record && record->made ? *record->made : window->GetClientSize();
}

void PlaceAsFramed(wxWindow* window, std::function<void()> place)
{
    NoteMadeSize(window);
    if (!MappedWindowOf(window) || FrameDrawn(window))
        place();
    WindowRecord& record = RecordOf(window);
    record.place = std::move(place);
    record.settling.Start(5);
    record.due = false;
    if (!record.bound) {
        record.bound = true;
        // A window framed already was mapped before; from here on the
        // window manager's map and unmap notices say it.
        record.settling.Mapped(FrameDrawn(window));
        g_signal_connect(window->GetHandle(), "map-event", G_CALLBACK(OnMapNotice), window);
        g_signal_connect(window->GetHandle(), "unmap-event", G_CALLBACK(OnMapNotice), window);
        // The window manager frames, moves and sizes the window in steps:
        // each may be the last.
        window->Bind(wxEVT_SIZE, [window](wxSizeEvent& event) {
            event.Skip();
            NoteFrameChange(window);
        });
        g_signal_connect(window->GetHandle(), "configure-event", G_CALLBACK(OnFrameNotice), window);
        g_signal_connect(window->GetHandle(), "property-notify-event", G_CALLBACK(OnFrameNotice), window);
    }
    NoteFrameChange(window);
}

void PlaceBeside(wxWindow* opener, wxWindow* opened, PairSide whole)
{
    const wxRect area = WorkAreaOf(opener);
    const wxRect left = FrameRectOf(opener);
    const wxRect right = FrameRectOf(opened);
    const PlaceSize least = LeastFrameSize(whole == PairSide::Left ? opened : opener);
    const PlacePair pair = PlaceSideBySide(PlaceRectOf(left), PlaceRectOf(right), PlaceRectOf(area), whole, least);
    PutFrame(opener, pair.left);
    PutFrame(opened, pair.right);
}

void ShowBeside(wxWindow* opener, wxWindow* opened, PairSide whole)
{
    if (!opened->IsShown())
        PlaceBeside(opener, opened, whole);
    opened->Show();
    // Where the frame then leaves the screen, the window manager would push
    // it back or cut it, out of line with the opener.
    PlaceAsFramed(opened, [opened, whole, from = wxWeakRef<wxWindow>(opener)] {
        if (from)
            PlaceBeside(from.get(), opened, whole);
    });
}
