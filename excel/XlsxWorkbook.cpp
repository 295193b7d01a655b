#include "excel/XlsxWorkbook.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>
#include <xlsxwriter.h>

#include "excel/ExcelDispatch.h"
#include "excel/WholeZip.h"
#include "framework/FileNames.h"

namespace {

const char kSheetName[] = "Sheet1";

// The program's texts are Windows-1252; the file holds UTF-8.
std::string Utf8(const CString& text)
{
    const int wide = ::MultiByteToWideChar(1252, 0, text, -1, nullptr, 0);
    std::wstring w(wide > 0 ? wide : 1, L'\0');
    ::MultiByteToWideChar(1252, 0, text, -1, w.data(), wide);
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n : 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
    s.resize(s.size() - 1);
    return s;
}

void Check(lxw_error error, const char* what)
{
    if (error != LXW_NO_ERROR)
        throw CExcelError(std::string("The workbook could not ") + what + ":\n" + lxw_strerror(error));
}

lxw_row_t Row(int row)
{
    if (row < 1 || row > 1048576)
        throw CExcelError("A row outside the worksheet was addressed.");
    return static_cast<lxw_row_t>(row - 1);
}

lxw_col_t Column(int column)
{
    if (column < 1 || column > 702)
        throw CExcelError("A column beyond ZZ was addressed.");
    return static_cast<lxw_col_t>(column - 1);
}

uint8_t ChartTypeOf(const XlsxChartSpec& spec)
{
    const long type = spec.setChartType ? spec.chartType : (spec.gallery == -4169 ? 74 : 51);
    switch (type) {
    case 74: return LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS;
    case -4169: return LXW_CHART_SCATTER;
    case 4: return LXW_CHART_LINE;
    default: return LXW_CHART_COLUMN;
    }
}

uint8_t LegendOf(const XlsxChartSpec& spec)
{
    if (!spec.hasLegend)
        return LXW_CHART_LEGEND_NONE;
    switch (spec.legendPosition) {
    case -4107: return LXW_CHART_LEGEND_BOTTOM;
    case -4131: return LXW_CHART_LEGEND_LEFT;
    case -4160: return LXW_CHART_LEGEND_TOP;
    default: return LXW_CHART_LEGEND_RIGHT;
    }
}

// A workbook that does not read back whole, on a disk with room left: the
// system said nothing, so the program says what it found.
constexpr DWORD kNotWhole = 0x20000101;

// Whether the disk of `folder` had no room left for a file that stopped at
// `written` bytes: less is free than that and one of the library's buffers.
// The file may have been removed since (the library's temporary files are),
// which gives back no more than the room it held.
bool FilledUp(const std::string& folder, unsigned long long written)
{
    ULARGE_INTEGER free{};
    return !::GetDiskFreeSpaceExA(folder.c_str(), &free, nullptr, nullptr) || free.QuadPart < written + 65536;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

// The library closes its file without hearing of a last write that the disk
// cut short (its streams are buffered, and the system reports a cut write as
// a shorter one that succeeded), and it writes each part first as a file in
// the folder for temporary files, unchecked, then packs what that file holds.
// So the workbook is read back, after it is on the disk, before it may take
// the target's place. ERROR_SUCCESS for a whole workbook, else why not;
// `inTemp` says whether it was a part in the folder for temporary files.
DWORD CheckWritten(const std::string& path, const std::string& tempDir, bool& inTemp)
{
    inTemp = false;
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError() != 0 ? ::GetLastError() : static_cast<DWORD>(ERROR_OPEN_FAILED);
    DWORD why = ERROR_SUCCESS;
    std::string bytes;
    if (!::FlushFileBuffers(file))
        why = ::GetLastError() != 0 ? ::GetLastError() : static_cast<DWORD>(ERROR_WRITE_FAULT);
    while (why == ERROR_SUCCESS) {
        char block[65536];
        DWORD got = 0;
        if (!::ReadFile(file, block, sizeof block, &got, nullptr))
            why = ::GetLastError() != 0 ? ::GetLastError() : static_cast<DWORD>(ERROR_READ_FAULT);
        else if (got == 0)
            break;
        else
            bytes.append(block, got);
    }
    ::CloseHandle(file);
    if (why != ERROR_SUCCESS)
        return why;
    const ZipReadBack found = ReadBackZip(bytes);
    if (found.whole)
        return ERROR_SUCCESS;
    // A part cut as its temporary file was written: the disk of that folder
    // filled. The archive itself cut: the workbook's own disk did.
    if (found.partCut) {
        inTemp = true;
        return FilledUp(tempDir, found.largestCutPart) ? static_cast<DWORD>(ERROR_DISK_FULL) : kNotWhole;
    }
    return FilledUp(FolderOf(path), 0) ? static_cast<DWORD>(ERROR_DISK_FULL) : kNotWhole;
}

CString TempFolder()
{
    CString dir;
    return AfxGetTempFolder(dir) ? dir : CString(".");
}

} // namespace

std::unique_ptr<CXlsxWorkbook> CXlsxWorkbook::Create(const CString& path, CString* reason, bool replaceExisting)
{
    std::unique_ptr<CXlsxWorkbook> book(new CXlsxWorkbook);
    book->m_path = path;
    book->m_replaceExisting = replaceExisting;
    if (!replaceExisting && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
        if (reason)
            *reason = AfxFileErrorText(ERROR_ALREADY_EXISTS);
        return nullptr;
    }
    // The folder must take a file now: better to say so before the user
    // waits for a workbook that can never be saved. The workbook is written
    // into this temporary file, which replaces the target only when complete.
    if (!book->m_file.BeginForWriter(path, "xls")) {
        if (reason)
            *reason = AfxFileErrorText(book->m_file.Error());
        return nullptr;
    }

    book->m_tempDir = TempFolder();
    lxw_workbook_options options = {};
    options.tmpdir = const_cast<char*>(static_cast<LPCSTR>(book->m_tempDir));
    book->m_workbook = workbook_new_opt(book->m_file.TemporaryPath().c_str(), &options);
    if (!book->m_workbook || !(book->m_sheet = workbook_add_worksheet(book->m_workbook, kSheetName))) {
        if (reason)
            *reason = "The workbook writer could not start (out of memory).";
        return nullptr;
    }
    return book;
}

CXlsxWorkbook::~CXlsxWorkbook()
{
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

void CXlsxWorkbook::NoteWidth(int column, size_t characters)
{
    size_t& width = m_contentWidth[column];
    width = std::max(width, characters);
}

void CXlsxWorkbook::SetText(int row, int column, const CString& text)
{
    const std::string s = Utf8(text);
    Check(worksheet_write_string(m_sheet, Row(row), Column(column), s.c_str(), nullptr), "take a text");
    NoteWidth(column, static_cast<size_t>(text.GetLength()));
}

void CXlsxWorkbook::SetNumber(int row, int column, double value)
{
    Check(worksheet_write_number(m_sheet, Row(row), Column(column), value, nullptr), "take a number");
    char shown[32];
    NoteWidth(column, static_cast<size_t>(std::snprintf(shown, sizeof shown, "%.10g", value)));
}

void CXlsxWorkbook::AutoFit(int firstColumn, int lastColumn)
{
    for (int c = firstColumn; c <= lastColumn; ++c) {
        Column(c);
        const auto it = m_contentWidth.find(c);
        const size_t chars = it != m_contentWidth.end() ? it->second : 0;
        // A little over a character per character, never narrower than the default.
        m_columnWidth[c] = std::max(8.43, chars * 1.1 + 1.0);
    }
}

void CXlsxWorkbook::AddChart(const XlsxChartSpec& spec)
{
    const lxw_row_t r0 = Row(spec.firstRow), r1 = Row(spec.lastRow);
    const lxw_col_t c0 = Column(spec.firstColumn), c1 = Column(spec.lastColumn);
    if (r1 < r0 || c1 < c0)
        throw CExcelError("A chart needs a block of cells.");
    lxw_chart* chart = workbook_add_chart(m_workbook, ChartTypeOf(spec));
    if (!chart)
        throw CExcelError("The workbook could not take a chart.");

    // The first row holds the series' titles and the first column the
    // categories, or the other way round when plotted by rows.
    if (!spec.plotByRows) {
        for (lxw_col_t c = c0 + 1; c <= c1; ++c) {
            lxw_chart_series* s = chart_add_series(chart, nullptr, nullptr);
            chart_series_set_categories(s, kSheetName, r0 + 1, c0, r1, c0);
            chart_series_set_values(s, kSheetName, r0 + 1, c, r1, c);
            chart_series_set_name_range(s, kSheetName, r0, c);
        }
    } else {
        for (lxw_row_t r = r0 + 1; r <= r1; ++r) {
            lxw_chart_series* s = chart_add_series(chart, nullptr, nullptr);
            chart_series_set_categories(s, kSheetName, r0, c0 + 1, r0, c1);
            chart_series_set_values(s, kSheetName, r, c0 + 1, r, c1);
            chart_series_set_name_range(s, kSheetName, r, c0);
        }
    }
    const std::string title = Utf8(spec.title), xTitle = Utf8(spec.categoryTitle), yTitle = Utf8(spec.valueTitle);
    if (!title.empty())
        chart_title_set_name(chart, title.c_str());
    if (!xTitle.empty())
        chart_axis_set_name(chart->x_axis, xTitle.c_str());
    if (!yTitle.empty())
        chart_axis_set_name(chart->y_axis, yTitle.c_str());
    // Columns that touch, like a histogram's.
    if (spec.chartType == 51 || spec.chartType == 54)
        chart_set_series_gap(chart, 0);
    chart_legend_set_position(chart, LegendOf(spec));

    // 150 points from the left and 20 from the top, 350 by 250 points; the
    // library's charts are 480 by 288 pixels of 3/4 point.
    lxw_chart_options place = {};
    place.x_offset = 200;
    place.y_offset = 27;
    place.x_scale = 350.0 / 0.75 / 480.0;
    place.y_scale = 250.0 / 0.75 / 288.0;
    Check(worksheet_insert_chart_opt(m_sheet, 0, 0, chart, &place), "take a chart");
}

void CXlsxWorkbook::Save()
{
    if (m_saved)
        return;
    for (const auto& [column, width] : m_columnWidth)
        Check(worksheet_set_column(m_sheet, Column(column), Column(column), width, nullptr), "size its columns");
    lxw_workbook* book = m_workbook;
    m_workbook = nullptr;    // closing frees it, whatever the outcome
    errno = 0;
    _doserrno = 0;
    const lxw_error error = workbook_close(book);
    const std::string tempDir = static_cast<LPCSTR>(m_tempDir);
    bool inTemp = false;
    DWORD why = ERROR_SUCCESS;
    if (error != LXW_NO_ERROR) {
        // The library names only its own step ("Zip generic error"); the
        // runtime keeps the system's reason of a write that failed, when
        // the write went through it. Where it does not, a disk with no room
        // left is the reason.
        why = errno == ENOSPC ? static_cast<DWORD>(ERROR_DISK_FULL) : static_cast<DWORD>(_doserrno);
        inTemp = error == LXW_ERROR_CREATING_TMPFILE;
        if (why == 0 && FilledUp(FolderOf(m_file.TemporaryPath()), 0))
            why = ERROR_DISK_FULL;
        else if (why == 0 && FilledUp(tempDir, 0))
            why = ERROR_DISK_FULL, inTemp = true;
    } else {
        why = CheckWritten(m_file.TemporaryPath(), tempDir, inTemp);
        if (why == ERROR_SUCCESS && !m_file.Commit(m_replaceExisting))
            why = m_file.Error();
    }
    if (error != LXW_NO_ERROR || why != ERROR_SUCCESS) {
        m_file.Discard();
        std::string text = std::string("The workbook could not be saved as\n") + static_cast<LPCSTR>(m_path) + "\n";
        if (inTemp)
            text += "Its parts could not be written in the folder for temporary files\n" + tempDir + "\n";
        if (why == kNotWhole)
            text += "What was written does not read back as a whole workbook.";
        else
            text += why != 0 ? std::string(AfxFileErrorText(why)) : std::string(lxw_strerror(error));
        throw CExcelError(text);
    }
    m_saved = true;
}

CString WorkbookPathBeside(const CString& documentPath, const CString& fallbackFolder, const CString& title,
                           CString* noneFree)
{
    CString folder = fallbackFolder, stem = "Untitled";
    if (!documentPath.IsEmpty()) {
        std::string p = static_cast<LPCSTR>(documentPath);
        const size_t slash = p.find_last_of("\\/");
        folder = slash == std::string::npos ? CString(".") : CString(p.substr(0, slash).c_str());
        std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
        const size_t dot = name.find_last_of('.');
        if (dot != std::string::npos && dot > 0)
            name.resize(dot);
        stem = name.c_str();
    }
    std::string safe;
    for (const char* c = title; *c; ++c)
        safe += std::string("\\/:*?\"<>|").find(*c) != std::string::npos || static_cast<unsigned char>(*c) < 32 ? '_' : *c;
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.'))
        safe.pop_back();
    std::string base = std::string(static_cast<LPCSTR>(folder));
    if (!base.empty() && base.back() != '\\' && base.back() != '/')
        base += '\\';
    base += static_cast<LPCSTR>(stem);
    if (!safe.empty())
        base += " - " + safe;
    // A name that exists is the user's file: the next number is tried, and
    // when the last is taken too there is no name to write.
    const auto taken = [](const std::string& name) {
        return ::GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    std::string path = base + ".xlsx";
    for (int n = 2; taken(path); ++n) {
        if (n > kLastWorkbookCopy) {
            if (noneFree)
                noneFree->Format("Every name for it is taken: %s.xlsx and its copies (2) to (%d) all exist, and none "
                                 "of them is written over.\nPlease move or delete some of them, and try again.",
                                 base.c_str(), kLastWorkbookCopy);
            return CString();
        }
        path = base + " (" + std::to_string(n) + ").xlsx";
    }
    return CString(path.c_str());
}
