/*
 * Shows the result of a parameter comparison in a resizable dialog whose list control draws its
 * rows on demand from the dialog's own CCompareList. Rebuild is the entry point: it recreates the
 * four columns with headings for the current mode, fits their widths, then fills the rows from the
 * document, the store and the drive gate, and resets the list model. The store is a reference to
 * the caller's group records, and Save and Print both read it. Save writes the store as text, and
 * Print draws the rows and store through a printout.
 */
#include "view/CompareDlg.h"

#include "platform/a11y/Accessibility.h"
#include "platform/layout/DialogTextFit.h"
#include "platform/layout/DialogUnits.h"
#include "platform/windows/FileChooser.h"
#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"
#include "session/DriveSession.h"
#include "view/ComparePrintout.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>

#include <array>

namespace {

// Appended by OnSave only when the typed file name has no dot of its own.
constexpr const char* kTextExtension = ".txt";

constexpr unsigned kColumnCount = 4;

wxString Utf8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

} // namespace

// The rows of the compare list, read by the list control as it draws.
class CCompareListModel : public wxDataViewVirtualListModel {
public:
    // Holds a reference to the dialog's own m_compare, so the model reads the rows live and never
    // copies them.
    explicit CCompareListModel(const CCompareList& compare) : m_compare(compare) {}

    // Must follow every change to m_Rows, because the list learns its row count only from this
    // call.
    void Reset() { wxDataViewVirtualListModel::Reset(static_cast<unsigned>(m_compare.m_Rows.size())); }

    unsigned GetColumnCount() const override { return 4; }
    wxString GetColumnType(unsigned) const override { return "string"; }
    void GetValueByRow(wxVariant& variant, unsigned row, unsigned column) const override
    {
        variant = Text(row, column);
    }
    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }

    // A row past the end gives empty text, so a draw that comes before Reset still finds a value.
    // Columns 0 to 3 are code, name, value A and value B.
    wxString Text(unsigned row, unsigned column) const
    {
        if (row >= m_compare.m_Rows.size())
            return {};
        const CompareRow& line = m_compare.m_Rows[row];
        switch (column) {
        case 0:
            return Utf8(line.m_strCode);
        case 1:
            return Utf8(line.m_strName);
        case 2:
            return Utf8(line.m_strA);
        case 3:
            return Utf8(line.m_strB);
        default:
            return {};
        }
    }

private:
    const CCompareList& m_compare;
};

// The store is held by reference and must outlive the dialog, because FillDiffList, Save and Print
// all read it.
CCompareDlg::CCompareDlg(wxWindow* parent, int mode, std::vector<GroupRec>& store)
    : wxDialog(parent, IDD, "Compare", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_nMode(mode)
    , m_store(store)
{
    SetClientSize(DlgSize(this, 331, 231));
    m_pList = new wxDataViewCtrl(this, IDC_LIST, DlgPoint(this, 7, 7), DlgSize(this, 317, 195),
                                 wxDV_SINGLE | wxDV_HORIZ_RULES | wxDV_VERT_RULES);
    m_pModel = new CCompareListModel(m_compare);
    m_pList->AssociateModel(m_pModel);
    // AssociateModel took its own reference, so after this the list alone owns the model. m_pModel
    // stays valid only as long as m_pList does.
    m_pModel->DecRef(); // the list holds it
    auto* save = new wxButton(this, IDC_SAVE, "Save", DlgPoint(this, 120, 210), DlgSize(this, 50, 14));
    auto* print = new wxButton(this, IDC_PRINT, "Print", DlgPoint(this, 190, 210), DlgSize(this, 50, 14));
    auto* close = new wxButton(this, wxID_CANCEL, "Close", DlgPoint(this, 260, 210), DlgSize(this, 50, 14));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    for (wxButton* button : {save, print, close})
        buttons->Add(button, 0, wxLEFT, DlgSize(this, 10, 0).x);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, DlgSize(this, 7, 0).x);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, DlgSize(this, 7, 0).x);
    SetSizer(sizer);
    Layout();

    // The list has its width only once the window is laid out on the screen
    // (the dialog fit may widen it as it is shown), and the user may resize it.
    CDialogTextFit::WatchColumnRoom(m_pList, [this] { FitColumns(); });
    Bind(wxEVT_BUTTON, &CCompareDlg::OnSaveButton, this, IDC_SAVE);
    Bind(wxEVT_BUTTON, &CCompareDlg::OnPrintButton, this, IDC_PRINT);
}

