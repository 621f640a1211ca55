#include "platform/windows/WindowModal.h"

#include "platform/windows/BoxOwnerCloseBox.h"
#include "platform/windows/FocusReturn.h"
#include "platform/windows/MessageBox.h"
#include "platform/windows/RunningModals.h"
#include "platform/windows/WxMessageBox.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

struct Entry {
    unsigned long long id = 0;
    wxWeakRef<wxWindow> over;
    const wxWindow* overKey = nullptr; // compared only: the window may be on its way out
    // A box: the toolkit's message dialog once shown (null while it waits
    // for an earlier box of its window). A dialog: its handle.
    GtkWidget* widget = nullptr;
    wxWeakRef<wxDialog> dialog;
    std::string text;
    unsigned type = MB_OK;
    WindowModalAnswer answered;
    // The control that had the focus in the window as it was asked for.
    wxWeakRef<wxWindow> focus;
    // The close box of the window it stands over works meanwhile: the grab
    // would hold the desktop's close request back.
    std::unique_ptr<CBoxOwnerCloseBox> closeBox;
};

std::vector<std::unique_ptr<Entry>> g_entries;
std::vector<wxWeakRef<wxWindow>> g_watched;
unsigned long long g_lastId = 0;

bool IsWithin(const wxWindow* window, const wxWindow* top)
{
    for (const wxWindow* up = window; up; up = up->GetParent())
        if (up == top)
            return true;
    return false;
}

std::unique_ptr<Entry> TakeEntry(const std::function<bool(const Entry&)>& which)
{
    auto it = std::find_if(g_entries.begin(), g_entries.end(),
                           [&which](const std::unique_ptr<Entry>& entry) { return which(*entry); });
    if (it == g_entries.end())
        return nullptr;
    std::unique_ptr<Entry> entry = std::move(*it);
    g_entries.erase(it);
    return entry;
}

void ShowNextBoxOf(const wxWindow* over);

void OnOverShow(wxShowEvent& event);
void OnOverDestroy(wxWindowDestroyEvent& event);

void Watch(wxWindow* over)
{
    std::erase_if(g_watched, [](const wxWeakRef<wxWindow>& ref) { return !ref; });
    if (std::any_of(g_watched.begin(), g_watched.end(), [over](const wxWeakRef<wxWindow>& ref) { return ref == over; }))
        return;
    g_watched.emplace_back(over);
    over->Bind(wxEVT_SHOW, &OnOverShow);
    over->Bind(wxEVT_DESTROY, &OnOverDestroy);
}

void OnOverShow(wxShowEvent& event)
{
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (window && !event.IsShown())
        DropWindowModalsOver([window](const wxWindow* over) { return IsWithin(over, window); });
}

void OnOverDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window)
        return;
    std::erase_if(g_watched, [window](const wxWeakRef<wxWindow>& ref) { return !ref || ref == window; });
    DropWindowModalsOver([window](const wxWindow* over) { return IsWithin(over, window); });
}

// Runs an answer as work of the window the box or dialog stood over: a box
// it shows is that window's, wherever the focus went meanwhile.
void RunAnswer(Entry& entry, int answer)
{
    wxWindow* over = entry.over.get();
    if (!entry.answered || !over || over->IsBeingDeleted())
        return;
    ReturnFocusTo(entry.focus.get());
    CMessageBoxOwner boxes(over);
    entry.answered(answer);
}

int BoxAnswer(int response, unsigned type)
{
    switch (response) {
    case GTK_RESPONSE_OK: return IDOK;
    case GTK_RESPONSE_CANCEL: return IDCANCEL;
    case GTK_RESPONSE_YES: return IDYES;
    case GTK_RESPONSE_NO: return IDNO;
    default: return EscapeAnswer(type); // its close box, Esc
    }
}

// A box its parent took with it: forgotten, unanswered.
void OnBoxDestroy(GtkWidget*, gpointer id)
{
    const auto key = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(id));
    std::unique_ptr<Entry> entry = TakeEntry([key](const Entry& e) { return e.id == key; });
    if (entry)
        entry->widget = nullptr;
}

void OnBoxResponse(GtkDialog* box, gint response, gpointer id)
{
    const auto key = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(id));
    std::unique_ptr<Entry> entry = TakeEntry([key](const Entry& e) { return e.id == key; });
    gtk_widget_destroy(GTK_WIDGET(box));
    if (!entry)
        return;
    const wxWindow* over = entry->overKey;
    RunAnswer(*entry, BoxAnswer(response, entry->type));
    entry.reset();
    ShowNextBoxOf(over);
}

