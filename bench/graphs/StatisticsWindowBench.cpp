// The windows that show every value of a large run, as the user meets them:
// the Distribution Statistics window of a location that hundreds of
// thousands of passages crossed, scrolled through, and the other windows of
// per-value results on the same run (the graph, Copy Raw Data, the report).
//
// Each measurement runs in a process of its own, started as clastor.exe
// starts (main window, a new document in its slope window): the document
// gets a pit surveyed every 5 cm (1,201 vertices, 51 analysis locations) and
// results built directly: 10,000 rocks, each with a path and an end point,
// and the given number of passages at the location at x = 30, the pit's
// bottom, spread over the rocks (a handful at its neighbour). Then, each as
// the user's click or key comes, through the program's message loop, timed
// until the program is idle again with its windows drawn:
//   graph       the Bounce Height Distribution window opened (Results menu)
//   statistics  Statistics from its menu: the window opened and drawn
//   text        of which building the report's text alone (called again)
//   scroll      its table scrolled: to the end, ten pages up, five wheel
//               notches, back to the top (the slowest step is printed too)
//   copy        the window's Copy button (the whole report to the clipboard)
//   pan         Pan Right and Pan Left: the location changed and back, the
//               window following
//   refocus     the slope window clicked, then the graph window again
//   rawdata     Copy Raw Data of the graph
//   peak        the process's peak memory so far (MB)
//   excel       Chart in Excel: without a spreadsheet program, the workbook
//               written (the chart's series and every value) and said
//   report      the report viewer opened (Results, Report)
//
// Usage: bench_statistics                the medians of three processes each
//                                        at 9,594, 400,000 and 1,000,000 values
//        bench_statistics --values=N     one measuring process (prints one line)
//        bench_statistics --values=N --save=FILE   the document built, saved to FILE
// A whole-process timer may time the second form on its own.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/DocumentDependencies.h"

#include "app/DistributionStatsDlg.h"
#include "app/MainFrame.h"
#include "app/SplashWnd.h"
#include "app/TalusimApp.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "graphs/TalusimOlectraView.h"
#include "program/ProgramViews.h"
#include "res/dialogs-shell.h"
#include "res/resource.h"
#include "../support/BenchDocuments.h"
#include "tests/support/UpdateQuestion.h"

namespace
{
constexpr int kRocks = 10000;
constexpr int kLocations = 51;
constexpr int kPitLocation = 25;    // x = 30, the bottom of the pit
constexpr int kRuns = 3;

using bench::Seconds;
using Clock = std::chrono::steady_clock;

int AnswerEveryBox(LPCSTR text, UINT)
{
    std::printf("  (message: %s)\n", text);
    return IDOK;
}

// The program's own loop until nothing is left to do: posted commands,
// paints, then the idle work (menus and toolbars brought up to date).
void PumpUntilIdle(CWinApp& app)
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && app.PumpMessage())
    {
    }
    for (LONG count = 0; app.OnIdle(count); ++count)
    {
    }
}

// A command posted as a click on a menu item comes, and the time until the
// program is idle again.
double Command(CWinApp& app, CWnd* target, UINT id)
{
    const auto start = Clock::now();
    target->PostMessage(WM_COMMAND, id, 0);
    PumpUntilIdle(app);
    return Seconds(Clock::now() - start);
}

double Message(CWinApp& app, HWND target, UINT message, WPARAM w, LPARAM l)
{
    const auto start = Clock::now();
    ::PostMessageA(target, message, w, l);
    PumpUntilIdle(app);
    return Seconds(Clock::now() - start);
}

