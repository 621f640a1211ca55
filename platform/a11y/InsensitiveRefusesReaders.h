#pragma once
// An insensitive control takes nothing from a screen reader, as it takes
// nothing from the pointer and the keys. GTK's accessible objects refuse a
// reader's press on an insensitive button, but not every request: a list's
// row is still activated or edited, a tree's or a tab's selection changed,
// a drop list's choice made, a field's text or a spin box's value set. Here
// every request of a reader that acts on a control or changes what it
// shows (an action, a selection, a value, an edit of its text) is refused
// while the control is insensitive, and while it stands in a menu opened
// from an insensitive control (the menus of a disabled window's menu bar).
// The cells of an insensitive list or tree are told insensitive, as their
// list is. What a reader only reads, and where it puts the focus or the
// caret, stay as they are.

class CInsensitiveRefusesReaders {
public:
    // Guards the accessible objects of every kind of control known now;
    // call again once new kinds may have come (a later call guards only
    // those).
    static void Install();
};
