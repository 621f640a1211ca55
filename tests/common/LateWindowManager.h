#pragma once
// The window manager made late on purpose, as it is on a busy machine: its
// process (openbox announces its own on the root window) stopped the moment
// a chosen window is shown, so that the map, the frame and the placement of
// that window come only when it is let go again.

#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

#include <csignal>
#include <functional>
#include <sys/types.h>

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

// When the window manager stops: as the window is shown (before it has
// heard of it), or at the first notice it sends about the window (in the
// middle of framing and placing it).
enum class LateFrom { Shown, FirstNotice };

// Stops the window manager as the first window that `chosen` picks is shown
// (or at its first notice), until Resume() or the end of the hold; once only.
class LateWindowManager : public wxEventFilter {
public:
    LateWindowManager(LateFrom from, std::function<bool(wxWindow*)> chosen)
        : m_from(from)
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
        Resume();
    }
    LateWindowManager(const LateWindowManager&) = delete;
    LateWindowManager& operator=(const LateWindowManager&) = delete;

    bool Found() const { return m_pid > 0; }
    bool Stopped() const { return m_stopped; }
    void Resume()
    {
        if (m_stopped)
            kill(m_pid, SIGCONT);
        m_stopped = false;
    }

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_SHOW && !m_used && m_pid > 0 &&
            static_cast<wxShowEvent&>(event).IsShown()) {
            auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            if (window && window->IsTopLevel() && m_chosen(window)) {
                m_used = true;
                if (m_from == LateFrom::Shown)
                    Stop();
                else
                    m_notice = g_signal_connect(window->GetHandle(), "configure-event", G_CALLBACK(OnNotice), this);
                m_noticed = window->GetHandle();
            }
        }
        return Event_Skip;
    }

private:
    void Stop() { m_stopped = kill(m_pid, SIGSTOP) == 0; }
    static gboolean OnNotice(GtkWidget* widget, GdkEvent*, gpointer self)
    {
        auto* late = static_cast<LateWindowManager*>(self);
        g_signal_handler_disconnect(widget, late->m_notice);
        late->m_notice = 0;
        late->Stop();
        return FALSE;
    }

    LateFrom m_from;
    gulong m_notice = 0;
    GtkWidget* m_noticed = nullptr;
    std::function<bool(wxWindow*)> m_chosen;
    pid_t m_pid = 0;
    bool m_stopped = false;
    bool m_used = false;
};
