// The report window beside the editing of a finely surveyed slope, as the
// user meets it: a slope surveyed every metre (300 or 1,200 segments) in its
// window, the Info Viewer opened on it (Analysis menu), then back in the
// slope window.
//
// Each measurement runs in a process of its own, started as clastor.exe
// starts (main window, a new document in its slope window), each step as the
// user's click or key comes, through the program's message loop:
//   rebuilds   the report window active, the document changed ten times
//              (its random seed, which the report shows): the time until the
//              program is idle again with the report rebuilt, the first,
//              second and tenth, and the second and tenth against the first
//   edits      in the slope window, three clicks on the snap pane of the
//              status bar, three segments given a material (Assign
//              Material), Ctrl+S: the answer of each (until the program has
//              handled the click and drawn what it changed) and the time
//              until it is idle again, with the report window open behind
//              the slope window, or closed, or tiled beside it (Window >
//              Tile), in view, where each edit that changes the report has
//              it rebuilt at the next idle moment
//   session    the report tiled beside the slope window, in view, through a
//              session of work: three segments given a material, a vertex
//              moved in the Slope Editor (its OK), Compute, Ctrl+S; each
//              step until the program is idle again with the report rebuilt
//
// Usage: bench_report                         the medians of three processes
//                                             each, at 300 and 1,200 segments
//        bench_report --segments=N --rebuilds one measuring process
//        bench_report --segments=N --edits=open|closed|tiled   one measuring process
//        bench_report --segments=N --session  one measuring process
//        bench_report --segments=N --save=FILE   the slope's document saved to FILE
// A whole-process timer may time the last two forms on their own.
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
#include "model/SlopeViewServices.h"

#include "app/MainFrame.h"
#include "app/SplashWnd.h"
#include "app/TalusimApp.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "program/ProgramViews.h"
#include "report/InfoViewer.h"
#include "res/resource.h"
#include "../support/BenchDocuments.h"
#include "tests/support/UpdateQuestion.h"

namespace
{
constexpr int kRuns = 3;
constexpr int kRebuilds = 10;

using bench::Seconds;
using Clock = std::chrono::steady_clock;

int AnswerEveryBox(LPCSTR text, UINT)
{
    std::printf("  (message: %s)\n", text);
    return IDOK;
}

// What a click or key sets going, handled and drawn: the program's loop
// until no message is left, without the idle work that follows.
void PumpMessages(CWinApp& app)
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && app.PumpMessage())
    {
    }
}

// Then the idle work (menus, toolbars, and what waits for an idle moment).
void PumpUntilIdle(CWinApp& app)
{
    PumpMessages(app);
    for (LONG count = 0; app.OnIdle(count); ++count)
        PumpMessages(app);
}

struct Timed
{
    double answer = 0.0;  // the click handled and drawn
    double idle = 0.0;    // and the idle work after it done
};

template <class Action>
Timed Time(CWinApp& app, Action action)
{
    Timed t;
    const auto start = Clock::now();
    action();
    PumpMessages(app);
    t.answer = Seconds(Clock::now() - start);
    PumpUntilIdle(app);
    t.idle = Seconds(Clock::now() - start);
    return t;
}

// A talus slope at 37 degrees surveyed every metre over `segments` metres,
// with a few centimetres of survey scatter, a point seeder above its crest.
void FillDocument(CTalusimDoc& doc, int segments)
{
    CTalusimSlopeType* material = doc.GetFirstMaterial();
    const double slope = std::tan(37.0 * std::acos(-1.0) / 180.0), top = slope * segments;
    unsigned scatter = 12345u;
    for (int i = 0; i <= segments; ++i)
    {
        scatter = scatter * 1103515245u + 12345u;
        const double noise = i > 0 && i < segments ? ((scatter >> 16) % 1001) / 1000.0 * 0.06 - 0.03 : 0.0;
        doc.GetSlope()->AddVertexWithMaterial(i, top - slope * i + noise, material);
    }
    doc.GetSlope()->Show();
    auto* seeder = new CTalusimRaker;
    seeder->AddPoint(0.5, top + 1.0);
    seeder->SetGroupId(GROUP_POINT_SEEDER);
    seeder->SetCategoryId(CAT_PLACED);
    doc.GetDatabase()->AddEntity(seeder, false);
    doc.SetModifiedFlag(FALSE);
}

