/*
 * Builds the frame's menu bars from one static table, keeps the recent-project entries of the File
 * menu current, and finds the command a key press stands for. CreateMainMenu walks MenuTable and
 * drops every menu and item marked Need::Project unless it builds the project bar. Item text comes
 * from the table or, for parameter groups, from the string table. UpdateRecentFileMenu edits such
 * a bar in place, using Exit to locate its slot. ShortcutCommand searches the accelerators carried
 * by menu texts, then FrameKeys.
 */
#include "shell/MainMenus.h"

#include "platform/windows/MenuIdAssertFilter.h"
#include "platform/resources/ResourceModule.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "session/RecentFileList.h"
#include "shell/MainFrameLayout.h"

#include <wx/menu.h>

#include <memory>

namespace {

// Always entries appear in both bars; Project entries, whole menus or single items, appear only in
// the bar built for IDR_D390TYPE.
enum class Need { Always, Project };

struct MenuItem {
    int id;           // 0: separator
    const char* text; // nullptr: the group title of the string table
    Need need;
    wxItemKind kind = wxITEM_NORMAL;
};

struct Menu {
    const char* title;
    Need need;
    std::vector<MenuItem> items;
};

const std::vector<Menu>& MenuTable()
{
    // A function-local static, built on the first call and shared by every later bar; the order
    // here is menu order, and the File separators give UpdateRecentFileMenu its slot.
    static const std::vector<Menu> menus = {
        {"&File", Need::Always, {
            {ID_FILE_NEW, "&New\tCtrl+N", Need::Always},
            {ID_FILE_OPEN, "&Open...\tCtrl+O", Need::Always},
            {ID_FILE_CLOSE, "&Close", Need::Project},
            {ID_FILE_SAVE, "&Save\tCtrl+S", Need::Project},
            {ID_FILE_SAVE_AS, "Save &As...", Need::Project},
            {0, "", Need::Project},
            {ID_IMPORT_PARAMS, "&Import Parameters...", Need::Project},
            {ID_EXPORT_PARAMS, "&Export Parameters...", Need::Project},
            {0, "", Need::Project},
            {ID_PRINT_TITLE, "Print &Title...", Need::Project},
            {ID_FILE_PRINT, "&Print...\tCtrl+P", Need::Project},
            {ID_FILE_PRINT_PREVIEW, "Print Pre&view", Need::Project},
            {0, "", Need::Always},
            {ID_FILE_PRINT_SETUP, "P&rint Setup...", Need::Always},
            {0, "", Need::Always},
            {0, "", Need::Always}, // the recent projects go before this separator
            {ID_APP_EXIT, "E&xit", Need::Always},
        }},
        {"&Parameter", Need::Project, {
            {ID_GROUP_00, nullptr, Need::Project}, {ID_GROUP_01, nullptr, Need::Project},
            {ID_GROUP_02, nullptr, Need::Project}, {32776, nullptr, Need::Project}, {32777, nullptr, Need::Project},
            {32778, nullptr, Need::Project}, {32779, nullptr, Need::Project}, {32780, nullptr, Need::Project},
            {32781, nullptr, Need::Project}, {32782, nullptr, Need::Project}, {32783, nullptr, Need::Project},
            {32784, nullptr, Need::Project}, {32785, nullptr, Need::Project}, {ID_GROUP_13, nullptr, Need::Project},
            {ID_GROUP_14, nullptr, Need::Project},
        }},
        {"&Communication", Need::Project, {
            {ID_CONNECT, "&Connect...", Need::Project},
            {0, "", Need::Project},
            {ID_READ, "&Read", Need::Project},
            {ID_WRITE, "&Write", Need::Project},
            {ID_AUTO_REFRESH, "&AutoRefresh", Need::Project, wxITEM_CHECK},
            {ID_COMPARE, "C&ompare...", Need::Project},
        }},
        {"&Monitor", Need::Project, {
            {ID_MONITOR_STATUS, "&Status", Need::Project},
            {ID_MONITOR_CONTROL, "Co&ntrol", Need::Project},
            {ID_GRAPH_WATCH, "&Graph Watch", Need::Project},
            {ID_KEYPAD, "&KeyPad", Need::Project},
        }},
        {"Pass&word", Need::Project, {
            {ID_PASSWORD_SET, "&Set...", Need::Project},
            {ID_PASSWORD_RELEASE, "&Release...", Need::Project},
        }},
        {"&View", Need::Always, {
            {ID_VIEW_TOOLBAR, "&Toolbar", Need::Always, wxITEM_CHECK},
            {ID_VIEW_STATUS_BAR, "&Status Bar", Need::Always, wxITEM_CHECK},
            {ID_VIEW_PROJECT, "&Project Window", Need::Always, wxITEM_CHECK},
        }},
        {"&Help", Need::Always, {
            {ID_HELP_HOWTO, "&How to...", Need::Always},
            {ID_APP_ABOUT, "&About D390...", Need::Always},
        }},
    };
    return menus;
}

wxString ItemText(const MenuItem& item)
{
    if (item.text)
        return wxString::FromUTF8(item.text);
    int group = GroupOfCommand(item.id);
    // Group 14 has a title id of its own; every other group's title id counts up from
    // IDS_FIRST_GROUP_TITLE, so group 2 reads IDS_FIRST_GROUP_TITLE + 2.
    unsigned id = group == 14 ? IDS_GROUP14_TITLE : IDS_FIRST_GROUP_TITLE + static_cast<unsigned>(group);
    wxString text = wxString::FromUTF8(LoadResString(id));
    // A title's own ampersand is doubled so the menu shows it rather than taking it as a mnemonic.
    text.Replace("&", "&&");
    return text;
}

// Help line of a command: the first line of its string-table prompt.
wxString HelpText(int id)
{
    std::string prompt = LoadResString(static_cast<unsigned>(id));
    // Without a newline, find gives npos and substr keeps the whole prompt; "a\nb" gives "a".
    return wxString::FromUTF8(prompt.substr(0, prompt.find('\n')));
}

bool KeyMatches(const wxAcceleratorEntry& entry, int keyCode, int modifiers)
{
    constexpr int kHeld = wxACCEL_ALT | wxACCEL_CTRL | wxACCEL_SHIFT;
    // Only the Alt, Ctrl and Shift bits count and must equal modifiers exactly, so Ctrl+Shift+S
    // does not match Ctrl+S; key codes compare upper-cased, so 'n' matches Ctrl+N.
    return entry.IsOk() && (entry.GetFlags() & kHeld) == modifiers && wxToupper(entry.GetKeyCode()) == wxToupper(keyCode);
}

int CommandInMenu(const wxMenu* menu, int keyCode, int modifiers)
{
    // Depth first in menu order; the first matching item wins.
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (const wxMenu* submenu = item->GetSubMenu()) {
            if (int id = CommandInMenu(submenu, keyCode, modifiers))
                return id;
            continue;
        }
        // GetAccel hands back an entry the caller owns, or null when the text carries no key; the
        // unique_ptr frees it on every path.
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && KeyMatches(*accel, keyCode, modifiers))
            return item->GetId();
    }
    return 0;
}

} // namespace

