// The cost of a computation around the engine, as the user meets it.
//
// First, the first Compute of 10,000 rocks on a document just opened: each
// measurement runs in a process of its own (bench_compute --first doc.cla),
// which starts the program as clastor.exe doc.cla does (its main window, the
// document opened in its window with its views), runs the Compute command
// as a click on it does (the Working dialog and the views included, on a
// document whose results were never cleared), computes again on the memory
// the first one took, then throws the same rocks through the engine alone; the
// median of five such processes is printed with its ratio to the engine
// alone, what the results cost over the engine (the second compute's extra
// time: writing them; the first's over the second: the fresh pages and
// anything else done once) and the memory the results took above the opened
// document. Then, in this process, the Compute repeated on the same document
// with and without its progress dialog.
//
// Under Wine without a window manager, closing the Working dialog of a window
// managed by Wine's X11 driver waits two seconds for a window manager to
// acknowledge it, which no desktop user meets: the program leaves its own
// windows unmanaged under Wine, whatever the prefix (see
// LeaveWindowsUnmanagedUnderWine).
//
// Also, for a twenty-segment slope with 51, 200 and 1,000 horizontal
// analysis locations: the engine alone, the first compute, the memory its
// results took (in the working set and committed) and the process's peak,
// and saving and opening the results (medians of five processes each); then
// the same with 100 rocks at 51 and 1,000 locations, where what is committed
// for locations that few rocks pass shows.
//
// Usage: bench_compute [document.cla ...]; without arguments the location
// series, then a benched slope built here (saved to a temporary file and
// opened like the user's) and the documents in the project's examples/
// folder. --locations: the series alone. --first doc.cla [rocks]: one
// measuring process. --open-compute doc.cla: the user's path alone (open,
// Compute, the views drawn), for timing whole processes. --save file.cla,
// --save-locations N
// file.cla: the benched slope, or the twenty-segment slope with N locations,
// saved for measuring by hand; --save-survey DEGREES SPACING VERTICES
// file.cla the same for a survey profile. --survey DEGREES SPACING VERTICES
// ROCKS [FRICTION MODE [VARIANT]]: where a run's memory goes. --cap ROCKS,
// --pit ROCKS: rocks that never rest, and rocks that rattle long.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/DocumentDependencies.h"

#include "app/MainFrame.h"
#include "app/SplashWnd.h"
#include "app/TalusimApp.h"
#include "engine/Random.h"
#include "formats/DocumentFormats.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "model/RunSeeders.h"
#include "program/ProgramViews.h"
#include "res/resource.h"
#include "../support/BenchDocuments.h"

