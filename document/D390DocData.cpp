/*
 * Keeps a drive parameter project in memory and reads and writes it as a project file. The project
 * is a table of groups of parameters, built from a definition file chosen by model code, plus
 * motor texts, per-model initial values and four graph channels. SetModelFromText and
 * LoadProjectFile build the new table aside and move it into m_Groups only after every read
 * succeeded, so a failed read leaves the open project unchanged. After a build, initial values and
 * model-list defaults overwrite the factory texts, and also the values when m_bApplyInitParams is
 * set. Saving builds the bytes, parses them back and writes only bytes that would load again.
 */
#include "document/D390DocData.h"

#include "document/ModelTables.h"
#include "document/ProjectFile.h"
#include "platform/files/FileWrite.h"
#include "platform/windows/MessageBox.h"
#include "platform/files/RegularFile.h"
#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read from the program folder after each table build, model change or project load. Each line is
// one row of initial values.
constexpr const char* kInitialParamFile = "IntialParam.DAT";

// Bound passed to ReadRegularFile for the definition, motor and initial-value files: 16 << 20
// bytes, that is 16 MiB.
constexpr std::uint64_t kTableFileMaxBytes = 16u << 20;

// Longest line the text files may hold; a longer one ends the reading there.
constexpr size_t kMaxLineLength = 65534;

// Reads a text file in binary and splits it into lines: an LF ends a line, a
// CR before it is dropped, a last line without LF counts when not empty.
bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines)
{
    // Cleared first, so on a failed read the caller sees no lines at all.
    lines.clear();
    // The tables beside the program are tens of kilobytes; what is no
    // regular file or far larger is not one of them.
    FileRules rules;
    rules.maxBytes = kTableFileMaxBytes;
    std::string content;
    std::string reason;
    // A refusal or a read error is not told apart from a missing file here. The reason text is
    // dropped, and callers show their own can't-open message.
    if (ReadRegularFile(path, rules, content, reason) != FileCheck::Ok)
        return false;

    // Example: "A\r\n\nB" gives "A", "" and "B". A trailing LF adds no empty last line, because
    // the loop stops once start reaches the size.
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        bool lastLine = end == std::string::npos;
        if (lastLine)
            end = content.size();
        size_t length = end - start;
        // Only the CR right before an LF is dropped. A CR at the end of a last line without LF
        // stays in that line.
        if (!lastLine && length > 0 && content[end - 1] == '\r')
            --length;
        // Lines before the overlong one are kept, and the function still returns true.
        if (length > kMaxLineLength)
            break;
        lines.emplace_back(content, start, length);
        start = end + 1;
    }
    return true;
}

// Substrings with the framework's forgiving bounds: a negative start counts as
// 0 and a negative count gives the empty text.
std::string Left(const std::string& text, long count)
{
    // Left(text, -1) is the empty text. This is what a FindChar miss (-1) gives callers such as
    // Left(line, at).
    if (count <= 0)
        return std::string();
    return text.substr(0, static_cast<size_t>(count));
}

// count -2 marks "to the end". Any other count of zero or less gives the empty text, e.g.
// Mid("abc", 1, -1) is "".
std::string Mid(const std::string& text, long first, long count = -2)
{
    if (first < 0)
        first = 0;
    if (static_cast<size_t>(first) >= text.size())
        return std::string();
    // Example: Mid("01-03", 3) gives "03", and Mid("01-03", 3, 1) gives "0".
    if (count == -2)
        return text.substr(static_cast<size_t>(first));
    if (count <= 0)
        return std::string();
    return text.substr(static_cast<size_t>(first), static_cast<size_t>(count));
}

// Returns -1 when c is absent, so callers can pass the result straight to Left and Mid.
long FindChar(const std::string& text, char c)
{
    size_t pos = text.find(c);
    return pos == std::string::npos ? -1 : static_cast<long>(pos);
}

bool IsBlank(const std::string& line)
{
    // True for the empty line as well as for a line of spaces and control whitespace.
    return line.find_first_not_of(" \t\r\f\v") == std::string::npos;
}

// Zeros every one of the kGroupCount x kItemCount flags. The pointer must reach a full array of
// that shape.
void ClearFlags(uint32_t flags[kGroupCount][kItemCount])
{
    std::memset(flags, 0, sizeof(uint32_t) * kGroupCount * kItemCount);
}

// The resource message, then the path on its own line.
std::string CantOpenText(const std::string& path)
{
    return LoadResString(IDS_CANT_OPEN_FILE) + "\n" + path;
}

