#pragma once
// The modal dialogs whose loops run, ours and the toolkit's (a file chooser
// is neither among its parent's children nor among the top-level windows:
// only the modal hook sees it). A dialog is listed from its Enter to its
// Exit, and forgotten as soon as it is deleted, whatever road it took: the
// list never names a freed dialog.

#include <functional>
#include <vector>

class wxDialog;
class wxWindow;

// The dialogs listed now, in the order they were shown.
std::vector<wxDialog*> RunningModalDialogs();

bool AnyModalDialogRunning();

// While one lives, a dialog entering is shown modal to its window alone,
// without a loop of its own (WindowModal.h): it is listed, but nothing that
// runs while it is up is the work of the loop it would have run.
class CWindowModalEnter {
public:
    CWindowModalEnter();
    ~CWindowModalEnter();
    CWindowModalEnter(const CWindowModalEnter&) = delete;
    CWindowModalEnter& operator=(const CWindowModalEnter&) = delete;
};

// While one lives, ended(dialog, focus) is called after each listed dialog's
// Exit, with the control that had the focus when it was shown (null when
// none, or gone meanwhile). dialog may be on its way out: compare it, do not
// call it.
class CModalEndListener {
public:
    explicit CModalEndListener(std::function<void(wxDialog* dialog, wxWindow* focus)> ended);
    ~CModalEndListener();
    CModalEndListener(const CModalEndListener&) = delete;
    CModalEndListener& operator=(const CModalEndListener&) = delete;

    void operator()(wxDialog* dialog, wxWindow* focus) const { m_ended(dialog, focus); }

private:
    std::function<void(wxDialog*, wxWindow*)> m_ended;
};