GtkMessageType BoxKind(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return GTK_MESSAGE_ERROR;
    case MB_ICONWARNING: return GTK_MESSAGE_WARNING;
    case MB_ICONQUESTION: return GTK_MESSAGE_QUESTION;
    case MB_ICONINFORMATION: return GTK_MESSAGE_INFO;
    default: return (type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_YESNOCANCEL ? GTK_MESSAGE_QUESTION
                                                                                                : GTK_MESSAGE_INFO;
    }
}

void AddButtons(GtkWidget* box, unsigned type)
{
    GtkDialog* dialog = GTK_DIALOG(box);
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        gtk_dialog_add_button(dialog, "_Cancel", GTK_RESPONSE_CANCEL);
        gtk_dialog_add_button(dialog, "_OK", GTK_RESPONSE_OK);
        gtk_dialog_set_default_response(dialog, GTK_RESPONSE_OK);
        break;
    case MB_YESNOCANCEL:
        gtk_dialog_add_button(dialog, "_Cancel", GTK_RESPONSE_CANCEL);
        [[fallthrough]];
    case MB_YESNO:
        gtk_dialog_add_button(dialog, "_No", GTK_RESPONSE_NO);
        gtk_dialog_add_button(dialog, "_Yes", GTK_RESPONSE_YES);
        gtk_dialog_set_default_response(dialog, GTK_RESPONSE_YES);
        break;
    default:
        gtk_dialog_add_button(dialog, "_OK", GTK_RESPONSE_OK);
        gtk_dialog_set_default_response(dialog, GTK_RESPONSE_OK);
        break;
    }
}

// A toolkit window made modal over over's window: it joins that window's
// group, so that its grab holds that window alone.
void StandOver(GtkWidget* widget, wxWindow* over)
{
    GtkWidget* parent = over->GetHandle();
    if (!parent || !GTK_IS_WINDOW(parent))
        return;
    gtk_window_set_transient_for(GTK_WINDOW(widget), GTK_WINDOW(parent));
    gtk_window_group_add_window(gtk_window_get_group(GTK_WINDOW(parent)), GTK_WINDOW(widget));
    gtk_window_set_modal(GTK_WINDOW(widget), TRUE);
}

void ShowBox(Entry& entry)
{
    wxWindow* over = entry.over.get();
    GtkWidget* parent = over ? over->GetHandle() : nullptr;
    GtkWidget* box = gtk_message_dialog_new(parent && GTK_IS_WINDOW(parent) ? GTK_WINDOW(parent) : nullptr,
                                            GTK_DIALOG_DESTROY_WITH_PARENT, BoxKind(entry.type), GTK_BUTTONS_NONE,
                                            "%s", entry.text.c_str());
    const wxString title = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("d390");
    gtk_window_set_title(GTK_WINDOW(box), title.utf8_str());
    AddButtons(box, entry.type);
    // Above the windows of the program: a live window's box must not open
    // behind a sibling its owner keeps above itself (the recorder).
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER_ON_PARENT);
    if (over)
        StandOver(box, over);
    const gpointer key = reinterpret_cast<gpointer>(static_cast<uintptr_t>(entry.id));
    g_signal_connect(box, "response", G_CALLBACK(OnBoxResponse), key);
    g_signal_connect(box, "destroy", G_CALLBACK(OnBoxDestroy), key);
    entry.widget = box;
    entry.closeBox = std::make_unique<CBoxOwnerCloseBox>();
    gtk_widget_show_all(box);
    gtk_window_present(GTK_WINDOW(box));
}

bool BoxUpOver(const wxWindow* over)
{
    return std::any_of(g_entries.begin(), g_entries.end(), [over](const std::unique_ptr<Entry>& entry) {
        return entry->overKey == over && !entry->dialog && entry->widget;
    });
}

void ShowNextBoxOf(const wxWindow* over)
{
    if (BoxUpOver(over))
        return;
    for (const std::unique_ptr<Entry>& entry : g_entries) {
        if (entry->overKey != over || entry->dialog || entry->widget)
            continue;
        if (!entry->over || !entry->over->IsShown() || entry->over->IsBeingDeleted())
            return;
        ShowBox(*entry);
        return;
    }
}

