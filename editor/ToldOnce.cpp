/*
 * Runs a read and, if it fails without any message box having been shown while it ran, shows the
 * given text, so a failed read is told either by its own boxes or by this one.
 */
#include "editor/ToldOnce.h"

#include "platform/windows/MessageBox.h"
#include "platform/resources/ResourceModule.h"

namespace {

// Counts the boxes shown while it lives, each still shown by the handler in
// place before it.
class BoxCount {
public:
    BoxCount()
        : m_previous(SetMessageHandler(nullptr))
    {
        SetMessageHandler([this](const std::string& text, unsigned type) {
            ++m_shown;
            return ShowMessageWith(m_previous, text, type);
        });
    }
    ~BoxCount() { SetMessageHandler(m_previous); }
    BoxCount(const BoxCount&) = delete;
    BoxCount& operator=(const BoxCount&) = delete;

    int Shown() const { return m_shown; }

private:
    MessageHandler m_previous;
    int m_shown = 0;
};

} // namespace

bool ReadToldOnce(const std::function<bool()>& read, const std::string& text)
{
    bool ok = false;
    int shown = 0;
    {
        // The counter is gone before the fallback box is shown, so that box goes to the handler
        // that was in place before the read.
        BoxCount count;
        ok = read();
        shown = count.Shown();
    }
    if (!ok && shown == 0)
        AfxMessageBox(text);
    return ok;
}

bool ReadToldOnce(const std::function<bool()>& read, unsigned textId)
{
    return ReadToldOnce(read, LoadResString(textId));
}
