#include "editor/ParamGroupDlg.h"

#include "document/D390DocData.h"
#include "editor/EditorStrings.h"
#include "editor/GroupPagePanel.h"
#include "editor/SmallKeyboardDlg.h"
#include "platform/layout/DialogUnits.h"
#include "platform/windows/ModalWindow.h"
#include "platform/resources/ResourceModule.h"
#include "platform/layout/WindowPlacement.h"
#include "platform/layout/WorkArea.h"

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace {

// Where the template puts Transmit Group, Small Keyboard, OK and Cancel
// (dialog units).
constexpr int kButtonX[] = {22, 101, 186, 265};

// The width of the notebook with every tab shown side by side: GTK tells it
// while the tabs may not scroll.
int TabStripWidth(wxNotebook* notebook)
{
    GtkWidget* widget = notebook->GetHandle();
    if (!widget || !GTK_IS_NOTEBOOK(widget))
        return 0;
    GtkNotebook* tabs = GTK_NOTEBOOK(widget);
    const gboolean scrollable = gtk_notebook_get_scrollable(tabs);
    gtk_notebook_set_scrollable(tabs, FALSE);
    gint minimum = 0;
    gint natural = 0;
    gtk_widget_get_preferred_width(widget, &minimum, &natural);
    gtk_notebook_set_scrollable(tabs, scrollable);
    return minimum;
}

} // namespace

CParamGroupDlg::CParamGroupDlg(wxWindow* parent, EditorLinks links)
    : wxDialog(parent, IDD, wxString::FromUTF8(LoadResString(IDS_EDITOR_CAPTION)), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_links(std::move(links))
{
    Bind(wxEVT_BUTTON, &CParamGroupDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CParamGroupDlg::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &CParamGroupDlg::OnTransmitGroup, this, IDC_TRANSMIT);
    Bind(wxEVT_BUTTON, &CParamGroupDlg::OnSmallKeyboard, this, IDC_KEYBOARD);
    Bind(wxEVT_CHAR_HOOK, &CParamGroupDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CParamGroupDlg::OnClose, this);
}

CParamGroupDlg::~CParamGroupDlg()
{
    CloseKeyboard();
    if (m_links.curEdit)
        *m_links.curEdit = nullptr;
}

void CParamGroupDlg::BuildEditor()
{
    const GroupTable* table = FindGroupTable(m_nGroup);
    if (table && m_links.drive && m_links.doc)
        BuildPages(*table);
    else
        BuildFields();
}

void CParamGroupDlg::BuildPages(const GroupTable& table)
{
    m_pContext = std::make_unique<EditorContext>(
        EditorContext{*m_links.drive, *m_links.doc, *this, m_links.doc->m_nModelCode});
    m_pEditor = std::make_unique<CGroupEditor>(*m_pContext, table, m_nGroup, m_nItem);
    m_pEditor->InitGroupTabs();

    m_pTab = new wxNotebook(this, IDC_TAB, wxPoint(0, 0), DlgSize(this, 371, 227));
    for (std::size_t p = 0; p < m_pEditor->m_Pages.size(); ++p) {
        CGroupPageModel& model = *m_pEditor->m_Pages[p];
        std::vector<std::string> labels;
        for (int r = 0; r < model.RowCount(); ++r) {
            const ParamRec* record = m_links.doc->FindParam(m_nGroup, model.Row(r).item);
            labels.push_back(record ? record->m_strLabel : std::string());
        }
        auto* panel = new CGroupPagePanel(m_pTab, model, *this, labels);
        m_Panels.push_back(panel);
        m_pTab->AddPage(panel, wxString::FromUTF8(m_pEditor->m_Captions[p]));
    }
    m_pTab->ChangeSelection(static_cast<size_t>(m_pEditor->m_nShownTab));
    // A keyboard aimed at no field says whether the page now shown is one
    // it could type into.
    m_pTab->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        if (m_pKeyboard && !m_pKeyboard->m_pEdit)
            m_pKeyboard->SetTarget(nullptr, ShownPageTakesKeys());
    });

    const int y = 231;
    const struct {
        int id;
        const char* text;
    } buttons[] = {{IDC_TRANSMIT, "Transmit Group"}, {IDC_KEYBOARD, "Small Keyboard"}, {wxID_OK, "OK"}, {wxID_CANCEL, "Cancel"}};
    for (std::size_t k = 0; k < m_Buttons.size(); ++k)
        m_Buttons[k] = new wxButton(this, buttons[k].id, buttons[k].text, DlgPoint(this, kButtonX[k], y),
                                    DlgSize(this, 56, 14));
    m_Buttons[0]->Enable(m_pEditor->m_bTransmitEnabled);
    FitToWorkArea();
    // The frame the window manager draws is known once the editor is on the
    // screen; where it is larger than wx expected, the editor fits again.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        PlaceControls();
        if (IsShown() && !m_bFitting && !WorkAreaOf(GetParent() ? GetParent() : this).Contains(FrameRectOf(this))) {
            m_bFitting = true;
            CallAfter([this] {
                m_bFitting = false;
                FitToWorkArea();
            });
        }
    });
    // Opened on a row of the list, the editor starts in that row's input;
    // the toolkit would start at the page's first button. Once shown: the
    // window manager gives a new window's focus to what it holds then.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown() && event.GetEventObject() == this)
            CallAfter([this] {
                FitToWorkArea();
                FocusMarkedRow();
            });
    });
    FocusMarkedRow();
}

