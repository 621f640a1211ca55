/*
 * Provides a hyperlink control that opens its address through a replaceable, process-wide launcher
 * and reports failures with a replaceable bell and a warning box that shows the reason.
 * SetLauncher and SetBell each return the previous function so a caller can put it back, and an
 * empty function restores the default. Underlining follows a mode: always, never, or only while
 * the pointer is over the link. Hover is tracked by motion events plus a 100 ms timer that clears
 * the hover state once the pointer is outside.
 */
#include "controls/HyperLink.h"

#include "platform/windows/MessageBox.h"

#include <wx/log.h>
#include <wx/utils.h>

namespace {

// Keeps what the desktop's launcher logs, so that a failure has a reason.
class LogCapture : public wxLog {
public:
    // Becomes the active log target for its lifetime and restores the previous target on
    // destruction, so nested captures unwind in reverse order.
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }
    wxString m_text;

protected:
    // Ignores the log level and joins the messages with newlines.
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override
    {
        if (!m_text.empty())
            m_text += "\n";
        m_text += message;
    }

private:
    wxLog* m_previous;
};

// Anything logged while the default browser starts becomes the reason; a fixed text is used when
// nothing was logged.
bool LaunchWithDesktop(const wxString& url, wxString& reason)
{
    LogCapture capture;
    if (wxLaunchDefaultBrowser(url))
        return true;
    reason = capture.m_text.empty() ? wxString("The desktop has no program to open this address.") : capture.m_text;
    return false;
}

CHyperLink::Launcher& CurrentLauncher()
{
    // Function-local static, created on first use and shared by every link.
    static CHyperLink::Launcher launcher = LaunchWithDesktop;
    return launcher;
}

std::function<void()>& CurrentBell()
{
    static std::function<void()> bell = [] { wxBell(); };
    return bell;
}

} // namespace

CHyperLink::Launcher CHyperLink::SetLauncher(Launcher launcher)
{
    Launcher previous = CurrentLauncher();
    // An empty launcher falls back to the desktop launcher, so the current launcher is never
    // empty.
    CurrentLauncher() = launcher ? std::move(launcher) : Launcher(LaunchWithDesktop);
    return previous;
}

std::function<void()> CHyperLink::SetBell(std::function<void()> bell)
{
    std::function<void()> previous = CurrentBell();
    // Same fallback rule as SetLauncher: an empty bell restores the system bell.
    CurrentBell() = bell ? std::move(bell) : std::function<void()>([] { wxBell(); });
    return previous;
}

CHyperLink::CHyperLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url)
    : wxGenericHyperlinkCtrl(parent, id, label, url, wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE)
{
    // Keeps the font without underline as the base from which ApplyFont derives each look.
    m_plainFont = GetFont();
    m_plainFont.SetUnderlined(false);
    SetColours(wxColour(0, 0, 238), wxColour(85, 26, 139), wxColour(221, 0, 0));
    ApplyFont();
    Bind(wxEVT_HYPERLINK, &CHyperLink::OnLink, this);
    Bind(wxEVT_ENTER_WINDOW, &CHyperLink::OnMotion, this);
    Bind(wxEVT_MOTION, &CHyperLink::OnMotion, this);
    m_hoverTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &CHyperLink::OnHoverTimer, this);
}

void CHyperLink::SetColours(const wxColour& link, const wxColour& visited, const wxColour& hover)
{
    SetNormalColour(link);
    SetVisitedColour(visited);
    SetHoverColour(hover);
    Refresh();
}

void CHyperLink::SetUnderline(int mode)
{
    // Any value other than the three modes leaves the current mode unchanged.
    if (mode != kUnderlineHover && mode != kUnderlineNever && mode != kUnderlineAlways)
        return;
    m_nUnderline = mode;
    ApplyFont();
}

void CHyperLink::ApplyFont()
{
    // Hover mode underlines only while m_bOverControl is set; Always underlines regardless, and
    // Never never does.
    bool underlined = m_nUnderline == kUnderlineAlways || (m_nUnderline == kUnderlineHover && m_bOverControl);
    wxFont font = m_plainFont;
    font.SetUnderlined(underlined);
    // Sets the font and repaints only when the look actually changes.
    if (font != GetFont()) {
        SetFont(font);
        Refresh();
    }
}

wxColour CHyperLink::GetTextColour() const
{
    // The control paints its text in its foreground colour, which it keeps
    // at the hover, visited or link colour.
    return GetForegroundColour();
}

void CHyperLink::OnMotion(wxMouseEvent& event)
{
    // The event is skipped so the base control still does its own hover handling. Only the first
    // motion after entering does any work here.
    event.Skip();
    if (m_bOverControl)
        return;
    m_bOverControl = true;
    ApplyFont();
    Refresh();
    // Leave events do not come for every way the pointer leaves; the timer
    // looks where it is.
    m_hoverTimer.Start(100);
}

void CHyperLink::OnHoverTimer(wxTimerEvent&)
{
    // While the pointer stays inside the control's screen rectangle, the timer keeps running.
    if (GetScreenRect().Contains(wxGetMousePosition()))
        return;
    m_hoverTimer.Stop();
    m_bOverControl = false;
    // Brings back the visited or link colour in place of the hover colour the base control set.
    SetForegroundColour(m_bVisited ? GetVisitedColour() : GetNormalColour());
    ApplyFont();
    Refresh();
}

void CHyperLink::OnLink(wxHyperlinkEvent& event)
{
    // Handled here: the control's own default would open the address again.
    m_bOverControl = false;
    ApplyFont();
    wxString reason;
    // Only a successful launch marks the link visited.
    if (GotoURL(event.GetURL(), reason)) {
        m_bVisited = true;
        SetVisited(true);
        Refresh();
        return;
    }
    // The control marks itself visited before it asks to open the address.
    SetVisited(m_bVisited);
    SetForegroundColour(m_bVisited ? GetVisitedColour() : GetNormalColour());
    Refresh();
    // The bell sounds before the modal warning box opens.
    CurrentBell()();
    ReportError(reason);
}

bool CHyperLink::GotoURL(const wxString& url, wxString& reason)
{
    return CurrentLauncher()(url, reason);
}

void CHyperLink::ReportError(const wxString& reason)
{
    // Shows the reason under a fixed heading, passed as UTF-8, with only an OK button and a
    // warning icon.
    AfxMessageBox(("Unable to open hyperlink:\n\n" + reason).utf8_string(), MB_OK | MB_ICONWARNING);
}