// A V-shaped pit 60 m wide and 5 m deep, surveyed every 5 cm, and results
// as a run of rocks that rattle in it leaves them: every rock a path and an
// end point, the passages at the pit's bottom spread over the rocks.
void FillDocument(CTalusimDoc& doc, int values)
{
    CTalusimSlopeType* material = doc.GetFirstMaterial();
    for (int i = 0; i <= 1200; ++i)
    {
        const double x = i * 0.05;
        doc.GetSlope()->AddVertexWithMaterial(x, std::fabs(x - 30.0) / 6.0, material);
    }
    doc.GetSlope()->Show();
    auto* seeder = new CTalusimRaker;
    seeder->AddPoint(2.0, 4.8);
    seeder->SetGroupId(GROUP_POINT_SEEDER);
    seeder->SetCategoryId(CAT_PLACED);
    doc.GetDatabase()->AddEntity(seeder, false);
    doc.SetLocations(kLocations);
    doc.SetRockCount(kRocks);
    doc.PrepareResults(FALSE);

    unsigned state = 190274;
    const auto uniform = [&state] {
        state = state * 214013u + 2531011u;
        return static_cast<double>((state >> 16) & 0x7FFF) / 32767.0;
    };
    for (int r = 0; r < kRocks; ++r)
    {
        CTalusimRockPath* path = doc.AddDiscRockPath();
        doc.SetCurrentRockPath(path);
        const double end = 25.0 + 10.0 * uniform();
        path->AddStraightSegment(2.0, 4.8, end, std::fabs(end - 30.0) / 6.0, 1.0, 0.0);
        const int passages = values / kRocks + (r < values % kRocks ? 1 : 0);
        for (int k = 0; k < passages; ++k)
        {
            const double height = 3.0 * uniform() * uniform();
            const double vx = 8.0 * (uniform() - 0.5), vy = 6.0 * (uniform() - 0.5);
            doc.RecordLocationPassage(30.0, height, vx, vy, 100.0, kPitLocation, 0.0);
        }
        if (r % 50 == 0)
            doc.RecordLocationPassage(31.2, 1.0 + uniform(), 2.0, -1.0, 100.0, kPitLocation + 1, 0.0);
        doc.RecordEndPoint(end, std::fabs(end - 30.0) / 6.0);
    }
    doc.SetCurrentRockPath(nullptr);
}

// Scrolls the statistics window's text as a user reads through it; the total
// and the slowest step.
std::pair<double, double> ScrollThrough(CWinApp& app, HWND text)
{
    std::vector<double> steps;
    steps.push_back(Message(app, text, WM_VSCROLL, SB_BOTTOM, 0));
    for (int i = 0; i < 10; ++i)
        steps.push_back(Message(app, text, WM_VSCROLL, SB_PAGEUP, 0));
    RECT r{};
    ::GetWindowRect(text, &r);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    for (int i = 0; i < 5; ++i)
        steps.push_back(Message(app, text, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), at));
    steps.push_back(Message(app, text, WM_VSCROLL, SB_TOP, 0));
    double total = 0.0;
    for (double s : steps)
        total += s;
    return {total, *std::max_element(steps.begin(), steps.end())};
}