// The table that a definition file describes, built aside so that a failure
// leaves the document's table untouched.
struct ParsedTable {
    // Groups in file order. m_Groups and FindParam later index them by this position.
    std::vector<GroupRec> groups;
    // 1 for each GG-NN that a real parameter line set. Placeholders leave their flag at 0.
    uint32_t defined[kGroupCount][kItemCount];
};

// Group lines (any line holding '#') close the group of the parameter lines
// before them. A parameter line is CODE NAME '@' FACTORY '$' VALUE '*' REMARK
// with CODE = GG-NN. Gaps are filled with placeholders so that element NN is
// always item NN: lines that would break that (blank, out of the 15 x 100
// table, or not above the previous item) are skipped.
bool ParseDefinitionFile(const std::string& path, ParsedTable& table)
{
    // Reset before the read, so a failed read returns an empty, flag-free table.
    table.groups.clear();
    ClearFlags(table.defined);
    std::vector<std::string> lines;
    if (!ReadTextFileLines(path, lines))
        return false;

    // Parameter lines waiting for the next group line. Lines after the last group line are never
    // moved into a group.
    std::vector<ParamRec> collected;
    for (const std::string& line : lines) {
        long hash = FindChar(line, '#');
        if (hash >= 0) {
            GroupRec group;
            // The group's name is everything after the first '#'. Text before it is ignored.
            group.m_strName = Mid(line, hash + 1);
            group.m_Params = std::move(collected);
            collected.clear();
            table.groups.push_back(std::move(group));
            continue;
        }
        if (IsBlank(line))
            continue;

        // Example: "01-03 Speed@50$40*rem" gives code "01-03" and dash 2. That makes group
        // atoi("01") = 1 and item atoi("03") = 3. With no '-' in the first five characters, dash
        // is -1, group becomes 0 and item is atoi of the whole code.
        std::string code = Left(line, 5);
        long dash = FindChar(code, '-');
        int group = std::atoi(Left(code, dash).c_str());
        int item = std::atoi(Mid(code, dash + 1).c_str());
        // The group number only selects the flag in table.defined. The record itself joins
        // whatever group the next '#' line closes.
        if (group < 0 || group >= kGroupCount || item < 0 || item >= kItemCount)
            continue;
        // A duplicate or descending item number would break element NN = item NN, so the line is
        // dropped.
        if (static_cast<size_t>(item) < collected.size())
            continue;

        // "01-" for code "01-03". Placeholders reuse it, so their labels read 01-00, 01-01 and so
        // on.
        std::string prefix = Left(code, dash + 1);
        // Example: collected holds item 00 and the line is item 03. Placeholders 01-01 and 01-02
        // are added with factory and value "0", then the real line becomes element 3.
        while (collected.size() < static_cast<size_t>(item)) {
            ParamRec placeholder;
            char number[16];
            std::snprintf(number, sizeof number, "%02d", static_cast<int>(collected.size()));
            placeholder.m_strLabel = prefix + number;
            placeholder.m_strFactory = "0";
            placeholder.m_strValue = "0";
            placeholder.m_bDefined = 0;
            collected.push_back(std::move(placeholder));
        }

        long at = FindChar(line, '@');
        long dollar = FindChar(line, '$');
        long star = FindChar(line, '*');
        ParamRec rec;
        // For the example line, at = 11, dollar = 14 and star = 17. That gives label "01-03
        // Speed", factory Mid(12, 2) = "50", value Mid(15, 2) = "40" and remark "rem". A missing
        // '$' makes dollar - at - 1 negative, so the factory is empty.
        rec.m_strLabel = Left(line, at);
        rec.m_strFactory = Mid(line, at + 1, dollar - at - 1);
        rec.m_strValue = Mid(line, dollar + 1, star - dollar - 1);
        rec.m_strRemark = Mid(line, star + 1);
        rec.m_bDefined = 1;
        collected.push_back(std::move(rec));
        table.defined[group][item] = 1;
    }
    return true;
}

bool ReadMotorFile(const std::string& path, std::vector<MotorParamRec>& motors)
{
    // Cleared first, so a failed read leaves no motor records.
    motors.clear();
    std::vector<std::string> lines;
    if (!ReadTextFileLines(path, lines))
        return false;
    // Every line becomes a record, so a blank line gives a record with empty code and text.
    for (const std::string& line : lines) {
        size_t first = line.find_first_not_of(" \t\r\n\f\v");
        std::string trimmed = first == std::string::npos ? std::string() : line.substr(first);
        MotorParamRec rec;
        // Example: "  10-01 Rated" trims to "10-01 Rated", giving code "10-01" and text "Rated".
        // The character at index 5, the separator, belongs to neither.
        rec.m_strCode = Left(trimmed, 5);
        rec.m_strText = Mid(trimmed, 6);
        motors.push_back(std::move(rec));
    }
    return true;
}

