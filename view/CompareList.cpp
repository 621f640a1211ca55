/*
 * Builds the comparison's results from the document. FillDiffList walks each defined parameter,
 * keeps those whose two mode-chosen value texts differ, and fills both m_Rows for the window and a
 * per-group store of trimmed copies. SaveText and PageCountOf read that store, while Page lays out
 * m_Rows. ValueA, ValueB and the heading ids pick the pair by mode, so the same mode must reach
 * FillDiffList, SaveText and m_nMode for the columns to match. Page and RowsPerPage share the page
 * constants, so the page count and the drawn pages split rows alike.
 */
#include "view/CompareList.h"

#include "document/D390DocData.h"
#include "platform/files/FileWrite.h"
#include "platform/windows/MessageBox.h"
#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// A label is split here: its first five characters form the code, and its name starts at index 6,
// skipping the character between; "01-02 Speed" gives "01-02" and "Speed".
constexpr std::size_t kCodeLength = 5;
constexpr std::size_t kNameStart = 6;

// The printed page, in device pixels from its top edge: rows start under the
// band and follow one another at a fixed pitch; the footer's line has its top
// this far above the bottom edge.
constexpr int kFirstRowTop = 310;
constexpr int kRowPitch = 75;
constexpr int kFooterRise = 160;

PrintItem Text(PrintFont font, bool centred, int x, int y, std::string text)
{
    PrintItem item;
    item.m_font = font;
    item.m_bCentered = centred;
    item.m_x = x;
    item.m_y = y;
    item.m_strText = std::move(text);
    return item;
}

} // namespace

unsigned CCompareList::HeadingAId(int mode)
{
    return mode == kCompareSetWithRead ? IDS_COMPARE_SET_VALUE : IDS_DEFAULT;
}

unsigned CCompareList::HeadingBId(int mode)
{
    return mode == kCompareDefaultWithSet ? IDS_COMPARE_SET_VALUE : IDS_READ_VALUE;
}

// Mode 0 pairs the factory value with the set value, mode 1 pairs the factory value with the read
// value, and mode 2 pairs the set value with the read value.
const std::string& CCompareList::ValueA(const ParamRec& param, int mode)
{
    return mode == kCompareSetWithRead ? param.m_strValue : param.m_strFactory;
}

const std::string& CCompareList::ValueB(const ParamRec& param, int mode)
{
    return mode == kCompareDefaultWithSet ? param.m_strValue : param.m_strRead;
}

void CCompareList::FillDiffList(const CD390DocData& doc, int mode, std::vector<GroupRec>& store,
                                const GateContext* drive)
{
    // Both outputs are emptied first, so a document with no groups leaves an empty list and store.
    m_nMode = mode;
    m_Rows.clear();
    store.clear();
    // The bounds keep g and i inside the m_Defined table even when the document holds more groups
    // or items.
    for (std::size_t g = 0; g < doc.m_Groups.size() && g < static_cast<std::size_t>(kGroupCount); ++g) {
        const GroupRec& group = doc.m_Groups[g];
        GroupRec differences;
        for (std::size_t i = 0; i < group.m_Params.size() && i < static_cast<std::size_t>(kItemCount); ++i) {
            if (!doc.m_Defined[g][i])
                continue;
            // The drive filter is skipped in mode 0, whose two values are both in the project; a
            // null drive filters nothing.
            if (drive && mode != kCompareDefaultWithSet &&
                !DriveHoldsItem(static_cast<int>(g), static_cast<int>(i), *drive))
                continue;
            const ParamRec& param = group.m_Params[i];
            const std::string& a = ValueA(param, mode);
            const std::string& b = ValueB(param, mode);
            if (a == b)
                continue;
            // The group's name is copied only when its first difference is found, and the group is
            // stored only when it has one.
            if (differences.m_Params.empty())
                differences.m_strName = group.m_strName;
            // The two values go back into the same fields ValueA and ValueB read in this mode, so
            // SaveText with the same mode returns them.
            ParamRec stored;
            stored.m_strLabel = param.m_strLabel;
            if (mode == kCompareSetWithRead)
                stored.m_strValue = a;
            else
                stored.m_strFactory = a;
            if (mode == kCompareDefaultWithSet)
                stored.m_strValue = b;
            else
                stored.m_strRead = b;
            differences.m_Params.push_back(std::move(stored));

            const std::string& label = param.m_strLabel;
            // A label of six characters or fewer gives an empty name; one shorter than five gives
            // itself as the code.
            m_Rows.push_back({label.substr(0, kCodeLength), label.size() > kNameStart ? label.substr(kNameStart) : "",
                              a, b});
        }
        if (!differences.m_Params.empty())
            store.push_back(std::move(differences));
    }
}

bool CCompareList::SaveText(const std::string& path, const std::vector<GroupRec>& store, int mode)
{
    std::string text;
    for (const GroupRec& group : store) {
        text += group.m_strName + "\r\n";
        for (const ParamRec& param : group.m_Params)
            text += param.m_strLabel + '\t' + ValueA(param, mode) + '\t' + ValueB(param, mode) + "\r\n";
    }
    std::string reason;
    // Through a file beside the target: a full disk keeps the list saved before.
    if (!WriteFileReplacing(path, text, &reason)) {
        AfxMessageBox(FormatResString(IDS_FILE_NOT_WRITTEN, path.c_str(), reason.c_str()), MB_OK);
        return false;
    }
    return true;
}

