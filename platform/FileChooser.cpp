/*
 * Shows an open or save file dialog, or calls a chooser installed by SetFileChooser in its place,
 * and hands the chosen path back through the out parameter. Only a confirmed choice changes that
 * path.
 */
#include "platform/FileChooser.h"

#include "platform/ChooserPlacement.h"
#include "platform/WindowClose.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

// Empty unless SetFileChooser installed one; while set, ChooseFile calls it instead of showing any
// dialog.
FileChooser g_chooser;

} // namespace

std::string StartFolderOf(const FileChoice& choice)
{
    if (!choice.folder.empty() && wxDirExists(wxString::FromUTF8(choice.folder)))
        return choice.folder;
    return wxStandardPaths::Get().GetDocumentsDir().utf8_string();
}

bool ChooseFile(wxWindow* parent, const FileChoice& choice, std::string& path)
{
    // Work of a window that closed meanwhile chooses nothing.
    if (WorkEnded())
        return false;
    if (g_chooser)
        return g_chooser(choice, path);
    long style = choice.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    // A save dialog offers a name only; a full path given keeps its folder.
    wxFileName offered(choice.save ? wxString::FromUTF8(path) : wxString());
    wxString folder = offered.GetPath();
    // A bare save name such as "report.txt" has no folder, so the choice's folder or the documents
    // folder is used and the name is kept.
    if (folder.empty())
        folder = wxString::FromUTF8(StartFolderOf(choice));
    wxFileDialog dialog(parent, wxString::FromUTF8(choice.title), folder, offered.GetFullName(),
                        wxString::FromUTF8(choice.filter), style);
    PlaceChooserClearOfKept(&dialog, parent);
    // On cancel, path keeps what the caller passed.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath().utf8_string();
    return true;
}

FileChooser SetFileChooser(FileChooser chooser)
{
    // The previous chooser is returned so the caller can put it back.
    FileChooser previous = std::move(g_chooser);
    g_chooser = std::move(chooser);
    return previous;
}