// Plain models by initial-values column 0 to 10; the two extended families by
// model number (the code minus the family base), columns 11 to 29.
constexpr int kPlainColumns[] = {0x44E, 0x451, 0x65, 0x4B2, 0x4B5, 0xC9, 0xCA, 0xCB, 0x191, 0x192, 0x193};
// 19 entries, so extended columns run from kNarrowOffset (11) to 29.
constexpr int kExtendedColumns[] = {0x44E, 0x451, 0x65, 0x4B2, 0x4B5, 0x4B7, 0xC9, 0xCA, 0xCB, 0xCD,
                                    0xD0,  0xD2,  0x191, 0x192, 0x193, 0x195, 0x198, 0x19A, 0x19F};
// The number of plain columns. It turns a wide column into a narrow one by subtraction.
constexpr int kNarrowOffset = 11;

// A GG-NN parameter that one row of the initial-values file fills.
struct InitTarget {
    int group;
    int item;
};
// Rows 0 to 7 apply to every model; rows 8 to 20 only to codes from the S
// family base upwards. Row 8 uses the wide numbering, rows 9 to 20 the narrow.
constexpr InitTarget kInitTargets[] = {
    {1, 1},  {1, 5},  {1, 7},  {1, 9},  {2, 0},  {2, 1},  {2, 4},  {8, 4},  {11, 14}, {1, 14}, {2, 5},
    {2, 8},  {2, 9},  {2, 13}, {2, 16}, {3, 20}, {3, 21}, {7, 7},  {8, 1},  {8, 2},   {8, 3},
};
// Rows 0 to 7 of kInitTargets, the only ones applied to codes below kModelFamilyS.
constexpr int kAllModelRows = 8;
// From this row on, NarrowColumnOf picks the column. That is -1 for plain models, so these rows
// never touch them.
constexpr int kFirstNarrowRow = 9;

// Pairs a model code with a speed text.
struct CodeText {
    int code;
    const char* text;
};
// 02-03, rated motor speed, where it differs from the family's usual value.
constexpr CodeText kSpeed50[] = {
    {0x11000CB, "1455"}, {0x1100193, "1455"}, {0x11000CD, "1445"}, {0x1100195, "1445"},
    {0x11000D0, "1460"}, {0x1100198, "1460"}, {0x110019F, "1465"}, {0x11000D2, "1465"},
    {0x110019A, "1465"},
};
// The 60 Hz counterpart of kSpeed50, listing every extended model it covers.
constexpr CodeText kSpeed60[] = {
    {0x110044E, "1710"}, {0x1100451, "1710"}, {0x1100065, "1710"}, {0x11004B2, "1710"},
    {0x11004B5, "1710"}, {0x11004B7, "1710"}, {0x11000C9, "1710"}, {0x1100191, "1710"},
    {0x11000CA, "1715"}, {0x1100192, "1715"}, {0x11000CB, "1735"}, {0x1100193, "1735"},
    {0x11000CD, "1745"}, {0x1100195, "1745"}, {0x11000D0, "1750"}, {0x1100198, "1750"},
    {0x11000D2, "1750"}, {0x110019A, "1750"}, {0x110019F, "1760"},
};

// Linear search that returns the first entry with this code, or otherwise when none matches.
template <size_t N>
const char* SpeedOf(const CodeText (&table)[N], int code, const char* otherwise)
{
    for (const CodeText& entry : table)
        if (entry.code == code)
            return entry.text;
    return otherwise;
}

} // namespace

// Graph channels and flag tables start out as for a new project. The table itself is built later,
// by NewProject or by loading a project.
CD390DocData::CD390DocData(CFrameWindows& windows)
    : m_windows(windows)
{
    ResetGraphChannels();
    ClearFlags(m_SavedDefined);
    ClearFlags(m_Defined);
    ClearFlags(m_Changed);
    m_strPrintTitle = LoadResString(IDS_PRINT_TITLE);
}

CD390DocData::~CD390DocData() = default;

void CD390DocData::ResetGraphChannels()
{
    // Four channels, matching the graph fields of ProjectFileData that load and save copy.
    for (int channel = 0; channel < 4; ++channel) {
        m_nGraphSel[channel] = 0;
        m_strGraphMax[channel] = "10.00";
        m_strGraphMin[channel] = "0.00";
        m_strGraphSource[channel] = LoadResString(IDS_NO_DISPLAY);
    }
    m_nGraphFlag = 0;
}

