#pragma once
// A screen reader's action (AT-SPI's doAction: a press of a button or a tool,
// the click of a menu item, a list row's "activate", a tree item's "expand
// or contract") comes as a call on the accessibility bus, and GTK runs the
// control's command inside that call. A command that runs a dialog's loop
// (a message box, a station chooser, the parameter editor, a live window run
// modal) then runs it inside the bus's dispatch: the bus takes no further
// message until the dialog ends, so the reader is deaf to the window it just
// opened, and the next message that comes for the program (a reader's
// question, as readers ask when a window opens) waits for a dispatch that
// never ends: the program freezes for good.
//
// Installed, every action of the toolkit's controls answers at once, and
// says whether the object can do it now; the action itself runs after the
// call, from the main loop, as if it had come then. The object and its widget
// are kept for it; when it runs, an object whose widget has gone (its window
// closed) does nothing. A menu bar's title still opens its menu inside an
// input event of its own (MenuBarReaderAction.h), only later.

class CReaderActionsAfterCall {
public:
    // From now on, for every window of the process. Installs the menu bar's
    // action first, so that this one runs it. Once is enough; later calls do
    // nothing.
    static void Install();
};
