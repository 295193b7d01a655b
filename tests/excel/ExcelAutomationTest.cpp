// The spreadsheet automation against a recording automation object: the
// calls and arguments of each operation, the numeric blocks and their
// bounds, the cell names, refused columns, failures passed on, and the
// blocks' memory.
#include <gtest/gtest.h>

#include <fstream>

#include <objbase.h>

#include "FakeDispatch.h"
#include "excel/ExcelAutomation.h"
#include "tests/framework/WindowTestSupport.h"
#include "excel/XlsxWorkbook.h"
#include "framework/FileNames.h"
#include "tests/support/DiskFull.h"
#include "tests/support/TempFiles.h"

namespace {

// The paths the fake records for the workbook that StartExcel adds and for its first sheet, as the
// start test below shows. Every sheet-level call is prefixed with kSheet.
const std::string kBook = "Excel.Workbooks.Add(missing)";
const std::string kSheet = kBook + ".Sheets.Item(i2:1)";

class ExcelAutomationTest : public ::testing::Test
{
protected:
    // The AddRef/Release pair around the constructor leaves the fake's lifetime to the references
    // CExcelAutomation holds. The log is cleared after starting, so each test sees only its own
    // calls.
    void SetUp() override
    {
        log = std::make_shared<DispatchLog>();
        app = new FakeDispatch("Excel", log);
        app->AddRef();
        excel = std::make_unique<CExcelAutomation>(app);
        app->Release();
        ASSERT_TRUE(excel->StartExcel());
        log->calls.clear();
    }

    // Taking the calls also clears them, so successive Calls() see disjoint sets. An empty result
    // means nothing reached the sheet since the last take.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> c = log->calls;
        log->calls.clear();
        return c;
    }

    // Shared with the fake, so the record stays readable after the fake is released.
    std::shared_ptr<DispatchLog> log;
    FakeDispatch* app = nullptr;
    std::unique_ptr<CExcelAutomation> excel;
};

using Lines = std::vector<std::string>;

} // namespace

// Columns run 1 to 702 as A to ZZ. After Z (26) the two-letter names begin, e.g. 53 = 2 * 26 + 1
// gives BA. Column 703, or a row or column of zero or less, yields an empty name.
TEST(ExcelCellNameTest, ColumnsBecomeLettersUpToZZ)
{
    struct {
        int row, column;
        const char* name;
    } cases[] = {{1, 1, "A1"}, {12, 26, "Z12"}, {3, 27, "AA3"}, {1, 52, "AZ1"}, {7, 53, "BA7"},
                 {100000, 702, "ZZ100000"}, {1, 703, ""}, {0, 1, ""}, {1, 0, ""}, {-1, -1, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(CExcelCellRange::CellName(c.row, c.column)), c.name) << c.row << "," << c.column;
        int row = 0, column = 0;
        // Only the non-empty names must parse back to the same row and column.
        if (*c.name) {
            ASSERT_TRUE(CExcelCellRange::ParseCellName(c.name, row, column));
            EXPECT_EQ(row, c.row);
            EXPECT_EQ(column, c.column);
        }
    }
    int row = 0, column = 0;
    // Refused, in order: nothing, letters only, digits only, three letters, lower case, row zero,
    // letters after the row.
    for (const char* bad : {"", "A", "1", "AAA1", "a1", "A0", "A1B"})
        EXPECT_FALSE(CExcelCellRange::ParseCellName(bad, row, column)) << bad;

    // Both corners are inclusive, so rows 4 to 24 count 21. MoveDown makes the first row 5, and
    // MoveRight makes the last column 3.
    CExcelCellRange r(4, 1, 24, 2);
    EXPECT_EQ(r.RowCount(), 21);
    EXPECT_EQ(r.ColumnCount(), 2);
    r.MoveDown();
    r.MoveRight();
    EXPECT_EQ(r.FirstRow(), 5);
    EXPECT_EQ(r.LastColumn(), 3);
}

