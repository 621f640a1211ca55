/*
 * Runs the editing of one parameter group from its GroupTable. InitGroupTabs must come first: it
 * picks the layout for the model code, makes and loads one CGroupPageModel per page into m_Pages,
 * and finds the tab holding the item the editor opened on. ApplyGroup validates by the layout's
 * apply steps and only then stores every page into the document, while OnParamButton hands a
 * single-row write to its page. OnTransmitGroup checks the chosen station's link, password,
 * running state and version. TransmitGroup then validates, gathers each sendable row's text by
 * item, runs the block writer and marks the rows it wrote.
 */
#include "editor/GroupEditor.h"

#include "document/D390DocData.h"
#include "editor/EditorStrings.h"
#include "link/ParamGroupIO.h"
#include "platform/windows/MessageBox.h"
#include "platform/resources/ResourceModule.h"
#include "session/DriveWork.h"

#include <algorithm>

CGroupEditor::CGroupEditor(EditorContext& context, const GroupTable& table, int group, int nItem)
    : m_context(context), m_table(table), m_nGroup(group), m_nItem(nItem)
{
}

// Maps a position among the group's defined items to the item number: with items 0, 1 and 3
// defined, position 2 gives 3. A negative position, or one past the last defined item, gives -1.
int CGroupEditor::ItemOfPosition(int position) const
{
    if (position < 0)
        return -1;
    int seen = 0;
    for (int item = 0; item < kItemCount; ++item)
        if (m_context.doc.m_Defined[m_nGroup][item] && seen++ == position)
            return item;
    return -1;
}

void CGroupEditor::InitGroupTabs()
{
    m_pLayout = &m_table.layouts[static_cast<std::size_t>(m_table.LayoutOf(m_context.modelCode))];
    m_bTransmitEnabled = m_context.drive.m_bConnected != 0;
    // A group index past the document's group list leaves the name empty.
    const std::string name = m_nGroup < static_cast<int>(m_context.doc.m_Groups.size())
                                 ? m_context.doc.m_Groups[static_cast<std::size_t>(m_nGroup)].m_strName
                                 : std::string();
    m_Captions = m_pLayout->captions;
    if (!m_Captions.empty())
        m_Captions[0] = name + m_Captions[0];
    // The group's display mode is settled before any page loads in it.
    if (m_table.onOpen)
        m_table.onOpen(m_context);
    m_Pages.clear();
    for (std::size_t p = 0; p < m_pLayout->pages.size(); ++p) {
        // Each page model learns its tab index, which it passes to the host when it focuses a row.
        m_Pages.push_back(std::make_unique<CGroupPageModel>(*m_pLayout->pages[p], static_cast<int>(p)));
        m_Pages.back()->Load(m_context);
    }
    m_nShownTab = 0;
    const int item = ItemOfPosition(m_nItem);
    // The first page holding the item wins. When the item is -1 or sits on no page, tab 0 shows
    // with no row marked.
    for (std::size_t p = 0; item >= 0 && p < m_Pages.size(); ++p) {
        const int row = m_Pages[p]->RowOfItem(item);
        if (row >= 0) {
            m_nShownTab = static_cast<int>(p);
            m_Pages[p]->m_nMarked = row;
            break;
        }
    }
}

bool CGroupEditor::Validate(const std::vector<ValidationStep>& steps)
{
    for (const ValidationStep& step : steps) {
        // Steps naming a page this layout lacks are skipped, not failed.
        if (step.page < 0 || step.page >= static_cast<int>(m_Pages.size()))
            continue;
        CGroupPageModel& page = *m_Pages[static_cast<std::size_t>(step.page)];
        bool passed = true;
        if (step.kind == ValidationStep::Take) {
            // The focus row is cleared first so that only a refusal in this step leaves a row to
            // focus.
            page.m_nFocusRow = -1;
            // Take pulls the controls' contents into the page and then checks that every editable
            // text reads as a number; Check tests the ranges.
            passed = m_context.host.TakeControls(step.page) && page.CheckTexts(m_context);
        } else {
            page.m_nFocusRow = -1;
            passed = page.CheckRange(m_context);
        }
        if (!passed) {
            // The failing page's tab is shown, and its refused row is focused when the page named
            // one.
            m_nShownTab = step.page;
            m_context.host.SelectTab(step.page);
            if (page.m_nFocusRow >= 0)
                m_context.host.FocusRow(step.page, page.m_nFocusRow);
            return false;
        }
    }
    return true;
}