// The Slope Editor as a user ends it with OK after raising one vertex by
// 20 cm: the document then takes the edited slope as it takes the dialog's.
struct VertexMovingEditor : CSlopeViewServices
{
    int vertex = 0;
    INT_PTR RunSlopeEditor(CSlopeEditorData& data) override
    {
        CPolyVertex v;
        data.slope->GetSlopeVertex(v, vertex);
        v.y += 0.2;
        data.slope->SetVertex(vertex, v);
        return IDOK;
    }
};

enum class Report
{
    open,    // behind the slope window
    closed,
    tiled,   // beside the slope window, in view
};

const char* Name(Report r)
{
    return r == Report::open ? "open" : r == Report::closed ? "closed" : "tiled";
}

int MeasureOnce(int segments, bool rebuilds, bool session, Report report, const char* saveAs)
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
    FillDocument(*doc, segments);
    doc->UpdateAllViews(nullptr);
    PumpUntilIdle(app);
    if (saveAs != nullptr)
    {
        // The document kept for trying by hand.
        const BOOL saved = doc->OnSaveDocument(saveAs);
        ::ExitProcess(saved ? 0 : 1);
    }

    // Analysis > Info Viewer.
    const Timed opened = Time(app, [&] { frame->PostMessage(WM_COMMAND, ID_INFO_VIEWER, 0); });
    CMDIChildWnd* reportChild = frame->MDIGetActive();
    if (reportChild == nullptr || reportChild == slopeChild)
        return 1;

    if (rebuilds)
    {
        std::vector<double> times;
        doc->m_nRandomMode = RANDOM_USER;
        for (int i = 0; i < kRebuilds; ++i)
        {
            times.push_back(Time(app, [&] {
                                doc->m_nRandomSeed = 1000 + i;
                                doc->SetModifiedFlag();
                            }).idle);
        }
        std::printf("segments %d open %.3f first %.3f second %.3f tenth %.3f second/first %.2f tenth/first %.2f\n",
                    segments, opened.idle, times[0], times[1], times[kRebuilds - 1], times[1] / times[0],
                    times[kRebuilds - 1] / times[0]);
        std::fflush(stdout);
        ::ExitProcess(0);
    }

    if (session)
    {
        frame->MDIActivate(slopeChild);
        frame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ, 0);
        slopeChild->GetActiveView()->SetFocus();
        PumpUntilIdle(app);
        auto* viewer = dynamic_cast<CInfoViewer*>(reportChild->GetActiveView());
        if (viewer == nullptr || !viewer->GetRichEdit().IsInView())
        {
            std::printf("  (the report is not in view beside the slope window)\n");
            return 1;
        }
        double assign = 0;
        for (int i = 1; i <= 3; ++i)
        {
            const double x = 10.0 * i - 0.5;
            const double y = doc->GetSlope()->GetHeightAt(x);
            frame->RefillMaterialCombo();
            frame->m_comboMaterial.SetCurSel(i % std::max(1, frame->m_comboMaterial.GetCount()));
            assign += Time(app, [&] {
                          doc->AssignMaterialToSegments(TEST_CROSSING, y + 0.1, x - 0.1, y - 0.1, x + 0.1);
                      }).idle;
        }
        VertexMovingEditor editor;
        editor.vertex = segments / 2;
        CSlopeViewServices* previous = InstallSlopeViewServices(&editor);
        const double moved = Time(app, [&] { frame->PostMessage(WM_COMMAND, ID_SLOPE_EDITOR, 0); }).idle;
        InstallSlopeViewServices(previous);
        const double computed = Time(app, [&] { frame->PostMessage(WM_COMMAND, ID_COMPUTE, 0); }).idle;
        const std::string path = bench::TempPath("clastor-bench-session.cla");
        doc->SetPathName(path.c_str(), FALSE);
        const double saved = Time(app, [&] { frame->PostMessage(WM_COMMAND, ID_FILE_SAVE, 0); }).idle;
        ::DeleteFileA(path.c_str());
        if (!viewer->IsReportCurrent() || doc->GetEnvelopeCount() == 0)
        {
            std::printf("  (the session did not run through: report %s, results %d)\n",
                        viewer->IsReportCurrent() ? "current" : "out of date",
                        static_cast<int>(doc->GetEnvelopeCount()));
            return 1;
        }
        std::printf("segments %d session assign %.3f vertex %.3f compute %.3f save %.3f\n", segments, assign / 3,
                    moved, computed, saved);
        std::fflush(stdout);
        ::ExitProcess(0);
    }

    // Back to the slope window (the report stays open behind it or beside
    // it), or the report closed.
    if (report == Report::closed)
    {
        reportChild->SendMessage(WM_CLOSE);
    }
    else
    {
        frame->MDIActivate(slopeChild);
        if (report == Report::tiled)
            frame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ, 0);
    }
    slopeChild->GetActiveView()->SetFocus();
    PumpUntilIdle(app);
    auto* viewer = report == Report::closed ? nullptr : dynamic_cast<CInfoViewer*>(reportChild->GetActiveView());
    if (report == Report::tiled && (viewer == nullptr || !viewer->GetRichEdit().IsInView()))
    {
        std::printf("  (the report is not in view beside the slope window)\n");
        return 1;
    }

    CRect pane;
    frame->m_wndStatusBar.GetItemRect(frame->m_wndStatusBar.CommandToIndex(ID_INDICATOR_SNAP), &pane);
    const LPARAM at = MAKELPARAM(pane.CenterPoint().x, pane.CenterPoint().y);
    std::vector<Timed> steps;
    for (int i = 0; i < 3; ++i)
        steps.push_back(Time(app, [&] {
            frame->m_wndStatusBar.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
            frame->m_wndStatusBar.PostMessage(WM_LBUTTONUP, 0, at);
        }));
    // Materials > Assign Material, a click on a segment: a pick box around
    // the middle of segment 10, 20, 30 given the next material.
    for (int i = 1; i <= 3; ++i)
    {
        const double x = 10.0 * i - 0.5;
        const double y = doc->GetSlope()->GetHeightAt(x);
        frame->RefillMaterialCombo();
        frame->m_comboMaterial.SetCurSel(i % std::max(1, frame->m_comboMaterial.GetCount()));
        steps.push_back(Time(app, [&] { doc->AssignMaterialToSegments(TEST_CROSSING, y + 0.1, x - 0.1, y - 0.1, x + 0.1); }));
    }
    // What was timed includes the rebuild of a report in view.
    if (report == Report::tiled && !viewer->IsReportCurrent())
    {
        std::printf("  (the report in view was not rebuilt)\n");
        return 1;
    }
    // Ctrl+S on the document as it is.
    const std::string path = bench::TempPath("clastor-bench-report.cla");
    doc->SetPathName(path.c_str(), FALSE);
    doc->SetModifiedFlag(FALSE);
    steps.push_back(Time(app, [&] { frame->PostMessage(WM_COMMAND, ID_FILE_SAVE, 0); }));
    ::DeleteFileA(path.c_str());

    double snapAnswer = 0, snapIdle = 0, assignAnswer = 0, assignIdle = 0;
    for (int i = 0; i < 3; ++i)
    {
        snapAnswer += steps[static_cast<size_t>(i)].answer;
        snapIdle += steps[static_cast<size_t>(i)].idle;
        assignAnswer += steps[static_cast<size_t>(i) + 3].answer;
        assignIdle += steps[static_cast<size_t>(i) + 3].idle;
    }
    std::printf("segments %d report %s snap %.3f snapidle %.3f assign %.3f assignidle %.3f save %.3f saveidle %.3f\n",
                segments, Name(report), snapAnswer / 3, snapIdle / 3, assignAnswer / 3,
                assignIdle / 3, steps[6].answer, steps[6].idle);
    std::fflush(stdout);
    ::ExitProcess(0);
}