TEST_F(ExcelAutomationTest, StartingOpensTheFirstSheetOfANewWorkbook)
{
    auto log2 = std::make_shared<DispatchLog>();
    // A separate fake, because the fixture clears the log after its own start. The calls
    // StartExcel makes are only visible here.
    auto* other = new FakeDispatch("Excel", log2);
    {
        CExcelAutomation fresh(other);
        ASSERT_TRUE(fresh.StartExcel());
        fresh.SetVisible(TRUE);
        fresh.SetUserControl(TRUE);
        EXPECT_EQ(log2->calls, (Lines{"get Excel.Workbooks", "get Excel.Workbooks.Add(missing)",
                                      "get " + kBook + ".Sheets", "get " + kBook + ".Sheets.Item(i2:1)",
                                      "put Excel.Visible = true", "put Excel.UserControl = true"}));
        // live counts the fake's interfaces still held. It must be above zero while the automation
        // exists and back to zero once it is destroyed.
        EXPECT_GT(log2->live, 0);
    }
    // Every interface is let go; the application itself is never told to quit.
    EXPECT_EQ(log2->live, 0);
    for (const std::string& call : log2->calls)
        EXPECT_EQ(call.find("Quit"), std::string::npos);
}

// Each operation first gets a Range for its cells. Text is put as one Value, even over the
// two-by-two block AA1:AB2 (columns 27 and 28). Auto-fitting goes through EntireColumn; Columns(1,
// 7) is recorded as A1:G2.
TEST_F(ExcelAutomationTest, TextsGoCellByCellAndColumnsFitTheirContents)
{
    excel->SetCellText("Header", CExcelAutomation::CellName(2, 1));
    excel->AutoFitColumn("A2");
    excel->SetRangeText("-", CExcelCellRange(1, 27, 2, 28));
    excel->AutoFitColumns(CExcelCellRange::Columns(1, 7));
    EXPECT_EQ(Calls(), (Lines{"get " + kSheet + ".Range('A2','A2')",
                              "put " + kSheet + ".Range('A2','A2').Value = 'Header'",
                              "get " + kSheet + ".Range('A2','A2')",
                              "get " + kSheet + ".Range('A2','A2').EntireColumn",
                              "get " + kSheet + ".Range('A2','A2').EntireColumn.AutoFit",
                              "get " + kSheet + ".Range('AA1','AB2')",
                              "put " + kSheet + ".Range('AA1','AB2').Value = '-'",
                              "get " + kSheet + ".Range('A1','G2')",
                              "get " + kSheet + ".Range('A1','G2').EntireColumn",
                              "get " + kSheet + ".Range('A1','G2').EntireColumn.AutoFit"}));
}

// Each refusal throws CExcelError before any call reaches the sheet. The failed flush also drops
// its block, so nothing stays pending.
TEST_F(ExcelAutomationTest, ColumnsBeyondZZAreRefused)
{
    EXPECT_THROW(excel->SetCellText("x", CExcelAutomation::CellName(1, 703)), CExcelError);
    EXPECT_THROW(excel->AutoFitColumns(CExcelCellRange::Columns(700, 703)), CExcelError);
    excel->BeginNumberBlock(CExcelCellRange(1, 702, 1, 703));
    excel->SetBlockNumber(1.0, 0, 0);
    EXPECT_THROW(excel->FlushBlock(), CExcelError);
    EXPECT_FALSE(excel->HasPendingBlock());
    EXPECT_THROW(excel->AddChart(1, 1, 5, 703, FALSE, "", "", "", -4100, 51, -4107, FALSE, TRUE), CExcelError);
    EXPECT_TRUE(Calls().empty());    // nothing reached the sheet
}

TEST_F(ExcelAutomationTest, ANumberBlockGoesInOneCallWithUnsetCellsEmpty)
{
    // Without a pending block neither flushing nor setting a number records anything.
    excel->FlushBlock();    // no block: nothing
    excel->SetBlockNumber(5.0, 0, 0);
    EXPECT_TRUE(Calls().empty());

    // Rows 5 to 7 and columns 1 to 2 make a 3 by 2 block, addressed by zero-based row and column
    // offsets. Offsets past either edge or below zero are dropped.
    excel->BeginNumberBlock(CExcelCellRange(5, 1, 7, 2));
    excel->SetBlockNumber(1.0, 0, 0);
    excel->SetBlockNumber(2.5, 0, 1);
    excel->SetBlockNumber(3.0, 1, 0);
    excel->SetBlockNumber(9.0, 2, 1);
    for (auto [r, c] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}})
        excel->SetBlockNumber(99.0, r, c);    // outside: ignored
    EXPECT_TRUE(Calls().empty());
    // The whole block goes in one put, row by row. Cells never set show as _, e.g. row 1 has only
    // column 0 set, giving 3,_.
    excel->FlushBlock();
    EXPECT_EQ(Calls(), (Lines{"get " + kSheet + ".Range('A5','B7')",
                              "put " + kSheet + ".Range('A5','B7').Value = [1,2.5;3,_;_,9]"}));
    // The flush consumed the block, so a second flush sends nothing.
    excel->FlushBlock();
    EXPECT_TRUE(Calls().empty());

    // A one-cell block: row offset 1 is outside it, so only the 7 arrives.
    excel->BeginNumberBlock(CExcelCellRange(1, 1));
    excel->SetBlockNumber(4.0, 1, 0);
    excel->SetBlockNumber(7.0, 0, 0);
    excel->FlushBlock();
    EXPECT_EQ(Calls().back(), "put " + kSheet + ".Range('A1','A1').Value = [7]");
}

