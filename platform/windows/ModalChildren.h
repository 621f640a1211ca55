#pragma once
// The nested loops a window runs that are no dialogs (a popup menu's): the
// close of the window ends them, as Esc would (WindowClose.h).

#include "platform/windows/BoxOwnerCloseBox.h"
#include "platform/windows/WindowWork.h"

#include <functional>

class wxWindow;

// While one lives, window runs a nested loop that is no dialog; end() ends
// it, as Esc would.
class CNestedLoopOf {
public:
    CNestedLoopOf(wxWindow* window, std::function<void()> end);
    ~CNestedLoopOf();
    CNestedLoopOf(const CNestedLoopOf&) = delete;
    CNestedLoopOf& operator=(const CNestedLoopOf&) = delete;

    wxWindow* Window() const { return m_window; }
    void End();

private:
    wxWindow* m_window;
    std::function<void()> m_end;
    bool m_ended = false;
    // The window's close box works meanwhile (a popup menu's grab holds the
    // request back as a box's does).
    CBoxOwnerCloseBox m_closeBox;
    // What runs in the loop is nobody's work until a handler says whose.
    CWindowWork m_nobodys{ nullptr };
};

// Ends the nested loops of the windows that belongs(window) says yes to, the
// latest first.
void EndNestedLoopsOf(const std::function<bool(const wxWindow*)>& belongs);
