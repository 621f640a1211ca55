/*
 * Each CNestedLoopOf lists itself in a global vector for its lifetime, innermost last.
 * EndNestedLoopsOf walks a snapshot latest first and ends those whose window matches. End runs the
 * end callback at most once.
 */
#include "platform/windows/ModalChildren.h"

#include <algorithm>
#include <vector>

namespace {

// Innermost last.
std::vector<CNestedLoopOf*> g_loops;

} // namespace

CNestedLoopOf::CNestedLoopOf(wxWindow* window, std::function<void()> end)
    : m_window(window), m_end(std::move(end))
{
    g_loops.push_back(this);
}

CNestedLoopOf::~CNestedLoopOf()
{
    g_loops.erase(std::remove(g_loops.begin(), g_loops.end(), this), g_loops.end());
}

void CNestedLoopOf::End()
{
    if (!m_ended && m_end) {
        m_ended = true;
        m_end();
    }
}

void EndNestedLoopsOf(const std::function<bool(const wxWindow*)>& belongs)
{
    // A snapshot, because an end callback may destroy loops; the find skips any that left the list
    // meanwhile.
    const std::vector<CNestedLoopOf*> loops = g_loops;
    for (auto it = loops.rbegin(); it != loops.rend(); ++it)
        if (std::find(g_loops.begin(), g_loops.end(), *it) != g_loops.end() && belongs((*it)->Window()))
            (*it)->End();
}