bool CGroupEditor::ApplyGroup()
{
    if (!Validate(m_pLayout->apply))
        return false;
    // Pages store only after every step has passed, so a refusal leaves the document untouched.
    for (auto& page : m_Pages)
        page->Store(m_context);
    m_context.doc.SetModifiedFlag(true);
    m_context.host.GroupStored(m_nGroup);
    return true;
}

void CGroupEditor::OnCancel()
{
    if (m_table.onCancel)
        m_table.onCancel(m_context);
}

bool CGroupEditor::OnParamButton(int page, int row)
{
    // A watchdog pass under way ends first, its window thread handling
    // events meanwhile, and none begins until the write has ended.
    CDriveTransferScope transfer;
    // The window may have closed while the scope waited.
    if (m_context.host.IsClosed())
        return false;
    return m_Pages[static_cast<std::size_t>(page)]->OnParamButton(row, m_context);
}

void CGroupEditor::OnTransmitGroup()
{
    CDriveSession& drive = m_context.drive;
    const int station = m_context.host.ChooseStation();
    // A negative station means the user chose none.
    if (station < 0)
        return;
    CDriveTransferScope transfer;
    if (m_context.host.IsClosed())
        return;
    // The pass just waited for may have closed the link: said as the row
    // write says it, not as a failed password read.
    if (!drive.m_bConnected) {
        AfxMessageBox(IDS_NOT_CONNECTED);
        return;
    }
    const uint8_t address = static_cast<uint8_t>(station);
    bool locked = false;
    if (!drive.ReadPasswordState(address, locked))
        return;
    if (locked) {
        AfxMessageBox(FormatResString(IDS_PASSWORD_SET, station));
        return;
    }
    bool running = false;
    if (!drive.IsDriveRunning(address, running))
        return;
    if (running) {
        AfxMessageBox(IDS_DRIVE_RUNNING);
        return;
    }
    float version = 0;
    // The version is kept in the document, where the page gates and the block writer read it.
    if (!drive.ReadParam0D01(address, version))
        return;
    m_context.doc.m_fDriveVersion = version;
    if (m_table.transmitGate) {
        // A non-zero result is the message id of the refusal.
        if (unsigned refusal = m_table.transmitGate(m_context.modelCode, version)) {
            AfxMessageBox(refusal);
            return;
        }
    }
    TransmitGroup(station);
}

bool CGroupEditor::FillValues(std::vector<std::string>& values, std::vector<std::pair<int, int>>& sent)
{
    // values is indexed by item, so items on no page stay empty; sent lists the (page, row) pairs
    // whose text went into values.
    values.assign(kItemCount, std::string());
    sent.clear();
    for (std::size_t p = 0; p < m_Pages.size(); ++p) {
        CGroupPageModel& page = *m_Pages[p];
        page.SyncForm(m_context);
        for (int r = 0; r < page.RowCount(); ++r) {
            const PageRow& row = page.Row(r);
            // Shown-only, read-only and text rows are never sent.
            if (row.shownNotStored || row.readOnly || row.kind == RowKind::Text)
                continue;
            std::string text;
            uint16_t word = 0;
            if (!page.RowText(r, text)) {
                // No selection, or a project text that is no number.
                m_nShownTab = static_cast<int>(p);
                m_context.host.SelectTab(m_nShownTab);
                page.RefuseRow(r, LoadResString(IDS_BEYOND_RANGE), m_context);
                return false;
            }
            // ValueForDrive shows its own refusal, so no message is added here.
            if (!page.ValueForDrive(r, text, word, m_context)) {
                m_nShownTab = static_cast<int>(p);
                m_context.host.SelectTab(m_nShownTab);
                return false;
            }
            // A row whose item lies outside the group is still checked but never put into values.
            if (row.item >= 0 && row.item < kItemCount) {
                values[static_cast<std::size_t>(row.item)] = text;
                sent.emplace_back(static_cast<int>(p), r);
            }
        }
    }
    return true;
}