namespace
{
constexpr int ROCKS = 10000;
constexpr int ROUNDS = 5;
constexpr int FIRST_RUNS = 5;
constexpr unsigned SEED = 190274;

class CBenchApp : public CWinApp
{
public:
    CBenchApp() : CWinApp("Clastor Compute Bench") {}
};

int AnswerEveryBox(LPCSTR text, UINT)
{
    std::printf("  (message: %s)\n", text);
    return IDOK;
}

std::vector<std::string> ExampleDocuments()
{
    std::vector<std::string> out;
    const std::string dir = CLASTOR_SOURCE_DIR "/examples/";
    WIN32_FIND_DATAA found;
    HANDLE h = ::FindFirstFileA((dir + "*.cla").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    do
        out.push_back(dir + found.cFileName);
    while (::FindNextFileA(h, &found));
    ::FindClose(h);
    return out;
}

using bench::Seconds;

// The same rocks as the document's compute with the fixed seed: the same
// hand-over of the model (which takes the same random numbers) and the same
// samples from the seeders, with the engine's reports going nowhere.
double EngineAlone(CTalusimDoc& doc, int rocks = ROCKS)
{
    CTalusimDocEngine* engine = doc.GetEngine();
    SeedRandom(SEED);
    doc.ResetSeederProbability();
    engine->SetDocument(nullptr);
    doc.TransferSlopeToEngine();
    doc.TransferBarriersToEngine();
    doc.PrepareResults(TRUE);
    const CRunSeeders seeders(doc);
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < rocks; ++k)
    {
        CVector2D p(0, 0), v(0, 0);
        double mass = 0.0, w = 0.0;
        doc.SampleRockStart(p, v, mass, w);
        if (!(mass >= 0.001))
            continue;
        engine->SetRockStart(p.x, p.y, v.x, v.y, mass, w);
        engine->Run();
    }
    const double t = Seconds(std::chrono::steady_clock::now() - start);
    engine->SetDocument(&doc);
    return t;
}

void PrepareForBench(CTalusimDoc& doc, int rocks = ROCKS)
{
    doc.ClearRockPaths();
    doc.m_nRandomMode = RANDOM_FIXED;
    doc.m_bGenerateSlopeSamples = false;
    doc.SetRockCount(rocks);
}

double TimedCompute(CTalusimDoc& doc, BOOL showProgress)
{
    const auto start = std::chrono::steady_clock::now();
    doc.RunSimulation(showProgress);
    return Seconds(std::chrono::steady_clock::now() - start);
}

int PieceCount(const CTalusimDoc& doc)
{
    int pieces = 0;
    for (int i = 0; i < doc.GetRockPathCount(); ++i)
        pieces += doc.GetRockPath(i)->GetSegmentUpperBound() + 1;
    return pieces;
}

// The program as clastor.exe starts it on a document named on its command
// line: main window, the document in its window with its views, drawn.
class CUserSession
{
public:
    bool Start()
    {
        AnswerUpdateQuestionNo();
        InstallProgramViews();
        AfxWinInit(::GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
        AfxSetMessageBoxHook(&AnswerEveryBox);
        // The command line (--first doc.cla ...) names the document: the
        // program opens it as it opens a file it is started on.
        if (!m_app.InitInstance())
            return false;
        if (CSplashWnd::GetSplash() != nullptr)
            CSplashWnd::HideSplash();
        m_frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        CMDIChildWnd* child = m_frame != nullptr ? m_frame->MDIGetActive() : nullptr;
        m_doc = child != nullptr ? dynamic_cast<CTalusimDoc*>(child->GetActiveDocument()) : nullptr;
        PumpUntilIdle();
        return m_doc != nullptr;
    }

    CTalusimDoc& Document() { return *m_doc; }

    // The Compute command as a click on it comes: posted to the main window
    // and dispatched by the program's loop. The time until the command
    // returns, and until the views have drawn the results.
    std::pair<double, double> Compute()
    {
        m_frame->PostMessage(WM_COMMAND, ID_COMPUTE, 0);
        const auto start = std::chrono::steady_clock::now();
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && m_app.PumpMessage())
        {
            const MSG& done = m_app.m_msgCur;
            if (done.message == WM_COMMAND && LOWORD(done.wParam) == ID_COMPUTE && done.hwnd == m_frame->m_hWnd)
                break;
        }
        const double command = Seconds(std::chrono::steady_clock::now() - start);
        PumpUntilIdle();
        return {command, Seconds(std::chrono::steady_clock::now() - start)};
    }

    // Ends the process without the questions of a closing program.
    [[noreturn]] void End(int rc)
    {
        std::fflush(stdout);
        ::ExitProcess(static_cast<UINT>(rc));
    }

private:
    // Start-up asks once whether to look for updates: answered "no", as an
    // earlier run would have, so that nothing waits for the network.
    static void AnswerUpdateQuestionNo()
    {
        HKEY key = nullptr;
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Brevantics\\Clastor", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        const DWORD no = 0;
        ::RegSetValueExA(key, "CheckWebAutomatic", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&no), sizeof(no));
        ::RegCloseKey(key);
    }

    void PumpUntilIdle()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && m_app.PumpMessage())
        {
        }
        for (LONG count = 0; m_app.OnIdle(count); ++count)
        {
        }
    }

    CTalusimApp m_app;
    CMainFrame* m_frame = nullptr;
    CTalusimDoc* m_doc = nullptr;
};

