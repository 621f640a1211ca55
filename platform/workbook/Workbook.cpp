/*
 * Reads workbooks in two forms, chosen by their first bytes: a zip package of XML parts (.xlsx)
 * read here, or a compound document passed to ReadXlsWorkbook. Save writes .xlsx only, through
 * libxlsxwriter. Load first checks the file through CRegularFile, then the package is walked from
 * the root relationships to the workbook part, from its relationships to the shared texts and to
 * each sheet part, and each non-empty cell is placed through a CWorkbookLoadBudget. Every sheet is
 * dropped at the start of Load and again on any failure, so a failed load leaves an empty
 * workbook.
 */
#include "platform/workbook/Workbook.h"

#include "platform/files/RegularFile.h"
#include "platform/workbook/WorkbookBounds.h"
#include "platform/workbook/XlsReader.h"

#include <tinyxml2.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The largest sheet the .xlsx form allows; a cell reference beyond it marks a
// damaged file rather than a reason to allocate without bound.
constexpr int kMaxRows = 1048576;
// ParseCellReference stops as soon as the running column passes this, so a long letter run fails
// before the long can overflow; "XFD" is 24*676 + 6*26 + 4 = 16384, the last column allowed.
constexpr int kMaxColumns = 16384;

// Cell returns this by reference for any cell that is not stored, so the reference stays valid
// after the call.
const std::string kEmpty;

// --- helpers for the XML parts of an .xlsx file --------------------------

// Element and attribute names without their namespace prefix: producers
// differ in the prefixes they use ("sheet", "x:sheet").
const char* LocalName(const char* name)
{
    // The last colon counts, so "x:sheet" gives "sheet"; a name without a colon is returned whole.
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool IsNamed(const tinyxml2::XMLElement* element, const char* local)
{
    return std::strcmp(LocalName(element->Name()), local) == 0;
}

// Matches on the local name, so prefixed and unprefixed forms are both found; elements of other
// names are skipped.
const tinyxml2::XMLElement* FirstChild(const tinyxml2::XMLNode* parent, const char* local)
{
    for (auto* child = parent->FirstChildElement(); child; child = child->NextSiblingElement())
        if (IsNamed(child, local))
            return child;
    return nullptr;
}

const tinyxml2::XMLElement* NextSibling(const tinyxml2::XMLElement* element, const char* local)
{
    for (auto* next = element->NextSiblingElement(); next; next = next->NextSiblingElement())
        if (IsNamed(next, local))
            return next;
    return nullptr;
}

// The relationship id of a <sheet>: "r:id" under whatever prefix the file binds.
const char* RelationshipId(const tinyxml2::XMLElement* element)
{
    // Only a prefixed attribute whose local name is "id" is taken, and the first such one wins; a
    // plain "id" attribute is not.
    for (auto* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
        const char* name = attribute->Name();
        if (std::strchr(name, ':') && std::strcmp(LocalName(name), "id") == 0)
            return attribute->Value();
    }
    return nullptr;
}

// Returns -1 for a character that is not a hex digit, which DecodeEscapes checks before combining
// four of them.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Codes come from four hex digits, so they never exceed 0xFFFF and three bytes at most are needed;
// 0x00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Cell texts carry characters that XML cannot hold (control characters) as
// "_xHHHH_"; a literal "_x" sequence is itself written as "_x005F_x...".
std::string DecodeEscapes(const char* text)
{
    std::string out;
    for (const char* p = text; *p;) {
        // The && chain stops at the first mismatch, and '\0' fails every test, so a string ending
        // inside "_x12" is never read past its end. "_x005F_x0041_" decodes the first escape to
        // '_' and then continues at "x0041_", which is copied as is, giving "_x0041_".
        if (p[0] == '_' && p[1] == 'x' && HexDigit(p[2]) >= 0 && HexDigit(p[3]) >= 0 && HexDigit(p[4]) >= 0
            && HexDigit(p[5]) >= 0 && p[6] == '_') {
            unsigned code = (HexDigit(p[2]) << 12) | (HexDigit(p[3]) << 8) | (HexDigit(p[4]) << 4) | HexDigit(p[5]);
            AppendUtf8(out, code);
            p += 7;
        } else {
            out += *p++;
        }
    }
    return out;
}

// The text of a shared string item or an inline string: its <t> elements,
// directly or inside rich-text runs <r>; phonetic hints <rPh> are not part of
// the text.
std::string StringItemText(const tinyxml2::XMLElement* item)
{
    std::string text;
    // Direct <t> elements and the <t> of each run are joined in document order; an empty <t/> has
    // no text and adds nothing.
    for (auto* child = item->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (IsNamed(child, "t")) {
            if (child->GetText())
                text += DecodeEscapes(child->GetText());
        } else if (IsNamed(child, "r")) {
            // Only the first <t> of a run is read.
            if (auto* t = FirstChild(child, "t"); t && t->GetText())
                text += DecodeEscapes(t->GetText());
        }
    }
    return text;
}

// "B12" -> row 12, column 2. False for anything else.
bool ParseCellReference(const char* reference, int& row, int& column)
{
    const char* p = reference;
    long col = 0;
    // "| 0x20" folds upper case into lower case; each letter is a digit from 1 to 26, so "B12"
    // gives column 2 and row 12, and "AA1" gives column 27.
    while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) {
        col = col * 26 + ((*p | 0x20) - 'a' + 1);
        if (col > kMaxColumns)
            return false;
        ++p;
    }
    long r = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') {
        r = r * 10 + (*p - '0');
        if (r > kMaxRows)
            return false;
        ++p;
    }
    // Refuses trailing characters, a missing row ("B"), missing letters ("12") and row 0 ("A0");
    // row and column are left unchanged on failure.
    if (*p != '\0' || p == digits || col == 0 || r == 0)
        return false;
    row = static_cast<int>(r);
    column = static_cast<int>(col);
    return true;
}

