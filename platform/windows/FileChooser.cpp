/*
 * Shows the system's file chooser in two ways: ChooseFile waits for the answer, and ChooseFileThen
 * returns at once and passes the chosen path to a callback. Both hand the choice to a chooser
 * installed by SetFileChooser instead when one is set. The dialog opens in the offered path's
 * folder, else in the choice's folder, else in the documents folder.
 */
#include "platform/windows/FileChooser.h"

#include "platform/layout/ChooserPlacement.h"
#include "platform/windows/MessageBox.h"
#include "platform/windows/WindowModal.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

// Empty until SetFileChooser installs one; while it is set, no system dialog is shown.
FileChooser g_chooser;

// The system's chooser, shown modal to its window without a loop of its own.
// The toolkit's question whether to replace a file would run one: the
// question is asked here instead, as a box over the chooser, and a No keeps
// the chooser up for another name.
class CWindowModalFileDialog : public TWindowModal<wxFileDialog> {
public:
    using TWindowModal<wxFileDialog>::TWindowModal;

protected:
    bool MayEnd(int code) override
    {
        // Only an OK in a save dialog not yet confirmed needs the question; m_replaceAnswered lets
        // the EndModal from a Yes below pass straight through.
        if (code != wxID_OK || !HasFlag(wxFD_SAVE) || m_replaceAnswered)
            return true;
        const wxString path = GetPath();
        if (path.empty() || !wxFileExists(path))
            return true;
        const wxFileName name(path);
        const std::string question = "A file named \u201C" + name.GetFullName().utf8_string()
            + "\u201D already exists. Do you want to replace it?";
        // A Yes ends the dialog with OK, which comes back here and now returns true; any other
        // answer leaves the chooser up.
        ShowBoxModalTo(this, question, MB_YESNO | MB_ICONQUESTION, [this](int answer) {
            if (answer != IDYES)
                return;
            m_replaceAnswered = true;
            EndModal(wxID_OK);
        });
        return false;
    }

private:
    bool m_replaceAnswered = false;
};

// Offered "/home/a/x.zrv" gives "/home/a"; a bare "x.zrv" has no folder, so StartFolderOf decides.
wxString StartFolderFor(const FileChoice& choice, const wxFileName& offered)
{
    wxString folder = offered.GetPath();
    if (folder.empty())
        folder = wxString::FromUTF8(StartFolderOf(choice));
    return folder;
}

} // namespace

// An empty folder, or one that no longer exists, falls back to the documents folder.
std::string StartFolderOf(const FileChoice& choice)
{
    if (!choice.folder.empty() && wxDirExists(wxString::FromUTF8(choice.folder)))
        return choice.folder;
    return wxStandardPaths::Get().GetDocumentsDir().utf8_string();
}

bool ChooseFile(wxWindow* parent, const FileChoice& choice, std::string& path)
{
    if (g_chooser)
        return g_chooser(choice, path);
    // The toolkit's replace prompt is used only here, where the dialog waits anyway;
    // ChooseFileThen asks the question itself.
    long style = choice.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    // A save dialog offers a name only; a full path given keeps its folder.
    wxFileName offered(choice.save ? wxString::FromUTF8(path) : wxString());
    wxFileDialog dialog(parent, wxString::FromUTF8(choice.title), StartFolderFor(choice, offered), offered.GetFullName(),
                        wxString::FromUTF8(choice.filter), style);
    PlaceChooserClearOfKept(&dialog, parent);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath().utf8_string();
    return true;
}

void ChooseFileThen(wxWindow* parent, const FileChoice& choice, const std::string& offered,
                    std::function<void(const std::string& path)> chosen)
{
    if (g_chooser) {
        // The installed chooser answers before this returns, so chosen runs at once rather than
        // later.
        std::string path = offered;
        if (g_chooser(choice, path) && chosen)
            chosen(path);
        return;
    }
    long style = choice.save ? wxFD_SAVE : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    wxFileName name(choice.save ? wxString::FromUTF8(offered) : wxString());
    auto* dialog = new CWindowModalFileDialog(parent, wxString::FromUTF8(choice.title), StartFolderFor(choice, name),
                                              name.GetFullName(), wxString::FromUTF8(choice.filter), style);
    PlaceChooserClearOfKept(dialog, parent);
    // The callback reads the path from the dialog itself, so the dialog must still exist when
    // ShowThen reports the answer.
    dialog->ShowThen([dialog, chosen = std::move(chosen)](int answer) {
        if (answer == wxID_OK && chosen)
            chosen(dialog->GetPath().utf8_string());
    });
}

FileChooser SetFileChooser(FileChooser chooser)
{
    // The previous chooser is taken out first, so it is returned even when chooser is empty.
    FileChooser previous = std::move(g_chooser);
    g_chooser = std::move(chooser);
    return previous;
}
