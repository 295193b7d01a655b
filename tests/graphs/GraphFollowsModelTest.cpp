// Graph windows follow the model they show: the model's requests to close
// graph windows reach the windows of their own document only.
#include "GraphWindowSupport.h"

#include "model/TalusimSlope.h"
#include "support/DocumentFormatsInstalled.h"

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