bool CGroupEditor::ConfirmResetCodes(const std::vector<std::string>& values,
                                     const std::vector<std::pair<int, int>>& sent)
{
    // A reset code kept in the project would reset the drive again on every
    // transmit of its group: the user says yes each time.
    for (const auto& [p, r] : sent) {
        const PageRow& row = m_Pages[static_cast<std::size_t>(p)]->Row(r);
        if (!row.resetCode || row.optionCodes.empty())
            continue;
        const std::string& code = values[static_cast<std::size_t>(row.item)];
        // Only the first option code goes through without confirmation. Any other code asks once
        // per row, and a No stops the whole transmit.
        if (code == row.optionCodes.front())
            continue;
        if (AfxMessageBox(FormatResString(IDS_RESET_CODE_CONFIRM, code.c_str()), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    return true;
}

bool CGroupEditor::TransmitGroup(int station)
{
    const std::vector<ValidationStep>& steps =
        m_pLayout->transmit.empty() ? m_pLayout->apply : m_pLayout->transmit;
    if (!Validate(steps))
        return false;
    std::vector<std::string> values;
    std::vector<std::pair<int, int>> sent;
    if (!FillValues(values, sent))
        return false;
    for (auto& page : m_Pages)
        m_context.host.ShowControls(page->Page());
    if (!ConfirmResetCodes(values, sent))
        return false;
    if (m_table.beforeTransmit && !m_table.beforeTransmit(values, station, m_context))
        return false;
    // A table without a writer ends the transmit without a message.
    if (!m_table.writer)
        return false;
    // The block writer gates on the model code fixed at opening and on the
    // version just read from the chosen station (the document's).
    GroupTransferContext transfer = m_context.drive.TransferContext(m_context.doc);
    transfer.m_nModelCode = m_context.modelCode;
    CParamGroupIO io(transfer);
    // The error is cleared so that a failure shows this write's error, not an older one.
    m_context.drive.m_strLastError.clear();
    // The writer is a pointer to a member of CParamGroupIO, called on this io.
    const bool written = (io.*m_table.writer)(values, static_cast<uint8_t>(station));
    // A row counts as written only when an accepted frame carried its value:
    // the writer leaves rows out by its rules, and a failure ends it midway.
    // Such a row now holds in the drive what was sent: OK compares with it,
    // and its change mark goes.
    for (const auto& [p, r] : sent) {
        CGroupPageModel& page = *m_Pages[static_cast<std::size_t>(p)];
        const PageRow& row = page.Row(r);
        if (!io.Wrote(row.item))
            continue;
        // Written rows take their sent text as the baseline even when the write failed later, so
        // Store compares with what the drive holds.
        page.m_strLast[static_cast<std::size_t>(r)] = values[static_cast<std::size_t>(row.item)];
        page.m_bWritten[static_cast<std::size_t>(r)] = true;
        const int position = page.FlagPosition(r, m_context.doc);
        // Positions outside the flag array are skipped.
        if (position >= 0 && position < kItemCount)
            m_context.doc.m_Changed[m_nGroup][position] = 0;
    }
    m_context.host.FlagsChanged();
    if (!written) {
        AfxMessageBox(m_context.drive.m_strLastError);
        return false;
    }
    AfxMessageBox(IDS_WRITE_SUCCESSFUL);
    return true;
}
