/*
 * Paces the telling of changing words to a window's accessible name or description. A throttle
 * joins its parts into one text and tells it at once on a user's act or its first update;
 * otherwise it asks its beat, which tells at once if the quiet time has passed and nobody waits,
 * or queues it. The beat's one-shot timer fires once the quiet time after the last telling is
 * over, gives one queued throttle a turn, and rearms for the rest.
 */
#include "platform/a11y/AccessibleTextThrottle.h"

#include "platform/a11y/Accessibility.h"

#include <wx/window.h>

#include <algorithm>

CAccessibleTextBeat::~CAccessibleTextBeat()
{
    Stop();
}

void CAccessibleTextBeat::Ask(CAccessibleTextThrottle* throttle)
{
    // A throttle waits at most once; its turn tells its latest words anyway.
    if (std::find(m_waiting.begin(), m_waiting.end(), throttle) != m_waiting.end())
        return;
    const auto since = std::chrono::steady_clock::now() - m_lastTold;
    if (m_waiting.empty() && since >= kQuietTime) {
        throttle->Tell();
        return;
    }
    m_waiting.push_back(throttle);
    Schedule();
}

void CAccessibleTextBeat::Told()
{
    m_lastTold = std::chrono::steady_clock::now();
}

void CAccessibleTextBeat::Forget(CAccessibleTextThrottle* throttle)
{
    // Removes every entry of the throttle so the queue never keeps a pointer to one being
    // destroyed.
    m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), throttle), m_waiting.end());
    if (m_waiting.empty())
        Stop();
}

void CAccessibleTextBeat::Schedule()
{
    if (IsRunning() || m_waiting.empty())
        return;
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                              m_lastTold);
    // Waits out the rest of the quiet time plus one millisecond: told 300 ms ago gives 701 ms;
    // told over a second ago gives the floor of 1.
    StartOnce(static_cast<int>(std::max<long long>(1, (kQuietTime - since).count() + 1)));
}

void CAccessibleTextBeat::Notify()
{
    // One object a beat, each in its turn; one with nothing new left to
    // tell gives its turn to the next.
    while (!m_waiting.empty()) {
        CAccessibleTextThrottle* next = m_waiting.front();
        m_waiting.pop_front();
        const wxString before = next->Told();
        next->Tell();
        // Told stays the same when the joined text did not change or the window is missing or
        // being deleted; the loop then goes on to the next waiting throttle.
        if (next->Told() != before)
            break;
    }
    Schedule();
}

CAccessibleTextThrottle::CAccessibleTextThrottle(wxWindow* window, Field field, wxString prefix,
                                                 std::shared_ptr<CAccessibleTextBeat> beat)
    : m_window(window), m_field(field), m_prefix(std::move(prefix)),
      m_beat(beat ? std::move(beat) : std::make_shared<CAccessibleTextBeat>())
{
}

CAccessibleTextThrottle::~CAccessibleTextThrottle()
{
    m_beat->Forget(this);
}

wxString CAccessibleTextThrottle::Joined(const std::vector<wxString>& parts) const
{
    wxString text;
    for (const wxString& part : parts) {
        if (part.empty())
            continue;
        // Empty parts are skipped; the prefix goes before the first kept part, "; " between the
        // rest. Prefix "Cursor: " with parts "", "a", "b" gives "Cursor: a; b"; all empty gives
        // "".
        text += (text.empty() ? m_prefix : wxString("; ")) + part;
    }
    return text;
}

void CAccessibleTextThrottle::Update(const std::vector<wxString>& parts, bool byUser)
{
    // The same parts are let through until the first telling, so that the first update always
    // reaches Tell.
    if (parts == m_latest && m_everTold)
        return;
    m_latest = parts;
    if (byUser || !m_everTold)
        TellWhole();
    else
        m_beat->Ask(this);
}

void CAccessibleTextThrottle::TellWhole()
{
    // Leaves the queue first so no later turn tells the same words again.
    m_beat->Forget(this);
    Tell();
}

void CAccessibleTextThrottle::Tell()
{
    // Set even when nothing is sent, so later updates go through the beat.
    m_everTold = true;
    const wxString text = Joined(m_latest);
    if (text == m_told || !m_window || m_window->IsBeingDeleted())
        return;
    m_told = text;
    // Only an actual telling starts a new quiet time.
    m_beat->Told();
    if (m_field == Field::Name)
        SetAccessibleName(m_window, text);
    else
        SetAccessibleDescription(m_window, text);
}
