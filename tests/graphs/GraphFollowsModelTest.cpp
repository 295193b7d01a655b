// Graph windows follow the model they show: the model's requests to close
// graph windows reach the windows of their own document only; deleting
// several barriers closes every one of their graph windows.
#include "GraphWindowSupport.h"

#include "model/InteractionModes.h"
#include "model/TalusimSlope.h"
#include "res/resource.h"
#include "support/DocumentFormatsInstalled.h"
#include "tools/DrawingToolServices.h"
#include "tools/Measure.h"
#include "tools/ToolFactory.h"

TEST_F(GraphWindowTest, ASlopeFileOpenedBesideClosesNoneOfTheOtherDocumentsGraphs)
{
    MakeSlope();
    Compute();
    for (int kind : {2901, 2940, 2943})
        ASSERT_NE(Open(kind), nullptr);
    ASSERT_TRUE(doc->IsModified());    // kept open beside the file opened

    MessageBoxRecorder boxes;
    CDocument* opened = app->OpenDocumentFile(CLASTOR_TEST_DATA "/crsp/three-cells-metric.csp");
    Idle();
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened, doc);
    // The file's slope replaced the new document's own (and closed its whole-run graphs, of which it has none).
    EXPECT_EQ(static_cast<CTalusimDoc*>(opened)->GetSlope()->GetVertexCount(), 4);
    const std::vector<CTalusimOlectraView*> views = GraphViews();
    ASSERT_EQ(views.size(), 3u);
    for (CTalusimOlectraView* v : views)
        EXPECT_TRUE(v->HasData()) << v->GetGraphKind();
}

TEST_F(GraphWindowTest, DeletingSeveralBarriersClosesEveryOneOfTheirGraphWindows)
{
    MakeSlope();
    for (double x : {20.0, 30.0, 40.0}) {
        auto* b = new CTalusimBarrier;
        b->SetPoints(x, 30, x, 20);
        b->SetGroupId(GROUP_BARRIER);
        b->SetCategoryId(CAT_PLACED);
        doc->GetDatabase()->AddEntity(b, false);
        CTalusimOlectraView* view = Open(3140, b);
        ASSERT_NE(view, nullptr);
        // A drawing of the window's own, which goes when the window closes: a
        // picture behind the slope, which the drawing keeps before the barriers.
        CMeasure* picture = CreateToolOfType(TOOL_IMAGE);
        picture->AddPoint(x, 10);
        picture->AddPoint(x + 5, 15);
        picture->SetImageBehindGeometry(true);
        picture->SetOwnerView(view);
        doc->GetDatabase()->AddEntity(picture, false);
    }
    ASSERT_EQ(GraphViews().size(), 3u);

    // Delete Barriers in the slope window, every barrier selected, Enter.
    SlopeWindow slope(doc);
    ASSERT_NE(slope.view, nullptr);
    MessageBoxRecorder boxes;
    slope.view->SendMessage(WM_COMMAND, ID_DELETE_BARRIER);
    ASSERT_EQ(doc->GetMode(), MODE_DELETE_BARRIERS);
    slope.view->SendMessage(WM_CHAR, '*', 0);
    ASSERT_EQ(doc->GetDatabase()->CountInSet(SET_SELECTION), 3);
    slope.view->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    Idle();

    EXPECT_TRUE(CollectEntities(*doc->GetDatabase(), CAT_PLACED, KIND_BARRIER, GROUP_BARRIER).empty());
    EXPECT_TRUE(GraphViews().empty());
    EXPECT_TRUE(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, kToolKindId, ID_ANY_GROUP).empty());
}
