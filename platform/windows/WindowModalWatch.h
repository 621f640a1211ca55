#pragma once
// A window a box or dialog stands over is watched: as it hides or goes, the
// boxes and dialogs over it and over the windows it opened go with it, their
// answers dropped.

class wxWindow;

void WatchForWindowModals(wxWindow* over);
