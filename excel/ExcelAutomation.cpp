/*
 * Writes cell text, blocks of numbers and a chart either by driving a spreadsheet application over
 * COM automation or, when none can be created, by building a workbook file through CXlsxWorkbook.
 * StartExcel must run before anything else: it either adds a workbook and takes its first sheet,
 * or sets m_pFile, and every later method branches on m_pFile to pick the path. Numbers are
 * batched: BeginNumberBlock allocates a two-dimensional SAFEARRAY of variants, SetBlockNumber
 * fills it, and FlushBlock writes it and frees it. The destructor drops an unflushed block and
 * releases only the COM references held here.
 */
#include "excel/ExcelAutomation.h"

#include <objbase.h>

#include "excel/XlsxWorkbook.h"
#include "framework/MessageBox.h"

namespace {

const char kStartFailure[] = "Unable to start Microsoft Excel\nExcel 97 must be installed on this computer for this to work";

// Splits a cell name into row (returned) and column (through the reference), throwing CExcelError
// when the name cannot be parsed.
int RowOf(const CString& cellName, int& column)
{
    int row = 0;
    if (!CExcelCellRange::ParseCellName(cellName, row, column))
        throw CExcelError("A cell outside the sheet's columns A to ZZ was addressed.");
    return row;
}

// An empty name raises the same error as an unparsable one, so callers can check names built by
// CellName before writing.
void RequireName(const CString& cellName)
{
    if (cellName.IsEmpty())
        throw CExcelError("A cell outside the sheet's columns A to ZZ was addressed.");
}

} // namespace

// m_missing is the variant passed wherever an optional automation argument is left out.
CExcelAutomation::CExcelAutomation() : m_missing(CExcelVariant::Missing()) {}

// CExcelDispatch adopts the reference it is given, as it does with the one from CoCreateInstance
// below, so AddRef leaves the caller's own reference intact.
CExcelAutomation::CExcelAutomation(IDispatch* application) : CExcelAutomation()
{
    if (application) {
        application->AddRef();
        m_application = CExcelDispatch(application);
    }
}

CExcelAutomation::~CExcelAutomation()
{
    // A block that was begun but never flushed is destroyed here and never written.
    FreeBlock();
    // The spreadsheet itself stays open with the user: only our references go.
    m_worksheet.Release();
    m_sheets.Release();
    m_application.Release();
}

bool CExcelAutomation::CreateApplication()
{
    // An application already held is reused, so calling this twice creates no second instance.
    if (!m_application.IsEmpty())
        return true;
    CLSID clsid;
    if (FAILED(::CLSIDFromProgID(L"Excel.Application", &clsid)))
        return false;
    IDispatch* dispatch = nullptr;
    // Either a local server or an in-process server is accepted; a failed call or a null interface
    // both report false.
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, IID_IDispatch,
                                  reinterpret_cast<void**>(&dispatch))) ||
        !dispatch)
        return false;
    m_application = CExcelDispatch(dispatch);
    return true;
}

