// An independent reader of our workbooks: a spreadsheet program, run
// headless, turns the exported .xlsx into one comma-separated file per sheet,
// and those show exactly the cells we wrote. Skipped where the program is not
// installed (the test scripts install it).

#include "platform/workbook/Workbook.h"
#include "tests/view/ExchangeTestSupport.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Returns the first PATH folder that holds an executable file named program, or an empty string
// when none does. An unset PATH falls back to /usr/bin:/bin.
std::string FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The `<=` lets the loop reach the folder after the last colon. For "/a:/b" (size 5) the loop
    // tries "/a" (start 0, end 2) and then "/b" (start 3, end 5), and stops at start 6. A trailing
    // colon gives an empty folder, which is tried as "/" + program.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/" + program;
        // X_OK asks whether the calling user may execute the candidate, not merely whether it
        // exists.
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Rows of a comma-separated file as the spreadsheet program writes it:
// fields with a comma, a quote or a line break are quoted, quotes doubled.
std::vector<std::vector<std::string>> ParseQuotedCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    // any records whether the current line has taken a character since the last line break. This
    // lets a last line without a line break still become a row, while a text ending in a line
    // break adds no empty row.
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        any = true;
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote. For example, "a ""b""" yields
            // the field a "b".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
        }
    }
    // Empty text yields no rows at all.
    if (any) {
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

using SpreadsheetCheckTest = ExchangeTest;

TEST_F(SpreadsheetCheckTest, SpreadsheetProgramReadsTheSameCells)
{
    std::string soffice = FindOnPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "no spreadsheet program (soffice) installed";

    // These values exercise a comma with quotes, bytes beyond ASCII, and a number-like text whose
    // leading zeros and trailing zero must survive the conversion.
    Param(2, 1).m_strValue = "a, \"quoted\" text";
    Param(14, 2).m_strFactory = "\xE4\xB8\xAD\xE6\x96\x87";
    Param(5, 0).m_strValue = "007.50"; // a text that looks like a number stays as written
    CWorkbook templ;
    CParamExchange::MakeTemplate(templ);
    std::string error;
    ASSERT_TRUE(templ.Save(Path("template.xlsx"), error)) << error;
    CWorkbook exported;
    ASSERT_TRUE(m_exchange.BuildWorkbook(Path("template.xlsx"), exported));
    ASSERT_TRUE(m_exchange.SaveWorkbook(exported, Path("book.xlsx")));

    std::string out = Path("csv");
    // The command works in the test folder and bounds the conversion at 240 seconds. It uses a
    // profile folder inside m_folder so that no user profile is read or locked, and sends all
    // output to soffice.log, which is shown if the exit status is not zero. m_folder is joined
    // directly to file names, so it must end in a separator.
    std::string command = "cd '" + m_folder + "' && timeout 240 '" + soffice
                          + "' --headless --norestore -env:UserInstallation=file://" + m_folder
                          + "profile --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1'"
                            " --outdir '" + out + "' book.xlsx >'" + m_folder + "soffice.log' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(m_folder + "soffice.log");

    // The converter writes one file per sheet, named book-<sheet name>.csv, into out. Each file
    // must exist and hold exactly the sheet's rows, three fields each, equal to the cells that
    // were written.
    for (const WorkbookSheet& sheet : exported.m_Sheets) {
        std::string csvPath = out + "/book-" + sheet.m_strName + ".csv";
        ASSERT_TRUE(std::filesystem::exists(csvPath)) << csvPath << "\n" << ReadFileBytes(m_folder + "soffice.log");
        auto rows = ParseQuotedCsv(ReadFileBytes(csvPath));
        // The counts must match, so any extra or missing line fails. A final line break adds no
        // row, because ParseQuotedCsv does not count it.
        ASSERT_EQ(static_cast<int>(rows.size()), sheet.RowCount()) << sheet.m_strName;
        for (int r = 1; r <= sheet.RowCount(); ++r) {
            const auto& cells = rows[r - 1];
            ASSERT_EQ(cells.size(), 3u) << sheet.m_strName << " row " << r;
            for (int c = 1; c <= 3; ++c)
                EXPECT_EQ(cells[c - 1], sheet.Cell(r, c)) << sheet.m_strName << " row " << r << " column " << c;
        }
    }
    // at(3).at(2) is zero-based: row 4, column 3 of Group2, where parameter 02-01's set value
    // lands. It must come back with its comma and quotes intact.
    auto group2 = ParseQuotedCsv(ReadFileBytes(out + "/book-Group2.csv"));
    EXPECT_EQ(group2.at(3).at(2), "a, \"quoted\" text");
}
