#include "platform/ScrollBars.h"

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

} // namespace

void ScrollIntoView(wxWindow* inside, const wxRect& rect)
{
    wxWindow* scrolled = inside->GetParent();
    wxScrollHelper* scroller = nullptr;
    wxPoint at = rect.GetPosition() + inside->GetPosition();
    while (scrolled && !scrolled->IsTopLevel() && !(scroller = dynamic_cast<wxScrollHelper*>(scrolled))) {
        at += scrolled->GetPosition();
        scrolled = scrolled->GetParent();
    }
    if (!scroller)
        return;
    // Children's positions are where scrolling has moved them.
    at = scroller->CalcUnscrolledPosition(at);
    const wxPoint shown = scroller->CalcUnscrolledPosition(wxPoint(0, 0));
    const wxSize view = scrolled->GetClientSize();
    int stepX = 0;
    int stepY = 0;
    scroller->GetScrollPixelsPerUnit(&stepX, &stepY);
    const int x = StepToShow(at.x, rect.width, shown.x, view.x, stepX);
    const int y = StepToShow(at.y, rect.height, shown.y, view.y, stepY);
    if (x >= 0 || y >= 0)
        scroller->Scroll(x, y);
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