BOOL CExcelAutomation::StartExcel()
{
    if (!CreateApplication()) {
        // Checked first: with no application, no target file, new-workbook-only mode and a
        // no-workbook message, that message is shown instead of the generic start failure.
        if (m_strWorkbookFile.IsEmpty() && m_bNewWorkbookOnly && !m_strNoWorkbookFile.IsEmpty()) {
            if (m_bShowMessages)
                AfxMessageBox("No spreadsheet program is registered on this computer, and the chart's workbook "
                              "has no new file name.\n" + m_strNoWorkbookFile,
                              MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        if (m_strWorkbookFile.IsEmpty()) {
            if (m_bShowMessages)
                AfxMessageBox(kStartFailure, MB_OK);
            return FALSE;
        }
        CString reason;
        // From here on m_pFile is non-null, which switches every other method to the file path.
        m_pFile = CXlsxWorkbook::Create(m_strWorkbookFile, &reason, !m_bNewWorkbookOnly);
        if (!m_pFile) {
            // The file is what failed, not a missing program: say which file and why.
            if (m_bShowMessages) {
                CString text;
                text.Format("No spreadsheet program is registered on this computer, and the chart's workbook\n"
                            "could not be written as\n%s\n%s",
                            static_cast<LPCSTR>(m_strWorkbookFile), static_cast<LPCSTR>(reason));
                AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            }
            return FALSE;
        }
        return TRUE;
    }
    CExcelDispatch books = m_application.GetObject(L"Workbooks");
    // Workbooks.Add with the missing argument opens a fresh workbook, and its sheet 1 becomes the
    // target of all later cell and chart calls.
    CExcelDispatch book = books.GetObject(L"Add", {m_missing});
    m_sheets = book.GetObject(L"Sheets");
    m_worksheet = m_sheets.GetObject(L"Item", {CExcelVariant(short(1))});
    return TRUE;
}

CString CExcelAutomation::GetSavedWorkbookFile() const
{
    // Empty both in automation mode and before the file has been saved.
    return m_pFile && m_pFile->IsSaved() ? m_pFile->GetPath() : CString();
}

void CExcelAutomation::SetVisible(BOOL visible)
{
    // A file has no window, so visibility is ignored in file mode.
    if (m_pFile)
        return;
    m_application.Put(L"Visible", CExcelVariant(visible != FALSE));
}

void CExcelAutomation::SetUserControl(BOOL user)
{
    // In file mode, handing control to the user is when the workbook is saved; IsSaved keeps a
    // second call from saving again or repeating the message.
    if (m_pFile) {
        if (!user || m_pFile->IsSaved())
            return;
        m_pFile->Save();
        if (m_bShowMessages) {
            CString text;
            text.Format("No spreadsheet program is registered on this computer.\n"
                        "The chart and its data were saved in the workbook\n%s",
                        static_cast<LPCSTR>(m_pFile->GetPath()));
            AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        }
        return;
    }
    m_application.Put(L"UserControl", CExcelVariant(user != FALSE));
}

void CExcelAutomation::SetCellText(const CString& text, const CString& cellName)
{
    RequireName(cellName);
    if (m_pFile) {
        int column = 0;
        const int row = RowOf(cellName, column);
        File().SetText(row, column, text);
        return;
    }
    // Passing the same name as both corners addresses a single cell.
    CExcelDispatch range = m_worksheet.GetObject(L"Range", {CExcelVariant(static_cast<LPCSTR>(cellName)),
                                                            CExcelVariant(static_cast<LPCSTR>(cellName))});
    range.Put(L"Value", CExcelVariant(static_cast<LPCSTR>(text)));
}

void CExcelAutomation::SetRangeText(const CString& text, const CExcelCellRange& range)
{
    if (m_pFile) {
        // The file path writes each cell of the inclusive range one by one; rows 2 to 3 by columns
        // 1 to 2 gives four writes, while automation assigns the value to the whole range in one
        // call.
        for (int r = range.FirstRow(); r <= range.LastRow(); ++r)
            for (int c = range.FirstColumn(); c <= range.LastColumn(); ++c) {
                // If a name fails the check, cells already written in this loop stay written.
                RequireName(CellName(r, c));
                File().SetText(r, c, text);
            }
        return;
    }
    range.GetRange(m_worksheet).Put(L"Value", CExcelVariant(static_cast<LPCSTR>(text)));
}

void CExcelAutomation::AutoFitColumn(const CString& cellName)
{
    RequireName(cellName);
    if (m_pFile) {
        int column = 0;
        // Only the column is used; the row is discarded.
        RowOf(cellName, column);
        File().AutoFit(column, column);
        return;
    }
    CExcelDispatch range = m_worksheet.GetObject(L"Range", {CExcelVariant(static_cast<LPCSTR>(cellName)),
                                                            CExcelVariant(static_cast<LPCSTR>(cellName))});
    range.GetObject(L"EntireColumn").Call(L"AutoFit");
}

void CExcelAutomation::AutoFitColumns(const CExcelCellRange& range)
{
    if (m_pFile) {
        // Row 1 is just a placeholder so that each end column can be validated through a cell
        // name.
        RequireName(CellName(1, range.FirstColumn()));
        RequireName(CellName(1, range.LastColumn()));
        File().AutoFit(range.FirstColumn(), range.LastColumn());
        return;
    }
    range.GetEntireColumns(m_worksheet).Call(L"AutoFit");
}

void CExcelAutomation::FreeBlock()
{
    if (m_pBlock) {
        ::SafeArrayDestroy(m_pBlock);
        m_pBlock = nullptr;
    }
}

void CExcelAutomation::BeginNumberBlock(const CExcelCellRange& range)
{
    FreeBlock();
    // An empty range leaves m_pBlock null, so later SetBlockNumber and FlushBlock calls do
    // nothing.
    if (range.RowCount() < 1 || range.ColumnCount() < 1)
        return;
    // Variants rather than plain doubles, so that an element never set is an
    // empty cell and not a zero.
    SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(range.RowCount()), 0},
                                {static_cast<ULONG>(range.ColumnCount()), 0}};
    m_pBlock = ::SafeArrayCreate(VT_VARIANT, 2, bounds);
    m_blockRange = range;
}

