/*
 * Formats status pane text and gives a do-nothing frame for objects with no windows. The frame is
 * a single static object shared by every caller.
 */
#include "document/FrameWindows.h"

#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"

namespace {

// String ids of the labels of panes 0 to 3, in the order of the StatusPane values; pane 4, the
// link, has no label.
constexpr unsigned kPaneLabelIds[4] = {IDS_FILE_NAME_LABEL, IDS_VERSION_LABEL, IDS_STATION_NUM_LABEL, IDS_MODEL_LABEL};

class CNoFrameWindows final : public CFrameWindows {
public:
    void SetStatusPaneText(int, const std::string&) override {}
    int PromptSaveProjectFile(std::string&) override { return 0; }
    int PromptOpenProjectFile(std::string&) override { return 0; }
    void InitProjectTree(int) override {}
    void ClearProjectTree() override {}
    void AddToRecentFileList(const std::string&) override {}
    void SetProjectWindowTitle(const std::string&) override {}
    void StartLinkWatchdog() override {}
    void StopLinkWatchdog() override {}
    void StopBackgroundTransfers() override {}
};

} // namespace

std::string StatusPaneText(int pane, const std::string& text)
{
    // Example: pane 1 gives the loaded version label followed by text; a negative pane, or pane 4
    // and above, returns text unchanged.
    if (pane >= 0 && pane < kPaneLink)
        return LoadResString(kPaneLabelIds[pane]) + text;
    return text;
}

CFrameWindows& NoFrameWindows()
{
    // Function-local static, built on the first call and returned to every caller; it holds no
    // state.
    static CNoFrameWindows none;
    return none;
}
