#pragma once
// Whether a window belongs to another: the window itself, or one opened by
// it at any depth (its parent chain leads there). A window's close takes
// what belongs to it, and so does its hiding or going for the boxes and
// dialogs standing over it.

class wxWindow;

bool IsWithin(const wxWindow* window, const wxWindow* top);