void CExcelAutomation::SetBlockNumber(double value, int rowIndex, int columnIndex)
{
    // Indices are zero-based offsets from the range's first cell; anything outside the block is
    // silently dropped.
    if (!m_pBlock || rowIndex < 0 || rowIndex >= m_blockRange.RowCount() || columnIndex < 0 ||
        columnIndex >= m_blockRange.ColumnCount())
        return;
    LONG index[2] = {rowIndex, columnIndex};
    // For a VT_VARIANT array the element is copied in, so the local variant may be destroyed
    // afterwards.
    CExcelVariant v(value);
    ::SafeArrayPutElement(m_pBlock, index, v.Get());
}

void CExcelAutomation::FlushBlock()
{
    if (!m_pBlock)
        return;
    // The block goes whatever happens to the call.
    struct Free {
        CExcelAutomation* self;
        ~Free() { self->FreeBlock(); }
    } free{this};
    if (m_pFile) {
        for (int r = 0; r < m_blockRange.RowCount(); ++r)
            for (int c = 0; c < m_blockRange.ColumnCount(); ++c) {
                LONG index[2] = {r, c};
                VARIANT v;
                ::VariantInit(&v);
                // Only VT_R8 elements are written, so unset elements stay empty; with a block
                // starting at row 5 column 2, element (1, 0) lands in row 6 column 2.
                if (SUCCEEDED(::SafeArrayGetElement(m_pBlock, index, &v)) && v.vt == VT_R8)
                    File().SetNumber(m_blockRange.FirstRow() + r, m_blockRange.FirstColumn() + c, v.dblVal);
                ::VariantClear(&v);
            }
        return;
    }
    // The whole array goes to the range in one Value assignment.
    m_blockRange.GetRange(m_worksheet).Put(L"Value", CExcelVariant::ArrayRef(m_pBlock, VT_VARIANT));
}

void CExcelAutomation::AddChart(int firstRow, int firstColumn, int lastRow, int lastColumn, BOOL plotByRows,
                                const CString& title, const CString& categoryTitle, const CString& valueTitle,
                                short gallery, long chartType, long legendPosition, BOOL hasLegend,
                                BOOL setChartType)
{
    // In file mode the arguments are copied unchanged into an XlsxChartSpec, after both corner
    // cells pass the name check.
    if (m_pFile) {
        RequireName(CellName(firstRow, firstColumn));
        RequireName(CellName(lastRow, lastColumn));
        XlsxChartSpec spec;
        spec.firstRow = firstRow;
        spec.firstColumn = firstColumn;
        spec.lastRow = lastRow;
        spec.lastColumn = lastColumn;
        spec.plotByRows = plotByRows != FALSE;
        spec.title = title;
        spec.categoryTitle = categoryTitle;
        spec.valueTitle = valueTitle;
        spec.gallery = gallery;
        spec.chartType = chartType;
        spec.setChartType = setChartType != FALSE;
        spec.hasLegend = hasLegend != FALSE;
        spec.legendPosition = legendPosition;
        File().AddChart(spec);
        return;
    }
    CExcelDispatch source = CExcelCellRange(firstRow, firstColumn, lastRow, lastColumn).GetRange(m_worksheet);
    CExcelDispatch charts = m_worksheet.GetObject(L"ChartObjects", {m_missing});
    // The embedded chart gets a fixed position and size, and ChartWizard then fills it from the
    // source range.
    CExcelDispatch chartObject =
        charts.GetObject(L"Add", {CExcelVariant(150.0), CExcelVariant(20.0), CExcelVariant(350.0), CExcelVariant(250.0)});
    CExcelDispatch chart = chartObject.GetObject(L"Chart");
    chart.Call(L"ChartWizard",
               {CExcelVariant(source.GetInterface()), CExcelVariant(gallery), m_missing,
                CExcelVariant(short(plotByRows ? 1 : 2)), CExcelVariant(short(1)), CExcelVariant(short(1)),
                CExcelVariant(short(hasLegend ? 1 : 0)), CExcelVariant(static_cast<LPCSTR>(title)),
                CExcelVariant(static_cast<LPCSTR>(categoryTitle)), CExcelVariant(static_cast<LPCSTR>(valueTitle)),
                m_missing});
    // Set after the wizard, so an explicit chart type replaces the one chosen by gallery.
    if (setChartType)
        chart.Put(L"ChartType", CExcelVariant(chartType));
    // Columns that touch, like a histogram's, whether the type was set here or not.
    if (chartType == 51 || chartType == 54)
        chart.GetObject(L"ChartGroups", {CExcelVariant(long(1))}).Put(L"GapWidth", CExcelVariant(long(0)));
    // The legend position is applied only when the wizard was asked for a legend.
    if (hasLegend)
        chart.GetObject(L"Legend").Put(L"Position", CExcelVariant(legendPosition));
}