void CCompareDlg::Rebuild(const CD390DocData& doc)
{
    // The columns are rebuilt on every call because the two value headings depend on m_nMode,
    // which the caller may have changed.
    m_pList->ClearColumns();
    // No label stands before the list: a reader is told what it compares,
    // in the words of its two value columns.
    SetAccessibleName(m_pList, Utf8(LoadResString(CCompareList::HeadingAId(m_nMode)) + " with "
                                    + LoadResString(CCompareList::HeadingBId(m_nMode))));
    const unsigned headings[kColumnCount] = {IDS_CODE, IDS_PARAMETER_NAME, CCompareList::HeadingAId(m_nMode),
                                             CCompareList::HeadingBId(m_nMode)};
    for (unsigned column = 0; column < kColumnCount; ++column)
        m_pList->AppendTextColumn(Utf8(LoadResString(headings[column])), column, wxDATAVIEW_CELL_INERT,
                                  wxCOL_WIDTH_DEFAULT, wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
    // Called only after the four columns exist, because FitColumns does nothing at any other
    // column count.
    FitColumns();
    FillDiffList(doc);
}

void CCompareDlg::FitColumns()
{
    // The room watcher may fire before Rebuild has added the columns.
    if (m_pList->GetColumnCount() != kColumnCount)
        return;
    // Each heading as wide as its label needs in the header's own font.
    std::array<int, kColumnCount> needs{};
    for (unsigned column = 0; column < kColumnCount; ++column)
        needs[column] = CDialogTextFit::HeadingNeed(m_pList->GetColumn(column));
    const std::array<int, kColumnCount> widths =
        CCompareList::ColumnWidths(m_pList->GetSize().x, CDialogTextFit::ColumnRoom(m_pList), needs);
    for (unsigned column = 0; column < kColumnCount; ++column)
        if (m_pList->GetColumn(column)->GetWidth() != widths[column])
            m_pList->GetColumn(column)->SetWidth(widths[column]);
}

void CCompareDlg::FillDiffList(const CD390DocData& doc)
{
    // The rows are filled first, then Reset, so the list's row count matches the new rows.
    m_compare.FillDiffList(doc, m_nMode, m_store, &m_drive);
    m_pModel->Reset();
}

wxString CCompareDlg::GetItemText(int row, int column) const
{
    // Negative indices give empty text; rows and columns past the end give empty text through
    // Text.
    return row < 0 || column < 0 ? wxString() : m_pModel->Text(static_cast<unsigned>(row), static_cast<unsigned>(column));
}

void CCompareDlg::OnSave()
{
    FileChoice choice;
    choice.save = true;
    choice.filter = FormatResString(IDS_TEXT_FILTER, "*.txt", "*.txt");
    choice.title = LoadResString(IDS_SAVE_COMPARE_TITLE);
    // The text's "||" ends its filter list; what follows is no filter.
    if (std::size_t end = choice.filter.find("||"); end != std::string::npos)
        choice.filter.resize(end);
    std::string path = LoadResString(IDS_COMPARE_FILE_NAME);
    if (!ChooseFile(nullptr, choice, path))
        return;
    // A name typed without extension gets the filter's.
    const std::size_t name = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    if (path.find('.', name) == std::string::npos)
        path += kTextExtension;
    CCompareList::SaveText(path, m_store, m_compare.m_nMode);
}

void CCompareDlg::OnPrint()
{
    // With no pages, no print dialog is shown at all.
    if (CCompareList::PageCountOf(m_store) == 0)
        return; // nothing to draw
    wxPrintDialogData data;
    wxPrinter printer(&data);
    // The printout draws from the same rows and store that the list and Save use.
    CComparePrintout printout(m_compare, m_store);
    printer.Print(this, &printout, true);
}