std::string CD390DocData::GetProjectFileName() const
{
    // Example: "/home/p/a.prj" gives "a.prj". A path without '/', including the empty path, gives
    // the empty text.
    std::size_t slash = m_strProjectPath.rfind('/');
    if (slash == std::string::npos)
        return {};
    return m_strProjectPath.substr(slash + 1);
}

// Clears motors, initial values, table and change flags before reading. If the definition file
// fails, the table stays empty and false is returned.
bool CD390DocData::BuildForCurrentModel()
{
    m_MotorParams.clear();
    m_InitParams.clear();
    m_Groups.clear();
    m_strLoadError.clear();
    m_fDriveVersion = 0.0f;
    ClearChanged();

    // m_nModelCode and m_strProgramFolder must be set before the call. They choose the files to
    // read.
    const int code = m_nModelCode;
    const std::string folder = m_strProgramFolder;
    if (!ParseParamFile(folder + ParamFileNameOf(code)))
        return false;
    // A missing motor file is ignored and leaves m_MotorParams empty.
    ReadMotorParamFile(folder + MotorFileNameOf(code));
    // Writes the model-list defaults into both factory texts and values.
    SetInitialValues();
    ResetGraphChannels();
    // Set so that the initial-values file read next, as in NewProject, writes into values as well
    // as factory texts.
    m_bApplyInitParams = 1;
    return true;
}

const char* CD390DocData::ParamFileNameOf(int modelCode)
{
    // Codes up to kModelFamilyS use the plain file, those up to kModelFamilySP the S file, and all
    // higher codes the SP file. MotorFileNameOf uses the same split.
    if (modelCode <= kModelFamilyS)
        return "PARAM.DAT";
    if (modelCode <= kModelFamilySP)
        return "PARAMS.DAT";
    return "PARAMSP.DAT";
}

const char* CD390DocData::MotorFileNameOf(int modelCode)
{
    if (modelCode <= kModelFamilyS)
        return "D390MOTORPARAM.DAT";
    if (modelCode <= kModelFamilySP)
        return "RQ5MOTORPARAM.DAT";
    return "D390SPMOTORPARAM.DAT";
}

const char* CD390DocData::InitialParamFileName()
{
    return kInitialParamFile;
}

// Commits only a successful parse. On failure it shows the path and leaves m_Groups and m_Defined
// as they were.
bool CD390DocData::ParseParamFile(const std::string& path)
{
    ParsedTable table;
    if (!ParseDefinitionFile(path, table)) {
        AfxMessageBox(CantOpenText(path), MB_OK | MB_ICONERROR);
        return false;
    }
    m_Groups = std::move(table.groups);
    std::memcpy(m_Defined, table.defined, sizeof m_Defined);
    // A freshly read table has no stored flags from a project.
    ClearFlags(m_SavedDefined);
    return true;
}

void CD390DocData::ReadMotorParamFile(const std::string& path)
{
    ReadMotorFile(path, m_MotorParams);
}

// Example: "3:NAME" selects the model "NAME". Text without ':' is taken whole as the name.
bool CD390DocData::SetModelFromText(const std::string& text)
{
    long colon = FindChar(text, ':');
    std::string name = colon >= 0 ? text.substr(static_cast<size_t>(colon) + 1) : text;
    int code = m_nModelCode;
    std::string capacity;
    // code starts as the current model code. It goes on into the file choice and is committed only
    // after the definition file parsed.
    LookupModelByName(name, code, capacity);

    std::string path = m_strProgramFolder + ParamFileNameOf(code);
    ParsedTable table;
    if (!ParseDefinitionFile(path, table)) {
        AfxMessageBox(CantOpenText(path), MB_OK | MB_ICONERROR);
        return false;
    }
    m_strModelName = name;
    m_nModelCode = code;
    m_Groups = std::move(table.groups);
    std::memcpy(m_Defined, table.defined, sizeof m_Defined);
    ClearFlags(m_SavedDefined);
    ClearChanged();
    // Initial values land in values or only factory texts depending on m_bApplyInitParams at this
    // point.
    ReadInitialParamFile(m_strProgramFolder + kInitialParamFile);
    m_windows.SetStatusPaneText(kPaneModel, name);
    return true;
}

// Rebuilds the table for the current model, so stored values are replaced by the definition file's
// values and the initial values then applied.
bool CD390DocData::ReloadParamFiles()
{
    if (!ParseParamFile(m_strProgramFolder + ParamFileNameOf(m_nModelCode)))
        return false;
    ClearChanged();
    ReadInitialParamFile(m_strProgramFolder + kInitialParamFile);
    return true;
}

