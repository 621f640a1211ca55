#pragma once
// The two menu bars: 128 while no project is open, 129 with a project window.

#include <wx/accel.h>

#include <vector>

class wxMenuBar;
class wxMenu;
class CRecentFileList;

enum { IDR_MAINFRAME = 128, IDR_D390TYPE = 129 };

wxMenuBar* CreateMainMenu(int resourceId);

// Puts the recent projects into the File menu of bar, before Exit: one item
// per entry (numbered, names shortened), or a disabled "Recent File" when the
// list is empty.
void UpdateRecentFileMenu(wxMenuBar* bar, const CRecentFileList& list);

// The frame's own keys beside those the menu texts carry: F6 and Shift+F6
// go between the panes.
std::vector<wxAcceleratorEntry> FrameKeys();

// The command that a key, held with modifiers (wxMOD_*), stands for in the
// menus of bar or among the frame's own keys; 0 when it stands for none.
int ShortcutCommand(const wxMenuBar* bar, int keyCode, int modifiers);
