/*
 * Keeps the state of one editor page, a RowState per row beside the shared PageTable, and converts
 * between project texts, edit texts and drive words. Load fills the states from the document,
 * Filter screens each edit as it is typed, and CheckTexts and CheckRange validate on OK. RowText
 * turns a state into the text that is stored or sent, and Store writes it back, flagging a change
 * against the last value written to the drive or else the project's value. OnParamButton writes a
 * single row through a fixed sequence of link checks, table hooks, and range and version gates.
 */
#include "editor/GroupPageModel.h"

#include "document/D390DocData.h"
#include "editor/EditorContext.h"
#include "editor/EditorStrings.h"
#include "link/CommTexts.h"
#include "link/ModbusRequest.h"
#include "link/ParamGroupIO.h"
#include "link/RegisterText.h"
#include "platform/windows/MessageBox.h"
#include "platform/resources/ResourceModule.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

// Decimal bounds are widened by this much so that a value such as 0.1, which a double holds only
// nearly, still counts as inside a bound of 0.1.
constexpr double kMargin = 0.000001;

bool IsEditRow(const PageRow& table)
{
    return table.kind == RowKind::Decimal || table.kind == RowKind::Integer || table.kind == RowKind::Unsigned;
}

bool IsIntegerRow(const PageRow& table)
{
    return table.kind == RowKind::Integer || table.kind == RowKind::Unsigned;
}

std::string ItemName(int group, int item)
{
    // Two-digit group and item numbers give "01-04"; the eight bytes hold that and its terminator.
    char name[8];
    std::snprintf(name, sizeof name, "%02d-%02d", group, item);
    return name;
}

// Skips blanks, reads an optional sign and the digits that follow, and stops at the first other
// character: "12.7" gives 12, and "abc" or "" gives 0. Digits stop accumulating once the value
// reaches 100000000, which keeps the result within int.
int LeadingInt(const std::string& text)
{
    long long value = 0;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - '0');
    return static_cast<int>(negative ? -value : value);
}

// CheckRange's bounds of a row: the model's when it has its own.
void CheckBounds(const PageRow& table, const RowState& state, double& low, double& high)
{
    // ownBounds is set by Load from the table's rangeOf for the current model.
    low = state.ownBounds ? state.boundMin : table.checkMin;
    high = state.ownBounds ? state.boundMax : table.checkMax;
}

// The accepted range of a decimal row before it goes to a drive.
void DecimalBounds(const PageRow& table, const RowState& state, double& low, double& high)
{
    // The first source that applies wins: the model's range, then the write bounds, then the
    // CheckRange bounds, then the typing filter. The filter's lower end counts only when
    // filterTestsMin is set and is 0 otherwise.
    if (state.ownBounds) {
        low = state.boundMin;
        high = state.boundMax;
    } else if (table.hasWriteBounds) {
        low = table.writeMin;
        high = table.writeMax;
    } else if (table.checked) {
        low = table.checkMin;
        high = table.checkMax;
    } else {
        low = table.filterTestsMin ? table.filterMin : 0.0;
        high = table.filterMax;
    }
}

bool IntegerInside(const PageRow& table, const RowState& state, long long value)
{
    // The exchange range is tested first and always; a BoundedIntegerRow has it open from INT_MIN
    // to INT_MAX.
    if (value < table.exchangeMin || value > table.exchangeMax)
        return false;
    if (table.kind == RowKind::Unsigned && value < 0)
        return false;
    // The model's range, where the row has one, is the row's whole range:
    // the table's filter and CheckRange bounds are those of another model.
    if (state.ownBounds)
        return state.boundMin <= value && value <= state.boundMax;
    // Next come the CheckRange bounds when the row is checked; in the filter test below, a
    // filterMax of 0 means no upper limit.
    if (table.checked && (value < table.checkMin || value > table.checkMax))
        return false;
    // A row without a range in its data exchange holds what its filter lets
    // through; a project can hold more.
    return !((table.filterMax != 0 && value > table.filterMax) || (table.filterTestsMin && value < table.filterMin));
}

