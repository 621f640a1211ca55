#pragma once
// A top-level window that is shown and hidden again within moments (the
// progress window of a transfer that fails at once).

class wxWindow;

// The display's notice that the window was mapped can come after the window
// was hidden again. The toolkit then takes the window for shown although it
// stays off the screen: IsShown() says true, and the next Show() does
// nothing, so the window never comes up. With this, such a late notice finds
// the window hidden and leaves it so.
void StayHiddenAfterLateMap(wxWindow* topLevel);
