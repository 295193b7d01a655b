// Throw Discs at scale: the cliff example (examples/cliff-and-talus.cla, one
// point seeder, independent discs, 4 s each) thrown with a given number of
// rocks, saved, and opened again. For each it prints the time, the memory the
// process took from the system (private bytes, sampled), the states kept for
// the player and the size of the saved file.
//
// Usage:
//   bench_discs ROCKS                        throw, save, open (in one process)
//   bench_discs throw ROCKS FILE [DOCUMENT]  throw and save to FILE
//   bench_discs open FILE                    open FILE only
//   bench_discs estimate ROCKS [DOCUMENT]    what the run is estimated to take, without throwing
// The others let a whole-process timer measure each on its own. DOCUMENT
// replaces the cliff example; "dependent" before ROCKS throws dependent discs
// ("bench_discs throw dependent 30 FILE"). The question before a long run is
// printed and answered Yes.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "discs/DiscEnt.h"
#include "dem/DiscRunContext.h"
#include "discs/DiscServices.h"
#include "discs/ThrowCost.h"
#include "discs/ThrowDiscs.h"
#include "../support/PeakMemory.h"
#include "formats/DocumentFormats.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "model/DocumentDependencies.h"

namespace {

using bench::CPeakMemory;
using bench::FileSize;
using bench::MB;

class CBenchApp : public CWinApp
{
public:
    CBenchApp() : CWinApp("Clastor Disc Bench") {}
};

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The processor time the process has taken so far: on a busy machine the
// wall time of a run says more about the others than about it.
double ProcessorSeconds()
{
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& f) {
        return (static_cast<double>(f.dwHighDateTime) * 4294967296.0 + f.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

void PrintResults(const char* what, CTalusimDoc& doc)
{
    auto* results = dynamic_cast<CDiscEnt*>(doc.GetDiscEntity());
    int pieces = 0;
    for (auto* p : CollectAs<CTalusimRockPath>(*doc.GetDatabase(), ID_ANY_CATEGORY, KIND_ROCK_PATH, ID_ANY_GROUP))
        pieces += p->GetSegmentUpperBound() + 1;
    std::printf("%s  %d tracks, %zu states, %d frames of %.5f s, %d end points, %.1f pieces a path\n", what,
                results ? results->GetTrackCount() - 1 : 0, results ? results->GetStateCount() : 0,
                doc.GetDiscParameters().GetFrameCount(), results ? results->GetFrameSeconds() : 0.0,
                doc.GetEndPointCount(), doc.GetRockPathCount() ? double(pieces) / doc.GetRockPathCount() : 0.0);
}

struct Run {
    int rocks = 100;
    bool independent = true;
    std::string document = CLASTOR_SOURCE_DIR "/examples/cliff-and-talus.cla";
};

std::unique_ptr<CTalusimDoc> OpenRun(const Run& run)
{
    auto doc = std::make_unique<CTalusimDoc>();
    if (!doc->OnOpenDocument(run.document.c_str())) {
        std::printf("%s could not be opened\n", run.document.c_str());
        return nullptr;
    }
    doc->m_nRandomMode = RANDOM_FIXED;
    doc->SetRockCount(run.rocks);
    doc->GetDiscParameters().SetIndependent(run.independent);
    return doc;
}

bool Estimate(const Run& run)
{
    auto doc = OpenRun(run);
    if (!doc)
        return false;
    const std::string folder = CreateDiscRunFolder();
    const auto t0 = std::chrono::steady_clock::now();
    CThrowCost cost;
    const bool told = EstimateThrowCost(*doc, folder, cost);
    const double t = Seconds(std::chrono::steady_clock::now() - t0);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::printf("estimate %d %s rocks: %s%.1f s, %.0f steps (first %.0f of %g s, last %.0f of %g s), %d leaving; "
                "told in %.2f s\n",
                run.rocks, run.independent ? "independent" : "dependent", told ? "" : "NOT TOLD ", cost.seconds,
                cost.totalSteps, cost.firstSteps, cost.firstStep, cost.lastSteps, cost.lastStep, cost.leavers, t);
    return told;
}

bool ThrowAndSave(const Run& run, const std::string& path)
{
    CPeakMemory memory;
    const int rocks = run.rocks;
    auto doc = OpenRun(run);
    if (!doc)
        return false;
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = ProcessorSeconds();
    std::string error;
    const bool thrown = ThrowDiscs(doc.get(), &error);
    const double t = Seconds(std::chrono::steady_clock::now() - t0);
    const double cpu = ProcessorSeconds() - cpu0;
    std::printf("throw    %d rocks %s%s %.1f s (processor %.1f s), peak %.1f MB so far\n", rocks,
                thrown ? "" : "FAILED: ", error.c_str(), t, cpu, (memory.Stop(), memory.PeakMB()));
    if (!thrown)
        return false;
    PrintResults("results", *doc);
    CPeakMemory saving;
    const auto t1 = std::chrono::steady_clock::now();
    const BOOL saved = doc->OnSaveDocument(path.c_str());
    const double ts = Seconds(std::chrono::steady_clock::now() - t1);
    saving.Stop();
    std::printf("save     %s %.1f s, %.1f MB, peak %.1f MB\n", saved ? "" : "FAILED", ts, FileSize(path) / MB,
                std::max(memory.PeakMB(), saving.PeakMB()));
    return saved != FALSE;
}

bool Open(const std::string& path)
{
    CPeakMemory memory;
    const auto t0 = std::chrono::steady_clock::now();
    auto doc = std::make_unique<CTalusimDoc>();
    const BOOL opened = doc->OnOpenDocument(path.c_str());
    const double t = Seconds(std::chrono::steady_clock::now() - t0);
    memory.Stop();
    std::printf("open     %s %.1f s, %.1f MB, peak %.1f MB\n", opened ? "" : "FAILED", t, FileSize(path) / MB,
                memory.PeakMB());
    if (opened)
        PrintResults("opened ", *doc);
    return opened != FALSE;
}

std::string TemporaryPath()
{
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "clastor-disc-bench.cla";
}

// The question before a long run is answered Yes: the bench measures the run.
int AnswerYes(LPCSTR text, UINT type)
{
    std::printf("  (message: %s)\n", text);
    return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

// "[dependent] ROCKS" from the arguments at `at`; `at` ends past them.
Run ReadRun(int argc, char** argv, int& at)
{
    Run run;
    if (at < argc && std::string(argv[at]) == "dependent") {
        run.independent = false;
        ++at;
    }
    if (at < argc)
        run.rocks = std::max(1, std::atoi(argv[at++]));
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    CBenchApp app;
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
    AfxSetMessageBoxHook(&AnswerYes);
    InstallDocumentFormats();
    InstallDiscServices();

    const std::string mode = argc > 1 ? argv[1] : "100";
    bool ok = true;
    int at = 2;
    if (mode == "throw" && argc > 3) {
        Run run = ReadRun(argc, argv, at);
        if (at + 1 < argc)
            run.document = argv[at + 1];
        ok = at < argc && ThrowAndSave(run, argv[at]);
    } else if (mode == "estimate" && argc > 2) {
        Run run = ReadRun(argc, argv, at);
        if (at < argc)
            run.document = argv[at];
        ok = Estimate(run);
    } else if (mode == "open" && argc > 2) {
        ok = Open(argv[2]);
    } else {
        const std::string path = TemporaryPath();
        at = 1;
        ok = ThrowAndSave(ReadRun(argc, argv, at), path) && Open(path);
        ::DeleteFileA(path.c_str());
    }
    return ok ? 0 : 1;
}