// The control with the focus when it lies in top.
wxWindow* FocusIn(wxWindow* top)
{
    wxWindow* focus = wxWindow::FindFocus();
    return focus && wxGetTopLevelParent(focus) == top ? focus : nullptr;
}

} // namespace

wxWindow* OpenTopLevelOf(wxWindow* window)
{
    if (!window || window->IsBeingDeleted())
        return nullptr;
    wxWindow* top = wxGetTopLevelParent(window);
    if (!top || !top->IsShown() || top->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(top)))
        return nullptr;
    return top;
}

void ShowBoxModalTo(wxWindow* owner, const std::string& text, unsigned type, WindowModalAnswer answered)
{
    wxWindow* over = OpenTopLevelOf(owner);
    if (!over)
        return; // its window closed: the message went with it
    auto entry = std::make_unique<Entry>();
    entry->id = ++g_lastId;
    entry->over = over;
    entry->overKey = over;
    entry->text = text;
    entry->type = type;
    entry->answered = std::move(answered);
    entry->focus = FocusIn(over);
    Watch(over);
    g_entries.push_back(std::move(entry));
    ShowNextBoxOf(over);
}

void WindowModalDetail::Show(wxDialog* dialog, WindowModalAnswer answered)
{
    wxWindow* over = OpenTopLevelOf(dialog->GetParent());
    // A test's hook, or the program's, may answer it without showing it.
    int preempted = wxID_NONE;
    {
        CWindowModalEnter entering;
        preempted = wxModalDialogHook::CallEnter(dialog);
    }
    if (preempted != wxID_NONE || !over) {
        wxModalDialogHook::CallExit(dialog);
        dialog->SetReturnCode(preempted != wxID_NONE ? preempted : wxID_CANCEL);
        if (answered && over) {
            CMessageBoxOwner boxes(over);
            answered(preempted);
        }
        static_cast<wxWindow*>(dialog)->Destroy();
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->id = ++g_lastId;
    entry->over = over;
    entry->overKey = over;
    entry->dialog = dialog;
    entry->answered = std::move(answered);
    entry->focus = FocusIn(over);
    entry->closeBox = std::make_unique<CBoxOwnerCloseBox>();
    Watch(over);
    Entry& shown = *entry;
    g_entries.push_back(std::move(entry));
    if (GtkWidget* widget = dialog->GetHandle()) {
        shown.widget = widget;
        StandOver(widget, over);
    }
    // What ends it (its buttons, Esc, its close box, a hide) ends it as
    // EndModal does; a window that watches it sees it go.
    Watch(dialog);
    static_cast<wxWindow*>(dialog)->Show();
    dialog->Raise();
}

void WindowModalDetail::Ended(wxDialog* dialog, int code)
{
    std::unique_ptr<Entry> entry = TakeEntry([dialog](const Entry& e) { return e.dialog.get() == dialog; });
    if (GtkWidget* widget = dialog->GetHandle())
        gtk_window_set_modal(GTK_WINDOW(widget), FALSE);
    static_cast<wxWindow*>(dialog)->Hide();
    wxModalDialogHook::CallExit(dialog);
    // The answer reads what the dialog holds: it goes afterwards.
    const wxWeakRef<wxDialog> still = dialog;
    if (entry)
        RunAnswer(*entry, code);
    if (still && !still->IsBeingDeleted())
        static_cast<wxWindow*>(still.get())->Destroy();
}

void DropWindowModalsOver(const std::function<bool(const wxWindow*)>& belongs)
{
    std::vector<std::unique_ptr<Entry>> dropped;
    for (auto it = g_entries.begin(); it != g_entries.end();) {
        if (belongs((*it)->overKey)) {
            dropped.push_back(std::move(*it));
            it = g_entries.erase(it);
        } else {
            ++it;
        }
    }
    // The latest first, as they stand on the screen.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) {
        Entry& entry = **it;
        entry.answered = nullptr;
        if (wxDialog* dialog = entry.dialog.get()) {
            // Ends as Esc would; its answer is gone with the entry.
            if (!dialog->IsBeingDeleted())
                dialog->EndModal(wxID_CANCEL);
        } else if (entry.widget) {
            gtk_widget_destroy(entry.widget);
        }
    }
}

std::vector<WindowModalUp> WindowModalsUp()
{
    std::vector<WindowModalUp> up;
    for (const std::unique_ptr<Entry>& entry : g_entries)
        up.push_back({ entry->widget, entry->dialog.get(), entry->overKey });
    return up;
}