// Whether text starts with a number (after blanks and a sign), as the
// conversions of the pages read it; an empty text reads as 0 and counts.
bool HoldsNumber(const std::string& text)
{
    // For example, " -.5" and "5abc" hold a number, while ".", "+" and "x1" do not.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return true;
    std::size_t i = first;
    if (text[i] == '-' || text[i] == '+')
        ++i;
    if (i < text.size() && text[i] == '.')
        ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// The entry of a coded option row that a stored text selects (-1: none).
int OptionOfCode(const PageRow& table, const std::string& value)
{
    // Coded rows match in one of two ways. ExactElseFirst compares texts and falls back to entry
    // 0. The other way compares whole numbers, so " 03" selects a code "3", and it gives -1 when
    // nothing matches.
    long long number = 0;
    const bool isNumber = ParseWholeNumber(value, number);
    for (std::size_t k = 0; k < table.optionCodes.size(); ++k) {
        const std::string& code = table.optionCodes[k];
        long long codeNumber = 0;
        if (table.optionMatch == OptionMatch::ExactElseFirst ? code == value
                                                             : isNumber && ParseWholeNumber(code, codeNumber) && codeNumber == number)
            return static_cast<int>(k);
    }
    return table.optionMatch == OptionMatch::ExactElseFirst ? 0 : -1;
}

} // namespace

double ParseLeadingNumber(const std::string& text)
{
    // The sign is taken by hand because from_chars accepts no '+'. Fixed format reads no exponent,
    // so "1.5e3" gives 1.5, and a text without digits gives 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    double value = 0;
    const char* first = text.data() + i;
    auto [end, error] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end == first)
        return 0.0;
    return negative ? -value : value;
}

std::string FormatFixed(double value, int decimals)
{
    char text[64];
    // The value is rounded to the given count of decimals; a failed conversion gives "0".
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return "0";
    std::string result(text, end);
    if (result.size() > 1 && result[0] == '-' && result.find_first_not_of("-0.") == std::string::npos)
        result.erase(0, 1); // -0.00 reads as 0.00
    return result;
}

bool ParseWholeNumber(const std::string& text, long long& value)
{
    // Blanks at both ends are ignored and a leading '+' is allowed, but everything between must
    // form one integer. So " +12 " gives 12, while "1.5", "", "+" and values beyond long long
    // fail.
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    std::size_t i = first;
    if (text[i] == '+')
        ++i;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + last + 1, value);
    return error == std::errc() && end == text.data() + last + 1 && i <= last;
}

bool VersionBelow(float version, float threshold)
{
    return version < threshold;
}

bool VersionAtOrBelow(float version, float threshold)
{
    return version <= threshold;
}

PageRow OptionRow(int item, int comboId, unsigned optionFirst, int optionCount)
{
    PageRow row;
    row.item = item;
    row.kind = RowKind::Option;
    row.controlId = comboId;
    row.optionFirst = optionFirst;
    row.optionCount = optionCount;
    return row;
}

PageRow ReadOnlyTextRow(int item, int editId)
{
    PageRow row;
    row.item = item;
    row.kind = RowKind::Text;
    row.controlId = editId;
    row.readOnly = true;
    // The row is never sent: FillValues skips read-only and text rows, and ValueForDrive refuses
    // text rows.
    row.disabled = true;
    return row;
}

void NumberFlagPositions(PageTable& page, int firstPosition)
{
    // Positions follow row order from firstPosition, whatever the item numbers are, and
    // FlagPosition prefers them over the document's own position.
    for (std::size_t r = 0; r < page.rows.size(); ++r)
        page.rows[r].flagPosition = firstPosition + static_cast<int>(r);
}

PageRow DecimalRow(int item, int editId, int decimals, double filterMax, double checkMin, double checkMax,
                   const char* rangeText)
{
    PageRow row;
    row.item = item;
    row.kind = RowKind::Decimal;
    row.controlId = editId;
    row.decimals = decimals;
    row.filterMax = filterMax;
    // Decimal rows are range checked by CheckRange, and the typing filter gets only filterMax
    // here.
    row.checked = true;
    row.checkMin = checkMin;
    row.checkMax = checkMax;
    row.rangeText = rangeText;
    return row;
}

PageRow IntegerRow(int item, int editId, int exchangeMin, int exchangeMax, const char* rangeText)
{
    PageRow row;
    row.item = item;
    row.kind = RowKind::Integer;
    row.controlId = editId;
    row.exchangeMin = exchangeMin;
    row.exchangeMax = exchangeMax;
    // The exchange range also caps typing.
    row.filterMax = exchangeMax;
    row.rangeText = rangeText;
    return row;
}

