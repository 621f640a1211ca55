#pragma once
// The boxes and dialogs modal to one window that are up, and the boxes that
// wait for an earlier box of their window, in the order they were asked for.
// A window's boxes come one after another; a box that says what a box of
// the same window already up or waiting says is not asked again (a failure
// is told once), but its caller is answered with that box's callers.

#include "platform/windows/WindowModalAnswer.h"

#include <functional>
#include <memory>
#include <string>

class CWindowModalDialog;
class wxDialog;
class wxWindow;

// A new id for a box or dialog.
unsigned long long NextWindowModalId();

// Queues a box of text and type over over (a top-level window that is
// open) and shows it unless an earlier box of that window is up. When the
// same box of that window is up or waiting, nothing new is queued (false):
// answered joins that box's callers, and runs when it is answered, after
// theirs, with the same answer, or never, as theirs, when it goes unanswered.
bool QueueWindowModalBox(wxWindow* over, const std::string& text, unsigned type, WindowModalAnswer answered);

// A box was answered: it leaves the list and the screen, its callers'
// answers run, and its window's next box shows.
void WindowModalBoxAnswered(unsigned long long id, int answer);
// The toolkit destroyed a box (its parent went): forgotten, unanswered.
void WindowModalBoxGone(unsigned long long id);

// Lists a dialog that comes up.
void ListWindowModalDialog(std::unique_ptr<CWindowModalDialog> dialog);
// Takes a dialog that ended off the list; null when it was not listed (its
// window closed first).
std::unique_ptr<CWindowModalDialog> TakeWindowModalDialog(const wxDialog* dialog);

// Takes the boxes and dialogs over the windows belongs says yes to off the
// list and the screen, the latest first, their answers dropped.
void DropListedWindowModalsOver(const std::function<bool(const wxWindow*)>& belongs);
