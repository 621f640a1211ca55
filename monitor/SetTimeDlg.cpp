/*
 * Asks for a time interval as whole minutes and seconds in two edit fields, and keeps the last
 * accepted pair in m_nMinutes and m_nSeconds. TransferDataToWindow fills the edits. OnEdit puts
 * back the last good number whenever a keystroke leaves a field unreadable. The OK button goes
 * through CheckAndClose, which closes only when the total span is positive. ParseWhole is the one
 * parser on every path, so accepted values always lie between -1,000,000 and 1,000,000.
 */
#include "monitor/SetTimeDlg.h"

#include "platform/a11y/Accessibility.h"
#include "platform/layout/KeptClear.h"
#include "platform/windows/MessageBox.h"
#include "res/StringIds.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// A whole number, optionally negative, as the edits take it.
bool ParseWhole(const wxString& text, int& value)
{
    long number = 0;
    // On any failure the value is left as it was, and OnEdit relies on that to restore the last
    // good number. The bound keeps the cast to int exact: "1000001" is read but refused.
    if (text.empty() || !text.ToLong(&number) || number < -1000000 || number > 1000000)
        return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace

CSetTimeDlg::CSetTimeDlg(wxWindow* parent) : wxDialog(parent, IDD, "Set Time")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Time Interval:"), 0, wxALL, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The unit is written after each field; both are read as the interval
    // they set, in their unit.
    auto* minutes = new wxStaticText(this, wxID_ANY, "(*1 Minute)");
    m_pMinutes = new wxTextCtrl(this, IDC_MINUTES);
    auto* seconds = new wxStaticText(this, wxID_ANY, "(*1 Second)");
    m_pSeconds = new wxTextCtrl(this, IDC_SECONDS);
    row->Add(m_pMinutes, 1, wxRIGHT, 4);
    row->Add(minutes, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    row->Add(m_pSeconds, 1, wxRIGHT, 4);
    row->Add(seconds, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    SetAccessibleName(m_pMinutes, "Time Interval, minutes");
    SetAccessibleName(m_pSeconds, "Time Interval, seconds");
    NameControlsByLabels(this);
    // Both edits share one handler, which tells them apart by the event id.
    m_pMinutes->Bind(wxEVT_TEXT, &CSetTimeDlg::OnEdit, this);
    m_pSeconds->Bind(wxEVT_TEXT, &CSetTimeDlg::OnEdit, this);
    // Binding wxID_OK here without skipping the event takes the place of the dialog's default OK
    // handling, so the dialog closes only through CheckAndClose.
    Bind(wxEVT_BUTTON, &CSetTimeDlg::OnOK, this, wxID_OK);
    OpenClearOfKeptControls(this);
}

bool CSetTimeDlg::TransferDataToWindow()
{
    // While m_bFilling is set, OnEdit returns at once, so filling the edits is never judged as
    // typing.
    m_bFilling = true;
    m_pMinutes->ChangeValue(wxString::Format("%d", m_nMinutes));
    m_pSeconds->ChangeValue(wxString::Format("%d", m_nSeconds));
    m_bFilling = false;
    return true;
}

bool CSetTimeDlg::TransferDataFromWindow()
{
    // Minutes are parsed first. If they fail, seconds are not read; if seconds fail, the minutes
    // may already be updated. The positive-span rule is not checked here.
    return ParseWhole(m_pMinutes->GetValue(), m_nMinutes) && ParseWhole(m_pSeconds->GetValue(), m_nSeconds);
}

void CSetTimeDlg::OnEdit(wxCommandEvent& event)
{
    if (m_bFilling)
        return;
    // Any id other than IDC_MINUTES is taken as the seconds field.
    wxTextCtrl* edit = event.GetId() == IDC_MINUTES ? m_pMinutes : m_pSeconds;
    int& member = event.GetId() == IDC_MINUTES ? m_nMinutes : m_nSeconds;
    wxString text = edit->GetValue();
    // An empty edit or a lone sign is a number being typed.
    if (text.empty() || text == "-")
        return;
    // A good keystroke updates the member at once. A bad one rewrites the edit with the member's
    // old value: typing "12a" after "12" puts back "12", with the caret at the end.
    if (!ParseWhole(text, member)) {
        m_bFilling = true;
        edit->ChangeValue(wxString::Format("%d", member));
        edit->SetInsertionPointEnd();
        m_bFilling = false;
    }
}

bool CSetTimeDlg::CheckAndClose()
{
    // The edits are parsed into copies, so a refused close leaves the members as they were. A
    // parse failure refuses silently; only a non-positive span gets a message.
    int minutes = m_nMinutes;
    int seconds = m_nSeconds;
    if (!ParseWhole(m_pMinutes->GetValue(), minutes) || !ParseWhole(m_pSeconds->GetValue(), seconds))
        return false;
    // For example, 1 minute and -60 seconds gives 0 and is refused, while -1 minute and 90 seconds
    // gives 30 and is accepted.
    if (static_cast<long long>(minutes) * 60 + seconds <= 0) {
        AfxMessageBox(IDS_SPAN_NOT_POSITIVE);
        return false;
    }
    m_nMinutes = minutes;
    m_nSeconds = seconds;
    // When the dialog is shown modeless, only the return code is set and the window stays open.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}

void CSetTimeDlg::OnOK(wxCommandEvent&)
{
    CheckAndClose();
}
