#include "platform/windows/WindowModalAnswer.h"

#include "platform/windows/WxMessageBox.h"

#include <wx/window.h>

void RunAnswerAsWorkOf(wxWindow* over, const WindowModalAnswer& answered, int answer)
{
    if (!answered || !over || over->IsBeingDeleted())
        return;
    // A box it shows is that window's, wherever the focus went meanwhile.
    CMessageBoxOwner boxes(over);
    answered(answer);
}
