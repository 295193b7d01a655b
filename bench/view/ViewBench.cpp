// Slope view drawing speed with 10,000 rock paths: the first paint, a repaint
// after a zoom, and mouse moves (which must not redraw the database: the back
// buffer and the entities' own invalidation rectangles do the work).
// --survey VERTICES: the same for 10,000 rocks computed on a survey profile
// of that many vertices a metre apart (two pieces a rock a metre).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/Frame.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "model/DocumentDependencies.h"

#include "geometry/ViewContext.h"
#include "model/InteractionModes.h"
#include "view/TalusimView.h"
#include "../support/BenchDocuments.h"

namespace {

// The application object, constructed during static initialisation before main runs.
class CBenchApp : public CWinApp
{
public:
    CBenchApp() : CWinApp("Clastor view bench") {}
};
CBenchApp theApp;

// Seconds from since to now. bench::Seconds takes a duration instead.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Dispatches every message already queued and returns as soon as the queue is empty; it never
// waits for new ones.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Declared here because main, which comes before it, hands its document to it.
int Paint(CTalusimDoc* doc, int paths);

// Prints each message box's text and answers OK at once, so the run never stops for a box.
int AnswerEveryBox(LPCSTR text, UINT)
{
    std::printf("  (message: %s)\n", text);
    return IDOK;
}

}  // namespace

int main(int argc, char** argv)
{
    AfxSetMessageBoxHook(&AnswerEveryBox);
    if (argc == 3 && std::string(argv[1]) == "--survey") {
        // A 37-degree profile with argv[2] vertices 1 m apart and 10,000 rocks. atoi gives 0 for
        // text that is not a number.
        std::unique_ptr<CTalusimDoc> survey(bench::BuildSurveyProfileDocument(37.0, 1.0, std::atoi(argv[2]), 10000));
        // Paint deletes the document itself after closing the frame, so the framework must not
        // delete it too.
        survey->m_bAutoDelete = FALSE;
        auto t = std::chrono::steady_clock::now();
        survey->RunSimulation(FALSE);
        std::printf("computed %d rocks: %.3f s\n", survey->GetRockPathCount(), Seconds(t));
        return Paint(survey.release(), survey->GetRockPathCount());
    }
    auto* doc = new CTalusimDoc;
    doc->m_bAutoDelete = FALSE;
    if (!doc->OnNewDocument())
        return 1;
    doc->SetMode(MODE_DEFINE_SLOPE);
    // The slope starts at (0, 100) and drops 4.5 m per 10 m, plus up to 2 m from i % 3. Vertex 20
    // is at (200, 12), then the slope ends at (210, 10).
    doc->TrackSlopeVertex(0, 100);
    for (int i = 1; i <= 20; ++i)
        doc->AppendSlopeVertex(i * 10.0, 100.0 - i * 4.5 + (i % 3));
    doc->AppendSlopeVertex(210, 10);
    doc->SetMode(MODE_IDLE);

    const int paths = 10000;
    CREGDatabase* db = doc->GetDatabase();
    // The paths are built as straight segments and added straight to the database; no simulation
    // runs for them.
    for (int p = 0; p < paths; ++p) {
        auto* path = new CTalusimRockPath;
        // Starts are spread over x = 1 to 5.8 by p % 97, one metre above the first vertex. Each
        // segment moves 9.5 to 10.1 m right and 4.4 to 4.6 m down, so p = 0 ends at (191, 11).
        double x = 1.0 + (p % 97) * 0.05, y = 101.0;
        for (int s = 0; s < 20; ++s) {
            const double nx = x + 9.5 + (p % 7) * 0.1, ny = y - 4.4 - ((p + s) % 5) * 0.05;
            path->AddStraightSegment(x, y, nx, ny, 0.1, 9.81);
            x = nx;
            y = ny;
        }
        db->AddEntity(path, false);
    }
    return Paint(doc, paths);
}

namespace {
int Paint(CTalusimDoc* doc, int paths)
{
    CCreateContext context;
    // The context makes the frame create a CTalusimView on doc as its client.
    context.m_pNewViewClass = RUNTIME_CLASS(CTalusimView);
    context.m_pCurrentDoc = doc;
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, "Slope", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr, nullptr, 0, &context))
        return 1;
    frame->InitialUpdateFrame(doc, TRUE);
    auto* view = dynamic_cast<CTalusimView*>(frame->GetActiveView());
    if (view == nullptr)
        return 1;
    // Lets creation and the initial paint finish, so they are not counted in the first-paint time.
    Pump();

    auto t = std::chrono::steady_clock::now();
    // Invalidating and then calling UpdateWindow paints synchronously, so the measured time is the
    // whole paint.
    view->Invalidate(TRUE);
    view->UpdateWindow();
    std::printf("first paint, %d rock paths: %.3f s\n", paths, Seconds(t));

    t = std::chrono::steady_clock::now();
    const int zooms = 5;
    for (int i = 0; i < zooms; ++i) {
        view->OnZoomIn();
        view->UpdateWindow();
    }
    std::printf("repaint after a zoom: %.3f s each\n", Seconds(t) / zooms);

    t = std::chrono::steady_clock::now();
    const int moves = 200;
    for (int i = 0; i < moves; ++i) {
        // SendMessage handles each move at once. x runs from 100 to 697 in steps of 3 and y cycles
        // from 300 to 339; UpdateWindow then paints only what the move invalidated.
        view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100 + i * 3, 300 + (i % 40)));
        view->UpdateWindow();
    }
    std::printf("mouse move with repaint: %.3f ms each\n", Seconds(t) * 1000.0 / moves);

    // The window is destroyed first, so that no view still refers to the document when it is
    // deleted.
    frame->DestroyWindow();
    delete doc;
    return 0;
}
}  // namespace