// On a failed read the old rows are already gone and nothing is applied. The function returns
// false after the message.
bool CD390DocData::ReadInitialParamFile(const std::string& path)
{
    m_InitParams.clear();
    std::vector<std::string> lines;
    if (!ReadTextFileLines(path, lines)) {
        AfxMessageBox(IDS_CANT_OPEN_FILE, MB_OK);
        return false;
    }
    for (const std::string& line : lines) {
        size_t first = line.find_first_not_of(" \t\r\n\f\v");
        // Only a line that is exactly "END" after leading whitespace stops the rows. "END " with a
        // trailing space does not.
        if (first != std::string::npos && line.compare(first, std::string::npos, "END") == 0)
            break;
        InitParamRec rec;
        // The row's position in m_InitParams is its row in kInitTargets. Every line before END,
        // blank ones included, takes a row.
        SplitInitLine(line, rec);
        m_InitParams.push_back(std::move(rec));
    }
    ApplyInitParams();
    return true;
}

// Example: "K:1,,2," gives key "K" and values "1", "" and "2". A trailing comma adds no empty
// value. A later ':' replaces the key with the text since the last separator. Values are appended
// to what rec already holds.
void CD390DocData::SplitInitLine(const std::string& line, InitParamRec& rec)
{
    std::string text;
    for (char c : line) {
        if (c == ':') {
            rec.m_strKey = text;
            text.clear();
        } else if (c == ',') {
            rec.m_Values.push_back(text);
            text.clear();
        } else {
            text += c;
        }
    }
    if (!text.empty())
        rec.m_Values.push_back(text);
}

// Plain models (codes up to kModelFamilyS) match the code itself against kPlainColumns, giving 0
// to 10. Others match the code minus their family base against kExtendedColumns, giving 11 to 29.
// Unknown codes give -1.
int CD390DocData::WideColumnOf(int modelCode)
{
    if (modelCode <= kModelFamilyS) {
        for (size_t i = 0; i < std::size(kPlainColumns); ++i)
            if (kPlainColumns[i] == modelCode)
                return static_cast<int>(i);
        return -1;
    }
    int number = modelCode - (modelCode > kModelFamilySP ? kModelFamilySP : kModelFamilyS);
    for (size_t i = 0; i < std::size(kExtendedColumns); ++i)
        if (kExtendedColumns[i] == number)
            return kNarrowOffset + static_cast<int>(i);
    return -1;
}

// Example: wide column 11 is narrow column 0. Plain models, whose wide columns are below 11, get
// -1.
int CD390DocData::NarrowColumnOf(int modelCode)
{
    int wide = WideColumnOf(modelCode);
    return wide >= kNarrowOffset ? wide - kNarrowOffset : -1;
}

void CD390DocData::ApplyInitParams()
{
    const int code = m_nModelCode;
    // 21 rows for codes from kModelFamilyS up and 8 rows below it.
    const int rowCount = code >= kModelFamilyS ? static_cast<int>(std::size(kInitTargets)) : kAllModelRows;
    for (int row = 0; row < rowCount; ++row) {
        // A model without a column, a short row or a parameter the table lacks
        // leaves the target as it is.
        int column = row < kFirstNarrowRow ? WideColumnOf(code) : NarrowColumnOf(code);
        if (column < 0 || static_cast<size_t>(row) >= m_InitParams.size())
            continue;
        const std::vector<std::string>& values = m_InitParams[row].m_Values;
        if (static_cast<size_t>(column) >= values.size())
            continue;
        ParamRec* param = FindParam(kInitTargets[row].group, kInitTargets[row].item);
        if (!param)
            continue;
        // The factory text is always renewed. The value is renewed only for a new or rebuilt
        // project, not right after a project load.
        if (m_bApplyInitParams)
            param->m_strValue = values[column];
        param->m_strFactory = values[column];
    }
}

void CD390DocData::SetInitialValues()
{
    ApplyModelList(true);
}

void CD390DocData::SetModelDefaults()
{
    ApplyModelList(false);
}