// The user's path alone: open, Compute, the views drawn.
int OpenCompute()
{
    CUserSession session;
    if (!session.Start())
        return 1;
    const auto [command, drawn] = session.Compute();
    std::printf("compute %.6f drawn %.6f paths %d\n", command, drawn, session.Document().GetRockPathCount());
    session.End(0);
}

// The child's work: the program opens the document, the Compute command
// runs once, then the results are saved and opened again, computed again,
// and the engine alone throws the same rocks. Prints one line the parent
// reads.
int FirstCompute(int rocks)
{
    CUserSession session;
    if (!session.Start())
        return 1;
    CTalusimDoc* doc = &session.Document();
    // The settings the engine alone throws with; the results stay as opened.
    doc->m_nRandomMode = RANDOM_FIXED;
    doc->m_bGenerateSlopeSamples = false;
    doc->SetRockCount(rocks);
    const double before = bench::PrivateMB();
    const double committedBefore = bench::CommittedMB();
    const double first = session.Compute().first;
    const double taken = bench::PrivateMB() - before;
    // What the system charges against its commit limit: the process's after
    // the first compute, and the part of it the results took.
    const double committed = bench::CommittedMB();
    const int paths = doc->GetRockPathCount();
    const int pieces = PieceCount(*doc);
    // Cleared results keep their memory: the second compute writes the same
    // results into pages already touched.
    const double peak = bench::PeakMB();
    // The results as the user keeps them: saved, then opened again.
    const std::string saved = bench::TempPath("clastor-bench-first-saved.cla");
    auto start = std::chrono::steady_clock::now();
    const bool wrote = doc->OnSaveDocument(saved.c_str()) != FALSE;
    const double save = Seconds(std::chrono::steady_clock::now() - start);
    const double size = bench::FileMB(saved);
    double open = 0.0;
    {
        auto reopened = std::make_unique<CTalusimDoc>();
        start = std::chrono::steady_clock::now();
        const bool read = wrote && reopened->OnOpenDocument(saved.c_str());
        open = read ? Seconds(std::chrono::steady_clock::now() - start) : 0.0;
    }
    ::DeleteFileA(saved.c_str());
    doc->ClearRockPaths();
    const double again = session.Compute().first;
    doc->ClearRockPaths();
    double alone = EngineAlone(*doc, rocks);
    alone = std::min(alone, EngineAlone(*doc, rocks));
    std::printf("first %.6f again %.6f alone %.6f memory %.3f paths %d pieces %d peak %.3f save %.6f size %.3f "
                "open %.6f committed %.3f results %.3f\n",
                first, again, alone, taken, paths, pieces, peak, save, size, open, committed,
                committed - committedBefore);
    doc->SetModifiedFlag(FALSE);
    session.End(0);
}

struct FirstResult
{
    double first = 0, again = 0, alone = 0, memory = 0, peak = 0, save = 0, size = 0, open = 0;
    double committed = 0, resultsCommitted = 0;
    int paths = 0, pieces = 0;
    bool ok = false;
};

