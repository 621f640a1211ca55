#pragma once
// Input that arrives while the window thread waits in a loop of the
// program's own (a modal window, a box, a wait for the link): each step runs
// on a tick of a timer, inside whatever loop runs then.

#include <wx/timer.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// Steps run one a tick of a 10 ms timer; a step returns true when it is done.
class TimerScript {
public:
    explicit TimerScript(std::vector<std::function<bool()>> steps) : m_steps(std::move(steps))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); });
        m_timer.Start(10);
    }
    ~TimerScript() { m_timer.Stop(); }
    bool Finished() const { return m_next == m_steps.size(); }
    std::size_t Reached() const { return m_next; }

private:
    void OnTick()
    {
        // A step may wait in a loop of its own: no step begins meanwhile.
        if (m_inStep || Finished())
            return;
        m_inStep = true;
        if (m_steps[m_next]())
            ++m_next;
        m_inStep = false;
    }

    std::vector<std::function<bool()>> m_steps;
    std::size_t m_next = 0;
    bool m_inStep = false;
    wxTimer m_timer;
};