TEST_F(ExcelAutomationTest, AHistogramChartHasTouchingColumnsAndNoLegend)
{
    // Rows 4 to 24 and columns 1 to 2 become the range A4:B24. The chart object is always added at
    // 150,20,350,250. Here the last put sets GapWidth to 0 and no Legend is touched.
    excel->AddChart(4, 1, 24, 2, FALSE, "Title", "X [m]", "Number of Rocks", -4100, 51, -4107, FALSE, FALSE);
    const std::string chart = kSheet + ".ChartObjects(missing).Add(150,20,350,250).Chart";
    EXPECT_EQ(Calls(), (Lines{"get " + kSheet + ".Range('A4','B24')", "get " + kSheet + ".ChartObjects(missing)",
                              "get " + kSheet + ".ChartObjects(missing).Add(150,20,350,250)", "get " + chart,
                              "get " + chart + ".ChartWizard(@" + kSheet +
                                  ".Range('A4','B24'),i2:-4100,missing,i2:2,i2:1,i2:1,i2:0,'Title','X [m]','Number "
                                  "of Rocks',missing)",
                              "get " + chart + ".ChartGroups(i4:1)",
                              "put " + chart + ".ChartGroups(i4:1).GapWidth = i4:0"}));
}

TEST_F(ExcelAutomationTest, AnEnvelopeChartSetsItsTypeAndItsLegendWhenAsked)
{
    // With the fifth argument TRUE, the ChartWizard arguments after the type change. With both
    // trailing flags TRUE there is no GapWidth put; instead ChartType and the Legend position are
    // put, from 74 and -4107.
    excel->AddChart(4, 1, 9, 2, TRUE, "T", "X", "Y", -4169, 74, -4107, TRUE, TRUE);
    const std::string chart = kSheet + ".ChartObjects(missing).Add(150,20,350,250).Chart";
    const Lines calls = Calls();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_NE(calls[4].find("i2:-4169,missing,i2:1,i2:1,i2:1,i2:1,'T'"), std::string::npos) << calls[4];
    EXPECT_EQ(calls[5], "put " + chart + ".ChartType = i4:74");
    EXPECT_EQ(calls[6], "get " + chart + ".Legend");
    EXPECT_EQ(calls[7], "put " + chart + ".Legend.Position = i4:-4107");
}

TEST_F(ExcelAutomationTest, AFailingCallReachesTheCallerWithTheSheetsReason)
{
    // The fake fails any call whose text contains this name. The thrown text must carry the call's
    // name and the reason the fake returned.
    log->failing = "AutoFit";
    try {
        excel->AutoFitColumn("B3");
        FAIL() << "no exception";
    } catch (const CExcelError& e) {
        EXPECT_NE(std::string(e.what()).find("AutoFit"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("The sheet is protected."), std::string::npos) << e.what();
    }
    // The session goes on.
    log->failing.clear();
    // A failure leaves the automation usable; the next call reaches the sheet as usual.
    excel->SetCellText("ok", "B3");
    EXPECT_EQ(Calls().back(), "put " + kSheet + ".Range('B3','B3').Value = 'ok'");
}

namespace {

// Counts the blocks of task memory that are allocated and not yet freed.
class CountingMallocSpy : public IMallocSpy
{
public:
    // Up by one for each allocation that PostAlloc sees succeed, down by one for each non-null
    // block that PreFree sees. Reallocations pass through uncounted.
    long outstanding = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IMallocSpy) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The spy lives on the stack for the test, so the reference counts are fixed values.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // The requested size goes through unchanged, so the spy adds no header of its own.
    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T cb) override { return cb; }
    void* STDMETHODCALLTYPE PostAlloc(void* p) override
    {
        if (p)
            ++outstanding;
        return p;
    }
    void* STDMETHODCALLTYPE PreFree(void* p, BOOL) override
    {
        if (p)
            --outstanding;
        return p;
    }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* p, SIZE_T cb, void** out, BOOL) override
    {
        *out = p;
        return cb;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* p, BOOL) override { return p; }
    void* STDMETHODCALLTYPE PreGetSize(void* p, BOOL) override { return p; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T cb, BOOL) override { return cb; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* p, BOOL) override { return p; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}
};

} // namespace

