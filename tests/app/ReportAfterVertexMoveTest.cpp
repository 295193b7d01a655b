// The report window in view beside the slope window while vertices of the
// slope are moved with Move Vertices: picked, a base point, a target point.
#include "ShellFixture.h"

#include <windows.h>

#include <string>

#include "framework/MessageBox.h"
#include "model/DocumentDependencies.h"
#include "model/InteractionModes.h"
#include "model/TalusimDoc.h"
#include "model/TalusimSlope.h"
#include "model/TalusimSlopeType.h"
#include "ReportBesideSlope.h"
#include "res/resource.h"

// A vertex placed by its target click is in the report afterwards: the move
// marks the report when it begins, and its end must do so again.
TEST_F(ShellTest, AVertexMovedWithMoveVerticesIsInTheReport) {
    MessageBoxRecorder boxes;
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Idle();
    CMDIChildWnd* slopeChild = frame->MDIGetActive();
    auto* doc = slopeChild != nullptr ? dynamic_cast<CTalusimDoc*>(slopeChild->GetActiveDocument()) : nullptr;
    ASSERT_NE(doc, nullptr);
    CTalusimSlope* slope = doc->GetSlope();
    for (int i = 0; i <= 4; ++i) slope->AddVertexWithMaterial(10.0 * i, 40.0 - 10.0 * i, doc->GetFirstMaterial());
    slope->Show();
    doc->SetModifiedFlag();
    CInfoViewer* viewer = OpenReportTiledBeside(frame, slopeChild, [] { Idle(); });
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->GetRichEdit().IsInView());
    ASSERT_EQ(TextOf(viewer->GetRichEdit()).find("Y mean=23.5"), std::string::npos);

    // As the slope window takes them: Move Vertices, vertex 2 (20, 20)
    // picked, the base point on it and the target 3.5 m higher.
    doc->BeginMoveVertices();
    Idle();
    slope->MarkVerticesInRect(16, 21.0, 19.0, 19.0, 21.0);
    doc->SetMode(MODE_MOVE_VERTICES_BASE);
    doc->SetVertexMoveBasePoint(20.0, 20.0);
    doc->BackupSlopeVertices();
    doc->SetMode(MODE_MOVE_VERTICES_TARGET);
    Idle();
    doc->SetVertexMoveTargetPoint(20.0, 23.5);
    slope->RestoreVertices();
    ASSERT_TRUE(doc->StepMoveVertices());
    doc->SetMode(MODE_IDLE);
    Idle();
    EXPECT_EQ(slope->GetVertexPoint(2).y, 23.5);
    EXPECT_NE(TextOf(viewer->GetRichEdit()).find("Y mean=23.5"), std::string::npos) << TextOf(viewer->GetRichEdit());

    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    Idle();
}