PageRow BoundedIntegerRow(int item, int editId, int min, int max, const char* rangeText)
{
    // The exchange range is left open, so the limits come from the filter at both ends. With min 1
    // and max 8192, typing 0 or 9000 keeps the old text, and a write of either fails in
    // IntegerInside.
    PageRow row = IntegerRow(item, editId, INT_MIN, INT_MAX, rangeText);
    row.filterMax = max;
    row.filterTestsMin = true;
    row.filterMin = min;
    return row;
}

PageRow CheckedIntegerRow(int item, int editId, int filterMax, int checkMin, int checkMax, const char* rangeText)
{
    // The row is built as a decimal row with no decimals so that CheckRange checks it, and only
    // then turned into an integer row.
    PageRow row = DecimalRow(item, editId, 0, filterMax, checkMin, checkMax, rangeText);
    row.kind = RowKind::Integer;
    return row;
}


CGroupPageModel::CGroupPageModel(const PageTable& table, int page) : m_table(table), m_nPage(page)
{
    m_rows.resize(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Every row starts enabled unless its table disables it.
        m_rows[r].enabled = !table.rows[r].disabled;
        if (table.rows[r].rangeText)
            m_rows[r].rangeText = table.rows[r].rangeText;
    }
}

void CGroupPageModel::SyncForm(EditorContext& context)
{
    if (!m_table.alternateForm)
        return;
    // Rows marked alternate take their range text from Row(r) again once m_bAlternate has changed;
    // a null text becomes empty.
    m_bAlternate = m_table.alternateForm(context);
    for (int r = 0; r < RowCount(); ++r)
        if (m_table.rows[static_cast<std::size_t>(r)].alternate)
            m_rows[static_cast<std::size_t>(r)].rangeText = Row(r).rangeText ? Row(r).rangeText : "";
}

void CGroupPageModel::Select(int row, int selection, EditorContext& context)
{
    m_rows[static_cast<std::size_t>(row)].selection = selection;
    // The table hook sees the new selection.
    if (m_table.onSelect)
        m_table.onSelect(*this, row, context);
}

void CGroupPageModel::Load(EditorContext& context)
{
    // The form is settled first so that every row reads in the current form.
    SyncForm(context);
    for (int r = 0; r < RowCount(); ++r) {
        const PageRow& table = Row(r);
        RowState& state = m_rows[static_cast<std::size_t>(r)];
        const ParamRec* record = context.doc.FindParam(m_table.group, table.item);
        // A missing record reads as an empty text.
        const std::string value = record ? record->m_strValue : std::string();
        const bool editable = !table.shownNotStored && !table.disabled;
        switch (table.kind) {
        case RowKind::Option: {
            long long index = -1;
            if (!table.optionCodes.empty()) {
                state.selection = OptionOfCode(table, value);
                break;
            }
            // An uncoded list takes the text as the entry index. Anything that is not a whole
            // number from 0 to optionCount - 1 leaves the row unselected (-1).
            state.selection = ParseWholeNumber(value, index) && index >= 0 && index < table.optionCount
                                  ? static_cast<int>(index)
                                  : -1;
            break;
        }
        case RowKind::Text:
            state.text = value;
            break;
        // A project text that is no number stays as it is in a row the user
        // can edit, for OK and the writes to refuse rather than turn it into
        // 0; a row only shown reads it as 0, as it always did.
        case RowKind::Decimal:
            state.text = HoldsNumber(value) || !editable ? FormatFixed(ParseLeadingNumber(value), table.decimals) : value;
            break;
        case RowKind::Integer:
        case RowKind::Unsigned:
            // Integers keep only their leading part, so "12.7" loads as "12".
            state.text = HoldsNumber(value) || !editable ? std::to_string(LeadingInt(value)) : value;
            break;
        case RowKind::Packed:
            state.kept.clear();
            state.digits.assign(table.packedIds.size(), -1);
            for (std::size_t d = 0; d < table.packedIds.size(); ++d) {
                // Each character fills one digit, and a short text is padded with '0': with three
                // digits and "12", kept is "120". kept holds the text as it was; digits holds only
                // characters valid for that digit's list, and -1 otherwise.
                char digit = d < value.size() ? value[d] : '0';
                state.kept += digit;
                if (digit >= '0' && digit - '0' < DigitOptionCount(r, static_cast<int>(d)))
                    state.digits[d] = digit - '0';
            }
            break;
        }
        if (table.rangeOf) {
            // A model range replaces the table's bounds and range text for this row.
            RowRange range = table.rangeOf(context.modelCode);
            state.ownBounds = true;
            state.boundMin = range.min;
            state.boundMax = range.max;
            state.rangeText = std::move(range.text);
        }
    }
    // The hook runs after every row has loaded.
    if (m_table.onLoad)
        m_table.onLoad(*this, context);
}

