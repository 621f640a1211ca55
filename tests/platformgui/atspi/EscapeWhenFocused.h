#pragma once
// Presses Escape on the keyboard, as a user does, once a window that match
// picks (the toolkit's own windows among them) is shown and has the focus:
// the window's own loop ends it. A window that never gets the focus is
// closed after a while, and the test says so.

#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <functional>
#include <string>

class EscapeWhenFocused {
public:
    explicit EscapeWhenFocused(std::function<bool(GtkWindow*)> match) : m_match(std::move(match))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        m_timer.Start(100);
    }

    bool Pressed() const { return m_pressed; }
    const std::string& Title() const { return m_title; }

private:
    void Look()
    {
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next) {
            GtkWindow* window = GTK_WINDOW(item->data);
            if (!gtk_widget_get_mapped(GTK_WIDGET(window)) || !m_match(window))
                continue;
            const char* title = gtk_window_get_title(window);
            m_title = title ? title : "";
            if (gtk_window_is_active(window)) {
                m_timer.Stop();
                m_pressed = true;
                wxUIActionSimulator().Char(WXK_ESCAPE);
            } else if (m_clock.Time() > 15000) {
                m_timer.Stop();
                gtk_window_close(window);
            }
            break;
        }
        g_list_free(windows);
    }

    std::function<bool(GtkWindow*)> m_match;
    wxTimer m_timer;
    wxStopWatch m_clock;
    bool m_pressed = false;
    std::string m_title;
};