std::vector<wxAcceleratorEntry> FrameKeys()
{
    return {{wxACCEL_NORMAL, WXK_F6, ID_NEXT_PANE}, {wxACCEL_SHIFT, WXK_F6, ID_PREV_PANE}};
}

int ShortcutCommand(const wxMenuBar* bar, int keyCode, int modifiers)
{
    // The modifier bits of a key and of an accelerator are the same ones.
    static_assert(int(wxACCEL_ALT) == int(wxMOD_ALT) && int(wxACCEL_CTRL) == int(wxMOD_CONTROL)
                  && int(wxACCEL_SHIFT) == int(wxMOD_SHIFT));
    // Menus are searched before FrameKeys, so a menu text claiming F6 would take it; a null bar
    // leaves only the frame keys.
    if (bar)
        for (std::size_t menu = 0; menu < bar->GetMenuCount(); ++menu)
            if (int id = CommandInMenu(bar->GetMenu(menu), keyCode, modifiers))
                return id;
    for (const wxAcceleratorEntry& entry : FrameKeys())
        if (KeyMatches(entry, keyCode, modifiers))
            return entry.GetCommand();
    return 0;
}

wxMenuBar* CreateMainMenu(int resourceId)
{
    MenuIdAssertFilter filter;
    // Any other id builds the bar without a project: File, View and Help only.
    bool project = resourceId == IDR_D390TYPE;
    auto* bar = new wxMenuBar;
    for (const Menu& menu : MenuTable()) {
        if (menu.need == Need::Project && !project)
            continue;
        auto* popup = new wxMenu;
        for (const MenuItem& item : menu.items) {
            if (item.need == Need::Project && !project)
                continue;
            if (item.id == 0)
                popup->AppendSeparator();
            else
                popup->Append(item.id, ItemText(item), HelpText(item.id), item.kind);
        }
        bar->Append(popup, menu.title);
    }
    return bar;
}

void UpdateRecentFileMenu(wxMenuBar* bar, const CRecentFileList& list)
{
    if (!bar)
        return;
    MenuIdAssertFilter filter;
    wxMenu* file = bar->GetMenu(0);
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id) {
        // Clearing every recent-project id first lets the list shrink or grow without stale
        // entries.
        if (file->FindItem(id))
            file->Destroy(id);
    }
    // Before the separator that precedes Exit.
    int exitPosition = -1;
    for (std::size_t i = 0; i < file->GetMenuItemCount(); ++i) {
        if (file->FindItemByPosition(i)->GetId() == ID_APP_EXIT)
            exitPosition = static_cast<int>(i);
    }
    // No Exit, or Exit in first place, leaves no slot before it, so nothing is inserted.
    if (exitPosition < 1)
        return;
    // In the project bar Exit sits at 16, so entries start at 15, between the two separators
    // before Exit; without a project Exit sits at 6 and entries start at 5.
    std::size_t position = static_cast<std::size_t>(exitPosition - 1);
    if (list.GetCount() == 0) {
        file->Insert(position, ID_FILE_MRU_FILE1, "Recent File");
        // A disabled placeholder keeps the slot visible while the list is empty.
        file->Enable(ID_FILE_MRU_FILE1, false);
        return;
    }
    for (int index = 0; index < list.GetCount(); ++index) {
        wxString name = wxString::FromUTF8(list.GetDisplayName(index));
        // Doubling ampersands leaves only the leading number as mnemonic: entry 0 shows "&1 name",
        // with the full entry as its help line.
        name.Replace("&", "&&");
        file->Insert(position + static_cast<std::size_t>(index), ID_FILE_MRU_FILE1 + index,
                     wxString::Format("&%d %s", index + 1, name), wxString::FromUTF8(list.GetEntry(index)));
    }
}