void CParamGroupDlg::FitToWorkArea()
{
    if (!m_pTab)
        return;
    const wxRect area = WorkAreaOf(GetParent() ? GetParent() : this);
    // The window manager's frame around the client area: as drawn once the
    // editor is on the screen, as wx expects it before.
    const wxSize frame = FrameRectOf(this).GetSize() - GetClientSize();
    const wxSize room(area.width - frame.x, area.height - frame.y);
    // The template's width, or more where a page's texts or the row of tabs
    // need it, as far as the screen has room; a page wider than that
    // scrolls.
    const int pageRoom = room.x - m_pTab->CalcSizeFromPage(wxSize(0, 0)).x;
    int width = DlgSize(this, 371, 0).x;
    for (CGroupPagePanel* panel : m_Panels) {
        panel->FitWidth(pageRoom);
        width = std::max(width, panel->NeededWidth() + DlgSize(this, 6, 0).x);
    }
    width = std::max(width, TabStripWidth(m_pTab));
    const wxSize client(std::min(width, room.x), std::min(DlgSize(this, 0, 251).y, room.y));
    if (client != GetClientSize())
        SetClientSize(client);
    PlaceControls();
    if (!IsShown())
        return; // the window manager places it as it shows it
    const wxRect placed = FrameRectOf(this);
    if (area.Contains(placed))
        return;
    const PlaceRect inside =
        FitRectInside({placed.x, placed.y, placed.GetRight() + 1, placed.GetBottom() + 1},
                      {area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1}, placed.width, placed.height);
    if (inside.left != placed.x || inside.top != placed.y)
        Move(inside.left, inside.top);
}

void CParamGroupDlg::PlaceControls()
{
    if (!m_pTab)
        return;
    // The template's layout, the notebook over the buttons; where the screen
    // is lower than the template, the notebook gives up the height and its
    // pages scroll.
    const wxSize client = GetClientSize();
    const int less = std::max(0, DlgSize(this, 0, 251).y - client.y);
    const int tabHeight = std::max(DlgSize(this, 0, 40).y, DlgSize(this, 0, 227).y - less);
    m_pTab->SetSize(0, 0, client.x, tabHeight);
    const int buttonsTop = tabHeight + DlgSize(this, 0, 231).y - DlgSize(this, 0, 227).y;
    // Where the screen is narrower than the template, the buttons close up.
    const int templateWidth = DlgSize(this, 371, 0).x;
    for (std::size_t k = 0; k < m_Buttons.size(); ++k) {
        const int x = DlgPoint(this, kButtonX[k], 0).x;
        if (m_Buttons[k])
            m_Buttons[k]->Move(client.x < templateWidth ? x * client.x / templateWidth : x, buttonsTop);
    }
}

void CParamGroupDlg::FocusMarkedRow()
{
    if (!m_pEditor || m_bMarkedRowFocused)
        return;
    const int page = m_pEditor->m_nShownTab;
    if (page < 0 || page >= static_cast<int>(m_pEditor->m_Pages.size()))
        return;
    const int row = m_pEditor->m_Pages[static_cast<std::size_t>(page)]->m_nMarked;
    if (row < 0)
        return;
    FocusRow(page, row);
    // Before the editor is shown wx holds a drop list's focus back until it
    // can be drawn, and GTK gives a window shown with no focus to its first
    // control meanwhile (a row's button), which a reader announces before
    // the row: GTK takes the row as the window's focus now.
    if (!IsShown())
        if (wxWindow* input = m_Panels[static_cast<std::size_t>(page)]->Control(row); input && input->GetHandle())
            gtk_widget_grab_focus(input->GetHandle());
    m_bMarkedRowFocused = IsShown();
}

