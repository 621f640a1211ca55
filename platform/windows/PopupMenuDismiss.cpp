/*
 * Deactivates the menu's GTK shell, when it has one, closing the popup.
 */
#include "platform/windows/PopupMenuDismiss.h"

#include <wx/menu.h>

#include <gtk/gtk.h>

void DismissPopupMenu(wxMenu& menu)
{
    if (menu.m_menu)
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu.m_menu));
}
