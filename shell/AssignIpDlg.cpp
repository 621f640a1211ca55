/*
 * A small modal dialog that takes a MAC address and an IP address as typed text and, on OK, leaves
 * both trimmed in m_strMac and m_strIp for the caller to read.
 */
#include "shell/AssignIpDlg.h"

#include "platform/layout/DialogUnits.h"
#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// 17 characters hold six two-digit hex pairs and five separators, as in the sample shown under the
// field.
constexpr unsigned long kMacLength = 17;
// 15 characters hold four three-digit parts and three dots.
constexpr unsigned long kIpLength = 15;

wxString ResText(unsigned id)
{
    return wxString::FromUTF8(LoadResString(id));
}

} // namespace

CAssignIpDlg::CAssignIpDlg(wxWindow* parent) : wxDialog(parent, IDD, ResText(IDS_ASSIGN_IP_CAPTION))
{
    SetClientSize(DlgSize(this, 170, 84));
    new wxStaticText(this, wxID_ANY, "MAC:", DlgPoint(this, 10, 12), DlgSize(this, 30, 10));
    m_pMac = new wxTextCtrl(this, IDC_MAC, wxEmptyString, DlgPoint(this, 44, 10), DlgSize(this, 116, 12));
    m_pMac->SetMaxLength(kMacLength);
    new wxStaticText(this, wxID_ANY, "(00-20-4a-00-00-01)", DlgPoint(this, 44, 25), DlgSize(this, 116, 10));
    new wxStaticText(this, wxID_ANY, "IP:", DlgPoint(this, 10, 42), DlgSize(this, 30, 10));
    m_pIp = new wxTextCtrl(this, IDC_IP, wxEmptyString, DlgPoint(this, 44, 40), DlgSize(this, 116, 12));
    m_pIp->SetMaxLength(kIpLength);
    auto* ok = new wxButton(this, wxID_OK, ResText(IDS_OK), DlgPoint(this, 34, 64), DlgSize(this, 48, 14));
    new wxButton(this, wxID_CANCEL, ResText(IDS_CANCEL), DlgPoint(this, 90, 64), DlgSize(this, 48, 14));
    ok->SetDefault();
}

bool CAssignIpDlg::TransferDataFromWindow()
{
    // Both ends are trimmed, so spaces pasted with an address never reach the caller; the format
    // is not checked here, and the method always reports success.
    m_strMac = m_pMac->GetValue().Trim(true).Trim(false).utf8_string();
    m_strIp = m_pIp->GetValue().Trim(true).Trim(false).utf8_string();
    return true;
}