int CGroupPageModel::DigitOptionCount(int row, int digit) const
{
    const PageRow& table = Row(row);
    const std::size_t d = static_cast<std::size_t>(digit);
    // A digit past the control ids, or one with id 0, has no list.
    if (d >= table.packedIds.size() || table.packedIds[d] == 0)
        return 0;
    // Per-digit counts win; without them every digit has optionCount entries.
    return table.packedCounts.empty() ? table.optionCount : (d < table.packedCounts.size() ? table.packedCounts[d] : 0);
}

void CGroupPageModel::SelectDigit(int row, int digit, int selection)
{
    const PageRow& table = Row(row);
    RowState& state = m_rows[static_cast<std::size_t>(row)];
    const std::size_t d = static_cast<std::size_t>(digit);
    // Out-of-range selections are ignored.
    if (d >= state.digits.size() || selection >= DigitOptionCount(row, digit))
        return;
    state.digits[d] = selection;
    state.lastDigit = selection;
    if (table.explainDigit)
        state.explanation = table.explainDigit(digit, selection);
}

std::string CGroupPageModel::Filter(int row, const std::string& oldText, const std::string& newText) const
{
    std::string kept = FilterText(row, oldText, newText);
    // The key is dropped: the user hears it, as with the toolkit's own
    // validators.
    if (kept != newText)
        MessageBeep();
    return kept;
}

std::string CGroupPageModel::FilterText(int row, const std::string& oldText, const std::string& newText) const
{
    const PageRow& table = Row(row);
    if (!table.typingFiltered)
        return newText;
    const RowState& state = m_rows[static_cast<std::size_t>(row)];
    // The model's bounds filter typing only when the row sets rangeFilters.
    const bool own = state.ownBounds && table.rangeFilters;
    const double filterMax = own ? state.boundMax : table.filterMax;
    const double filterMin = own ? state.boundMin : table.filterMin;
    const int decimals = state.filterDecimals >= 0 ? state.filterDecimals : table.decimals;
    if (IsIntegerRow(table)) {
        // An empty text passes so the user can clear the field.
        if (newText.empty())
            return newText;
        if (table.digitsOnly) {
            // At most nine digits are allowed, so stoll cannot overflow. Only the table's
            // filterMax is tested on this path.
            if (newText.find_first_not_of("0123456789") != std::string::npos || newText.size() > 9)
                return oldText;
            const long long value = std::stoll(newText);
            return table.filterMax != 0 && value > table.filterMax ? oldText : newText;
        }
        long long value = 0;
        // A text that is not a whole number, or one outside the exchange range (no lower than 0
        // for an unsigned row), is refused with a message. A value beyond the filter is refused
        // silently.
        if (!ParseWholeNumber(newText, value)) {
            AfxMessageBox(IDS_ENTER_INTEGER, MB_OK | MB_ICONWARNING);
            return oldText;
        }
        const long long low = table.kind == RowKind::Unsigned ? std::max(0, table.exchangeMin) : table.exchangeMin;
        if (value < low || value > table.exchangeMax) {
            AfxMessageBox(FormatResString(IDS_ENTER_INTEGER_BETWEEN, static_cast<int>(low), table.exchangeMax),
                          MB_OK | MB_ICONWARNING);
            return oldText;
        }
        if ((filterMax != 0 && value > filterMax) || (table.filterTestsMin && value < filterMin))
            return oldText;
        return newText;
    }
    if (table.kind != RowKind::Decimal)
        return newText;
    std::string text = newText;
    if (!text.empty()) {
        // The text may have no sign, no leading point, at most one point and nothing but digits:
        // "1." passes, while ".5" and "-1" do not.
        bool refused = text[0] == '.' || std::count(text.begin(), text.end(), '.') > 1 ||
                       std::any_of(text.begin(), text.end(), [](char c) { return !(c == '.' || (c >= '0' && c <= '9')); });
        if (!refused) {
            const double value = ParseLeadingNumber(text);
            // With a filterMax of 599.0, typing "600" keeps the old text.
            refused = value > filterMax || (table.filterTestsMin && value < filterMin);
        }
        if (refused)
            text = oldText;
    }
    const std::size_t point = text.find('.');
    // One character too many after the point is dropped: with two decimals, "1.234" becomes
    // "1.23".
    if (point != std::string::npos && text.size() - point - 1 > static_cast<std::size_t>(decimals))
        text.pop_back();
    return text;
}