void CParamGroupDlg::BuildFields()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* scroll = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(520, 420));
    auto* grid = new wxFlexGridSizer(2, wxSize(12, 4));
    grid->AddGrowableCol(0);
    CD390DocData* doc = m_links.doc;
    if (doc && m_nGroup >= 0 && m_nGroup < static_cast<int>(doc->m_Groups.size())) {
        const GroupRec& group = doc->m_Groups[static_cast<std::size_t>(m_nGroup)];
        SetTitle(GetTitle() + " - " + wxString::FromUTF8(group.m_strName));
        for (int item = 0; item < kItemCount && item < static_cast<int>(group.m_Params.size()); ++item) {
            if (!doc->m_Defined[m_nGroup][item])
                continue;
            const ParamRec& param = group.m_Params[static_cast<std::size_t>(item)];
            auto* label = new wxStaticText(scroll, wxID_ANY, wxString::FromUTF8(param.m_strLabel));
            auto* field = new wxTextCtrl(scroll, wxID_ANY, wxString::FromUTF8(param.m_strValue));
            field->SetName(label->GetLabel());
            if (static_cast<int>(m_Fields.size()) == m_nItem)
                label->SetFont(label->GetFont().Bold());
            grid->Add(label, 1, wxALIGN_CENTER_VERTICAL);
            grid->Add(field, 0, wxEXPAND);
            m_Fields.push_back(field);
            m_Records.push_back(item);
        }
    }
    scroll->SetSizer(grid);
    scroll->SetScrollRate(0, 10);
    sizer->Add(scroll, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* transmit = new wxButton(this, IDC_TRANSMIT, "Transmit Group");
    transmit->Disable();
    buttons->Add(transmit, 0, wxALL, 4);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(sizer);
    if (m_nItem >= 0 && m_nItem < static_cast<int>(m_Fields.size())) {
        m_Fields[static_cast<std::size_t>(m_nItem)]->SetFocus();
        m_Fields[static_cast<std::size_t>(m_nItem)]->SelectAll();
    }
}

void CParamGroupDlg::OnOK(wxCommandEvent&)
{
    if (m_commandRunning)
        return;
    if (m_pEditor) {
        if (!m_pEditor->ApplyGroup())
            return;
    } else if (CD390DocData* doc = m_links.doc; doc && m_nGroup >= 0 && m_nGroup < kGroupCount) {
        GroupRec& group = doc->m_Groups[static_cast<std::size_t>(m_nGroup)];
        for (std::size_t position = 0; position < m_Fields.size(); ++position) {
            const std::string value = m_Fields[position]->GetValue().utf8_string();
            ParamRec& param = group.m_Params[static_cast<std::size_t>(m_Records[position])];
            if (value != param.m_strValue && position < static_cast<std::size_t>(kItemCount))
                doc->m_Changed[m_nGroup][position] = 1;
            param.m_strValue = value;
        }
        doc->SetModifiedFlag(true);
        GroupStored(m_nGroup);
    }
    EndEditor(wxID_OK);
}

void CParamGroupDlg::OnCancel(wxCommandEvent&)
{
    // Esc and the close box come here too.
    if (m_commandRunning)
        return;
    if (m_pEditor)
        m_pEditor->OnCancel();
    EndEditor(wxID_CANCEL);
}

void CParamGroupDlg::OnClose(wxCloseEvent& event)
{
    // Refused while a command runs: the dialog's own close would hide the
    // window past OnCancel when Cancel takes no click (during a wait).
    if (m_commandRunning && event.CanVeto()) {
        event.Veto();
        return;
    }
    event.Skip();
}

void CParamGroupDlg::OnCharHook(wxKeyEvent& event)
{
    // Enter in a page neither stores nor closes.
    const int key = event.GetKeyCode();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && m_pEditor && !dynamic_cast<wxButton*>(FindFocus()))
        return;
    // Esc in a page does nothing, so that a slip of the finger does not throw
    // away what was typed; on the tabs and the editor's own buttons it cancels.
    if (key == WXK_ESCAPE && IsInPage(dynamic_cast<wxWindow*>(event.GetEventObject())))
        return;
    event.Skip();
}

bool CParamGroupDlg::IsInPage(wxWindow* window) const
{
    for (; window && window != this; window = window->GetParent())
        for (CGroupPagePanel* panel : m_Panels)
            if (window == panel)
                return true;
    return false;
}

void CParamGroupDlg::EndEditor(int code)
{
    CloseKeyboard();
    if (m_links.curEdit)
        *m_links.curEdit = nullptr;
    if (m_links.editSel)
        *m_links.editSel = 0;
    m_bEnded = true;
    SetReturnCode(code);
    if (m_pResult)
        *m_pResult = code;
    Hide();
}

void CParamGroupDlg::CloseKeyboard()
{
    if (m_pKeyboard) {
        m_pKeyboard->Destroy();
        m_pKeyboard = nullptr;
    }
    if (m_links.keypad)
        *m_links.keypad = nullptr;
}

