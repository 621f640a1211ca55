#pragma once
// The window manager made late on purpose, as it is on a busy machine: its
// process (openbox announces its own on the root window) stopped the moment
// a chosen window is shown, so that the map, the frame and the placement of
// that window come only when it is let go again.

#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

// The window manager's process; 0 where none announced itself.
inline pid_t WindowManagerPid()
{
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    pid_t pid = 0;
    // A property of format 32 comes as longs.
    if (gdk_property_get(gdk_get_default_root_window(), gdk_atom_intern_static_string("_OPENBOX_PID"),
                         gdk_atom_intern_static_string("CARDINAL"), 0, sizeof(long), FALSE, &type, &format, &length,
                         &data) &&
        data && format == 32 && length >= static_cast<gint>(sizeof(long)))
        pid = static_cast<pid_t>(*reinterpret_cast<long*>(data));
    g_free(data);
    return pid;
}

// The state letter of a process as the kernel has it ('T' stopped, 'R'
// running, 'S' sleeping), '?' where it cannot be read.
inline char ProcessState(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name in parentheses may hold spaces: the state follows its end.
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() ? line[end + 2] : '?';
}

// What the window manager has put on a window: whether it took the window
// in (WM_STATE) and the frame it drew around it (_NET_FRAME_EXTENTS, left,
// right, top, bottom), for a test's failure to tell.
inline std::string WindowManagerMarks(GdkWindow* window)
{
    const auto property = [window](const char* name, GdkAtom type) {
        GdkAtom got = GDK_NONE;
        gint format = 0;
        gint length = 0;
        guchar* data = nullptr;
        std::vector<long> values;
        // The length asked for counts 32-bit units as four bytes each.
        if (gdk_property_get(window, gdk_atom_intern(name, FALSE), type, 0, 16, FALSE, &got, &format, &length,
                             &data) &&
            data && format == 32)
            values.assign(reinterpret_cast<long*>(data),
                          reinterpret_cast<long*>(data) + length / static_cast<gint>(sizeof(long)));
        g_free(data);
        return values;
    };
    const std::vector<long> state = property("WM_STATE", gdk_atom_intern("WM_STATE", FALSE));
    const std::vector<long> extents = property("_NET_FRAME_EXTENTS", gdk_atom_intern_static_string("CARDINAL"));
    std::string marks = state.empty() ? "no WM_STATE" : "WM_STATE " + std::to_string(state[0]);
    marks += extents.size() == 4 ? ", frame extents " + std::to_string(extents[0]) + "," + std::to_string(extents[1]) +
                                       "," + std::to_string(extents[2]) + "," + std::to_string(extents[3])
                                 : ", no frame extents";
    return marks;
}

// When the window manager stops: as the window is shown (before it has
// heard of it), or at the first notice it sends about the window (in the
// middle of framing and placing it).
enum class LateFrom { Shown, FirstNotice };

// Stops the window manager for `hold` as the first window that `chosen`
// picks is shown (or at its first notice); once only. It is let go by a
// thread of its own: stopped while it holds the X server to itself, it
// would leave every call of ours to the server waiting.
class LateWindowManager : public wxEventFilter {
public:
    LateWindowManager(LateFrom from, std::chrono::milliseconds hold, std::function<bool(wxWindow*)> chosen)
        : m_from(from)
        , m_hold(hold)
        , m_chosen(std::move(chosen))
        , m_pid(WindowManagerPid())
    {
        wxEvtHandler::AddFilter(this);
    }
    ~LateWindowManager() override
    {
        wxEvtHandler::RemoveFilter(this);
        if (m_notice)
            g_signal_handler_disconnect(m_noticed, m_notice);
        if (m_holding.joinable())
            m_holding.join();
    }
    LateWindowManager(const LateWindowManager&) = delete;
    LateWindowManager& operator=(const LateWindowManager&) = delete;

    // It was stopped, and has been let go again.
    bool HeldAndLetGo() const { return m_letGo; }

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_SHOW && !m_used && m_pid > 0 &&
            static_cast<wxShowEvent&>(event).IsShown()) {
            auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            if (window && window->IsTopLevel() && m_chosen(window)) {
                m_used = true;
                if (m_from == LateFrom::Shown) {
                    Stop();
                } else {
                    m_noticed = window->GetHandle();
                    m_notice = g_signal_connect(m_noticed, "configure-event", G_CALLBACK(OnNotice), this);
                }
            }
        }
        return Event_Skip;
    }

private:
    void Stop()
    {
        if (kill(m_pid, SIGSTOP) != 0)
            return;
        m_holding = std::thread([this] {
            std::this_thread::sleep_for(m_hold);
            // Let go means running again: the stop may still be on its way
            // on a busy machine, so the window manager is seen to run.
            for (int tries = 0; tries < 100; ++tries) {
                kill(m_pid, SIGCONT);
                if (ProcessState(m_pid) != 'T')
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            m_letGo = true;
        });
    }
    static gboolean OnNotice(GtkWidget* widget, GdkEvent*, gpointer self)
    {
        auto* late = static_cast<LateWindowManager*>(self);
        g_signal_handler_disconnect(widget, late->m_notice);
        late->m_notice = 0;
        late->Stop();
        return FALSE;
    }

    LateFrom m_from;
    std::chrono::milliseconds m_hold;
    std::function<bool(wxWindow*)> m_chosen;
    pid_t m_pid = 0;
    bool m_used = false;
    gulong m_notice = 0;
    GtkWidget* m_noticed = nullptr;
    std::thread m_holding;
    std::atomic<bool> m_letGo{false};
};
