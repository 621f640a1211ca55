/*
 * Builds each window-modal message box by hand as a toolkit message dialog, with icon, buttons and
 * default taken from the MB_ type, and holds its window under it. The response and destroy signals
 * carry the box's id rather than a pointer, so the list finds the box by id, and a box already
 * taken off the list answers nothing. Every caller of the same box adds an answer, and the answers
 * run in order once the box is off the screen.
 */
#include "platform/windows/WindowModalBox.h"

#include "platform/windows/BoxOwnerCloseBox.h"
#include "platform/windows/MessageBox.h"
#include "platform/windows/WindowModal.h"
#include "platform/windows/WindowModalHold.h"
#include "platform/windows/WindowModalList.h"

#include <gtk/gtk.h>
#include <wx/app.h>

#include <cstddef>
#include <cstdint>

namespace {

// Packs the id into a signal's pointer-sized user data; IdOf unpacks it again in the handlers.
gpointer KeyOf(unsigned long long id)
{
    return reinterpret_cast<gpointer>(static_cast<uintptr_t>(id));
}

unsigned long long IdOf(gpointer key)
{
    return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(key));
}

// For example, MB_YESNO with the Yes button gives IDYES; any response other than the four buttons
// goes to EscapeAnswer for the type.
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

// The type travels with the response: the box may be gone from the list
// (its window closed) when the signal comes.
void OnResponse(GtkDialog* box, gint response, gpointer key)
{
    const auto type = static_cast<unsigned>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(box), "d390-box-type")));
    WindowModalBoxAnswered(IdOf(key), BoxAnswer(response, type));
}

void OnDestroy(GtkWidget*, gpointer key)
{
    WindowModalBoxGone(IdOf(key));
}

// The icon bits decide the kind. With no icon, Yes/No and Yes/No/Cancel read as a question and
// anything else as information: MB_YESNO alone gives GTK_MESSAGE_QUESTION.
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

// The affirmative button comes last. Yes/No/Cancel adds Cancel, then falls through to add No and
// Yes with Yes as the default. Any other button type, MB_OK included, gets a single OK.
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

} // namespace

// m_over turns null once the window is deleted, while m_overKey keeps its address for comparing.
// An empty first answer is not stored.
CWindowModalBox::CWindowModalBox(unsigned long long id, wxWindow* over, std::string text, unsigned type,
                                 WindowModalAnswer answered)
    : m_id(id)
    , m_over(over)
    , m_overKey(over)
    , m_text(std::move(text))
    , m_type(type)
{
    AnswerAlso(std::move(answered));
}

CWindowModalBox::~CWindowModalBox()
{
    TakeOffScreen();
}

void CWindowModalBox::TakeOffScreen()
{
    // m_widget is cleared and the handlers are disconnected before the widget is destroyed, so
    // OnDestroy does not report the box gone a second time. A second call only resets the close
    // box.
    if (GtkWidget* widget = m_widget) {
        m_widget = nullptr;
        g_signal_handlers_disconnect_by_data(widget, KeyOf(m_id));
        gtk_widget_destroy(widget);
    }
    m_closeBox.reset();
}

bool CWindowModalBox::Says(const wxWindow* over, const std::string& text, unsigned type) const
{
    return m_overKey == over && m_text == text && m_type == type;
}

bool CWindowModalBox::MayShow() const
{
    return m_over && m_over->IsShown() && !m_over->IsBeingDeleted();
}

void CWindowModalBox::AnswerAlso(WindowModalAnswer answered)
{
    if (answered)
        m_answers.push_back(std::move(answered));
}

void CWindowModalBox::Show()
{
    wxWindow* over = m_over.get();
    // With no live window the box has no parent, and HoldWindowUnder holds nothing.
    GtkWidget* parent = over ? over->GetHandle() : nullptr;
    GtkWidget* box = gtk_message_dialog_new(parent && GTK_IS_WINDOW(parent) ? GTK_WINDOW(parent) : nullptr,
                                            GTK_DIALOG_DESTROY_WITH_PARENT, BoxKind(m_type), GTK_BUTTONS_NONE, "%s",
                                            m_text.c_str());
    const wxString title = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("d390");
    gtk_window_set_title(GTK_WINDOW(box), title.utf8_str());
    AddButtons(box, m_type);
    // Above the windows of the program: a live window's box must not open
    // behind a sibling its owner keeps above itself (the recorder).
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER_ON_PARENT);
    HoldWindowUnder(box, over);
    g_object_set_data(G_OBJECT(box), "d390-box-type", GUINT_TO_POINTER(m_type));
    g_signal_connect(box, "response", G_CALLBACK(OnResponse), KeyOf(m_id));
    g_signal_connect(box, "destroy", G_CALLBACK(OnDestroy), KeyOf(m_id));
    // Set before the box is shown, so IsUp holds and ShowNextBoxOf shows no other box of this
    // window meanwhile.
    m_widget = box;
    m_closeBox = std::make_unique<CBoxOwnerCloseBox>();
    gtk_widget_show_all(box);
    gtk_window_present(GTK_WINDOW(box));
}

void CWindowModalBox::RunAnswer(int answer) const
{
    for (std::size_t k = 0; k < m_answers.size(); ++k) {
        // An earlier caller's answer closed the window: the later callers'
        // go with it, as they would with a box of their own still waiting.
        if (k > 0 && !OpenTopLevelOf(m_over.get()))
            return;
        // Each answer runs only while its window is still live, as RunAnswerAsWorkOf checks.
        RunAnswerAsWorkOf(m_over.get(), m_answers[k], answer);
    }
}
