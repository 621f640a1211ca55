/*
 * Keeps every window-modal box and dialog in two lists owned here. One counter gives ids to both,
 * so the ids show the order they were asked for across the two lists. A window's boxes queue: its
 * earliest box is shown only when none of its boxes is up, and answering a box shows the next one.
 * Entries are found by id or by dialog pointer, so a signal for an entry already removed does
 * nothing.
 */
#include "platform/windows/WindowModalList.h"

#include "platform/windows/WindowModal.h"
#include "platform/windows/WindowModalBox.h"
#include "platform/windows/WindowModalDialog.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::unique_ptr<CWindowModalBox>> g_boxes;
std::vector<std::unique_ptr<CWindowModalDialog>> g_dialogs;
// Shared by boxes and dialogs; the first id is 1.
unsigned long long g_lastId = 0;

std::unique_ptr<CWindowModalBox> TakeBox(unsigned long long id)
{
    auto it = std::find_if(g_boxes.begin(), g_boxes.end(),
                           [id](const std::unique_ptr<CWindowModalBox>& box) { return box->Id() == id; });
    if (it == g_boxes.end())
        return nullptr;
    std::unique_ptr<CWindowModalBox> box = std::move(*it);
    g_boxes.erase(it);
    return box;
}

// Only the window's earliest box is tried. When its window cannot take it now, because it is
// hidden or going, that box stays queued and no later box of the window is shown past it.
void ShowNextBoxOf(const wxWindow* over)
{
    if (std::any_of(g_boxes.begin(), g_boxes.end(),
                    [over](const std::unique_ptr<CWindowModalBox>& box) { return box->Over() == over && box->IsUp(); }))
        return;
    auto next = std::find_if(g_boxes.begin(), g_boxes.end(),
                             [over](const std::unique_ptr<CWindowModalBox>& box) { return box->Over() == over; });
    if (next != g_boxes.end() && (*next)->MayShow())
        (*next)->Show();
}

} // namespace

unsigned long long NextWindowModalId()
{
    return ++g_lastId;
}

bool QueueWindowModalBox(wxWindow* over, const std::string& text, unsigned type, WindowModalAnswer answered)
{
    auto same = std::find_if(g_boxes.begin(), g_boxes.end(),
                             [&](const std::unique_ptr<CWindowModalBox>& box) { return box->Says(over, text, type); });
    if (same != g_boxes.end()) {
        // Told once, but its caller may hang on its answer (a window that
        // waits for it to poll again).
        (*same)->AnswerAlso(std::move(answered));
        return false;
    }
    // The new box joins the end of the queue and shows at once only when it is its window's
    // earliest and no box of that window is up.
    g_boxes.push_back(std::make_unique<CWindowModalBox>(NextWindowModalId(), over, text, type, std::move(answered)));
    ShowNextBoxOf(over);
    return true;
}

void WindowModalBoxAnswered(unsigned long long id, int answer)
{
    // An id no longer listed, such as a box dropped with its window, answers nothing. The box is
    // out of the list before its answers run, so a box they ask for queues behind nothing stale.
    std::unique_ptr<CWindowModalBox> box = TakeBox(id);
    if (!box)
        return;
    // The address is kept for ShowNextBoxOf, because the box is destroyed first.
    const wxWindow* over = box->Over();
    // Off the screen before its answer runs: what the answer shows stands
    // alone.
    box->TakeOffScreen();
    box->RunAnswer(answer);
    box.reset();
    ShowNextBoxOf(over);
}

void WindowModalBoxGone(unsigned long long id)
{
    // The toolkit already destroyed the widget: Forget keeps the destructor from destroying it
    // again, and its answers never run.
    if (std::unique_ptr<CWindowModalBox> box = TakeBox(id))
        box->Forget();
}

void ListWindowModalDialog(std::unique_ptr<CWindowModalDialog> dialog)
{
    g_dialogs.push_back(std::move(dialog));
}

std::unique_ptr<CWindowModalDialog> TakeWindowModalDialog(const wxDialog* dialog)
{
    auto it = std::find_if(g_dialogs.begin(), g_dialogs.end(),
                           [dialog](const std::unique_ptr<CWindowModalDialog>& up) { return up->Dialog() == dialog; });
    if (it == g_dialogs.end())
        return nullptr;
    std::unique_ptr<CWindowModalDialog> taken = std::move(*it);
    g_dialogs.erase(it);
    return taken;
}

void DropListedWindowModalsOver(const std::function<bool(const wxWindow*)>& belongs)
{
    std::vector<std::unique_ptr<CWindowModalBox>> boxes;
    std::vector<std::unique_ptr<CWindowModalDialog>> dialogs;
    // Both lists are emptied of the matches before any dialog ends or box is destroyed, so what
    // those steps call sees the lists already without them.
    for (auto it = g_boxes.begin(); it != g_boxes.end();) {
        if (belongs((*it)->Over())) {
            boxes.push_back(std::move(*it));
            it = g_boxes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = g_dialogs.begin(); it != g_dialogs.end();) {
        if (belongs((*it)->Over())) {
            dialogs.push_back(std::move(*it));
            it = g_dialogs.erase(it);
        } else {
            ++it;
        }
    }
    // The latest first, as they stand on the screen.
    std::sort(dialogs.begin(), dialogs.end(), [](const auto& a, const auto& b) { return a->Id() > b->Id(); });
    for (const std::unique_ptr<CWindowModalDialog>& dialog : dialogs)
        dialog->EndUnanswered();
    // Destroyed from the back, the latest asked first; each destructor takes its box off the
    // screen.
    while (!boxes.empty())
        boxes.pop_back(); // off the screen as it goes
}

std::vector<WindowModalUp> WindowModalsUp()
{
    // Each entry is paired with its id so that boxes and dialogs merge in the order they were
    // asked for: box 1, dialog 2 and box 3 come out in that order, though the boxes are gathered
    // first.
    std::vector<std::pair<unsigned long long, WindowModalUp>> up;
    for (const std::unique_ptr<CWindowModalBox>& box : g_boxes)
        up.push_back({ box->Id(), { box->Widget(), nullptr, box->Over() } });
    for (const std::unique_ptr<CWindowModalDialog>& dialog : g_dialogs) {
        wxDialog* shown = dialog->Dialog();
        up.push_back({ dialog->Id(), { shown ? shown->GetHandle() : nullptr, shown, dialog->Over() } });
    }
    std::sort(up.begin(), up.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<WindowModalUp> ordered;
    for (const auto& [id, entry] : up)
        ordered.push_back(entry);
    return ordered;
}
