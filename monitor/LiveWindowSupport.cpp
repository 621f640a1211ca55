/*
 * Helpers shared by the live windows: building a station choice and reading its selection back,
 * and creating the red link-gone and link-failed lines, which start hidden and are marked as
 * notifications so a screen reader announces them. Refit grows a window to its sizer's minimum
 * before laying it out. The remaining helpers set accessible text only on change, name controls
 * from labels, order tab stops and show a reply's message box.
 */
#include "monitor/LiveWindowSupport.h"

#include "platform/a11y/Accessibility.h"
#include "platform/a11y/Accessible.h"
#include "platform/layout/KeptClear.h"
#include "platform/windows/MessageBox.h"
#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

wxChoice* CreateStationChoice(wxWindow* parent, int id, const std::vector<int>& stations, int index)
{
    auto* choice = new wxChoice(parent, id);
    for (int station : stations)
        choice->Append(wxString::Format("%d", station));
    // An out-of-range index falls back to the first station; an empty list leaves nothing
    // selected, so SelectedStation then returns 0.
    if (index >= 0 && index < static_cast<int>(stations.size()))
        choice->SetSelection(index);
    else if (!stations.empty())
        choice->SetSelection(0);
    return choice;
}

int SelectedStation(const wxChoice* choice, const std::vector<int>& stations)
{
    const int index = choice->GetSelection();
    // No selection gives -1 from GetSelection, which fails the range check and yields 0.
    return index >= 0 && index < static_cast<int>(stations.size()) ? stations[index] : 0;
}

wxStaticText* CreateLinkGoneLine(wxWindow* parent)
{
    auto* line = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(LoadResString(IDS_NOT_CONNECTED)));
    line->SetForegroundColour(*wxRED);
    line->Hide();
    // A reader says it as it appears, wherever the focus is.
    SetAccessibleRole(line, AccessibleRole::Notification);
    return line;
}

void Refit(wxWindow* window)
{
    if (wxSizer* sizer = window->GetSizer()) {
        wxSize client = window->GetClientSize();
        // IncTo only grows, so the window never shrinks: client 300x200 with sizer minimum 280x240
        // becomes 300x240, and the window grows by 0x40.
        client.IncTo(sizer->GetMinSize());
        if (client != window->GetClientSize())
            ResizeClearOfKept(window, window->GetSize() + client - window->GetClientSize());
    }
    window->Layout();
}

void ShowLiveMessage(const LiveReply& reply)
{
    ShowLiveMessage(reply.messageId);
}

void ShowLiveMessage(unsigned messageId)
{
    // Id 0 means the reply carries no message, so nothing is shown.
    if (messageId != 0)
        AfxMessageBox(messageId);
}

void SetAccessibleTextIfChanged(wxWindow* window, const wxString& name, const wxString& description)
{
    if (GetAccessibleName(window) != name)
        SetAccessibleName(window, name);
    if (GetAccessibleDescription(window) != description)
        SetAccessibleDescription(window, description);
}

void NameByLabel(wxWindow* control, const wxString& label)
{
    wxString name = wxStripMenuCodes(label);
    // Trimming before and after dropping the colon handles both a space after it and a space
    // before it.
    name.Trim();
    if (name.EndsWith(":"))
        name.RemoveLast();
    name.Trim();
    SetAccessibleName(control, name);
}

void FollowScreenInTabOrder(std::initializer_list<wxWindow*> windows)
{
    wxWindow* previous = nullptr;
    for (wxWindow* window : windows) {
        // Null entries are skipped; the next window goes after the last non-null one.
        if (previous && window)
            window->MoveAfterInTabOrder(previous);
        if (window)
            previous = window;
    }
}

wxStaticText* CreateLinkFailedLine(wxWindow* parent)
{
    auto* line = new wxStaticText(parent, wxID_ANY, "");
    line->SetForegroundColour(*wxRED);
    line->Hide();
    SetAccessibleRole(line, AccessibleRole::Notification);
    return line;
}

bool ShowLinkFailed(wxStaticText* line, int messageId, int wrapWidth)
{
    const bool wasShown = line->IsShown();
    if (messageId < 0) {
        line->Hide();
        return wasShown;
    }
    // Id 0 gives an empty reason.
    const std::string reason = messageId > 0 ? LoadResString(static_cast<unsigned>(messageId)) : std::string();
    const wxString text = wxString::FromUTF8(FormatResString(IDS_LIVE_LINK_FAILED, reason.c_str()));
    // A wrapped line holds line breaks where the text has spaces.
    wxString shown = line->GetLabel();
    // Without undoing the wrap's line breaks, every call would see a change and set and wrap the
    // label again.
    shown.Replace("\n", " ");
    const bool changed = shown != text;
    if (changed) {
        line->SetLabel(text);
        if (wrapWidth > 0)
            line->Wrap(wrapWidth);
    }
    line->Show();
    // True when the text changed or the line has just appeared.
    return changed || !wasShown;
}
