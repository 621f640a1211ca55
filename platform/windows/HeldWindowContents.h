#pragma once
// The contents of a window held by a grab (HeldWindows.h) are insensitive to
// the toolkit while it is held, as a disabled window's are: no road changes
// a list, a tab, a tree, a field or a check box of a held window, and a
// screen reader is told that its controls are unavailable. GTK refuses the
// pointer and the keys to them by itself; a reader's requests are refused by
// CInsensitiveRefusesReaders. The window's own sensitivity, which wx keeps
// as its Enable state, is not touched: the box or dialog's window is the
// one made insensitive, and it is made sensitive again as the hold ends,
// its focus back on the control that had it.

class CHeldWindowContents {
public:
    // From now on, for every top-level window. Once is enough; later calls
    // do nothing.
    static void Install();
};