void CParamGroupDlg::OnTransmitGroup(wxCommandEvent&)
{
    if (!m_pEditor || !m_pEditor->m_bTransmitEnabled || m_commandRunning || m_bEnded)
        return;
    wxRecursionGuard running(m_commandRunning);
    m_pEditor->OnTransmitGroup();
}

void CParamGroupDlg::OnSmallKeyboard(wxCommandEvent&)
{
    if (m_pKeyboard)
        return;
    m_pKeyboard = new CSmallKeyboardDlg(this, [this] {
        m_pKeyboard = nullptr;
        if (m_links.keypad)
            *m_links.keypad = nullptr;
    });
    if (m_links.keypad)
        *m_links.keypad = m_pKeyboard;
    m_pKeyboard->Show();
    wxTextCtrl* target = m_links.curEdit ? *m_links.curEdit : nullptr;
    if (target) {
        target->SetFocus();
        m_pKeyboard->m_dwSel = m_links.editSel ? *m_links.editSel : 0;
    }
    m_pKeyboard->SetTarget(target, ShownPageTakesKeys());
}

bool CParamGroupDlg::ShownPageTakesKeys() const
{
    const int page = m_pTab ? m_pTab->GetSelection() : wxNOT_FOUND;
    return page == wxNOT_FOUND || page >= static_cast<int>(m_Panels.size()) ||
           m_Panels[static_cast<std::size_t>(page)]->Model().Table().keyboardHook;
}

void CParamGroupDlg::EditFocused(wxTextCtrl* edit)
{
    if (m_links.curEdit)
        *m_links.curEdit = edit;
    if (m_links.editSel && !edit)
        *m_links.editSel = 0;
    if (m_links.editSel && edit) {
        long start = 0;
        long end = 0;
        edit->GetSelection(&start, &end);
        *m_links.editSel = (start & 0xFFFF) | (end & 0xFFFF) << 16;
    }
    if (m_pKeyboard)
        m_pKeyboard->SetTarget(edit, ShownPageTakesKeys());
}

void CParamGroupDlg::OnRowButton(int page, int row)
{
    if (!m_pEditor || m_commandRunning || m_bEnded)
        return;
    wxRecursionGuard running(m_commandRunning);
    m_pEditor->OnParamButton(page, row);
    ShowControls(page);
}

int CParamGroupDlg::ChooseStation()
{
    return m_links.chooseStation ? m_links.chooseStation() : -1;
}

bool CParamGroupDlg::TakeControls(int page)
{
    return page >= 0 && page < static_cast<int>(m_Panels.size()) ? m_Panels[static_cast<std::size_t>(page)]->TakeControls()
                                                                  : true;
}

void CParamGroupDlg::ShowControls(int page)
{
    if (page >= 0 && page < static_cast<int>(m_Panels.size()))
        m_Panels[static_cast<std::size_t>(page)]->ShowControls();
}

void CParamGroupDlg::FocusRow(int page, int row)
{
    if (page < 0 || page >= static_cast<int>(m_Panels.size()))
        return;
    SelectTab(page);
    ShowControls(page);
    m_Panels[static_cast<std::size_t>(page)]->FocusRow(row);
}

void CParamGroupDlg::SelectTab(int tab)
{
    if (m_pTab && tab >= 0 && tab < static_cast<int>(m_pTab->GetPageCount()) && m_pTab->GetSelection() != tab)
        m_pTab->ChangeSelection(static_cast<size_t>(tab));
}

void CParamGroupDlg::GroupStored(int group)
{
    if (m_links.groupStored)
        m_links.groupStored(group);
}

void CParamGroupDlg::FlagsChanged()
{
    if (m_links.flagsChanged)
        m_links.flagsChanged();
}

int OpenParamGroupEditor(wxWindow* parent, const EditorLinks& links, int group, int nItem)
{
    auto* editor = new CParamGroupDlg(parent, links);
    editor->m_nGroup = group;
    editor->m_nItem = nItem;
    editor->BuildEditor();
    // Test hooks answer the editor as they answer a modal dialog.
    const int hooked = wxModalDialogHook::CallEnter(editor);
    if (hooked != wxID_NONE) {
        wxModalDialogHook::CallExit(editor);
        // Deleted at once, not at an idle time: the main frame may go first.
        editor->Hide();
        delete editor;
        return hooked;
    }
    int result = wxID_CANCEL;
    editor->m_pResult = &result;
    // Every Enter has its Exit, whichever road closed the editor, while the
    // editor still exists: whoever keeps a list of running dialogs drops it.
    wxWeakRef<CParamGroupDlg> entered = editor;
    RunModalToMainFrame(editor, parent, [&entered] {
        if (entered)
            wxModalDialogHook::CallExit(entered.get());
    });
    return result;
}