// CoRegisterMallocSpy needs COM initialised on this thread. Registering after SetUp means only
// allocations from here on are counted. The spy is revoked before it goes out of scope.
TEST_F(ExcelAutomationTest, ANewBlockFreesThePendingOne)
{
    ::CoInitialize(nullptr);
    CountingMallocSpy spy;
    ASSERT_EQ(::CoRegisterMallocSpy(&spy), S_OK);
    excel->BeginNumberBlock(CExcelCellRange(1, 1, 50, 3));
    const long one = spy.outstanding;
    EXPECT_GT(one, 0);
    for (int i = 0; i < 5; ++i)
        excel->BeginNumberBlock(CExcelCellRange(1, 1, 50, 3));
    EXPECT_EQ(spy.outstanding, one);
    excel->SetBlockNumber(1.0, 0, 0);
    excel->FlushBlock();
    // A flush frees its block, bringing the count back to zero.
    EXPECT_EQ(spy.outstanding, 0);
    excel->BeginNumberBlock(CExcelCellRange(1, 1, 2, 2));
    // Destroying the automation with a block still pending frees that block too.
    excel.reset();
    EXPECT_EQ(spy.outstanding, 0);
    ::CoRevokeMallocSpy();
}

TEST(ExcelStartTest, WithoutASpreadsheetOrAFileNothingStarts)
{
    // No spreadsheet program is registered on the test machine.
    MessageBoxRecorder boxes;
    {
        // Default-constructed, without an automation object. With messages off a failed start
        // shows nothing.
        CExcelAutomation quiet;
        EXPECT_FALSE(quiet.StartExcel());
    }
    EXPECT_TRUE(boxes.texts.empty());
    CExcelAutomation loud;
    loud.SetShowMessages(TRUE);
    // With messages on, the same failure shows exactly one box with this fixed text.
    EXPECT_FALSE(loud.StartExcel());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unable to start Microsoft Excel\nExcel 97 must be installed on this computer for this to work");
}

// Without a spreadsheet program a workbook file that cannot be written is the
// failure: the message names the file and the system's reason, not a missing
// program. (The tests run with every permission, so the places are ones that
// cannot be created at all.)
TEST(ExcelStartTest, AWorkbookFileThatCannotBeWrittenIsNamedWithItsReason)
{
    // A file standing where a folder is expected. Together with a drive and folders that do not
    // exist, and a name of over 300 characters, it gives three places that cannot be written.
    const std::string notAFolder = FreshTempPath("clastor-not-a-folder");
    {
        std::ofstream file(notAFolder);
        file << "a file, not a folder";
    }
    const std::string tooLong = FreshTempPath(std::string(300, 'x') + ".xlsx");
    const std::string cases[] = {
        "Z:\\no such folder\\at all\\book.xlsx",
        notAFolder + "\\book.xlsx",
        tooLong,
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        MessageBoxRecorder boxes;
        CExcelAutomation excel;
        excel.SetShowMessages(TRUE);
        // With no spreadsheet program, StartExcel turns to the file. Failing to write it,
        // StartExcel returns false and does not switch to file mode.
        excel.SetWorkbookFile(path.c_str());
        EXPECT_FALSE(excel.StartExcel());
        EXPECT_FALSE(excel.WritesWorkbookFile());
        ASSERT_EQ(boxes.texts.size(), 1u);
        const std::string& text = boxes.texts[0];
        EXPECT_EQ(text.find("must be installed"), std::string::npos) << text;
        // The path on a line of its own, then the reason.
        const size_t at = text.find("\n" + path + "\n");
        ASSERT_NE(at, std::string::npos) << text;
        // The 2 is the two line breaks around the path; more than 5 characters of reason must
        // follow.
        EXPECT_GT(text.size(), at + path.size() + 2 + 5) << text;
        // No temporary file named after the path is left behind.
        EXPECT_FALSE(FileExists(path + ".tmp"));
    }
    ::DeleteFileA(notAFolder.c_str());
}