double Figure(const std::string& line, const char* name)
{
    const std::string key = std::string(" ") + name + " ";
    const size_t found = line.find(key);
    return found == std::string::npos ? -1.0 : std::atof(line.c_str() + found + key.size());
}

std::string RunOnce(const std::string& arguments)
{
    const std::string printed = bench::RunThisProgram(arguments);
    const size_t at = printed.find("segments ");
    return at == std::string::npos ? std::string() : printed.substr(at, printed.find('\n', at) - at);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The medians of kRuns processes of one form, figure by figure.
std::vector<double> Medians(const std::string& arguments, const std::vector<const char*>& names)
{
    std::vector<std::vector<double>> figures(names.size());
    for (int run = 0; run < kRuns; ++run)
    {
        const std::string line = RunOnce(arguments);
        if (line.empty())
            return {};
        for (size_t i = 0; i < names.size(); ++i)
            figures[i].push_back(Figure(line, names[i]));
    }
    std::vector<double> out;
    for (const auto& f : figures)
        out.push_back(Median(f));
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    int segments = 0;
    bool rebuilds = false;
    bool session = false;
    Report report = Report::open;
    const char* saveAs = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--segments=", 11) == 0)
            segments = std::atoi(argv[i] + 11);
        else if (std::strcmp(argv[i], "--rebuilds") == 0)
            rebuilds = true;
        else if (std::strcmp(argv[i], "--session") == 0)
            session = true;
        else if (std::strcmp(argv[i], "--edits=closed") == 0)
            report = Report::closed;
        else if (std::strcmp(argv[i], "--edits=tiled") == 0)
            report = Report::tiled;
        else if (std::strncmp(argv[i], "--save=", 7) == 0)
            saveAs = argv[i] + 7;
    }
    if (segments > 0)
        return MeasureOnce(segments, rebuilds, session, report, saveAs);

    std::printf("seconds, medians of %d processes each\n", kRuns);
    std::printf("%9s %9s %9s %9s %9s %13s %12s\n", "segments", "open", "first", "second", "tenth", "second/first",
                "tenth/first");
    const std::vector<const char*> rebuildNames{"open", "first", "second", "tenth", "second/first", "tenth/first"};
    for (int n : {300, 1200})
    {
        const auto m = Medians("--segments=" + std::to_string(n) + " --rebuilds", rebuildNames);
        if (m.empty())
            std::printf("%9d could not be measured\n", n);
        else
            std::printf("%9d %9.3f %9.3f %9.3f %9.3f %13.2f %12.2f\n", n, m[0], m[1], m[2], m[3], m[4], m[5]);
    }
    std::printf("\nan edit's answer (and until idle), report open or tiled against closed\n");
    std::printf("%9s %9s %9s %9s %9s %9s %9s %9s\n", "segments", "report", "snap", "(idle)", "assign", "(idle)",
                "save", "(idle)");
    const std::vector<const char*> editNames{"snap", "snapidle", "assign", "assignidle", "save", "saveidle"};
    for (int n : {300, 1200})
    {
        const auto closed = Medians("--segments=" + std::to_string(n) + " --edits=closed", editNames);
        if (closed.empty())
        {
            std::printf("%9d could not be measured\n", n);
            continue;
        }
        std::printf("%9d %9s %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\n", n, "closed", closed[0], closed[1], closed[2],
                    closed[3], closed[4], closed[5]);
        for (const Report r : {Report::open, Report::tiled})
        {
            const auto m = Medians("--segments=" + std::to_string(n) + " --edits=" + Name(r), editNames);
            if (m.empty())
            {
                std::printf("%9d %9s could not be measured\n", n, Name(r));
                continue;
            }
            std::printf("%9d %9s %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\n", n, Name(r), m[0], m[1], m[2], m[3], m[4],
                        m[5]);
            std::printf("%9d %9s", n, "/ closed");
            for (size_t i = 0; i < m.size(); ++i)
                std::printf(" %9.2f", closed[i] > 0 ? m[i] / closed[i] : 0.0);
            std::printf("\n");
        }
    }
    return 0;
}