// Runs this program with --first on the document and reads its line.
FirstResult RunFirstCompute(const std::string& document, int rocks = ROCKS)
{
    FirstResult r;
    const std::string printed = bench::RunThisProgram("--first \"" + document + "\" " + std::to_string(rocks));
    for (size_t at = 0; at < printed.size();)
    {
        const size_t end = std::min(printed.find('\n', at), printed.size());
        const std::string line = printed.substr(at, end - at);
        at = end + 1;
        if (std::sscanf(line.c_str(),
                        "first %lf again %lf alone %lf memory %lf paths %d pieces %d peak %lf save %lf size %lf "
                        "open %lf committed %lf results %lf",
                        &r.first, &r.again, &r.alone, &r.memory, &r.paths, &r.pieces, &r.peak, &r.save, &r.size,
                        &r.open, &r.committed, &r.resultsCommitted) == 12)
            r.ok = true;
    }
    return r;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BenchFirst(const std::string& name, const std::string& path)
{
    std::vector<double> first, again, alone, memory;
    FirstResult last;
    for (int k = 0; k < FIRST_RUNS; ++k)
    {
        const FirstResult r = RunFirstCompute(path);
        if (!r.ok)
        {
            std::printf("%s: the first compute could not be measured\n", name.c_str());
            return;
        }
        first.push_back(r.first);
        again.push_back(r.again);
        alone.push_back(r.alone);
        memory.push_back(r.memory);
        last = r;
    }
    const double f = Median(first), g = Median(again), a = Median(alone);
    std::printf("%s\n  first compute on a document just opened: ratio %.2f (%.3f s, engine alone %.3f s, "
                "median of %d processes)\n  over the engine: %.3f s writing the results (the same compute again "
                "in that process: %.3f s), %.3f s done once (fresh pages and the like)\n"
                "  %d rocks, %d paths, %.1f pieces a path, results %.1f MB above the opened document\n",
                name.c_str(), a > 0 ? f / a : 0.0, f, a, FIRST_RUNS, g - a, g, f - g, ROCKS, last.paths,
                last.paths ? static_cast<double>(last.pieces) / last.paths : 0.0, Median(memory));
}

// Computes repeated on one document, each from a document without results.
void BenchRepeated(const std::string& path)
{
    auto doc = std::make_unique<CTalusimDoc>();
    if (!doc->OnOpenDocument(path.c_str()))
        return;
    PrepareForBench(*doc);
    double whole = 1e30, quiet = 1e30, alone = 1e30;
    for (int round = 0; round < ROUNDS; ++round)
    {
        doc->ClearRockPaths();
        whole = std::min(whole, TimedCompute(*doc, TRUE));
        doc->ClearRockPaths();
        quiet = std::min(quiet, TimedCompute(*doc, FALSE));
        alone = std::min(alone, EngineAlone(*doc));
    }
    const auto ratio = [alone](double t) { return alone > 0 ? t / alone : 0.0; };
    std::printf("  compute again %.3f s, ratio %.2f (without progress %.3f s, ratio %.2f; best of %d)\n", whole,
                ratio(whole), quiet, ratio(quiet), ROUNDS);
}

// The medians of five first computes, one process each, on one document.
struct FirstMedians
{
    double first = 0, alone = 0, memory = 0, peak = 0, save = 0, size = 0, open = 0, committed = 0,
           resultsCommitted = 0;
    bool ok = false;
};

FirstMedians MeasureFirst(const std::string& path, int rocks)
{
    std::vector<double> first, alone, memory, peak, save, size, open, committed, resultsCommitted;
    for (int k = 0; k < FIRST_RUNS; ++k)
    {
        const FirstResult r = RunFirstCompute(path, rocks);
        if (!r.ok)
            return {};
        first.push_back(r.first);
        alone.push_back(r.alone);
        memory.push_back(r.memory);
        peak.push_back(r.peak);
        save.push_back(r.save);
        size.push_back(r.size);
        open.push_back(r.open);
        committed.push_back(r.committed);
        resultsCommitted.push_back(r.resultsCommitted);
    }
    return {Median(first), Median(alone),     Median(memory),    Median(peak),
            Median(save),  Median(size),      Median(open),      Median(committed),
            Median(resultsCommitted), true};
}

// The same twenty-segment slope and rocks with more and more horizontal
// analysis locations: the engine alone and the first compute should grow
// with the passages stored, not with the locations times the pieces; and the
// memory the system charges for the results (committed) with the passages
// too, not with the locations, which a few rocks show.
void BenchLocationSeries()
{
    std::printf("twenty-segment slope, by the number of rocks and analysis locations (medians of %d processes)\n",
                FIRST_RUNS);
    std::printf("  results MB: the working set the results took; committed MB: what the system charges for them\n"
                "  (PrivateUsage, or the private pages committed where the system reports none); process MB: the\n"
                "  whole process's charge after the first compute\n");
    std::printf("  %6s %9s %12s %14s %10s %12s %10s %9s %9s %9s %8s\n", "rocks", "locations", "engine alone",
                "first compute", "results MB", "committed MB", "process MB", "peak MiB", "save s", "saved MB",
                "open s");
    const std::pair<int, int> series[] = {{ROCKS, 51}, {ROCKS, 200}, {ROCKS, 1000}, {100, 51}, {100, 1000}};
    FirstMedians base;
    for (const auto& [rocks, locations] : series)
    {
        const std::string path = bench::TempPath("clastor-bench-locations.cla");
        std::unique_ptr<CTalusimDoc> doc(bench::BuildTwentySegmentDocument(rocks, locations));
        if (!doc->OnSaveDocument(path.c_str()))
        {
            std::printf("  %6d %9d: the document could not be saved\n", rocks, locations);
            continue;
        }
        const FirstMedians m = MeasureFirst(path, rocks);
        ::DeleteFileA(path.c_str());
        if (!m.ok)
        {
            std::printf("  %6d %9d: the first compute could not be measured\n", rocks, locations);
            continue;
        }
        if (rocks == ROCKS && locations == 51)
            base = m;
        std::printf("  %6d %9d %10.3f s %12.3f s %10.1f %12.1f %10.1f %9.1f %9.3f %9.1f %8.3f\n", rocks, locations,
                    m.alone, m.first, m.memory, m.resultsCommitted, m.committed, m.peak, m.save, m.size, m.open);
        if (rocks == ROCKS && locations != 51 && base.ok && base.alone > 0 && base.first > 0 && base.size > 0)
            std::printf("  %6s %9s over 51: engine alone %.2f, first compute %.2f, saved size %.2f\n", "", "",
                        m.alone / base.alone, m.first / base.first, m.size / base.size);
    }
}

void Bench(const std::string& name, const std::string& path)
{
    BenchFirst(name, path);
    BenchRepeated(path);
}
} // namespace

