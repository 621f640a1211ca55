#include "platform/windows/WindowClose.h"

#include "platform/windows/BoxOwnerCloseBox.h"
#include "platform/windows/ModalChildren.h"
#include "platform/windows/RunningModals.h"
#include "platform/windows/WindowModal.h"
#include "platform/windows/WindowWithin.h"
#include "platform/windows/WindowWork.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace {

struct ClosedWindow {
    wxWeakRef<wxWindow> window;
    CloseKind kind;
};

// A window closed for good, waiting for its work (and that of the windows it
// opened) to leave the stack.
struct PendingDelete {
    wxWeakRef<wxWindow> window;
    // Compared with the stack only.
    std::vector<const wxWindow*> family;
};

std::vector<ClosedWindow> g_closed;
std::vector<PendingDelete> g_pending;
std::vector<const wxWindow*> g_held;
bool g_checkPosted = false;

// window and every window it opened, at any depth: the top-level windows
// whose owner chain leads to it, and the modal dialogs running over them
// (a file chooser is not among the top-level windows).
std::vector<wxWindow*> FamilyOf(wxWindow* window)
{
    std::vector<wxWindow*> family{ window };
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext())
        if (node->GetData() != window && IsWithin(node->GetData(), window))
            family.push_back(node->GetData());
    for (wxDialog* dialog : RunningModalDialogs())
        if (std::find(family.begin(), family.end(), dialog) == family.end() && IsWithin(dialog, window))
            family.push_back(dialog);
    return family;
}

bool InFamily(const std::vector<const wxWindow*>& family, const wxWindow* window)
{
    return std::find(family.begin(), family.end(), window) != family.end();
}

// Ends, the latest first, as Esc would: the dialogs and choosers running over
// the family, and the menus its windows run. Boxes end as their owner hides.
void EndLoopsOf(const std::vector<const wxWindow*>& family)
{
    const std::vector<wxDialog*> running = RunningModalDialogs();
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        wxDialog* dialog = *it;
        if (!InFamily(family, dialog) && !(dialog->GetParent() && InFamily(family, dialog->GetParent())))
            continue;
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    }
    EndNestedLoopsOf([&family](const wxWindow* window) { return InFamily(family, window); });
}

void DeleteThoseWhoseWorkEnded()
{
    g_checkPosted = false;
    const std::vector<PendingDelete> pending = g_pending;
    for (const PendingDelete& entry : pending) {
        wxWindow* window = entry.window.get();
        const bool held = window && std::find(g_held.begin(), g_held.end(), window) != g_held.end();
        const bool waits = window && !held
            && AnyWorkOnStack([&entry](const wxWindow* working) { return InFamily(entry.family, working); });
        if (waits)
            continue;
        std::erase_if(g_pending, [window](const PendingDelete& other) { return other.window.get() == window; });
        if (window && !held && !window->IsBeingDeleted())
            window->Destroy();
    }
}

// Looks again once the event loop has the window thread: never from inside
// the handler whose scope just closed (its window may still be in use there).
void LookAgainSoon()
{
    if (g_pending.empty() || g_checkPosted || !wxTheApp)
        return;
    g_checkPosted = true;
    wxTheApp->CallAfter([] { DeleteThoseWhoseWorkEnded(); });
}

void Mark(wxWindow* window, CloseKind kind)
{
    std::erase_if(g_closed, [window](const ClosedWindow& entry) { return !entry.window || entry.window == window; });
    g_closed.push_back({ window, kind });
}

// The live windows window opened itself (not those they opened in turn).
std::vector<wxWindow*> LiveWindowsOpenedBy(wxWindow* window, const std::vector<wxWindow*>& family)
{
    std::vector<wxWindow*> opened;
    for (wxWindow* member : family)
        if (member != window && member->GetParent() == window && MarkedForCloseUnderBoxes(member))
            opened.push_back(member);
    return opened;
}

void DeleteOnceWorkEnded(wxWindow* window)
{
    PendingDelete entry{ window, {} };
    for (wxWindow* member : FamilyOf(window))
        entry.family.push_back(member);
    g_pending.push_back(std::move(entry));
}

} // namespace

void CloseWindow(wxWindow* window, CloseKind kind)
{
    if (!window || window->IsBeingDeleted())
        return;
    SetWorkEndedListener(LookAgainSoon);
    // Its boxes and dialogs first, unanswered: hidden with their window, a
    // dialog would answer Cancel.
    DropWindowModalsOver([window](const wxWindow* over) { return IsWithin(over, window); });
    const std::vector<wxWindow*> family = FamilyOf(window);
    const std::vector<const wxWindow*> members(family.begin(), family.end());
    // Off the screen at once, polling stopped.
    const std::vector<wxDialog*> running = RunningModalDialogs();
    for (wxWindow* member : family)
        if (std::find(running.begin(), running.end(), member) == running.end() && member->IsShown())
            member->Hide();
    // Marked once hidden: a window kept for its opener counts as open
    // again when it is next shown.
    for (wxWindow* member : family)
        Mark(member, member == window ? kind : CloseKind::ForGood);
    EndLoopsOf(members);
    if (kind == CloseKind::ForGood) {
        DeleteOnceWorkEnded(window);
    } else {
        for (wxWindow* opened : LiveWindowsOpenedBy(window, family))
            DeleteOnceWorkEnded(opened);
    }
    LookAgainSoon();
}

bool IsWindowClosed(const wxWindow* window)
{
    std::erase_if(g_closed, [](const ClosedWindow& entry) { return !entry.window; });
    for (const wxWindow* up = window; up; up = up->GetParent()) {
        auto it = std::find_if(g_closed.begin(), g_closed.end(),
                               [up](const ClosedWindow& entry) { return entry.window.get() == up; });
        if (it == g_closed.end())
            continue;
        // A window kept for its opener is open again once shown.
        if (it->kind == CloseKind::KeptHidden && up->IsShown()) {
            g_closed.erase(it);
            continue;
        }
        return true;
    }
    return false;
}

CWindowHeld::CWindowHeld(wxWindow* window)
    : m_window(window)
{
    g_held.push_back(window);
}

CWindowHeld::~CWindowHeld()
{
    auto it = std::find(g_held.begin(), g_held.end(), m_window);
    if (it != g_held.end())
        g_held.erase(it);
}
