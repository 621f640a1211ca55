#pragma once
// Files the recorder's Import is given in the window tests.

#include "monitor/GraphClock.h"
#include "monitor/GraphExchange.h"
#include "monitor/GraphRecorder.h"
#include "platform/workbook/Workbook.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

// A workbook of the recorder's with one sample and one line that is none:
// Import says the line was skipped, then that it succeeded.
inline std::string RecorderWorkbookWithABadLine()
{
    CSystemGraphClock clock;
    CGraphRecorder recorder(clock);
    CWorkbook workbook;
    workbook.m_Sheets.push_back(GraphWorkbookSheet(recorder));
    WorkbookSheet& sheet = workbook.m_Sheets.back();
    const int row = sheet.RowCount() + 1;
    sheet.SetCell(row, 1, "0");
    for (int c = 2; c <= 5; ++c)
        sheet.SetCell(row, c, "1");
    sheet.SetCell(row, 6, "9:05:07.250");
    sheet.SetCell(row + 1, 1, "not a sample");
    const std::string path = MakeTempFolder() + "bad.xlsx";
    std::string error;
    EXPECT_TRUE(workbook.Save(path, error)) << error;
    return path;
}