// Looks the model up by name first, which may change m_nModelCode. With a frequency index other
// than 0 or 1, nothing is written.
void CD390DocData::ApplyModelList(bool setValues)
{
    std::string capacity;
    LookupModelByName(m_strModelName, m_nModelCode, capacity);
    const int code = m_nModelCode;
    const int freq = m_nFreqIndex;
    if (freq != 0 && freq != 1)
        return;
    const bool hz50 = freq == 0;
    // Codes above kModelFamilyS get the extended scale for 01-04, 01-06 and 01-08.
    const bool extended = code > kModelFamilyS;

    // Writes through FindParam, so a parameter that the current table lacks is skipped silently.
    auto put = [this, setValues](int group, int item, const std::string& text) {
        ParamRec* param = FindParam(group, item);
        if (!param)
            return;
        param->m_strFactory = text;
        if (setValues)
            param->m_strValue = text;
    };

    put(0, 11, hz50 ? "50.00" : "60.00");
    put(0, 12, hz50 ? "50.00" : "60.00");
    put(1, 0, hz50 ? "1" : "4");
    put(1, 2, hz50 ? "50.00" : "60.00");
    put(1, 4, extended ? (hz50 ? "2.50" : "3.00") : (hz50 ? "25.00" : "30.00"));
    put(1, 6, extended ? (hz50 ? "2.50" : "3.00") : (hz50 ? "10.00" : "12.00"));
    put(1, 8, extended ? (hz50 ? "1.30" : "1.50") : (hz50 ? "0.50" : "0.60"));
    // Example: code 0x11000CB at 50 Hz gives "1455". A code in neither table gives "1430" at 50 Hz
    // or "1680" at 60 Hz.
    put(2, 3, hz50 ? SpeedOf(kSpeed50, code, "1430") : SpeedOf(kSpeed60, code, "1680"));
    // 02-06 is set only when values are set, so SetModelDefaults after a load leaves it as stored.
    if (setValues && extended)
        put(2, 6, hz50 ? "50.0" : "60.0");
    put(12, 3, hz50 ? "1500" : "1800");
    // A model name that the table lacks has no capacity code: 13-00 keeps its
    // value rather than becoming empty.
    if (!capacity.empty())
        put(13, 0, capacity);
}

// Group and item are positions in m_Groups and its params. The placeholders from parsing make
// position NN equal item NN.
ParamRec* CD390DocData::FindParam(int group, int item)
{
    if (group < 0 || item < 0 || static_cast<size_t>(group) >= m_Groups.size())
        return nullptr;
    std::vector<ParamRec>& params = m_Groups[group].m_Params;
    if (static_cast<size_t>(item) >= params.size())
        return nullptr;
    return &params[item];
}

const ParamRec* CD390DocData::FindParam(int group, int item) const
{
    // Shares the bounds checks of the non-const overload and hands out only a const pointer.
    return const_cast<CD390DocData*>(this)->FindParam(group, item);
}

// Returns the index among defined items only. Example: items 0, 2 and 5 defined gives
// DefinedPosition(g, 5) = 2, and item 3 gives -1.
int CD390DocData::DefinedPosition(int group, int item) const
{
    if (group < 0 || group >= kGroupCount || item < 0 || item >= kItemCount || !m_Defined[group][item])
        return -1;
    int position = 0;
    for (int i = 0; i < item; ++i)
        if (m_Defined[group][i])
            ++position;
    return position;
}

void CD390DocData::ClearChanged()
{
    ClearFlags(m_Changed);
}

// Reads the flag that SetModifiedFlag sets.
bool CD390DocData::IsModified() const
{
    return m_bModified;
}

void CD390DocData::SetModifiedFlag(bool modified)
{
    m_bModified = modified;
}

// The largest project the program writes: every text at its bound in a full
// table, four graph channels and three titles. The bound on the file admits
// it with room to spare.
constexpr std::uint64_t kCountedText = 4 + kProjectTextLimit;
// Sum of the sizes of the largest project's fields: each text counts 4 bytes plus
// kProjectTextLimit, and a flag 4 bytes.
constexpr std::uint64_t kLargestProject =
    4 + kCountedText + 4 + kGroupCount * (4 + kItemCount * 4ull) + 4 + kGroupCount * (4 + kItemCount * kCountedText)
    + 4 * (4 + 3 * kCountedText) + 4 + 3 * kCountedText;
// The largest project fits the read bound at compile time, so a file this program wrote is never
// refused for its size.
static_assert(kLargestProject <= kProjectFileMaxBytes);