// Joins a relationship target to the folder of the part that names it:
// "worksheets/sheet1.xml" from "xl/workbook.xml" is "xl/worksheets/sheet1.xml";
// a target starting with '/' is taken from the package root.
std::string ResolveTarget(const std::string& fromPart, const std::string& target)
{
    std::vector<std::string> parts;
    std::string path;
    if (!target.empty() && target[0] == '/') {
        path = target.substr(1);
    } else {
        // Keeps the folder of fromPart with its slash; an empty fromPart (the package root)
        // contributes nothing.
        std::size_t slash = fromPart.rfind('/');
        path = (slash == std::string::npos ? std::string() : fromPart.substr(0, slash + 1)) + target;
    }
    std::size_t start = 0;
    // "<=" lets the piece after the last slash be handled. ".." drops the previous piece and never
    // climbs above the root: "xl/" + "../media/a.png" gives "media/a.png".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string piece = path.substr(start, end - start);
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& piece : parts)
        result += (result.empty() ? "" : "/") + piece;
    return result;
}

// The relationships file of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string RelsPath(const std::string& part)
{
    // The package root, named by "", gives "_rels/.rels", which LoadXlsx reads first.
    std::size_t slash = part.rfind('/');
    if (slash == std::string::npos)
        return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

struct ZipCloser {
    // The archive is only read, so it is discarded rather than closed with changes written back.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

class XlsxPackage {
public:
    // Reads the archive from its own copy of the checked descriptor.
    bool Open(int fd, std::string& error)
    {
        int code = 0;
        // libzip gets a duplicate of the descriptor and closes it together with the archive, so
        // the descriptor CRegularFile holds stays open; if zip_fdopen fails, the duplicate is
        // closed here.
        int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        zip_t* archive = own < 0 ? nullptr : zip_fdopen(own, 0, &code);
        if (!archive) {
            if (own >= 0)
                ::close(own);
            else
                code = ZIP_ER_OPEN;
            zip_error_t zipError;
            zip_error_init_with_code(&zipError, code);
            error = std::string("cannot open the workbook: ") + zip_error_strerror(&zipError);
            zip_error_fini(&zipError);
            return false;
        }
        m_archive.reset(archive);
        return true;
    }

    bool Has(const std::string& name) const { return zip_name_locate(m_archive.get(), name.c_str(), 0) >= 0; }

    // Parses one XML part; false when it is missing or not well formed.
    bool ReadXml(const std::string& name, tinyxml2::XMLDocument& xml, std::string& error) const
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The size must be known, because the buffer below is sized from it before reading.
        if (zip_stat(m_archive.get(), name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            error = "the workbook lacks its part " + name;
            return false;
        }
        // An XML part of a workbook this program deals with is small; a
        // gigantic size is a damaged or hostile file.
        if (stat.size > static_cast<zip_uint64_t>(kReadMaxPartBytes)) {
            error = "the workbook part " + name + " is too large";
            return false;
        }
        std::string data(static_cast<std::size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen(m_archive.get(), name.c_str(), 0);
        if (!file) {
            error = "cannot read the workbook part " + name;
            return false;
        }
        // zip_fread is not called for an empty part; a short read is refused like a failed one.
        zip_int64_t got = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
        zip_fclose(file);
        if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
            error = "cannot read the workbook part " + name;
            return false;
        }
        if (xml.Parse(data.data(), data.size()) != tinyxml2::XML_SUCCESS) {
            error = "the workbook part " + name + " is damaged";
            return false;
        }
        return true;
    }

    // Relationship id -> resolved target, and type suffix -> first target.
    bool ReadRelationships(const std::string& part, std::map<std::string, std::string>& byId,
                           std::map<std::string, std::string>& byType, std::string& error) const
    {
        tinyxml2::XMLDocument xml;
        if (!ReadXml(RelsPath(part), xml, error))
            return false;
        const tinyxml2::XMLElement* root = xml.RootElement();
        // A document without a root element yields no relationships but still counts as read.
        for (auto* rel = root ? FirstChild(root, "Relationship") : nullptr; rel; rel = NextSibling(rel, "Relationship")) {
            const char* id = rel->Attribute("Id");
            const char* target = rel->Attribute("Target");
            const char* type = rel->Attribute("Type");
            if (!target)
                continue;
            // External targets point outside the package, so they are never resolved as parts.
            if (const char* mode = rel->Attribute("TargetMode"); mode && std::strcmp(mode, "External") == 0)
                continue;
            std::string resolved = ResolveTarget(part, target);
            // With a repeated id, the later target wins.
            if (id)
                byId[id] = resolved;
            if (type) {
                std::string typeText = type;
                // When there is no '/', rfind returns npos, and npos + 1 is 0, so the whole type
                // is kept; ".../officeDocument" gives "officeDocument". emplace keeps the first
                // target of each type.
                std::string suffix = typeText.substr(typeText.rfind('/') + 1);
                byType.emplace(suffix, resolved);
            }
        }
        return true;
    }

private:
    std::unique_ptr<zip_t, ZipCloser> m_archive;
};

bool ReadSheetPart(const XlsxPackage& package, const std::string& part, const std::vector<std::string>& shared,
                   WorkbookSheet& sheet, CWorkbookLoadBudget& budget, std::string& error)
{
    tinyxml2::XMLDocument xml;
    if (!package.ReadXml(part, xml, error))
        return false;
    const tinyxml2::XMLElement* root = xml.RootElement();
    const tinyxml2::XMLElement* data = root ? FirstChild(root, "sheetData") : nullptr;
    if (!data)
        return true; // a sheet without cells
    int rowNumber = 0;
    for (auto* row = FirstChild(data, "row"); row; row = NextSibling(row, "row")) {
        // A row without "r" follows the previous one. Row numbers must rise strictly, so rows 1
        // and 3 are accepted (row 2 stays empty), while 3 followed by 2 is refused.
        int r = row->IntAttribute("r", rowNumber + 1);
        if (r <= rowNumber || r > kMaxRows) {
            error = "sheet " + sheet.m_strName + " has a damaged row number";
            return false;
        }
        rowNumber = r;
        int columnNumber = 0;
        for (auto* cell = FirstChild(row, "c"); cell; cell = NextSibling(cell, "c")) {
            int cellRow = rowNumber;
            // A cell without a reference takes the column after the last cell, so "C5" followed by
            // an unreferenced cell gives column 4. A cell with a reference must lie in its row.
            int column = columnNumber + 1;
            if (const char* reference = cell->Attribute("r")) {
                if (!ParseCellReference(reference, cellRow, column) || cellRow != rowNumber) {
                    error = "sheet " + sheet.m_strName + " has a damaged cell reference " + reference;
                    return false;
                }
            }
            // Only cells without references can get this far, by counting past the last column;
            // ParseCellReference caps the others.
            if (column > kMaxColumns) {
                error = "sheet " + sheet.m_strName + " has too many columns";
                return false;
            }
            columnNumber = column;
            const char* type = cell->Attribute("t");
            std::string text;
            if (type && std::strcmp(type, "inlineStr") == 0) {
                if (auto* inlineString = FirstChild(cell, "is"))
                    text = StringItemText(inlineString);
            } else {
                auto* value = FirstChild(cell, "v");
                const char* raw = value && value->GetText() ? value->GetText() : "";
                // A shared text index must be a whole decimal number within the list. If the
                // workbook has no shared texts, every cell of type "s" fails.
                if (type && std::strcmp(type, "s") == 0) {
                    char* end = nullptr;
                    unsigned long index = std::strtoul(raw, &end, 10);
                    if (*raw == '\0' || *end != '\0' || index >= shared.size()) {
                        error = "sheet " + sheet.m_strName + " names a shared text that the workbook lacks";
                        return false;
                    }
                    text = shared[index];
                } else if (type && std::strcmp(type, "b") == 0) {
                    // Any value other than "1" reads as FALSE.
                    text = std::strcmp(raw, "1") == 0 ? "TRUE" : "FALSE";
                } else if (type && std::strcmp(type, "str") == 0) {
                    text = DecodeEscapes(raw);
                } else {
                    // The stored text is kept unformatted ("0.1", "1E+3"); for a formula only the
                    // value stored in <v> is read, never <f>.
                    text = raw; // numbers and errors as stored
                }
            }
            // Empty cells are never placed, so they use no budget and do not lengthen rows. Place
            // can refuse a cell and set the error.
            if (!text.empty() && !budget.Place(sheet, cellRow, column, std::move(text), error))
                return false;
        }
    }
    return true;
}

// First bytes of the two forms: a zip archive, and the compound document
// that holds a binary workbook.
bool StartsWith(int fd, const unsigned char* magic, std::size_t size)
{
    std::vector<char> head(size);
    ssize_t got;
    do {
        // pread leaves the descriptor's file position where it was and is retried when a signal
        // interrupts it; a file shorter than the magic fails the comparison.
        got = ::pread(fd, head.data(), size, 0);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(size) && std::memcmp(head.data(), magic, size) == 0;
}

// Column width in characters of the spreadsheet's default font: wide enough
// for the longest text, within sensible bounds.
double ColumnWidth(const WorkbookSheet& sheet, std::size_t column)
{
    std::size_t longest = 0;
    for (const auto& row : sheet.m_Rows) {
        if (column >= row.size())
            continue;
        std::size_t characters = 0;
        // Continuation bytes (10xxxxxx) are not counted, so "née" is 4 bytes but 3 characters;
        // adding 2 gives 5, which the clamp raises to 10.
        for (unsigned char c : row[column])
            if ((c & 0xC0) != 0x80)
                ++characters;
        longest = std::max(longest, characters);
    }
    return std::clamp(static_cast<double>(longest) + 2.0, 10.0, 90.0);
}

} // namespace

const std::string& WorkbookSheet::Cell(int row, int column) const
{
    // Positions are 1-based; a position outside the stored rows reads as empty and grows nothing.
    if (row < 1 || column < 1 || row > static_cast<int>(m_Rows.size()))
        return kEmpty;
    const auto& cells = m_Rows[row - 1];
    if (column > static_cast<int>(cells.size()))
        return kEmpty;
    return cells[column - 1];
}

void WorkbookSheet::SetCell(int row, int column, std::string text)
{
    // Positions out of range are ignored without notice. Rows grow only as far as their highest
    // written column, so rows may differ in length, which Cell allows for.
    if (row < 1 || column < 1 || row > kMaxRows || column > kMaxColumns)
        return;
    if (static_cast<int>(m_Rows.size()) < row)
        m_Rows.resize(row);
    auto& cells = m_Rows[row - 1];
    if (static_cast<int>(cells.size()) < column)
        cells.resize(column);
    cells[column - 1] = std::move(text);
}

WorkbookSheet* CWorkbook::FindSheet(const std::string& name)
{
    for (WorkbookSheet& sheet : m_Sheets)
        if (sheet.m_strName == name)
            return &sheet;
    return nullptr;
}

const WorkbookSheet* CWorkbook::FindSheet(const std::string& name) const
{
    // The non-const search is reused; it changes nothing, so the cast only restores the const
    // return type.
    return const_cast<CWorkbook*>(this)->FindSheet(name);
}

WorkbookSheet& CWorkbook::AddSheet(const std::string& name)
{
    m_Sheets.push_back(WorkbookSheet{name, {}});
    return m_Sheets.back();
}

bool CWorkbook::Load(const std::string& path, std::string& error, bool* refusedFile)
{
    // Cleared before any check, so a refused or unreadable file never leaves the sheets of an
    // earlier load.
    m_Sheets.clear();
    if (refusedFile)
        *refusedFile = false;
    CRegularFile file;
    FileRules rules;
    rules.maxBytes = kReadMaxFileBytes;
    // refusedFile separates a file refused by the rules, which has its own text, from one that
    // could not be opened.
    switch (file.Open(path, rules)) {
    case FileCheck::Ok:
        break;
    case FileCheck::NotRegular:
    case FileCheck::TooLarge:
        error = file.RefusalText(path);
        if (refusedFile)
            *refusedFile = true;
        return false;
    case FileCheck::Missing:
    case FileCheck::CannotOpen:
        error = "cannot open the workbook";
        return false;
    }
    static const unsigned char kZip[] = {'P', 'K', 3, 4};
    static const unsigned char kCompound[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    bool ok;
    // Within the bounds a load needs little memory; should the system still
    // refuse some, the file is refused and the program goes on.
    try {
        // The form is judged from content, whatever the file's extension.
        if (StartsWith(file.Descriptor(), kZip, sizeof kZip)) {
            ok = LoadXlsx(file.Descriptor(), error);
        } else if (StartsWith(file.Descriptor(), kCompound, sizeof kCompound)) {
            // The parser takes a name: the one of the file already checked
            // and open, whatever path names by now.
            ok = LoadXls("/proc/self/fd/" + std::to_string(file.Descriptor()), error);
        } else {
            error = "the file is not a workbook";
            ok = false;
        }
    } catch (const std::bad_alloc&) {
        error = "the workbook is too large to be read";
        ok = false;
    }
    // Drops the sheets filled before the failure.
    if (!ok)
        m_Sheets.clear();
    return ok;
}

bool CWorkbook::LoadXlsx(int fd, std::string& error)
{
    XlsxPackage package;
    if (!package.Open(fd, error))
        return false;

    std::map<std::string, std::string> rootById, rootByType;
    // Used when the root relationships are missing or name no officeDocument; errors from reading
    // them are ignored on purpose.
    std::string workbookPart = "xl/workbook.xml";
    std::string ignored;
    if (package.ReadRelationships("", rootById, rootByType, ignored)) {
        if (auto found = rootByType.find("officeDocument"); found != rootByType.end())
            workbookPart = found->second;
    }
    tinyxml2::XMLDocument workbookXml;
    if (!package.ReadXml(workbookPart, workbookXml, error))
        return false;
    std::map<std::string, std::string> byId, byType;
    // Unlike the root relationships, the workbook's own relationships are required: sheets are
    // found only through them.
    if (!package.ReadRelationships(workbookPart, byId, byType, error))
        return false;

    CWorkbookLoadBudget budget;
    std::vector<std::string> shared;
    std::string sharedPart = byType.count("sharedStrings") ? byType["sharedStrings"] : "xl/sharedStrings.xml";
    if (package.Has(sharedPart)) {
        tinyxml2::XMLDocument sharedXml;
        if (!package.ReadXml(sharedPart, sharedXml, error))
            return false;
        const tinyxml2::XMLElement* root = sharedXml.RootElement();
        for (auto* item = root ? FirstChild(root, "si") : nullptr; item; item = NextSibling(item, "si")) {
            shared.push_back(StringItemText(item));
            // Checked after each item, with the count and the size of the newest text, so an
            // oversized list stops early.
            if (!budget.TakeShared(shared.size(), shared.back().size(), error))
                return false;
        }
    }

    const tinyxml2::XMLElement* root = workbookXml.RootElement();
    const tinyxml2::XMLElement* sheets = root ? FirstChild(root, "sheets") : nullptr;
    if (!sheets) {
        error = "the workbook has no sheets";
        return false;
    }
    for (auto* sheet = FirstChild(sheets, "sheet"); sheet; sheet = NextSibling(sheet, "sheet")) {
        const char* name = sheet->Attribute("name");
        const char* id = RelationshipId(sheet);
        // A sheet needs both a name and a relationship id that resolves to a target.
        auto target = id ? byId.find(id) : byId.end();
        if (!name || target == byId.end()) {
            error = "the workbook lists a sheet it does not hold";
            return false;
        }
        // The budget adds the sheet to this workbook, and ReadSheetPart fills m_Sheets.back(), so
        // nothing may be added between the two calls.
        if (!budget.AddSheet(*this, name, error))
            return false;
        if (!ReadSheetPart(package, target->second, shared, m_Sheets.back(), budget, error))
            return false;
    }
    return true;
}

bool CWorkbook::LoadXls(const std::string& path, std::string& error)
{
    // The path names the descriptor Load has already opened and checked.
    return ReadXlsWorkbook(path, *this, error);
}

bool CWorkbook::Save(const std::string& path, std::string& error) const
{
    // Written beside the target under another name and moved over it at the
    // end, so that a failure never leaves half a workbook in its place.
    std::string temporary = path + ".part";
    // libxlsxwriter writes the file only at workbook_close, and it writes it at the temporary
    // path.
    lxw_workbook* workbook = workbook_new(temporary.c_str());
    if (!workbook) {
        error = "cannot create the workbook";
        return false;
    }
    bool ok = true;
    for (const WorkbookSheet& sheet : m_Sheets) {
        // Null for a sheet name that libxlsxwriter refuses.
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.m_strName.c_str());
        if (!worksheet) {
            error = "the sheet name \"" + sheet.m_strName + "\" cannot be used";
            ok = false;
            break;
        }
        // The longest row sets how many column widths are given; this is done before any cell of
        // the sheet is written.
        std::size_t columns = 0;
        for (const auto& row : sheet.m_Rows)
            columns = std::max(columns, row.size());
        for (std::size_t c = 0; c < columns; ++c)
            worksheet_set_column(worksheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 ColumnWidth(sheet, c), nullptr);
        // A failed write ends this sheet's rows. The API counts from 0, while Cell and SetCell
        // count from 1.
        for (std::size_t r = 0; ok && r < sheet.m_Rows.size(); ++r) {
            const auto& row = sheet.m_Rows[r];
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (row[c].empty())
                    continue;
                lxw_error result = worksheet_write_string(worksheet, static_cast<lxw_row_t>(r),
                                                          static_cast<lxw_col_t>(c), row[c].c_str(), nullptr);
                if (result != LXW_NO_ERROR) {
                    error = std::string("cannot write a cell: ") + lxw_strerror(result);
                    ok = false;
                    break;
                }
            }
        }
    }
    // Always called, even after a failure, so the workbook's memory is freed; its error counts
    // only if everything before it succeeded.
    lxw_error closed = workbook_close(workbook);
    if (ok && closed != LXW_NO_ERROR) {
        error = std::string("cannot write the workbook: ") + lxw_strerror(closed);
        ok = false;
    }
    // The target is replaced only once the whole file has been written.
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write the workbook";
        ok = false;
    }
    // Any failure removes the temporary, including a failed rename.
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}
