/*
 * A dialog that offers a supply frequency and a model from the model list file in the program
 * folder, and shows each model's description as it is chosen. The constructor lays out the
 * controls, binds the model choice and OK, then runs OnInitDialog. OnInitDialog loads the list,
 * preselects the current model and fills the description. ShowDescription reads m_nModelIndex,
 * which OnInitDialog and OnSelchangeModel set before calling it. OnOK copies the chosen name and
 * frequency index into m_strModel and m_nFreqIndex for the caller.
 */
#include "document/ModelSelectDlg.h"

#include "platform/layout/DialogUnits.h"
#include "platform/windows/MessageBox.h"
#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

wxString Utf8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

} // namespace

CModelSelectDlg::CModelSelectDlg(wxWindow* parent, std::string programFolder, std::string currentModel)
    : wxDialog(parent, IDD, "Model Select"), m_strProgramFolder(std::move(programFolder)),
      m_strCurrentModel(std::move(currentModel))
{
    SetClientSize(DlgSize(this, 195, 149));
    m_pDescription = new wxStaticText(this, IDC_DESCRIPTION, wxEmptyString, DlgPoint(this, 7, 7), DlgSize(this, 181, 62),
                                      wxSUNKEN_BORDER | wxST_NO_AUTORESIZE);
    new wxStaticBox(this, wxID_ANY, wxEmptyString, DlgPoint(this, 7, 74), DlgSize(this, 128, 68));
    new wxStaticText(this, wxID_ANY, "Frequency:", DlgPoint(this, 15, 90), DlgSize(this, 40, 10));
    new wxStaticText(this, wxID_ANY, "Model:", DlgPoint(this, 15, 118), DlgSize(this, 40, 10));
    wxArrayString frequencies;
    frequencies.Add("50.00");
    frequencies.Add("60.00");
    // Height -1 keeps the choice's default height; only the width comes from dialog units.
    m_pFrequency = new wxChoice(this, IDC_FREQUENCY, DlgPoint(this, 57, 88), wxSize(DlgSize(this, 72, 12).x, -1), frequencies);
    m_pModel = new wxChoice(this, IDC_MODEL, DlgPoint(this, 57, 116), wxSize(DlgSize(this, 72, 12).x, -1));
    auto* ok = new wxButton(this, wxID_OK, "OK", DlgPoint(this, 141, 80), DlgSize(this, 48, 14));
    new wxButton(this, wxID_CANCEL, "Cancel", DlgPoint(this, 141, 100), DlgSize(this, 48, 14));
    ok->SetDefault();

    Bind(wxEVT_CHOICE, &CModelSelectDlg::OnSelchangeModel, this, IDC_MODEL);
    Bind(wxEVT_BUTTON, &CModelSelectDlg::OnOK, this, wxID_OK);
    // Runs last, once every control it fills exists.
    OnInitDialog();
}

bool CModelSelectDlg::ReadModelFile(const std::string& path)
{
    ModelList list;
    bool found = ReadModelListFile(path, list);
    // ReadModelListFile clears the list before reading, so a failed read leaves both names and
    // descriptions empty.
    m_ModelNames = std::move(list.names);
    m_Descriptions = std::move(list.descriptions);
    return found;
}

void CModelSelectDlg::OnInitDialog()
{
    // The frequency list opens on 50.00 whatever the project had.
    m_nFreqIndex = 0;
    m_pFrequency->SetSelection(m_nFreqIndex);

    // The folder is joined to the file name directly, with no separator added.
    std::string path = m_strProgramFolder + kModelListFileName;
    bool found = ReadModelFile(path);

    m_pModel->Clear();
    for (const std::string& name : m_ModelNames)
        m_pModel->Append(Utf8(name));

    // Falls back to the first model when the current model is not in the list.
    m_nModelIndex = 0;
    for (std::size_t i = 0; i < m_ModelNames.size(); ++i) {
        if (m_ModelNames[i] == m_strCurrentModel) {
            m_nModelIndex = static_cast<int>(i);
            break;
        }
    }
    // An empty choice gets no selection; index 0 then finds no description and the box shows
    // nothing.
    if (!m_ModelNames.empty())
        m_pModel->SetSelection(m_nModelIndex);
    ShowDescription();

    // Without models OK would create a project of no model at all.
    FindWindow(wxID_OK)->Enable(!m_ModelNames.empty());
    // A missing or unreadable file is reported with its full path, and the dialog stays open with
    // OK disabled.
    if (!found) {
        AfxMessageBox(FormatResString(IDS_MODEL_FILE_MISSING, path.c_str()),
                      MB_OK | MB_ICONERROR);
    }
}

void CModelSelectDlg::ShowDescription()
{
    m_strDescription.clear();
    // The bound check covers -1, which GetSelection gives when nothing is chosen, and any index
    // past the descriptions.
    if (m_nModelIndex >= 0 && static_cast<std::size_t>(m_nModelIndex) < m_Descriptions.size())
        m_strDescription = m_Descriptions[m_nModelIndex];
    wxString shown = Utf8(m_strDescription);
    // The parser ends each description line with CRLF; the label takes plain newlines.
    shown.Replace("\r\n", "\n");
    m_pDescription->SetLabel(shown);
    // Lines wrap at the box's width, as the template's multi-line text does.
    m_pDescription->Wrap(m_pDescription->GetClientSize().x);
}

void CModelSelectDlg::OnSelchangeModel(wxCommandEvent&)
{
    // The choice holds the names in m_ModelNames order, so its index also selects the description.
    m_nModelIndex = m_pModel->GetSelection();
    ShowDescription();
}

void CModelSelectDlg::OnOK(wxCommandEvent&)
{
    // With no models, OK does nothing and the dialog stays open.
    if (m_ModelNames.empty())
        return;
    // The name is taken from the control's text. The frequency index is 0 for 50.00 and 1 for
    // 60.00.
    m_strModel = m_pModel->GetStringSelection().utf8_string();
    m_nFreqIndex = m_pFrequency->GetSelection();
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}
