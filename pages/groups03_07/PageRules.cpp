/*
 * Refuses a page row with the version-range message, returning false so a row gate can return it
 * directly.
 */
#include "pages/groups03_07/PageRules.h"

#include "platform/windows/MessageBox.h"
#include "platform/resources/ResourceModule.h"

bool RefuseForVersion(CGroupPageModel& page, int row, const char* item, const char* range, EditorContext& context)
{
    page.RefuseRow(row, FormatResString(IDS_VERSION_RANGE, item, range), context);
    return false;
}
