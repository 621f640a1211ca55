#include "platform/windows/WindowWork.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace {

struct WorkEntry {
    unsigned long long id = 0;
    // Compared only, never called: the window may be on its way out.
    const wxWindow* window = nullptr;
    bool ownsItsBoxes = false;
};

// Never destroyed: scopes held by objects of static life (a dialog's entry
// in the list of running dialogs at exit) may close after it would be.
std::vector<WorkEntry>& Stack()
{
    static auto* stack = new std::vector<WorkEntry>;
    return *stack;
}

std::function<void()>& EndedListener()
{
    static auto* listener = new std::function<void()>;
    return *listener;
}

const wxWindow* TopLevelOf(wxWindow* window)
{
    if (!window)
        return nullptr;
    wxWindow* top = wxGetTopLevelParent(window);
    return top ? top : window;
}

} // namespace

CWindowWork::CWindowWork(wxWindow* window, bool ownsItsBoxes)
{
    static unsigned long long lastId = 0;
    m_id = ++lastId;
    Stack().push_back({ m_id, TopLevelOf(window), ownsItsBoxes && window });
}

CWindowWork::~CWindowWork()
{
    // Its own entry, the innermost but for a scope held by an object that
    // went out of turn (a dialog deleted while its loop ran).
    std::vector<WorkEntry>& stack = Stack();
    auto it = std::find_if(stack.rbegin(), stack.rend(), [this](const WorkEntry& entry) { return entry.id == m_id; });
    if (it == stack.rend())
        return;
    const bool somebodys = it->window != nullptr;
    stack.erase(std::next(it).base());
    if (somebodys && EndedListener())
        EndedListener()();
}

wxWindow* CurrentWorkWindow()
{
    const std::vector<WorkEntry>& stack = Stack();
    return stack.empty() ? nullptr : const_cast<wxWindow*>(stack.back().window);
}

bool CurrentWorkOwnsItsBoxes()
{
    const std::vector<WorkEntry>& stack = Stack();
    return !stack.empty() && stack.back().ownsItsBoxes;
}

bool AnyWorkOnStack(const std::function<bool(const wxWindow*)>& belongs)
{
    for (const WorkEntry& entry : Stack())
        if (entry.window && belongs(entry.window))
            return true;
    return false;
}

void SetWorkEndedListener(std::function<void()> listener)
{
    EndedListener() = std::move(listener);
}
