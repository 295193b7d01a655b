// The report window in view beside the slope window while a compute runs.
// A run that samples the slope moves the document's vertices for every rock
// and puts them back at its end; the Working dialog meanwhile runs the
// program's idle work, at which a report that went out of date is rebuilt.
#include "WorkingDialogSupport.h"

#include <windows.h>

#include <string>

#include "framework/MessageBox.h"
#include "model/DocumentDependencies.h"
#include "model/TalusimDoc.h"
#include "model/TalusimRaker.h"
#include "model/TalusimSlope.h"
#include "model/TalusimSlopeType.h"
#include "ReportBesideSlope.h"
#include "res/resource.h"

// The report shows the slope as drawn before, during and after the run,
// never one of the run's samples: rebuilt mid-run it listed a sample's
// vertices as the slope's (and, on a finely surveyed slope, loaded the
// whole report twice, once for the sample and once to put it back).
TEST_F(WorkingDialogAtOnce, TheReportInViewNeverShowsTheSlopeAsARunSampledIt) {
    MessageBoxRecorder boxes;
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Idle();
    CMDIChildWnd* slopeChild = frame->MDIGetActive();
    auto* doc = slopeChild != nullptr ? dynamic_cast<CTalusimDoc*>(slopeChild->GetActiveDocument()) : nullptr;
    ASSERT_NE(doc, nullptr);
    CTalusimSlopeType* material = doc->GetFirstMaterial();
    for (int i = 0; i <= 8; ++i) doc->GetSlope()->AddVertexWithMaterial(10.0 * i, 60.0 - 7.5 * i, material);
    // Every vertex scattered in height by a standard deviation of 30 cm.
    for (int i = 0; i <= 8; ++i) {
        CPolyVertex v;
        doc->GetSlope()->GetSlopeVertex(v, i);
        v.auxB = 0.3;
        doc->GetSlope()->SetVertex(i, v);
    }
    doc->SetGenerateSlopeSamples(true);
    auto* seeder = new CTalusimRaker;
    seeder->AddPoint(1.0, 62.0);
    seeder->SetGroupId(GROUP_POINT_SEEDER);
    seeder->SetCategoryId(CAT_PLACED);
    doc->GetDatabase()->AddEntity(seeder, false);
    doc->SetRockCount(20);
    doc->SetModifiedFlag();

    CInfoViewer* viewer = OpenReportTiledBeside(frame, slopeChild, [] { Idle(); });
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->GetRichEdit().IsInView());
    const std::string drawn = TextOf(viewer->GetRichEdit());
    ASSERT_NE(drawn.find("Slope"), std::string::npos);

    frame->SendMessage(WM_COMMAND, ID_COMPUTE);
    // The run is over and its end not yet seen: the control still shows
    // what it showed while the run went on.
    EXPECT_EQ(TextOf(viewer->GetRichEdit()), drawn);
    Idle();
    EXPECT_TRUE(viewer->IsReportCurrent());
    EXPECT_EQ(TextOf(viewer->GetRichEdit()), drawn);
    EXPECT_GT(doc->GetRockPathCount(), 0);

    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    Idle();
}