// Under Wine with its X11 driver managing windows and no window manager
// running (a bare X server), hiding a window with a caption waits two seconds
// for a window manager to confirm it: every first compute that shows the
// Working dialog then costs two seconds more, which no user meets on a
// desktop. Wine's per-program settings let this program leave its windows
// unmanaged whatever the prefix. Wine reads them when a process starts: they
// hold for the measuring processes this one starts.
// Elsewhere than under Wine nothing is changed.
void LeaveWindowsUnmanagedUnderWine()
{
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    if (ntdll == nullptr || ::GetProcAddress(ntdll, "wine_get_version") == nullptr)
        return;
    char exe[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const char* name = std::strrchr(exe, '\\');
    name = name != nullptr ? name + 1 : exe;
    const std::string key = std::string("Software\\Wine\\AppDefaults\\") + name + "\\X11 Driver";
    HKEY h = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        return;
    ::RegSetValueExA(h, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
    ::RegCloseKey(h);
}

// A valley of perfectly elastic ice (Rn = Rt = 1, no friction) with 51
// locations and a collector in its bottom, rocks let go high on its side at
// the given minimum velocity. In a valley 5 m deep and 20 m wide, with no
// minimum velocity, each runs to the engine's move cap; in one 5 m deep and
// 60 m wide, at the lowest minimum velocity, each rattles tens of thousands of
// times across the bottom before it rests.
std::unique_ptr<CTalusimDoc> ElasticValley(double width, double minimumVelocity, int rocks)
{
    std::unique_ptr<CTalusimDoc> doc(new CTalusimDoc);
    if (!doc->OnNewDocument())
        return doc;
    CTalusimSlopeType* m = doc->GetFirstMaterial();
    m->SetRnMean(1.0);
    m->SetRnStdDev(0.0);
    m->SetRtMean(1.0);
    m->SetRtStdDev(0.0);
    m->SetFrictionAngleMean(0.0);
    m->SetFrictionAngleStdDev(0.0);
    for (const auto& v : {std::make_pair(0.0, 5.0), std::make_pair(width / 2, 0.0), std::make_pair(width, 5.0)})
        doc->GetSlope()->AddVertexWithMaterial(v.first, v.second, m);
    auto* seeder = new CTalusimRaker;
    seeder->AddPoint(width / 10, 4.5);
    seeder->SetGroupId(GROUP_POINT_SEEDER);
    seeder->SetCategoryId(CAT_PLACED);
    seeder->SetMass(100.0, 0.0);
    seeder->SetVelocity(0.0, 0.0, 0.0, 0.0);
    seeder->SetAngularVelocity(0.0, 0.0);
    doc->GetDatabase()->AddEntity(seeder, false);
    auto* collector = new CTalusimBarrier;
    collector->SetPoints(width / 2, 0.0, width / 2, 6.0);
    collector->SetGroupId(GROUP_COLLECTOR);
    collector->SetCategoryId(CAT_PLACED);
    collector->SetSkipLengthCheck(true);
    doc->GetDatabase()->AddEntity(collector, false);
    doc->m_nRandomMode = RANDOM_FIXED;
    doc->m_bGenerateSlopeSamples = false;
    doc->m_bConsiderAngularVelocity = false;
    doc->m_dMinimumVelocity = minimumVelocity;
    doc->m_nLocations = 51;
    doc->SetRockCount(rocks);
    return doc;
}

// Passages at the location by the rocks first to last - 1.
long long PassagesOf(CTalusimDoc& doc, int location, int firstRock, int lastRock)
{
    std::unordered_map<const CTalusimRockPath*, int> rockOf;
    for (int r = 0; r < doc.GetRockPathCount(); ++r)
        rockOf[doc.GetRockPath(r)] = r;
    long long n = 0;
    const CDistributionSamples* d = doc.GetDistribution(location);
    for (int j = 0; j < d->GetCount(DIST_VELOCITY); ++j)
    {
        const auto it = rockOf.find(d->GetRockPath(j));
        n += it != rockOf.end() && it->second >= firstRock && it->second < lastRock ? 1 : 0;
    }
    return n;
}

// Rocks that never rest, or rest only after tens of thousands of bounces:
// the time and the results' memory per rock, and the passages of the valley's
// bottom location per rock from the first and the last tenth of the run. The
// process's peak is read from outside.
void ElasticRocks(double width, double minimumVelocity, int rocks)
{
    std::unique_ptr<CTalusimDoc> doc = ElasticValley(width, minimumVelocity, rocks);
    const double before = bench::CommittedMB();
    CRunSummary summary{};
    const auto start = std::chrono::steady_clock::now();
    doc->RunSimulation(FALSE, &summary);
    const double t = Seconds(std::chrono::steady_clock::now() - start);
    const double after = bench::CommittedMB();
    long pieces = 0;
    for (int r = 0; r < doc->GetRockPathCount(); ++r)
        pieces += doc->GetRockPath(r)->GetSegmentUpperBound() + 1;
    long passages = 0;
    for (int i = 0; i <= doc->GetLastDistributionIndex(); ++i)
        passages += doc->GetDistribution(i)->GetCount(DIST_VELOCITY);
    const int n = doc->GetRockPathCount();
    const int tenth = std::max(1, n / 10);
    std::printf("valley %g m wide, minimum velocity %g: %d rocks (%d time-outs), %.3f s, %.3f MB of results a "
                "rock; %ld pieces, %ld passages (%ld at the bottom)\n",
                width, minimumVelocity, n, summary.timeOuts, t / std::max(1, rocks),
                (after - before) / std::max(1, rocks), pieces, passages,
                static_cast<long>(doc->GetDistribution(25)->GetCount(DIST_VELOCITY)));
    std::printf("  passages at the bottom a rock: first tenth %.1f, last tenth %.1f\n",
                double(PassagesOf(*doc, 25, 0, tenth)) / tenth, double(PassagesOf(*doc, 25, n - tenth, n)) / tenth);
    for (CTalusimBarrier* line :
         CollectAs<CTalusimBarrier>(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_BARRIER, ID_ANY_GROUP))
        std::printf("  collector: %d hits kept, largest translational energy %g J, velocity %g m/s\n",
                    line->GetHitUpperBound(false) + 1,
                    line->GetGraphMaximum(CTalusimBarrier::kGraphTranslationalEnergy),
                    line->GetGraphMaximum(CTalusimBarrier::kGraphVelocity));
    const CString said = DescribeResultBounds(doc->GetResultBounds(), doc->GetSlope()->GetSlopeVertexCount(), true);
    std::printf("  said: %s\n", static_cast<LPCSTR>(said));
}

// Where the memory of a run goes: a survey profile computed through the
// document (no windows), then its pieces, passages and hits counted with the
// bytes each kind takes, and the process's memory before and after.
// --survey DEGREES SPACING VERTICES ROCKS [FRICTION MODE 0 to 2 [SLIDING
// VARIANT 2401 to 2404]]
void SurveyRun(double degrees, double spacing, int vertices, int rocks, int frictionMode, int variant)
{
    std::unique_ptr<CTalusimDoc> doc(bench::BuildSurveyProfileDocument(degrees, spacing, vertices, rocks));
    doc->m_nFrictionAngleMode = frictionMode;
    doc->m_nEngineVariant = variant;
    const double before = bench::PrivateMB();
    const double committedBefore = bench::CommittedMB();
    CRunSummary summary{};
    const auto start = std::chrono::steady_clock::now();
    doc->RunSimulation(FALSE, &summary);
    const double t = Seconds(std::chrono::steady_clock::now() - start);
    const double after = bench::PrivateMB();
    const double committed = bench::CommittedMB();
    long long pieces = 0, pieceBytes = 0, maxPieces = 0;
    for (int r = 0; r < doc->GetRockPathCount(); ++r)
    {
        const CTalusimRockPath* path = doc->GetRockPath(r);
        const int n = path->GetSegmentUpperBound() + 1;
        pieces += n;
        pieceBytes += static_cast<long long>(path->GetPieceBytes());
        maxPieces = std::max<long long>(maxPieces, n);
    }
    long long passages = 0;
    for (int i = 0; i <= doc->GetLastDistributionIndex(); ++i)
        passages += doc->GetDistribution(i)->GetCount(DIST_VELOCITY);
    const int paths = doc->GetRockPathCount();
    const double perRock = paths ? 1.0 / paths : 0.0;
    std::printf("survey %g deg, %g m, %d vertices, friction mode %d, variant %d: %d rocks in %.1f s, %d time-outs\n",
                degrees, spacing, vertices, frictionMode, variant, paths, t, summary.timeOuts);
    std::printf("  pieces %lld (%.1f a rock, most %lld), %.1f bytes a piece, %.1f MB; passages %lld (%.1f a rock), "
                "%.1f MB\n",
                pieces, pieces * perRock, maxPieces, pieces ? double(pieceBytes) / pieces : 0.0,
                pieceBytes / 1048576.0, passages, passages * perRock, passages * 48.0 / 1048576.0);
    std::printf("  memory: working set %.1f MB more, committed %.1f MB more (%.1f KB a rock), process %.1f MB, "
                "peak %.1f MiB\n",
                after - before, committed - committedBefore, (committed - committedBefore) * 1024.0 * perRock,
                committed, bench::PeakMB());
}

int main(int argc, char** argv)
{
    LeaveWindowsUnmanagedUnderWine();
    // A measuring process is the program itself, with its own application.
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--first")
        return FirstCompute(argc == 4 ? std::atoi(argv[3]) : ROCKS);
    if (argc == 3 && std::string(argv[1]) == "--open-compute")
        return OpenCompute();

    CBenchApp app;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
    AfxSetMessageBoxHook(&AnswerEveryBox);
    InstallDocumentFormats();
    // A main window, as the program has one, for the dialog to disable.
    CWnd main;
    main.Attach(::CreateWindowExA(0, "STATIC", "Clastor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, ::GetModuleHandleA(nullptr), nullptr));
    app.m_pMainWnd = &main;

    if (argc == 3 && std::string(argv[1]) == "--save")
    {
        // The built document, for measuring by hand.
        std::unique_ptr<CTalusimDoc> doc(bench::BuildBenchedSlopeDocument(ROCKS));
        const int rc = doc->OnSaveDocument(argv[2]) ? 0 : 1;
        app.m_pMainWnd = nullptr;
        ::DestroyWindow(main.Detach());
        return rc;
    }

    if (argc == 4 && std::string(argv[1]) == "--save-locations")
    {
        // The twenty-segment slope with the given number of locations, for measuring by hand.
        std::unique_ptr<CTalusimDoc> doc(bench::BuildTwentySegmentDocument(ROCKS, std::atoi(argv[2])));
        const int rc = doc->OnSaveDocument(argv[3]) ? 0 : 1;
        app.m_pMainWnd = nullptr;
        ::DestroyWindow(main.Detach());
        return rc;
    }

    if (argc == 6 && std::string(argv[1]) == "--save-survey")
    {
        // A survey profile without results, for the user's path (--first).
        std::unique_ptr<CTalusimDoc> doc(
            bench::BuildSurveyProfileDocument(std::atof(argv[2]), std::atof(argv[3]), std::atoi(argv[4]), ROCKS));
        const int rc = doc->OnSaveDocument(argv[5]) ? 0 : 1;
        app.m_pMainWnd = nullptr;
        ::DestroyWindow(main.Detach());
        return rc;
    }

    if (argc == 4 && std::string(argv[1]) == "--save-pit")
    {
        // The valley of rattling rocks without results, for looking at by hand.
        const int rc = ElasticValley(60.0, 0.001, std::atoi(argv[3]))->OnSaveDocument(argv[2]) ? 0 : 1;
        app.m_pMainWnd = nullptr;
        ::DestroyWindow(main.Detach());
        return rc;
    }

    if (argc == 3 && std::string(argv[1]) == "--cap")
    {
        ElasticRocks(20.0, 0.0, std::atoi(argv[2]));
        app.m_pMainWnd = nullptr;
        ::DestroyWindow(main.Detach());
        return 0;
    }

    if (argc == 3 && std::string(argv[1]) == "--pit")
    {
        ElasticRocks(60.0, 0.001, std::atoi(argv[2]));
        app.m_pMainWnd = nullptr;
        ::DestroyWindow(main.Detach());
        return 0;
    }

    if (argc >= 6 && argc <= 8 && std::string(argv[1]) == "--survey")
    {
        SurveyRun(std::atof(argv[2]), std::atof(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                  argc >= 7 ? std::atoi(argv[6]) : 0, argc >= 8 ? std::atoi(argv[7]) : 2401);
        app.m_pMainWnd = nullptr;
        ::DestroyWindow(main.Detach());
        return 0;
    }

    if (argc == 2 && std::string(argv[1]) == "--locations")
    {
        BenchLocationSeries();
        app.m_pMainWnd = nullptr;
        ::DestroyWindow(main.Detach());
        return 0;
    }

    std::vector<std::string> documents;
    for (int i = 1; i < argc; ++i)
        documents.push_back(argv[i]);
    if (documents.empty())
    {
        BenchLocationSeries();
        const std::string built = bench::TempPath("clastor-bench-benched-slope.cla");
        std::unique_ptr<CTalusimDoc> doc(bench::BuildBenchedSlopeDocument(ROCKS));
        if (doc->OnSaveDocument(built.c_str()))
            Bench("benched slope (built)", built);
        ::DeleteFileA(built.c_str());
        documents = ExampleDocuments();
    }
    for (const std::string& d : documents)
        Bench(d, d);

    app.m_pMainWnd = nullptr;
    ::DestroyWindow(main.Detach());
    return 0;
}

