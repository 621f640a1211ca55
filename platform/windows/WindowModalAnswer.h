#pragma once
// What runs once a box or dialog modal to one window is answered, and how it
// runs: as the work of the window it stood over, whose boxes it shows.

#include <functional>

class wxWindow;

// The box's IDOK, IDCANCEL, IDYES, IDNO; the dialog's return code (wxID_OK,
// wxID_CANCEL).
using WindowModalAnswer = std::function<void(int answer)>;

// Runs answered(answer) as over's work; nothing when over closed meanwhile
// or answered is empty.
void RunAnswerAsWorkOf(wxWindow* over, const WindowModalAnswer& answered, int answer);
