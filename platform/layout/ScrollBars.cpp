#include "platform/layout/ScrollBars.h"

#include <gtk/gtk.h>
#include <wx/scrolwin.h>
#include <wx/window.h>

#include <algorithm>

void KeepScrollBarsOffContent(wxWindow* scrolled)
{
    if (GtkWidget* widget = scrolled->GetHandle(); widget && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
}

namespace {

// The scroll position, in steps, that shows from..from+length in a view of
// that size now showing shown..shown+view; -1 where it is in view already or
// the axis does not scroll. Where it does not fit, its start is shown.
int StepToShow(int from, int length, int shown, int view, int step)
{
    if (step <= 0)
        return -1;
    from = std::max(0, from);
    if (from < shown)
        return from / step;
    if (from + length > shown + view)
        return std::min(from, from + length - view + step - 1) / step;
    return -1;
}

// Where rect (in inside's client coordinates) lies in the nearest scrolled
// window that holds inside, and what that window shows now, all in its
// unscrolled coordinates; no scroller where nothing scrolls inside.
struct ViewOf {
    wxScrollHelper* scroller = nullptr;
    wxPoint at;    // rect's top left
    wxPoint shown; // the view's top left
    wxSize view;
    int stepX = 0;
    int stepY = 0;
};

ViewOf FindViewOf(wxWindow* inside, const wxRect& rect)
{
    ViewOf found;
    wxWindow* scrolled = inside->GetParent();
    wxPoint at = rect.GetPosition() + inside->GetPosition();
    while (scrolled && !scrolled->IsTopLevel() && !(found.scroller = dynamic_cast<wxScrollHelper*>(scrolled))) {
        at += scrolled->GetPosition();
        scrolled = scrolled->GetParent();
    }
    if (!found.scroller)
        return found;
    // Children's positions are where scrolling has moved them.
    found.at = found.scroller->CalcUnscrolledPosition(at);
    found.shown = found.scroller->CalcUnscrolledPosition(wxPoint(0, 0));
    found.view = scrolled->GetClientSize();
    found.scroller->GetScrollPixelsPerUnit(&found.stepX, &found.stepY);
    return found;
}

// Whether from..from+length lies in a view now showing shown..shown+view, or
// the axis does not scroll.
bool Shows(int from, int length, int shown, int view, int step)
{
    return step <= 0 || (from >= shown && from + length <= shown + view);
}

} // namespace

void ScrollIntoView(wxWindow* inside, const wxRect& rect)
{
    const ViewOf found = FindViewOf(inside, rect);
    if (!found.scroller)
        return;
    const int x = StepToShow(found.at.x, rect.width, found.shown.x, found.view.x, found.stepX);
    const int y = StepToShow(found.at.y, rect.height, found.shown.y, found.view.y, found.stepY);
    if (x >= 0 || y >= 0)
        found.scroller->Scroll(x, y);
}

bool ShownInView(wxWindow* inside, const wxRect& rect)
{
    const ViewOf found = FindViewOf(inside, rect);
    return !found.scroller || (Shows(found.at.x, rect.width, found.shown.x, found.view.x, found.stepX) &&
                               Shows(found.at.y, rect.height, found.shown.y, found.view.y, found.stepY));
}

bool ScrolledBackBySize(wxWindow* scrolled, const wxScrollWinEvent& event)
{
    auto* scroller = dynamic_cast<wxScrollHelper*>(scrolled);
    if (!scroller)
        return false;
    // Only a range that shrank under the position leaves it beyond the last
    // one: no move of the user's arrives there from further on.
    const int orient = event.GetOrientation();
    const int last = std::max(0, scrolled->GetScrollRange(orient) - scrolled->GetScrollThumb(orient));
    const wxPoint was = scroller->GetViewStart();
    return event.GetPosition() == last && (orient == wxHORIZONTAL ? was.x : was.y) > last;
}
