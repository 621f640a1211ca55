#pragma once
// What the window tests of closed work and of STOP do alike: a button's click
// and a recorder's command as the windows deliver them, the toolkit's box on
// the screen, and a window run modal with a script ticking inside its loops.

#include "platform/files/BackgroundJob.h"
#include "platform/windows/ModalWindow.h"
#include "tests/common/PumpUntil.h"

#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>

inline void Click(wxWindow* window, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(window->FindWindow(id));
    window->ProcessWindowEvent(click);
}

// A command of the recorder as its toolbar gives it.
inline void Command(wxWindow* graph, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(graph);
    graph->ProcessWindowEvent(command);
}

// The toolkit's box (or question) on the screen, the latest; null when none.
inline GtkWidget* MessageBoxOnScreen()
{
    GtkWidget* found = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* node = tops; node; node = node->next)
        if (GTK_IS_MESSAGE_DIALOG(node->data) && gtk_widget_get_visible(GTK_WIDGET(node->data)))
            found = GTK_WIDGET(node->data);
    g_list_free(tops);
    return found;
}

inline bool AnyBoxOnScreen()
{
    return MessageBoxOnScreen() != nullptr;
}

// Runs top modal to mainWindow (none: the application's top window); start()
// is posted once its loop runs, tick(ms since) is called every 20 ms from
// whatever loop runs then. What the windows' exchanges left behind is joined
// afterwards and the display settles.
inline void RunModalWithTicks(wxWindow* top, wxWindow* mainWindow, const std::function<void(long now)>& tick,
                              const std::function<void()>& start)
{
    wxStopWatch clock;
    wxEvtHandler ticks, posts;
    wxTimer timer(&ticks);
    bool inTick = false;
    ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (inTick)
            return;
        inTick = true;
        tick(clock.Time());
        inTick = false;
    });
    timer.Start(20);
    posts.CallAfter([&] { start(); });
    RunModalToMainFrame(top, mainWindow);
    timer.Stop();
    CBackgroundJob::JoinReleasedJobs();
    PumpUntil(nullptr, 200);
}
