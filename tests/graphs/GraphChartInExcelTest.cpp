// Chart in Excel on a machine without a spreadsheet program: the graph's
// series, its chart and its raw data go into a workbook beside the document,
// and the user is told where. The test leaves the workbook and a list of the
// cells it must hold; check_workbook.py reads both with an independent
// spreadsheet library.
#include "GraphWindowSupport.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "excel/ExcelDispatch.h"
#include "excel/WholeZip.h"
#include "excel/XlsxWorkbook.h"
#include "framework/FileNames.h"
#include "res/resource.h"
#include "tests/support/FillingDisk.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFiles.h"

namespace {

std::string CurrentFolder()
{
    char folder[MAX_PATH + 1] = {};
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

TEST_F(GraphWindowTest, ChartInExcelWritesTheWorkbookBesideTheDocument)
{
    MakeSlope();
    Compute();
    const std::string document = CurrentFolder() + "\\excel-graph.cla";
    doc->SetPathName(document.c_str(), FALSE);
    CTalusimOlectraView* view = Open(2940);
    ASSERT_NE(view, nullptr);
    const std::string header(WindowText(view));
    const std::string book = CurrentFolder() + "\\excel-graph - " + header + ".xlsx";
    ::DeleteFileA(book.c_str());
    ASSERT_EQ(std::string(WorkbookPathBeside(document.c_str(), "", header.c_str())), book);

    MessageBoxRecorder boxes;
    view->SendMessage(WM_COMMAND, ID_GRAPH_CHART_IN_EXCEL);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(book), std::string::npos) << boxes.texts[0];
    ASSERT_NE(::GetFileAttributesA(book.c_str()), INVALID_FILE_ATTRIBUTES);

    // What the sheet must hold: the series under its titles from row 4, then
    // one empty row, then the end points.
    const CGraphSeries& series = view->GetGraphState().series;
    const int n = series.GetCount();
    ASSERT_GT(n, 0);
    std::ofstream out("chart-in-excel.txt");
    out << BaseName(book) << "\n";
    out << "chart column 0\n";
    out << "A2 s " << header << "\n";
    out << "A4 s " << std::string(view->GetChartSettings().XTitle()) << "\n";
    out << "B4 s Number of Rocks\n";
    char number[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(number, sizeof number, "%.17g", series.GetX(i));
        out << "A" << 5 + i << " n " << number << "\n";
        std::snprintf(number, sizeof number, "%.17g", series.GetY(i));
        out << "B" << 5 + i << " n " << number << "\n";
    }
    out << "A" << 6 + n << " s Rock Endpoints (unsorted)\n";
    out << "C" << 7 + n << " s Y Coordinate\n";
    bool passes = false;
    int row = 8 + n, count = 0;
    for (CVector2D p = doc->GetFirstEndPoint(passes); p.x != DBL_MAX && p.y != DBL_MAX;
         p = doc->GetNextEndPoint(passes), ++row) {
        out << "A" << row << " n " << ++count << "\n";
        std::snprintf(number, sizeof number, "%.17g", p.x);
        out << "B" << row << " n " << number << "\n";
        std::snprintf(number, sizeof number, "%.17g", p.y);
        out << "C" << row << " n " << number << "\n";
    }
    out << "A" << row << " empty\n";
    EXPECT_EQ(count, 12);

    // Again: an existing workbook is never overwritten.
    boxes.texts.clear();
    view->SendMessage(WM_COMMAND, ID_GRAPH_CHART_IN_EXCEL);
    const std::string second = CurrentFolder() + "\\excel-graph - " + header + " (2).xlsx";
    EXPECT_NE(::GetFileAttributesA(second.c_str()), INVALID_FILE_ATTRIBUTES);
    ::DeleteFileA(second.c_str());
}

// A document whose folder cannot take the workbook (here a "folder" that is a
// file): the message names the workbook that could not be written and why,
// rather than asking for a spreadsheet program.
TEST_F(GraphWindowTest, ChartInExcelNamesTheWorkbookItCouldNotWrite)
{
    MakeSlope();
    Compute();
    const std::string notAFolder = CurrentFolder() + "\\excel-not-a-folder";
    {
        std::ofstream file(notAFolder);
        file << "a file, not a folder";
    }
    doc->SetPathName((notAFolder + "\\excel-graph.cla").c_str(), FALSE);
    CTalusimOlectraView* view = Open(2940);
    ASSERT_NE(view, nullptr);
    const std::string book = notAFolder + "\\excel-graph - " + std::string(WindowText(view)) + ".xlsx";

    MessageBoxRecorder boxes;
    view->SendMessage(WM_COMMAND, ID_GRAPH_CHART_IN_EXCEL);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("\n" + book + "\n"), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(boxes.texts[0].find("must be installed"), std::string::npos) << boxes.texts[0];
    ::DeleteFileA(notAFolder.c_str());
}

// The user's earlier workbooks beside the document, the name and its copies
// (2) to (999): Chart in Excel takes the first free one of them, and with
// none free writes nothing and says so; no file of the user's is written over.
TEST_F(GraphWindowTest, ChartInExcelWritesANewWorkbookOrNone)
{
    MakeSlope();
    Compute();
    const std::string folder = CurrentFolder() + "\\excel-copies";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    doc->SetPathName((folder + "\\doc.cla").c_str(), FALSE);
    CTalusimOlectraView* view = Open(2940);
    ASSERT_NE(view, nullptr);
    const std::string base = folder + "\\doc - " + std::string(WindowText(view));
    const auto copy = [&](int n) { return base + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".xlsx"; };
    for (int n = 1; n <= 999; ++n) {
        std::ofstream file(copy(n), std::ios::binary);
        file << "the user's workbook " << n;
    }
    const auto kept = [&](int n) {
        std::ifstream file(copy(n), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return text == "the user's workbook " + std::to_string(n);
    };
    const auto entries = [&] {
        int count = 0;
        WIN32_FIND_DATAA found;
        const HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE)
            return 0;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ++count;
        } while (::FindNextFileA(h, &found));
        ::FindClose(h);
        return count;
    };

