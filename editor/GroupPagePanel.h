#pragma once
// One page of the editor as a window, built from its table in dialog units:
// per row a write button (1005 + r, picture 152), a CParamLabel (1015 + r),
// its list (1025 on) or edit (1034 on) and its range text. The panel keeps
// the page model and the controls in step; the model decides.
//
// A page larger than the room the screen leaves it scrolls, and a control
// that takes the focus is scrolled into view.

#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <vector>

class CGroupPageModel;
struct PageRow;
class CParamGroupDlg;
class CParamLabel;
class wxStaticText;
class wxTextCtrl;

class CGroupPagePanel : public wxScrolled<wxPanel> {
public:
    CGroupPagePanel(wxWindow* parent, CGroupPageModel& model, CParamGroupDlg& editor, const std::vector<std::string>& labels);
    ~CGroupPagePanel() override;

    // The data exchange: controls into the model, the model into the controls.
    bool TakeControls();
    void ShowControls();
    void FocusRow(int row);
    // Draws the labels, the model's marked row red.
    void PaintLabels();

    CGroupPageModel& Model() { return m_model; }
    wxTextCtrl* Edit(int row) const;
    wxWindow* Control(int row) const { return m_controls[static_cast<std::size_t>(row)]; }
    CParamLabel* Label(int row) const { return m_labels[static_cast<std::size_t>(row)]; }
    wxWindow* RowButton(int row) const { return m_buttons[static_cast<std::size_t>(row)]; }
    // The lists of a packed row, most significant digit first (nullptr: a
    // digit without a list).
    const std::vector<wxWindow*>& DigitLists(int row) const { return m_packed[static_cast<std::size_t>(row)]; }
    // How far right the page's rows reach, every row label and option whole.
    int NeededWidth() const { return m_nNeededWidth; }
    // Lets the page's rows reach at most width: a list wider than its
    // template gives up the width it took for its longest option (the open
    // list still shows each option whole), never below its template's width.
    // The page scrolls to what is still wider (or taller) than it.
    void FitWidth(int width);
    // Scrolls the page as far as needed to show the control whole.
    void ScrollIntoView(wxWindow* control);

protected:
    bool ShouldScrollToChildOnFocus(wxWindow*) override { return false; }

private:
    static wxString DigitName(const PageRow& row, const wxString& label, std::size_t digit);
    void FitColumns();
    // The page's extent from its controls, as the area it scrolls over.
    void SetScrolledArea();
    // A narrowed list tells its chosen option whole in its tip.
    void TipOfList(int row);
    void NameForReaders();
    // The input's accessible description: its range text, as shown now.
    void DescribeRow(int row);
    void OnEditText(int row);
    void ShowExplanation(int row);
    void OnTimer(wxTimerEvent& event);
    // GTK's focus came to a control of the page (widget).
    static void OnFocusChild(void* container, void* widget, void* page);

    CGroupPageModel& m_model;
    CParamGroupDlg& m_editor;
    std::vector<wxWindow*> m_buttons;
    std::vector<wxWindow*> m_controls;          // per row: the edit, the list, or the first packed list
    std::vector<std::vector<wxWindow*>> m_packed; // per row: the lists of a packed row
    std::vector<CParamLabel*> m_labels;
    std::vector<wxStaticText*> m_ranges;
    std::vector<wxStaticText*> m_explanations;
    std::vector<wxString> m_descriptions; // per row, the description given
    int m_nNeededWidth = 0;
    // Per row, the width range of an option list: its template's width and
    // the width its longest option needs (0, 0 on other rows).
    std::vector<std::pair<int, int>> m_listWidths;
    bool m_bExchanging = false;
    bool m_bBuilt = false; // the rows are laid out
    wxWindow* m_pScrollTarget = nullptr; // to scroll to once the page is on the screen
    wxTimer m_timer;
};
