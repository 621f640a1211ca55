#include "platform/layout/KeptClear.h"

#include "platform/layout/ClearPlacement.h"
#include "platform/layout/KeptControls.h"
#include "platform/layout/WorkArea.h"

#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>

namespace {

PlaceRect Centred(const wxSize& size, const wxRect& over)
{
    const int left = over.x + (over.width - size.x) / 2;
    const int top = over.y + (over.height - size.y) / 2;
    return {left, top, left + size.x, top + size.y};
}

// A window other than `opened` that the holder opened is up: moved, the
// holder would go under it.
bool OtherOpenedShown(const wxWindow* holder, const wxWindow* opened)
{
    for (const wxWindow* child : holder->GetChildren())
        if (child != opened && child->IsTopLevel() && child->IsShown())
            return true;
    return false;
}

} // namespace

void ShowInRoomOf(wxWindow* holder, wxWindow* opened)
{
    // The first time, it comes up at the size it was made with, whatever
    // fitted it since to the room there was then (the recorder centres
    // itself clear of the holder as it is made).
    NoteMadeSize(opened);
    const wxSize client = ComingUpClientSize(opened);
    const auto frameSize = [opened, client] {
        return client + FrameRectOf(opened).GetSize() - opened->GetClientSize();
    };
    const wxRect frame = FrameRectOf(holder);
    const wxSize size = frameSize();
    // The room is made for the widest window the holder opens there, so
    // that it is the same whichever of them opens first.
    const int widest = std::max(RoomWidthFor(holder), size.x);
    const RoomBeside room =
        MakeRoomBeside(PlaceRectOf(frame), {0, 0, widest, size.y}, PlaceRectOf(WorkAreaOf(holder)),
                       MayStillMove(holder) && !OtherOpenedShown(holder, opened));
    if (room.opener != PlaceRectOf(frame)) {
        holder->Move(room.opener.left, room.opener.top);
        MarkMoved(holder);
    }
    // The side chosen holds while the frame is drawn; the frame around the
    // window, and so the place it needs, may change meanwhile.
    const bool onRight = room.wanted.left >= room.opener.right;
    const auto place = [opened, onRight, frameSize, by = wxWeakRef<wxWindow>(holder)] {
        if (!by)
            return;
        const wxRect beside = FrameRectOf(by.get());
        const wxSize size = frameSize();
        const int left = onRight ? beside.GetRight() + 1 : beside.x - size.x;
        const PlaceRect wanted{left, beside.y, left + size.x, beside.y + size.y};
        PutFrame(opened, PlaceClear(wanted, PlaceRectOf(WorkAreaOf(by.get())), KeptRectsFor(opened),
                                    LeastFrameSize(opened)));
    };
    if (!opened->IsShown())
        place();
    opened->Show();
    PlaceAsFramed(opened, place);
}

void OpenClearOfKeptControls(wxWindow* dialog)
{
    PlaceAsFramed(dialog, [dialog] {
        const KeptRects kept = KeptRectsFor(dialog);
        if (kept.windows.empty())
            return;
        wxWindow* parent = dialog->GetParent() ? wxGetTopLevelParent(dialog->GetParent()) : nullptr;
        const wxRect area = WorkAreaOf(parent ? parent : dialog);
        const wxRect over = parent ? FrameRectOf(parent) : area;
        const PlaceRect wanted = Centred(FrameRectOf(dialog).GetSize(), over);
        PutFrame(dialog, PlaceClear(wanted, PlaceRectOf(area), kept, LeastFrameSize(dialog)));
    });
}

void ResizeClearOfKept(wxWindow* window, const wxSize& size)
{
    if (KeepsControlsUncovered(window) || !window->IsShown()) {
        window->SetSize(size);
        return;
    }
    const wxRect frame = FrameRectOf(window);
    const wxSize grown = size + frame.GetSize() - window->GetSize();
    const PlaceRect wanted{frame.x, frame.y, frame.x + grown.x, frame.y + grown.y};
    PutFrame(window, PlaceClear(wanted, PlaceRectOf(WorkAreaOf(window)), KeptRectsFor(window), {grown.x, grown.y}));
}

void CentreInWorkArea(wxWindow* window, wxWindow* over)
{
    // Its content at the size it was made with; the frame around it is
    // measured anew each time, as drawn once it is.
    const wxSize client = window->GetClientSize();
    PlaceAsFramed(window, [window, client, from = wxWeakRef<wxWindow>(over)] {
        const wxRect area = WorkAreaOf(from ? from.get() : window);
        const wxSize frame = client + FrameRectOf(window).GetSize() - window->GetClientSize();
        const PlaceSize least = LeastFrameSize(window);
        PutFrame(window, PlaceClear(Centred(frame, area), PlaceRectOf(area), KeptRectsFor(window), least));
    });
}
