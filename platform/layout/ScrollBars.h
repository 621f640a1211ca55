#pragma once
// Scroll bars of a window whose content scrolls where the screen leaves it
// too little room.

class wxRect;
class wxScrollWinEvent;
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

// Whether the nearest scrolled window that holds inside shows rect (in
// inside's client coordinates) whole along each axis it scrolls on; true
// where nothing scrolls.
bool ShownInView(wxWindow* inside, const wxRect& rect);

// Whether a scroll event of a scrolled window (seen before the window takes
// it in) is the toolkit's own rather than the user's: a view grown wider
// takes a position beyond its new last one back to that last one, and tells
// it as a scroll.
bool ScrolledBackBySize(wxWindow* scrolled, const wxScrollWinEvent& event);