// Every early return leaves a message in m_strLoadError. The generic can't-open text set here
// covers read errors and damaged files.
bool CD390DocData::LoadProjectFile(const std::string& path)
{
    m_strLoadError = LoadResString(IDS_CANT_OPEN_FILE);

    std::string bytes;
    {
        CRegularFile file;
        FileRules rules;
        rules.maxBytes = kProjectFileMaxBytes;
        FileCheck check = file.Open(path, rules);
        if (check == FileCheck::Ok)
            check = file.ReadAll(bytes);
        // Only size and type refusals get the file's own refusal text.
        if (check == FileCheck::NotRegular || check == FileCheck::TooLarge)
            m_strLoadError = file.RefusalText(path);
        if (check != FileCheck::Ok)
            return false;
    }
    ProjectFileData data;
    switch (ParseProjectBytes(bytes, data)) {
    case ProjectParseResult::TrailingBytes:
        m_strLoadError = FormatResString(IDS_PROJECT_TRAILING_BYTES, path.c_str());
        return false;
    case ProjectParseResult::TooNew:
        m_strLoadError = LoadResString(IDS_VERSION_TOO_NEW);
        return false;
    case ProjectParseResult::Damaged:
        return false;
    case ProjectParseResult::TextTooLong:
        m_strLoadError = FormatResString(IDS_TEXT_TOO_LONG_IN_FILE, data.overlongText.c_str(),
                                         static_cast<int>(kProjectTextLimit));
        return false;
    case ProjectParseResult::Ok:
        break;
    }

    // Files before version 10 store older model names. They are converted before the model lookup.
    std::string modelName = data.version < 10 ? ModerniseModelName(data.modelName) : data.modelName;
    int code = m_nModelCode;
    std::string capacity;
    LookupModelByName(modelName, code, capacity);

    const std::string folder = m_strProgramFolder;
    const std::string paramPath = folder + ParamFileNameOf(code);
    ParsedTable table;
    if (!ParseDefinitionFile(paramPath, table)) {
        m_strLoadError = CantOpenText(paramPath);
        return false;
    }
    std::vector<MotorParamRec> motors;
    ReadMotorFile(folder + MotorFileNameOf(code), motors);

    // Stored values land on the table built for the stored model; whatever
    // that table lacks (groups, items, flags beyond 15 x 100) is skipped.
    uint32_t savedDefined[kGroupCount][kItemCount];
    ClearFlags(savedDefined);
    // Without stored flags, savedDefined stays all zero and items are remapped by version instead.
    if (data.hasDefined) {
        for (size_t g = 0; g < data.defined.size() && g < size_t(kGroupCount); ++g)
            for (size_t i = 0; i < data.defined[g].size() && i < size_t(kItemCount); ++i)
                savedDefined[g][i] = data.defined[g][i];
    }
    for (size_t g = 0; g < data.values.size() && g < table.groups.size(); ++g) {
        std::vector<ParamRec>& params = table.groups[g].m_Params;
        for (size_t i = 0; i < data.values[g].size(); ++i) {
            size_t item;
            if (data.hasDefined) {
                // With stored flags, item i lands at element i only when its flag is set.
                if (g >= size_t(kGroupCount) || i >= size_t(kItemCount) || !savedDefined[g][i])
                    continue;
                item = i;
            } else {
                if (i >= size_t(kItemCount))
                    continue;
                // A negative target means the old item has no place in the current table.
                int target = RemapProjectItem(data.version, static_cast<int>(g), static_cast<int>(i), code);
                if (target < 0)
                    continue;
                item = static_cast<size_t>(target);
            }
            if (item < params.size())
                params[item].m_strValue = data.values[g][i];
        }
    }

    // Everything read: only now does the project change.
    m_Groups = std::move(table.groups);
    std::memcpy(m_Defined, table.defined, sizeof m_Defined);
    std::memcpy(m_SavedDefined, savedDefined, sizeof m_SavedDefined);
    m_MotorParams = std::move(motors);
    // Keeps the loaded values when OpenProject then reads the initial-values file.
    m_bApplyInitParams = 0;
    m_strModelName = modelName;
    m_nModelCode = code;
    if (data.hasGraph) {
        for (int channel = 0; channel < 4; ++channel) {
            m_nGraphSel[channel] = static_cast<int>(data.graphSel[channel]);
            m_strGraphSource[channel] = data.graphSource[channel];
            m_strGraphMax[channel] = data.graphMax[channel];
            m_strGraphMin[channel] = data.graphMin[channel];
        }
    }
    ClearChanged();
    // Files without graph channels get the channels of a new project.
    if (!data.hasGraph)
        ResetGraphChannels();
    // Set before SetModelDefaults, which reads m_nFreqIndex.
    if (data.hasFreqIndex)
        m_nFreqIndex = static_cast<int>(data.freqIndex);
    // Renews factory texts from the model list without touching the loaded values.
    SetModelDefaults();
    if (data.hasTitles) {
        m_strPrintTitle = data.title;
        m_strPrintName = data.name;
        m_strPrintDepartment = data.department;
    }
    m_strLoadError.clear();
    return true;
}

