/*
 * Exports the project's defined parameters to a comma-separated file or a workbook, and imports
 * them back into the document. Both exports list parameters in the order DefinedPositions gives: a
 * CSV import pairs its nth data line with the nth defined parameter, while a workbook import finds
 * each row's parameter by its code. Each import checks the whole file into side storage before
 * touching the document. It then compares Snapshot before and after to set the modified flag,
 * calls m_showImported, and reports success. GuardMemory wraps both imports, so running out of
 * memory ends in a message rather than an exception.
 */
#include "view/ParamExchange.h"

#include "document/CsvFile.h"
#include "document/D390DocData.h"
#include "document/ModelTables.h"
#include "document/ProjectFile.h"
#include "platform/files/FileWrite.h"
#include "platform/windows/MessageBox.h"
#include "platform/resources/ResourceModule.h"
#include "platform/files/TextEncoding.h"
#include "platform/workbook/Workbook.h"
#include "res/StringIds.h"
#include "session/DriveSession.h"
#include "session/DriveSession.h"

#include <cstdio>
#include <new>

namespace {

// The comma-separated file: line 1 the model, lines 2 and 3 for readers,
// parameters from line 4.
constexpr std::size_t kFirstDataLine = 3;
// The code of the parameter whose name holds a comma; its lines get one
// repair (see ImportCsv).
const char kCommaParam[] = "10-00";
constexpr std::size_t kCodeLength = 5; // "GG-NN"

// Header texts of row 1 on every template sheet; an import finds each column by its name, so a
// sheet may hold them in any order.
const char kColumnCode[] = "Parameter_Descriptions";
const char kColumnFactory[] = "Factory_Setting";
const char kColumnValue[] = "Current_Value";
// MakeTemplate writes this many sheets, Group0 through Group14.
constexpr int kTemplateGroups = 15;
constexpr int kFirstWorkbookRow = 3; // row 1 column names, row 2 description

// A line of the file holds at most two texts of a project (the model line
// one): a code and name, a comma and a value. A longer line is refused as soon
// as it passes this, unread beyond.
constexpr std::size_t kCsvLineBytes = 2 * kProjectTextLimit + 1;
// What a message shows of a bad line: its start, enough to find it.
constexpr std::size_t kShownLineBytes = 100;

// Steps the cut back while the byte there is a UTF-8 continuation byte (10xxxxxx): if a three-byte
// character starts at byte 99, byte 100 continues it, so cut becomes 99 and 99 bytes are kept
// before the dots.
std::string ShownLine(const std::string& line)
{
    if (line.size() <= kShownLineBytes)
        return line;
    std::size_t cut = kShownLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    return line.substr(0, cut) + "...";
}

// The start of a line cut at the bound, in UTF-8 as the file's lines would
// be: the bytes of a character cut off at the end do not make it code page 936.
std::string StartOfLongLine(const std::string& line)
{
    // Takes one byte past the shown length, so that a longer result can be detected and trimmed by
    // ShownLine.
    std::string start = line.substr(0, kShownLineBytes + 1);
    std::string text = start;
    // Dropping up to three bytes removes a character split by the bound, since a UTF-8 character
    // has at most four bytes; text that is still invalid is converted from code page 936, starting
    // from the untrimmed bytes.
    for (int cut = 0; cut < 3 && !text.empty() && !IsValidUtf8(text); ++cut)
        text.pop_back();
    if (!IsValidUtf8(text))
        text = Cp936ToUtf8(start);
    // Conversion can lengthen the text, so a result past 100 bytes is cut at a character start; a
    // shorter one still gets the dots, since the line went on beyond it.
    return text.size() > kShownLineBytes ? ShownLine(text) : text + "...";
}

std::string TwoDigits(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

// A label for the date or time cell: the table's text without its closing
// colon, as the cell adds ": " itself.
std::string CellLabel(unsigned id)
{
    std::string text = LoadResString(id);
    while (!text.empty() && (text.back() == ':' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::tm LocalNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string SheetNameOf(int group)
{
    return "Group" + std::to_string(group);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// One defined parameter in table order.
struct Position {
    int group;
    int item;
};

std::vector<Position> DefinedPositions(const CD390DocData& doc)
{
    std::vector<Position> positions;
    // Groups and items are capped at kGroupCount and kItemCount, which bound the m_Defined table;
    // group-then-item order is both the export order and the order in which the CSV import matches
    // lines.
    for (int g = 0; g < static_cast<int>(doc.m_Groups.size()) && g < kGroupCount; ++g)
        for (int j = 0; j < static_cast<int>(doc.m_Groups[g].m_Params.size()) && j < kItemCount; ++j)
            if (doc.m_Defined[g][j])
                positions.push_back({g, j});
    return positions;
}

// The item a workbook row's code names in group g: "GG-NN" with GG the
// group; -1 for anything else.
int ItemOfCode(const std::string& code, int group)
{
    auto digit = [&](std::size_t i) { return i < code.size() && code[i] >= '0' && code[i] <= '9'; };
    // The digit lambda checks bounds itself, so digits 0 and 1 are tested before the size check;
    // characters after the fifth are ignored, so "03-17 name" gives 17 in group 3 and -1 in group
    // 4.
    if (!digit(0) || !digit(1) || code.size() < kCodeLength || code[2] != '-' || !digit(3) || !digit(4))
        return -1;
    if ((code[0] - '0') * 10 + (code[1] - '0') != group)
        return -1;
    return (code[3] - '0') * 10 + (code[4] - '0');
}

// Returns the 1-based column whose row-1 text equals name, so 0 can mean not found, which the
// workbook import refuses.
int ColumnNamed(const WorkbookSheet& sheet, const char* name)
{
    if (sheet.m_Rows.empty())
        return 0;
    const auto& header = sheet.m_Rows[0];
    for (std::size_t c = 0; c < header.size(); ++c)
        if (header[c] == name)
            return static_cast<int>(c) + 1;
    return 0;
}

} // namespace

// BuildCsvLines reads the date and time from m_clock, which starts as the local clock.
CParamExchange::CParamExchange(const CDriveSession& session, CD390DocData& doc)
    : m_clock(LocalNow), m_session(session), m_doc(doc)
{
}

bool CParamExchange::RefusedWhileAutoRefresh() const
{
    return m_session.RefusedWhileAutoRefresh();
}

std::string CParamExchange::Snapshot() const
{
    // Placeholders are left out: a table rebuilt from the files renews them,
    // and the list and the exports leave them out.
    std::string state = m_doc.m_strModelName + '\n' + std::to_string(m_doc.m_nModelCode) + '\n';
    for (Position p : DefinedPositions(m_doc)) {
        const ParamRec& param = m_doc.m_Groups[p.group].m_Params[p.item];
        // Fields are separated by NUL characters, so text moved from one field into another still
        // changes the snapshot.
        state += std::to_string(p.group) + '/' + std::to_string(p.item) + '\0' + param.m_strLabel + '\0'
                 + param.m_strFactory + '\0' + param.m_strValue + '\n';
    }
    return state;
}

// --- Comma-separated file ------------------------------------------------

std::vector<std::string> CParamExchange::BuildCsvLines() const
{
    CCsvFile csv;
    std::vector<std::string> lines;
    std::string capacity;
    // The model line bypasses JoinRow: the label and the model name are joined directly, and the
    // CSV import takes the name after the line's first colon.
    lines.push_back(LoadResString(IDS_MODEL_LABEL) + LookupModelByCode(static_cast<uint32_t>(m_doc.m_nModelCode), capacity));
    lines.push_back(csv.JoinRow({LoadResString(IDS_PARAMETER_NAME), LoadResString(IDS_SET_VALUE)}));
    // The date is written month-day-year; tm_mon counts from zero and tm_year from 1900, hence the
    // additions.
    std::tm now = m_clock();
    std::string date = CellLabel(IDS_DATE_LABEL) + ": " + TwoDigits(now.tm_mon + 1) + "-" + TwoDigits(now.tm_mday) + "-"
                       + std::to_string(now.tm_year + 1900);
    std::string time = CellLabel(IDS_TIME_LABEL) + ": " + TwoDigits(now.tm_hour) + ":" + TwoDigits(now.tm_min) + ":"
                       + TwoDigits(now.tm_sec);
    lines.push_back(csv.JoinRow({date, time}));
    for (Position p : DefinedPositions(m_doc)) {
        const ParamRec& param = m_doc.m_Groups[p.group].m_Params[p.item];
        lines.push_back(csv.JoinRow({param.m_strLabel, param.m_strValue}));
    }
    return lines;
}

bool CParamExchange::ExportCsv(const std::string& path)
{
    std::string reason;
    // Through a file beside the target: a full disk keeps the file that was there.
    if (!WriteFileReplacing(path, CCsvFile::JoinLines(BuildCsvLines()), &reason)) {
        AfxMessageBox(FormatResString(IDS_FILE_NOT_WRITTEN, path.c_str(), reason.c_str()), MB_OK);
        return false;
    }
    AfxMessageBox(IDS_EXPORT_SUCCESS, MB_OK);
    return true;
}

// A std::bad_alloc thrown anywhere in the import becomes the too-large message and a false result;
// other exceptions are not caught here.
template <typename Import>
bool CParamExchange::GuardMemory(Import import)
{
    try {
        return import();
    } catch (const std::bad_alloc&) {
        AfxMessageBox(IDS_IMPORT_TOO_LARGE, MB_OK);
        return false;
    }
}

bool CParamExchange::ImportCsv(const std::string& path)
{
    return GuardMemory([&] { return ImportCsvFile(path); });
}

bool CParamExchange::ImportWorkbook(const std::string& path)
{
    return GuardMemory([&] { return ImportWorkbookFile(path); });
}

bool CParamExchange::ImportCsvFile(const std::string& path)
{
    // The refresh check repeats here, so the import refuses on its own whichever path reached it.
    if (RefusedWhileAutoRefresh())
        return false;
    auto refuse = [](std::size_t index, const std::string& line) {
        AfxMessageBox(FormatResString(IDS_BAD_IMPORT_LINE, static_cast<int>(index), ShownLine(line).c_str()), MB_OK);
        return false;
    };
    std::vector<std::string> lines;
    {
        CCsvFile csv;
        std::string refusal;
        // Type and size refusals show the text OpenToRead gives; a missing or unopenable file gets
        // the generic open-failure message.
        switch (csv.OpenToRead(path, refusal)) {
        case FileCheck::Ok:
            break;
        case FileCheck::NotRegular:
        case FileCheck::TooLarge:
            AfxMessageBox(refusal, MB_OK);
            return false;
        case FileCheck::Missing:
        case FileCheck::CannotOpen:
            AfxMessageBox(IDS_OPEN_FILE_FAILED, MB_OK);
            return false;
        }
        CCsvFile::LineBounds bounds;
        bounds.maxBytes = kCsvLineBytes;
        for (std::string line;;) {
            CCsvFile::LineRead read = csv.ReadLine(line, bounds);
            if (read == CCsvFile::LineRead::Line) {
                lines.push_back(std::move(line));
                continue;
            }
            if (read == CCsvFile::LineRead::End)
                break;
            // lines.size() is the zero-based index of the over-long line, whose start the message
            // shows.
            if (read == CCsvFile::LineRead::LineTooLong)
                return refuse(lines.size(), StartOfLongLine(line));
            AfxMessageBox(read == CCsvFile::LineRead::TooLarge ? IDS_IMPORT_TOO_LARGE : IDS_OPEN_FILE_FAILED, MB_OK);
            return false;
        }
    }
    if (lines.empty())
        return refuse(0, std::string());
    // A file from elsewhere that is not UTF-8 is the older program's code page.
    bool utf8 = true;
    // One invalid line converts every line, so a file is read wholly as UTF-8 or wholly as code
    // page 936.
    for (const std::string& line : lines)
        utf8 = utf8 && IsValidUtf8(line);
    if (!utf8)
        for (std::string& line : lines)
            line = Cp936ToUtf8(line);
    auto refuseLong = [](std::size_t index, const std::string& what) {
        AfxMessageBox(FormatResString(IDS_IMPORT_TEXT_TOO_LONG, static_cast<int>(index), what.c_str(),
                                      static_cast<int>(kProjectTextLimit)),
                      MB_OK);
        return false;
    };

    // The table of the file's model, read on the side: the lines are checked
    // against it before the project is switched to that model.
    CD390DocData target;
    {
        const std::string& first = lines[0];
        std::size_t colon = first.find(':');
        // A first line without a colon is taken whole as the model name.
        std::string name = colon == std::string::npos ? first : first.substr(colon + 1);
        if (!FitsProjectText(name))
            return refuseLong(0, "the model name");
        // The lookup receives code seeded with the project's current model.
        int code = m_doc.m_nModelCode;
        std::string capacity;
        LookupModelByName(name, code, capacity);
        // The parameter file for the model code found is read from m_strProgramFolder and parsed
        // into target, not into the document.
        if (!target.ParseParamFile(m_doc.m_strProgramFolder + CD390DocData::ParamFileNameOf(code)))
            return false; // reported with the file's name; nothing changed
    }

    CCsvFile csv;
    // Positions come from target, so the file is checked against the table of the model it names,
    // not the project's current one.
    std::vector<Position> positions = DefinedPositions(target);
    std::vector<std::string> values;
    for (std::size_t index = kFirstDataLine; index < lines.size(); ++index) {
        std::string line = lines[index];
        std::vector<std::string> cells;
        csv.SplitRow(line, cells);
        // Parameter 10-00's name holds one comma that the plain format cannot
        // carry; its line is taken with that comma read as a blank.
        if (cells.size() != 2 && line.compare(0, kCodeLength, kCommaParam) == 0) {
            if (std::size_t comma = line.find(','); comma != std::string::npos)
                line[comma] = ' ';
            cells.clear();
            csv.SplitRow(line, cells);
        }
        std::size_t n = values.size();
        // More data lines than defined parameters is refused, and so is a line that does not split
        // into exactly two cells even after the 10-00 repair.
        if (cells.size() != 2 || n >= positions.size())
            return refuse(index, line);
        const ParamRec& param = target.m_Groups[positions[n].group].m_Params[positions[n].item];
        if (cells[0].size() < kCodeLength || param.m_strLabel.size() < kCodeLength
            || cells[0].compare(0, kCodeLength, param.m_strLabel, 0, kCodeLength) != 0)
            return refuse(index, line);
        if (!FitsProjectText(cells[1]))
            return refuseLong(index, "parameter " + param.m_strLabel.substr(0, kCodeLength));
        values.push_back(cells[1]);
    }

    // The snapshot is taken before the model switch, so a change of model alone also marks the
    // project modified.
    std::string before = Snapshot();
    if (!m_doc.SetModelFromText(lines[0]))
        return false;
    positions = DefinedPositions(m_doc);
    // Fewer data lines than parameters is accepted: only the first values.size() parameters get a
    // new value, and the bound on positions guards against a table that differs from target's.
    for (std::size_t n = 0; n < values.size() && n < positions.size(); ++n)
        m_doc.m_Groups[positions[n].group].m_Params[positions[n].item].m_strValue = values[n];
    m_doc.SetModelDefaults();
    if (Snapshot() != before)
        m_doc.SetModifiedFlag(true);
    if (m_showImported)
        m_showImported();
    AfxMessageBox(IDS_IMPORT_SUCCESS, MB_OK);
    return true;
}

// --- Workbook ------------------------------------------------------------

std::string CParamExchange::TemplateNameOf(int modelCode)
{
    // Codes above kModelFamilySP use the RQ5 template; all others use the D390 one.
    return modelCode > kModelFamilySP ? "RQ5 Parameter.xlsx" : "D390 Parameter.xlsx";
}

void CParamExchange::MakeTemplate(CWorkbook& book)
{
    // Clears any existing sheets, then writes the header and description rows on each of the 15
    // sheets, with no parameter rows.
    book.m_Sheets.clear();
    for (int g = 0; g < kTemplateGroups; ++g) {
        WorkbookSheet& sheet = book.AddSheet(SheetNameOf(g));
        sheet.SetCell(1, 1, kColumnCode);
        sheet.SetCell(1, 2, kColumnFactory);
        sheet.SetCell(1, 3, kColumnValue);
        // Row 2 says what the columns hold; an import passes over it.
        sheet.SetCell(2, 1, "Code and name");
        sheet.SetCell(2, 2, "Factory default");
        sheet.SetCell(2, 3, "Set value");
    }
}

bool CParamExchange::BuildWorkbook(const std::string& templatePath, CWorkbook& book) const
{
    std::string error;
    CWorkbook filled;
    // The template must load and hold a Group sheet for every document group, with Group0 required
    // even when there are no groups; otherwise IDS_FILE_LOST is shown and book is left as it was.
    bool ok = filled.Load(templatePath, error) && filled.FindSheet(SheetNameOf(0));
    for (int g = 0; ok && g < static_cast<int>(m_doc.m_Groups.size()); ++g)
        ok = filled.FindSheet(SheetNameOf(g)) != nullptr;
    if (!ok) {
        AfxMessageBox(IDS_FILE_LOST, MB_OK);
        return false;
    }
    for (int g = 0; g < static_cast<int>(m_doc.m_Groups.size()) && g < kGroupCount; ++g) {
        WorkbookSheet& sheet = *filled.FindSheet(SheetNameOf(g));
        // Keeps rows 1 and 2 only, so rows the template holds below them cannot remain past the
        // exported parameters.
        if (sheet.m_Rows.size() > kFirstWorkbookRow - 1)
            sheet.m_Rows.resize(kFirstWorkbookRow - 1);
        int row = kFirstWorkbookRow;
        const GroupRec& group = m_doc.m_Groups[g];
        for (int j = 0; j < static_cast<int>(group.m_Params.size()) && j < kItemCount; ++j) {
            if (!m_doc.m_Defined[g][j])
                continue;
            const ParamRec& param = group.m_Params[j];
            sheet.SetCell(row, 1, param.m_strLabel);
            sheet.SetCell(row, 2, param.m_strFactory);
            sheet.SetCell(row, 3, param.m_strValue);
            ++row;
        }
    }
    // book is replaced only on success, so the caller's workbook is unchanged after a failure.
    book = std::move(filled);
    return true;
}

bool CParamExchange::SaveWorkbook(const CWorkbook& book, const std::string& path)
{
    std::string error;
    // The loader's error text is not shown; a failed save gets the open-failure message.
    if (!book.Save(path, error)) {
        AfxMessageBox(IDS_OPEN_FILE_FAILED, MB_OK);
        return false;
    }
    AfxMessageBox(IDS_EXPORT_SUCCESS, MB_OK);
    return true;
}

bool CParamExchange::ImportWorkbookFile(const std::string& path)
{
    if (RefusedWhileAutoRefresh())
        return false;
    auto refuse = [](const std::string& why) {
        AfxMessageBox(LoadResString(IDS_DATABASE_ERROR) + why, MB_OK);
        return false;
    };
    CWorkbook book;
    std::string error;
    bool refusedFile = false;
    // When the loader refused the file itself, its message stands alone; any other load error is
    // prefixed with the database error text.
    if (!book.Load(path, error, &refusedFile)) {
        if (!refusedFile)
            return refuse(error);
        AfxMessageBox(error, MB_OK);
        return false;
    }

    // Every row is checked before the first value is taken.
    struct Change {
        int group;
        int item;
        std::string factory;
        std::string value;
    };
    std::vector<Change> changes;
    for (int g = 0; g < static_cast<int>(m_doc.m_Groups.size()) && g < kGroupCount; ++g) {
        const WorkbookSheet* sheet = book.FindSheet(SheetNameOf(g));
        if (!sheet)
            return refuse("the workbook has no sheet " + SheetNameOf(g));
        int columns[3] = {ColumnNamed(*sheet, kColumnCode), ColumnNamed(*sheet, kColumnFactory),
                          ColumnNamed(*sheet, kColumnValue)};
        const char* names[3] = {kColumnCode, kColumnFactory, kColumnValue};
        // A sheet must carry all three named columns before any of its rows is read.
        for (int c = 0; c < 3; ++c)
            if (!columns[c])
                return refuse("sheet " + SheetNameOf(g) + " has no column " + names[c]);
        const GroupRec& group = m_doc.m_Groups[g];
        int defined = 0;
        for (int j = 0; j < static_cast<int>(group.m_Params.size()) && j < kItemCount; ++j)
            defined += m_doc.m_Defined[g][j] ? 1 : 0;
        // As many rows as the group has defined parameters are taken; rows
        // after them are left unread.
        for (int row = kFirstWorkbookRow; row < kFirstWorkbookRow + defined && row <= sheet->RowCount(); ++row) {
            const std::string& code = sheet->Cell(row, columns[0]);
            const std::string& factory = sheet->Cell(row, columns[1]);
            const std::string& value = sheet->Cell(row, columns[2]);
            if (code.empty() && factory.empty() && value.empty())
                continue; // a blank row carries nothing
            int item = ItemOfCode(code, g);
            // Codes may come in any order; a parameter named twice is changed by both rows, and
            // the later row's values remain because changes are applied in row order.
            if (item < 0 || item >= static_cast<int>(group.m_Params.size()) || !m_doc.m_Defined[g][item])
                return refuse("sheet " + SheetNameOf(g) + " row " + std::to_string(row) + ": \"" + code
                              + "\" is no parameter of group " + std::to_string(g));
            // The factory setting is imported along with the value, and both are held to the
            // project text limit.
            if (!FitsProjectText(factory) || !FitsProjectText(value)) {
                AfxMessageBox(FormatResString(IDS_WORKBOOK_TEXT_TOO_LONG, SheetNameOf(g).c_str(), row,
                                              code.substr(0, kCodeLength).c_str(),
                                              static_cast<int>(kProjectTextLimit)),
                              MB_OK);
                return false;
            }
            changes.push_back({g, item, factory, value});
        }
    }

    std::string before = Snapshot();
    // Nothing has been changed before this point, so a refused workbook leaves the document
    // untouched.
    for (Change& change : changes) {
        ParamRec& param = m_doc.m_Groups[change.group].m_Params[change.item];
        param.m_strFactory = std::move(change.factory);
        param.m_strValue = std::move(change.value);
    }
    if (Snapshot() != before)
        m_doc.SetModifiedFlag(true);
    if (m_showImported)
        m_showImported();
    AfxMessageBox(IDS_IMPORT_SUCCESS, MB_OK);
    return true;
}

CParamExchange::ImportKind CParamExchange::ImportKindOf(const std::string& path)
{
    // Only '/' is taken as a separator, so a dot in a folder name gives None, e.g. "run.1/params";
    // the extension compares case-insensitively, so "a.XlSx" is a workbook.
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return ImportKind::None;
    std::string extension = Upper(path.substr(dot + 1));
    if (extension == "XLS" || extension == "XLSX")
        return ImportKind::Workbook;
    if (extension == "CSV")
        return ImportKind::Csv;
    return ImportKind::None;
}