int MeasureOnce(int values, const char* saveAs)
{
    AnswerUpdateQuestionNo();
    InstallProgramViews();
    CTalusimApp app;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
    AfxSetMessageBoxHook(&AnswerEveryBox);
    if (!app.InitInstance())
        return 1;
    if (CSplashWnd::GetSplash() != nullptr)
        CSplashWnd::HideSplash();
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    CMDIChildWnd* slopeChild = frame != nullptr ? frame->MDIGetActive() : nullptr;
    auto* doc = slopeChild != nullptr ? dynamic_cast<CTalusimDoc*>(slopeChild->GetActiveDocument()) : nullptr;
    if (doc == nullptr)
        return 1;
    PumpUntilIdle(app);

    auto start = Clock::now();
    FillDocument(*doc, values);
    doc->UpdateAllViews(nullptr);
    PumpUntilIdle(app);
    const double fill = Seconds(Clock::now() - start);
    if (saveAs != nullptr)
    {
        // The document kept for looking at by hand.
        const BOOL saved = doc->OnSaveDocument(saveAs);
        std::fflush(stdout);
        ::ExitProcess(saved ? 0 : 1);
    }

    const double graph = Command(app, frame, ID_GRAPH_HEIGHT_DISTRIBUTION);
    CMDIChildWnd* graphChild = frame->MDIGetActive();
    CView* graphView = graphChild != nullptr ? graphChild->GetActiveView() : nullptr;
    if (graphView == nullptr || graphChild == slopeChild)
        return 1;
    const double statistics = Command(app, frame, ID_GRAPH_STATISTICS);
    CDistStatsDlg* dlg = frame->m_pDistStatsDlg;
    if (dlg == nullptr)
        return 1;
    const int shown = doc->GetDistribution(kPitLocation)->GetCount(DIST_BOUNCE_HEIGHT);

    start = Clock::now();
    const CString text = static_cast<CTalusimOlectraView*>(graphView)->BuildStatisticsReport();
    const double textAlone = Seconds(Clock::now() - start);
    const auto [scroll, slowest] = ScrollThrough(app, ::GetDlgItem(dlg->GetSafeHwnd(), IDC_STATISTICS_TEXT));
    const double copy = Message(app, dlg->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_STATISTICS_COPY, BN_CLICKED), 0);
    const double pan = Command(app, frame, ID_VIEW_PAN_RIGHT) + Command(app, frame, ID_VIEW_PAN_LEFT);
    start = Clock::now();
    frame->MDIActivate(slopeChild);
    slopeChild->GetActiveView()->SetFocus();
    PumpUntilIdle(app);
    frame->MDIActivate(graphChild);
    graphView->SetFocus();
    PumpUntilIdle(app);
    const double refocus = Seconds(Clock::now() - start);
    const double rawData = Command(app, frame, ID_GRAPH_COPY_RAW_DATA);
    // The process's peak so far: the windows' share, before the workbook's.
    const double peak = bench::PeakMB();
    // Without a spreadsheet program the workbook is written beside the
    // document, here (untitled) in the working folder: a folder of its own.
    const std::string folder = bench::TempPath("clastor-bench-workbook");
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ::SetCurrentDirectoryA(folder.c_str());
    const double excel = Command(app, frame, ID_GRAPH_CHART_IN_EXCEL);
    WIN32_FIND_DATAA found;
    HANDLE h = ::FindFirstFileA((folder + "\\*.xlsx").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE)
    {
        do
            ::DeleteFileA((folder + "\\" + found.cFileName).c_str());
        while (::FindNextFileA(h, &found));
        ::FindClose(h);
    }
    ::SetCurrentDirectoryA(bench::TempPath("").c_str());
    ::RemoveDirectoryA(folder.c_str());
    const double report = Command(app, frame, ID_INFO_VIEWER);

    std::printf("values %d fill %.3f graph %.3f statistics %.3f text %.3f scroll %.3f slowest %.3f copy %.3f "
                "pan %.3f refocus %.3f rawdata %.3f peak %.1f excel %.3f report %.3f chars %d\n",
                shown, fill, graph, statistics, textAlone, scroll, slowest, copy, pan, refocus, rawData, peak, excel,
                report, text.GetLength());
    std::fflush(stdout);
    // Ends without the closing program's questions.
    ::ExitProcess(0);
}

struct Measured
{
    std::vector<double> figures;
    int values = 0;
    bool ok = false;
};

constexpr const char* kNames[] = {"fill",    "graph", "statistics", "text",   "scroll", "slowest", "copy",
                                  "pan",     "refocus", "rawdata", "peak", "excel",  "report"};
constexpr int kFigures = sizeof kNames / sizeof kNames[0];

// Runs this program with --values=N and reads its line.
Measured RunOnce(int values)
{
    Measured m;
    const std::string printed = bench::RunThisProgram("--values=" + std::to_string(values));
    const size_t at = printed.find("values ");
    if (at == std::string::npos)
        return m;
    const std::string line = printed.substr(at, printed.find('\n', at) - at);
    m.values = std::atoi(line.c_str() + 7);
    for (const char* name : kNames)
    {
        const std::string key = std::string(" ") + name + " ";
        const size_t found = line.find(key);
        if (found == std::string::npos)
            return m;
        m.figures.push_back(std::atof(line.c_str() + found + key.size()));
    }
    m.ok = true;
    return m;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strncmp(argv[1], "--values=", 9) == 0)
        return MeasureOnce(std::atoi(argv[1] + 9),
                           argc == 3 && std::strncmp(argv[2], "--save=", 7) == 0 ? argv[2] + 7 : nullptr);

    std::printf("seconds, medians of %d processes each\n%10s", kRuns, "values");
    for (const char* name : kNames)
        std::printf(" %10s", name);
    std::printf("\n");
    for (int values : {9594, 400000, 1000000})
    {
        std::vector<std::vector<double>> figures(kFigures);
        int shown = 0;
        for (int run = 0; run < kRuns; ++run)
        {
            const Measured m = RunOnce(values);
            if (!m.ok)
                break;
            shown = m.values;
            for (int i = 0; i < kFigures; ++i)
                figures[static_cast<size_t>(i)].push_back(m.figures[static_cast<size_t>(i)]);
        }
        if (figures[0].size() != kRuns)
        {
            std::printf("%10d could not be measured\n", values);
            continue;
        }
        std::printf("%10d", shown);
        for (const auto& f : figures)
            std::printf(" %10.3f", Median(f));
        std::printf("\n");
    }
    return 0;
}
