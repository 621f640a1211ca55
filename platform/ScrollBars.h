#pragma once
// Scroll bars of a window whose content scrolls where the screen leaves it
// too little room.

class wxRect;
class wxWindow;

// The scroll bars take room of their own beside the content rather than
// lying over its edge (and showing only while the mouse moves), so that
// nothing it holds lies under them and they show that there is more to see.
void KeepScrollBarsOffContent(wxWindow* scrolled);

// Scrolls the nearest scrolled window that holds inside so that rect (in
// inside's client coordinates) comes into view, along each axis it scrolls
// on, as much of it as the view has room for; nothing moves while it is in
// view already.
void ScrollIntoView(wxWindow* inside, const wxRect& rect);