// Checks every integer row's text. The first that is not whole, or lies outside its exchange
// range, is focused and named in a message.
bool CGroupPageModel::ExchangeWholeNumbers(EditorContext& context)
{
    for (int r = 0; r < RowCount(); ++r) {
        const PageRow& table = Row(r);
        if (!IsIntegerRow(table))
            continue;
        long long value = 0;
        const bool whole = ParseWholeNumber(m_rows[static_cast<std::size_t>(r)].text, value);
        const long long low = table.kind == RowKind::Unsigned ? std::max(0, table.exchangeMin) : table.exchangeMin;
        if (whole && value >= low && value <= table.exchangeMax)
            continue;
        m_nFocusRow = r;
        context.host.FocusRow(m_nPage, r);
        if (whole)
            AfxMessageBox(FormatResString(IDS_ENTER_INTEGER_BETWEEN, static_cast<int>(low), table.exchangeMax),
                          MB_OK | MB_ICONWARNING);
        else
            AfxMessageBox(IDS_ENTER_INTEGER, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

bool CGroupPageModel::CheckTexts(EditorContext& context)
{
    for (int r = 0; r < RowCount(); ++r) {
        const PageRow& table = Row(r);
        // A list without a selection keeps the project's text, and so does a
        // row the user cannot edit (Store leaves what it cannot read).
        if (table.shownNotStored || table.disabled || table.kind == RowKind::Text || table.kind == RowKind::Option)
            continue;
        std::string text;
        if (!RowText(r, text)) {
            // Only a text that holds no number fails here; ranges wait for CheckRange.
            Refuse(r, IDS_BEYOND_RANGE, context);
            return false;
        }
    }
    return true;
}

bool CGroupPageModel::CheckRange(EditorContext& context)
{
    // Rows of the alternate form are judged against their current range.
    SyncForm(context);
    for (int r = 0; r < RowCount(); ++r) {
        const PageRow& table = Row(r);
        if (!table.checked || !IsEditRow(table))
            continue;
        RowState& state = m_rows[static_cast<std::size_t>(r)];
        double low = 0;
        double high = 0;
        CheckBounds(table, state, low, high);
        if (!HoldsNumber(state.text)) {
            // A project text that is no number: refused, not read as 0.
        } else if (table.kind == RowKind::Decimal) {
            const double value = ParseLeadingNumber(state.text);
            // An accepted decimal is rewritten with the row's decimals, so "5" becomes "5.00".
            if (low - kMargin < value && value < high + kMargin) {
                state.text = FormatFixed(value, table.decimals);
                continue;
            }
        } else {
            // An integer is read as its leading part, so "12abc" counts as 12.
            long long value = LeadingInt(state.text);
            if (value >= low && value <= high)
                continue;
        }
        Refuse(r, IDS_BEYOND_RANGE, context);
        return false;
    }
    return true;
}

bool CGroupPageModel::RowText(int row, std::string& text) const
{
    const PageRow& table = Row(row);
    const RowState& state = m_rows[static_cast<std::size_t>(row)];
    switch (table.kind) {
    case RowKind::Option:
        if (state.selection < 0)
            return false;
        if (!table.optionCodes.empty()) {
            // An entry without a code of its own sends the first entry's.
            const std::size_t entry = static_cast<std::size_t>(state.selection);
            text = entry < table.optionCodes.size() ? table.optionCodes[entry] : table.optionCodes.front();
            return true;
        }
        text = std::to_string(state.selection);
        return true;
    case RowKind::Text:
        text = state.text;
        return true;
    case RowKind::Decimal:
        if (!HoldsNumber(state.text))
            return false;
        text = FormatFixed(ParseLeadingNumber(state.text), table.decimals);
        return true;
    case RowKind::Integer:
    case RowKind::Unsigned:
        if (!HoldsNumber(state.text))
            return false;
        text = std::to_string(LeadingInt(state.text));
        return true;
    case RowKind::Packed:
        text.clear();
        for (std::size_t d = 0; d < table.packedIds.size(); ++d) {
            // A chosen digit wins; otherwise the kept character from the project goes back
            // unchanged.
            const int digit = d < state.digits.size() ? state.digits[d] : -1;
            const char kept = d < state.kept.size() ? state.kept[d] : '0';
            if (digit < 0 && (kept < '0' || kept > '9'))
                return false; // a project text that is no number
            text += digit >= 0 ? static_cast<char>('0' + digit) : kept;
        }
        return true;
    }
    return false;
}

void CGroupPageModel::Store(EditorContext& context)
{
    SyncForm(context);
    CD390DocData& doc = context.doc;
    for (int r = 0; r < RowCount(); ++r) {
        const PageRow& table = Row(r);
        ParamRec* record = doc.FindParam(m_table.group, table.item);
        std::string text;
        if (table.shownNotStored || table.kind == RowKind::Text || !record || !RowText(r, text))
            continue; // a list without a selection keeps the project's text
        const std::size_t index = static_cast<std::size_t>(r);
        // A row written to the drive this session compares with what was sent, otherwise with the
        // project's text. After writing 5.00 to a row the project held as 4.00, OK with 5.00 flags
        // no change.
        const std::string& baseline = m_bWritten[index] ? m_strLast[index] : record->m_strValue;
        const int position = FlagPosition(r, doc);
        // Store only sets flags; the writes are what clear them.
        if (text != baseline && position >= 0 && position < kItemCount)
            doc.m_Changed[m_table.group][position] = 1;
        record->m_strValue = text;
    }
}

// Records the row for Validate to focus and tells the user; RefuseRow does the same with a
// ready-made text.
void CGroupPageModel::Refuse(int row, unsigned message, EditorContext& context)
{
    m_nFocusRow = row;
    context.host.FocusRow(m_nPage, row);
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

void CGroupPageModel::RefuseRow(int row, const std::string& message, EditorContext& context)
{
    m_nFocusRow = row;
    context.host.FocusRow(m_nPage, row);
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

bool CGroupPageModel::ValueForDrive(int row, const std::string& text, uint16_t& word, EditorContext& context,
                                    int decimals)
{
    const PageRow& table = Row(row);
    // A negative count means the row's own decimals.
    if (decimals < 0)
        decimals = table.decimals;
    // The form tells ConvertTextToWord how to read the text: 'd' for lists and integers, '2' or
    // '1' for decimals, and 'o' or 'b' for packed rows.
    char form = 'd';
    switch (table.kind) {
    case RowKind::Option:
        if (m_rows[static_cast<std::size_t>(row)].selection < 0 ||
            m_rows[static_cast<std::size_t>(row)].selection >= table.optionCount) {
            Refuse(row, IDS_BEYOND_RANGE, context);
            return false;
        }
        break;
    case RowKind::Decimal: {
        double low = 0;
        double high = 0;
        // Bounds come in DecimalBounds' order, widened by kMargin.
        DecimalBounds(table, m_rows[static_cast<std::size_t>(row)], low, high);
        const double value = ParseLeadingNumber(text);
        if (!(low - kMargin < value && value < high + kMargin)) {
            Refuse(row, IDS_BEYOND_RANGE, context);
            return false;
        }
        // Only exactly two decimals take '2'; any other count takes '1'.
        form = decimals == 2 ? '2' : '1';
        break;
    }
    case RowKind::Integer:
    case RowKind::Unsigned: {
        long long value = 0;
        // The text must be a whole number and lie within every range IntegerInside applies.
        if (!ParseWholeNumber(text, value) || !IntegerInside(table, m_rows[static_cast<std::size_t>(row)], value)) {
            Refuse(row, IDS_BEYOND_RANGE, context);
            return false;
        }
        break;
    }
    case RowKind::Packed:
        form = table.packBase == 8 ? 'o' : 'b';
        break;
    case RowKind::Text:
        AfxMessageBox(IDS_READ_ONLY); // shown only, never sent
        return false;
    }
    switch (ConvertTextToWord(form, text, word)) {
    case WordError::None:
        return true;
    case WordError::NotANumber:
        // A text that is no number names its item, such as "01-04", in the message.
        context.host.FocusRow(m_nPage, row);
        AfxMessageBox(WriteCheckText(IDS_WRITE_VALUE_NOT_NUMBER, ItemName(m_table.group, table.item), text),
                      MB_OK | MB_ICONWARNING);
        return false;
    case WordError::OutOfRange:
        Refuse(row, IDS_BEYOND_RANGE, context);
        return false;
    }
    return false;
}

bool CGroupPageModel::OnParamButton(int row, EditorContext& context)
{
    const PageRow& table = Row(row);
    CDriveSession& drive = context.drive;
    const std::size_t index = static_cast<std::size_t>(row);
    // readOnlyPlace chooses when a read-only row is refused: before the link check, after the
    // page's range check, or after the station checks and the version read. The user therefore
    // sees any earlier messages first.
    if (table.readOnly && m_table.readOnlyPlace == ReadOnlyPlace::BeforeLink) {
        AfxMessageBox(IDS_READ_ONLY);
        return false;
    }
    if (!drive.m_bConnected) {
        AfxMessageBox(IDS_NOT_CONNECTED);
        return false;
    }
    // The controls' contents go into the page before anything is judged.
    if (!context.host.TakeControls(m_nPage))
        return false;
    SyncForm(context);
    // When the table asks for it, a write of one row first range-checks the whole page.
    const bool anyChecked = m_table.rowWriteChecksPage &&
        std::any_of(m_table.rows.begin(), m_table.rows.end(), [](const PageRow& r) { return r.checked; });
    if (anyChecked && !CheckRange(context))
        return false;
    if (table.readOnly && m_table.readOnlyPlace == ReadOnlyPlace::AfterRange) {
        AfxMessageBox(IDS_READ_ONLY);
        return false;
    }
    // Station 0 is a broadcast, which WriteParamToDrive sends without waiting for a reply.
    const int station = context.host.ChooseStation();
    if (station < 0)
        return false;
    const uint8_t address = static_cast<uint8_t>(station);
    bool locked = false;
    if (!drive.ReadPasswordState(address, locked))
        return false;
    if (locked) {
        AfxMessageBox(FormatResString(IDS_PASSWORD_SET, station));
        return false;
    }
    if (m_table.running == RunningRule::RefuseUnlessAllowed) {
        bool running = false;
        if (!drive.IsDriveRunning(address, running))
            return false;
        // Rows marked whileRunning may be written to a running drive.
        if (running && !table.whileRunning) {
            AfxMessageBox(IDS_DRIVE_RUNNING);
            return false;
        }
    }
    if (m_table.readsVersion) {
        float version = 0;
        if (!drive.ReadParam0D01(address, version))
            return false;
        // The version is kept in the document for the version gates below and for later writes.
        context.doc.m_fDriveVersion = version;
    }
    if (table.readOnly && m_table.readOnlyPlace == ReadOnlyPlace::AtValue) {
        AfxMessageBox(IDS_READ_ONLY);
        return false;
    }
    int decimals = table.decimals;
    // The hook may refuse the write or change the decimals the value is sent with.
    if (m_table.rowForm && !m_table.rowForm(*this, row, station, context, decimals))
        return false;
    std::string text;
    if (!RowText(row, text)) {
        Refuse(row, IDS_BEYOND_RANGE, context);
        return false;
    }
    if (table.kind == RowKind::Decimal && decimals != table.decimals)
        text = FormatFixed(ParseLeadingNumber(text), decimals);
    uint16_t word = 0;
    if (!ValueForDrive(row, text, word, context, decimals))
        return false;
    if (table.kind == RowKind::Decimal)
        m_rows[index].text = text;
    context.host.ShowControls(m_nPage);
    // Tables that run the gates in their rowGate skip them here.
    if (!m_table.versionGatesInHook && !PassesVersionGates(row, text, context))
        return false;
    if (m_table.rowGate && !m_table.rowGate(*this, row, text, station, context))
        return false;
    // The page's state changes only after the drive has accepted the value.
    if (!WriteParamToDrive(row, word, station, context))
        return false;
    // OK compares with the row's own form: a value sent with fewer decimals
    // than the page shows ("2.3" for "2.30") is the same value.
    m_strLast[index] = decimals != table.decimals ? FormatFixed(ParseLeadingNumber(text), table.decimals) : text;
    m_bWritten[index] = true;
    const int position = FlagPosition(row, context.doc);
    if (position >= 0 && position < kItemCount)
        context.doc.m_Changed[m_table.group][position] = 0;
    if (m_table.afterWrite)
        m_table.afterWrite(*this, row, text, context);
    context.host.FlagsChanged();
    AfxMessageBox(IDS_WRITE_SUCCESSFUL);
    return true;
}

bool CGroupPageModel::PassesVersionGates(int row, const std::string& text, EditorContext& context)
{
    const PageRow& table = Row(row);
    for (const VersionGate& gate : table.versionGates) {
        // A gate applies only when the model code lies strictly between codeAbove and codeBelow
        // and the drive's version is below the gate's. The first failing gate ends the check.
        if (!(gate.codeAbove < context.modelCode && context.modelCode < gate.codeBelow) ||
            !VersionBelow(context.doc.m_fDriveVersion, gate.version))
            continue;
        // A gate without limits refuses the write outright.
        if (!gate.limited) {
            AfxMessageBox(IDS_VERSION_RETAINED);
            return false;
        }
        // List rows are judged by their selection index. For 01-02 on a drive at 1.03, "0.50" lies
        // outside 1.40 to 599.00 and is refused, while a drive at 1.04 skips the gate.
        const double value = table.kind == RowKind::Option ? m_rows[static_cast<std::size_t>(row)].selection
                                                          : ParseLeadingNumber(text);
        if (gate.low - kMargin < value && value < gate.high + kMargin)
            continue;
        m_nFocusRow = row;
        context.host.FocusRow(m_nPage, row);
        AfxMessageBox(FormatResString(IDS_VERSION_RANGE, ItemName(m_table.group, table.item).c_str(),
                                      gate.range ? gate.range : ""));
        return false;
    }
    return true;
}

bool CGroupPageModel::WriteParamToDrive(int row, uint16_t word, int station, EditorContext& context)
{
    // The group goes in the high byte and the item in the low byte, so 01-04 gives 0x0104.
    const uint16_t address = static_cast<uint16_t>(m_table.group << 8 | Row(row).item);
    CModbusRequest request(context.drive.m_pComm, RequestPace::Interactive);
    if (station == 0) {
        request.Broadcast(address, word);
        // A broadcast gets no reply, so success is assumed after a pause of 100 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return true;
    }
    const ModbusReply reply = request.WriteOne(static_cast<uint8_t>(station), address, word);
    if (reply.Ok())
        return true;
    if (reply.Refused()) {
        // The table chooses between the exception's own message and the station's generic
        // communication error.
        if (m_table.writeRefusal == WriteRefusal::CommException)
            ShowCommExceptionMsg(reply.exception, station);
        else
            AfxMessageBox(FormatResString(IDS_STATION_NUM, station) + LoadResString(IDS_COMM_ERROR));
        return false;
    }
    // Only result kinds 1 to 3 have a text; any other failure returns without a message.
    if (reply.result >= 1 && reply.result <= 3)
        AfxMessageBox(FormatResString(IDS_STATION_NUM, station) + LoadResString(GetErrTypeTextId(reply.result)));
    return false;
}

bool CGroupPageModel::ReadParamFromDrive(int item, int station, std::string& value, EditorContext& context)
{
    CModbusRequest request(context.drive.m_pComm, RequestPace::Interactive);
    uint16_t word = 0;
    const ModbusReply reply = request.ReadHolding(static_cast<uint8_t>(station),
                                                  static_cast<uint16_t>(m_table.group << 8 | item), 1, &word);
    if (reply.Ok()) {
        // The raw word is returned unscaled, so 500 gives "500".
        value = std::to_string(word);
        return true;
    }
    if (reply.Refused()) {
        // Read refusals follow the table's choice of message, like writes.
        if (m_table.readRefusal == ReadRefusal::CommException)
            ShowCommExceptionMsg(reply.exception, station);
        else
            AfxMessageBox(IDS_COMM_ERROR);
    } else if (reply.result >= 1 && reply.result <= 3) {
        AfxMessageBox(GetErrTypeTextId(reply.result));
    }
    return false;
}

int CGroupPageModel::FlagPosition(int row, const CD390DocData& doc) const
{
    const PageRow& table = Row(row);
    // The table's fixed position wins; a row without one (-1) takes the document's position for
    // its item.
    return table.flagPosition >= 0 ? table.flagPosition : doc.DefinedPosition(m_table.group, table.item);
}

int CGroupPageModel::RowOfItem(int item) const
{
    // Returns the first row with the item, or -1.
    for (int r = 0; r < RowCount(); ++r)
        if (Row(r).item == item)
            return r;
    return -1;
}