    struct Case {
        const char* name;
        int freed;  // the copy deleted before the command, or 0
    };
    const Case cases[] = {{"every name taken", 0}, {"only (999) free", 999}, {"only (500) free", 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.freed != 0)
            ::DeleteFileA(copy(c.freed).c_str());
        MessageBoxRecorder boxes;
        view->SendMessage(WM_COMMAND, ID_GRAPH_CHART_IN_EXCEL);
        ASSERT_EQ(boxes.texts.size(), 1u);
        if (c.freed == 0) {
            EXPECT_NE(boxes.texts[0].find("Every name for it is taken"), std::string::npos) << boxes.texts[0];
            EXPECT_NE(boxes.texts[0].find(base + ".xlsx and its copies (2) to (999)"), std::string::npos)
                << boxes.texts[0];
        } else {
            // The new workbook, a zip, in the free name.
            EXPECT_NE(boxes.texts[0].find(copy(c.freed)), std::string::npos) << boxes.texts[0];
            std::ifstream file(copy(c.freed), std::ios::binary);
            char magic[2] = {};
            file.read(magic, 2);
            EXPECT_EQ(std::string(magic, 2), "PK");
            file.close();
            ::DeleteFileA(copy(c.freed).c_str());
            std::ofstream again(copy(c.freed), std::ios::binary);
            again << "the user's workbook " << c.freed;
        }
        EXPECT_EQ(entries(), 999);  // nothing left beside them
        for (const int n : {1, 2, 500, 998, 999})
            EXPECT_TRUE(kept(n)) << n;
    }

    // A name that was free when chosen and taken by the save: the file found
    // there is kept.
    const std::string late = folder + "\\late.xlsx";
    ::DeleteFileA(late.c_str());
    {
        auto book = CXlsxWorkbook::Create(late.c_str(), nullptr, false);
        ASSERT_NE(book, nullptr);
        book->SetText(1, 1, "Rocks");
        std::ofstream(late, std::ios::binary) << "taken meanwhile";
        EXPECT_THROW(book->Save(), CExcelError);
    }
    std::ifstream lateFile(late, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(lateFile)), std::istreambuf_iterator<char>()),
              "taken meanwhile");
    lateFile.close();
    ::DeleteFileA(late.c_str());
    for (int n = 1; n <= 999; ++n)
        ::DeleteFileA(copy(n).c_str());
    ::RemoveDirectoryA(folder.c_str());
}