// Writes flags from each record's m_bDefined, so placeholders are stored as undefined while their
// values are still written.
std::string CD390DocData::BuildProjectBytes() const
{
    ProjectFileData data;
    data.modelName = m_strModelName;
    data.hasDefined = true;
    for (const GroupRec& group : m_Groups) {
        std::vector<uint32_t> flags;
        std::vector<std::string> values;
        for (const ParamRec& param : group.m_Params) {
            flags.push_back(param.m_bDefined ? 1u : 0u);
            values.push_back(param.m_strValue);
        }
        data.defined.push_back(std::move(flags));
        data.values.push_back(std::move(values));
    }
    data.hasGraph = true;
    for (int channel = 0; channel < 4; ++channel) {
        data.graphSel[channel] = static_cast<uint32_t>(m_nGraphSel[channel]);
        data.graphSource[channel] = m_strGraphSource[channel];
        data.graphMax[channel] = m_strGraphMax[channel];
        data.graphMin[channel] = m_strGraphMin[channel];
    }
    data.hasFreqIndex = true;
    data.freqIndex = static_cast<uint32_t>(m_nFreqIndex);
    data.hasTitles = true;
    data.title = m_strPrintTitle;
    data.name = m_strPrintName;
    data.department = m_strPrintDepartment;
    // Calls the free function of the same name, not this member.
    return ::BuildProjectBytes(data);
}

bool CD390DocData::SaveProjectFile(const std::string& path) const
{
    const std::string bytes = BuildProjectBytes();
    // A text beyond what the loader accepts (an imported cell, say) would make
    // a file that never opens again: such a project is not saved at all.
    ProjectFileData readBack;
    // The parse-back check runs before the file is touched, so a refused project leaves the file
    // on disk as it was.
    if (ParseProjectBytes(bytes, readBack) != ProjectParseResult::Ok)
        return false;
    return WriteFileReplacing(path, bytes);
}

// BuildForCurrentModel sets m_bApplyInitParams, so the initial values below fill values as well as
// factory texts.
bool CD390DocData::NewProject()
{
    if (!BuildForCurrentModel())
        return false;
    ReadInitialParamFile(m_strProgramFolder + kInitialParamFile);
    m_windows.SetStatusPaneText(kPaneFileName, LoadResString(IDS_NEW_PROJECT));
    m_windows.SetStatusPaneText(kPaneModel, m_strModelName);
    SetModifiedFlag(false);
    return true;
}

bool CD390DocData::OpenProject(const std::string& path)
{
    // A failed load leaves the open project unchanged and shows the stored reason.
    if (!LoadProjectFile(path)) {
        AfxMessageBox(m_strLoadError, MB_OK | MB_ICONERROR);
        return false;
    }
    // m_bApplyInitParams is 0 here: only the factory defaults are renewed.
    ReadInitialParamFile(m_strProgramFolder + kInitialParamFile);
    // Set again so that a later model change or reload applies initial values to the values.
    m_bApplyInitParams = 1;
    m_strProjectPath = path;
    m_windows.SetStatusPaneText(kPaneFileName, GetProjectFileName());
    m_windows.SetStatusPaneText(kPaneModel, m_strModelName);
    m_windows.InitProjectTree(m_nModelCode);
    SetModifiedFlag(false);
    // A hook that does nothing here. The document class overrides it to retitle its window and
    // mark itself saved.
    OnProjectPathChanged(path);
    return true;
}

bool CD390DocData::SaveProject()
{
    std::string path = m_strProjectPath;
    // With no path yet, the user is asked for one. Cancelling returns false.
    if (path.empty() && !m_windows.PromptSaveProjectFile(path))
        return false;
    return SaveProjectTo(path);
}

bool CD390DocData::SaveProjectAs()
{
    std::string path;
    if (!m_windows.PromptSaveProjectFile(path))
        return false;
    return SaveProjectTo(path);
}

bool CD390DocData::SaveModified()
{
    if (!IsModified())
        return true;
    // Yes saves, No drops the changes and goes on, and anything else, such as Cancel, stops the
    // caller.
    switch (AfxMessageBox(IDS_FILE_MODIFIED, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return SaveProject();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CD390DocData::SaveProjectTo(const std::string& path)
{
    if (!SaveProjectFile(path)) {
        AfxMessageBox(FormatResString(IDS_PROJECT_SAVE_FAILED, path.c_str()),
                      MB_OK | MB_ICONERROR);
        // Clearing the path makes the next SaveProject ask for a path again.
        m_strProjectPath.clear();
        return false;
    }
    m_strProjectPath = path;
    m_windows.AddToRecentFileList(path);
    m_windows.SetProjectWindowTitle(GetProjectFileName());
    m_windows.SetStatusPaneText(kPaneFileName, GetProjectFileName());
    SetModifiedFlag(false);
    OnProjectPathChanged(path);
    return true;
}

// Called after each successful open or save with the new path.
void CD390DocData::OnProjectPathChanged(const std::string&) {}