int CCompareList::PageCountOf(const std::vector<GroupRec>& store)
{
    std::size_t records = 0;
    for (const GroupRec& group : store)
        records += group.m_Params.size();
    // This is a ceiling division: 81 records give (81 + 39) / 40 = 3 pages, and none give 0.
    return static_cast<int>((records + kRowsPerPage - 1) / kRowsPerPage);
}

int CCompareList::PageCountOf(const std::vector<GroupRec>& store, int height)
{
    std::size_t records = 0;
    for (const GroupRec& group : store)
        records += group.m_Params.size();
    // RowsPerPage never returns less than 1, so this never divides by zero.
    const auto perPage = static_cast<std::size_t>(RowsPerPage(height));
    return static_cast<int>((records + perPage - 1) / perPage);
}

int CCompareList::RowsPerPage(int height)
{
    // Each row takes its pitch from its top; the last one ends where the
    // footer begins at the latest. One row a page at least, so that every
    // row is printed.
    const int fitting = (height - kFooterRise - kFirstRowTop) / kRowPitch;
    // With a height of 3508, (3508 - 160 - 310) / 75 = 40 rows. With 400, the negative quotient
    // truncates to 0 and is raised to 1.
    return std::clamp(fitting, 1, static_cast<int>(kRowsPerPage));
}

PrintFontChoice CCompareList::FontOf(PrintFont font)
{
    switch (font) {
    case PrintFont::Title:
        return {"Tahoma", 90, 0, 700};
    case PrintFont::Label:
        return {"Tahoma", 70, 0, 700};
    case PrintFont::Row:
        break;
    }
    return {"Tahoma", 70, 0, 400};
}

std::vector<PrintItem> CCompareList::Page(int page, int width, int height) const
{
    std::vector<PrintItem> items;
    const int perPage = RowsPerPage(height);
    // Page 2 at 40 rows a page starts at row 40; pages before 1 or past the last row give no
    // items.
    const int first = perPage * (page - 1);
    if (page < 1 || first >= static_cast<int>(m_Rows.size()))
        return items;
    // r is the width less a 200-pixel margin. With a width of 2480, r = 2280, value A sits at 1596
    // and value B at 2072.
    const int r = width - 200;
    const int columnA = 7 * r / 10;
    const int columnB = 10 * r / 11;

    items.push_back(Text(PrintFont::Title, true, r / 2 + 150, 60, LoadResString(IDS_PRINT_TITLE)));
    items.push_back(Text(PrintFont::Label, true, 500, 200, LoadResString(IDS_PARAMETER_NAME)));
    items.push_back(Text(PrintFont::Label, true, columnA + 150, 200, LoadResString(HeadingAId(m_nMode))));
    items.push_back(Text(PrintFont::Label, true, columnB + 80, 200, LoadResString(HeadingBId(m_nMode))));
    PrintItem rule;
    rule.m_kind = PrintItem::Rule;
    rule.m_x = 100;
    rule.m_y = 275;
    rule.m_x2 = r + 100;
    rule.m_y2 = 275;
    items.push_back(rule);

    for (int row = first; row < first + perPage && row < static_cast<int>(m_Rows.size()); ++row) {
        const CompareRow& line = m_Rows[static_cast<std::size_t>(row)];
        const int y = kFirstRowTop + kRowPitch * (row - first);
        std::string_view code = line.m_strCode;
        // Leading spaces of the code are dropped. For an all-space code, find_first_not_of gives
        // npos, which min caps at the size, leaving it empty.
        code.remove_prefix(std::min(code.find_first_not_of(' '), code.size()));
        items.push_back(Text(PrintFont::Row, false, 160, y, std::string(code) + " " + line.m_strName));
        items.push_back(Text(PrintFont::Row, false, columnA + 130, y, line.m_strA));
        items.push_back(Text(PrintFont::Row, false, columnB + 20, y, line.m_strB));
    }
    // The footer sits at the line RowsPerPage keeps the rows above.
    items.push_back(Text(PrintFont::Row, false, 6 * r / 7 + 150, height - kFooterRise,
                         LoadResString(IDS_PAGE) + std::to_string(page)));
    return items;
}

std::array<int, 4> CCompareList::ColumnWidths(int listWidth, int room, const std::array<int, 4>& needs)
{
    constexpr int kBesideName = 194;
    // With listWidth 600, room 580 and needs {40,100,90,60}, the widths become {50,406,90,85}. The
    // other columns then take 225, so the name column becomes max(min(406,355),100) = 355.
    std::array<int, 4> widths = {50, listWidth - kBesideName, 70, 85};
    for (std::size_t column = 0; column < widths.size(); ++column)
        widths[column] = std::max(widths[column], needs[column]);
    const int others = widths[0] + widths[2] + widths[3];
    widths[1] = std::max(std::min(widths[1], room - others), needs[1]);
    return widths;
}