// Chart in Excel onto a disk that fills while the workbook is written, by a
// few bytes or by many: the user is told the disk is full, and no workbook is
// left that no spreadsheet opens; with room, the workbook is whole.
TEST_F(GraphWindowTest, ChartInExcelOnADiskThatFillsSaysSoAndLeavesNoBrokenWorkbook)
{
    MakeSlope();
    Compute();
    const std::string folder = CurrentFolder() + "\\clastor-chart-full";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // The files in the folder, removed when asked (an earlier run's).
    const auto files = [&folder](bool removeThem) {
        WIN32_FIND_DATAA found;
        const HANDLE h = ::FindFirstFileA((folder + "\\*.*").c_str(), &found);
        int n = 0;
        if (h != INVALID_HANDLE_VALUE) {
            do {
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                    ++n;
                    if (removeThem)
                        ::DeleteFileA((folder + "\\" + found.cFileName).c_str());
                }
            } while (::FindNextFileA(h, &found));
            ::FindClose(h);
        }
        return n;
    };
    files(true);
    doc->SetPathName((folder + "\\excel-graph.cla").c_str(), FALSE);
    CTalusimOlectraView* view = Open(2940);
    ASSERT_NE(view, nullptr);
    const std::string book = folder + "\\excel-graph - " + std::string(WindowText(view)) + ".xlsx";
    ::DeleteFileA(book.c_str());
    std::size_t size = 0;
    {
        MessageBoxRecorder boxes;
        view->SendMessage(WM_COMMAND, ID_GRAPH_CHART_IN_EXCEL);
        size = ReadBytes(book.c_str()).size();
        ::DeleteFileA(book.c_str());
    }
    ASSERT_GT(size, 1000u);
    // The workbook's size varies by a byte or two with the time it holds: the
    // cuts stay clear of that, down to the archive's last record.
    for (const std::size_t room : {std::size_t{0}, size / 2, size - 100, size - 30, size - 10, size + 64}) {
        SCOPED_TRACE(std::to_string(room) + " of " + std::to_string(size) + " bytes free");
        MessageBoxRecorder boxes;
        {
            FillingDisk disk("clastor-chart-full", room);
            ASSERT_TRUE(disk.Active());
            view->SendMessage(WM_COMMAND, ID_GRAPH_CHART_IN_EXCEL);
        }
        ASSERT_EQ(boxes.texts.size(), 1u);
        if (room < size) {
            EXPECT_NE(boxes.texts[0].find("\n" + book + "\nThe disk is full."), std::string::npos) << boxes.texts[0];
            EXPECT_FALSE(FileExists(book));
        } else {
            EXPECT_NE(boxes.texts[0].find("saved in the workbook\n" + book), std::string::npos) << boxes.texts[0];
            EXPECT_TRUE(IsWholeZip(ReadBytes(book.c_str())));
            ::DeleteFileA(book.c_str());
        }
        EXPECT_EQ(files(true), 0);  // nothing else beside the document: no temporary file
    }
    ::RemoveDirectoryA(folder.c_str());
}

// Chart in Excel with the folder for temporary files on a full disk and the
// document on a roomy one: the library writes the workbook's parts there
// first, and they are cut. The user is told that folder's disk is full, and
// no workbook is left, or the workbook said saved is whole; with room there
// again, the workbook is whole.
TEST_F(GraphWindowTest, ChartInExcelWithTheTemporaryFolderOnAFullDiskSaysSo)
{
    MakeSlope();
    Compute();
    const std::string folder = CurrentFolder() + "\\clastor-chart-parts";
    const std::string parts = CurrentFolder() + "\\clastor-chart-temp";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    doc->SetPathName((folder + "\\excel-graph.cla").c_str(), FALSE);
    CTalusimOlectraView* view = Open(2940);
    ASSERT_NE(view, nullptr);
    const std::string book = folder + "\\excel-graph - " + std::string(WindowText(view)) + ".xlsx";
    ::DeleteFileA(book.c_str());
    for (const int freeKb : {0, 4, 8, 12, 16, 24}) {
        SCOPED_TRACE(std::to_string(freeKb) + " KB free for temporary files");
        // A filler takes one page.
        SmallDisk disk(parts, 4 + freeKb);
        if (!disk.Mounted())
            GTEST_SKIP() << "a small disk could not be mounted (mounting needs root)";
        WriteBytes((parts + "\\filler").c_str(), std::string(4096, 'f'));
        CString tempDir;
        MessageBoxRecorder boxes;
        {
            TempFolderAt temp(parts);
            ASSERT_TRUE(AfxGetTempFolder(tempDir));
            view->SendMessage(WM_COMMAND, ID_GRAPH_CHART_IN_EXCEL);
        }
        ASSERT_EQ(boxes.texts.size(), 1u);
        if (boxes.texts[0].find("saved in the workbook\n" + book) != std::string::npos) {
            EXPECT_GT(freeKb, 0);
            EXPECT_TRUE(IsWholeZip(ReadBytes(book.c_str())));
            ::DeleteFileA(book.c_str());
        } else {
            EXPECT_NE(boxes.texts[0].find("\n" + book + "\nIts parts could not be written in the folder for "
                                          "temporary files\n" + static_cast<LPCSTR>(tempDir) + "\nThe disk is full."),
                      std::string::npos)
                << boxes.texts[0];
        }
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{});
        EXPECT_EQ(NamesIn(parts), std::vector<std::string>{"filler"});
        ::DeleteFileA((parts + "\\filler").c_str());
    }
    MessageBoxRecorder boxes;
    view->SendMessage(WM_COMMAND, ID_GRAPH_CHART_IN_EXCEL);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("saved in the workbook\n" + book), std::string::npos) << boxes.texts[0];
    EXPECT_TRUE(IsWholeZip(ReadBytes(book.c_str())));
    ::DeleteFileA(book.c_str());
    ::RemoveDirectoryA(parts.c_str());
    ::RemoveDirectoryA(folder.c_str());
}
