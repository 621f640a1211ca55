#pragma once
// Scroll bars of a window whose content scrolls where the screen leaves it
// too little room.

class wxWindow;

// The scroll bars take room of their own beside the content rather than
// lying over its edge (and showing only while the mouse moves), so that
// nothing it holds lies under them and they show that there is more to see.
void KeepScrollBarsOffContent(wxWindow* scrolled);