TEST(ExcelStartTest, WithoutASpreadsheetTheSameCallsWriteAWorkbookFile)
{
    const std::string path = FreshTempPath("clastor-automation.xlsx");
    MessageBoxRecorder boxes;
    {
        CExcelAutomation excel;
        excel.SetShowMessages(TRUE);
        excel.SetWorkbookFile(path.c_str());
        // The same automation calls succeed against the file.
        ASSERT_TRUE(excel.StartExcel());
        EXPECT_TRUE(excel.WritesWorkbookFile());
        excel.SetVisible(TRUE);
        excel.SetCellText("Title", "A1");
        excel.BeginNumberBlock(CExcelCellRange(2, 1, 3, 2));
        excel.SetBlockNumber(1.0, 0, 0);
        excel.SetBlockNumber(2.0, 0, 1);
        excel.FlushBlock();
        excel.AddChart(1, 1, 3, 2, FALSE, "T", "X", "Y", -4100, 51, -4107, FALSE, TRUE);
        // The file appears only at SetUserControl, when the workbook is handed over.
        EXPECT_FALSE(FileExists(path));    // written when handed over
        EXPECT_TRUE(boxes.texts.empty());
        excel.SetUserControl(TRUE);
        EXPECT_EQ(std::string(excel.GetSavedWorkbookFile()), path);
    }
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(path + ".tmp"));
    // Exactly one box, naming the saved path.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(path), std::string::npos);
    // A session abandoned before the hand-over leaves the earlier file alone.
    const std::string saved = ReadBytes(path.c_str());
    ASSERT_FALSE(saved.empty());
    {
        CExcelAutomation excel;
        excel.SetWorkbookFile(path.c_str());
        ASSERT_TRUE(excel.StartExcel());
        excel.SetCellText("Other", "A1");
    }
    EXPECT_EQ(ReadBytes(path.c_str()), saved);
    ::DeleteFileA(path.c_str());
}

// A disk that fills up part way through the workbook: the workbook of that
// name stays as it was and the caller is told why; with room it is replaced.
TEST(XlsxWorkbookTest, ASaveThatFailsPartWayLeavesTheOldWorkbook)
{
    OldFileInFolder old("chart.xlsx");
    {
        CString reason;
        auto book = CXlsxWorkbook::Create(old.c_str(), &reason);
        ASSERT_NE(book, nullptr) << static_cast<LPCSTR>(reason);
        book->SetText(1, 1, "Rocks");
        // Within this scope writes fail as if the disk were full, so Save must throw rather than
        // return.
        DiskFullAfter full;
        try {
            book->Save();
            ADD_FAILURE() << "saved onto a full disk";
        } catch (const CExcelError& e) {
            // The exact text is a fixed line, the path, then the system's disk-full text,
            // separated by line breaks.
            EXPECT_EQ(std::string(e.what()), "The workbook could not be saved as\n" + old.Path() + "\n" +
                                                 static_cast<LPCSTR>(AfxFileErrorText(ERROR_DISK_FULL)));
        }
        EXPECT_FALSE(book->IsSaved());
    }
    // Outside the failing scope the old file must still hold its old bytes.
    EXPECT_TRUE(old.Untouched());
    auto book = CXlsxWorkbook::Create(old.c_str(), nullptr);
    ASSERT_NE(book, nullptr);
    book->SetText(1, 1, "Rocks");
    book->Save();
    // rfind at 0 tests that the file starts with PK. The folder holding one name means the
    // successful save left no extra file beside the workbook.
    EXPECT_EQ(old.Bytes().rfind("PK", 0), 0u);  // a zip, as every workbook file is
    EXPECT_GT(old.Bytes().size(), 512u);
    EXPECT_EQ(old.Names().size(), 1u);
}
