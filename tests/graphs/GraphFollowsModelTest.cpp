// Graph windows follow the model they show: a distribution graph open across a
// slope edit and a new run, or across a run with fewer locations, shows the
// new run's records; the model's requests to close graph windows reach the
// windows of their own document only; deleting several barriers closes every
// one of their graph windows.
#include "GraphWindowSupport.h"

#include <algorithm>

#include "graphs/GraphChart.h"
#include "model/InteractionModes.h"
#include "model/TalusimSlope.h"
#include "res/resource.h"
#include "support/DocumentFormatsInstalled.h"
#include "tools/DrawingToolServices.h"
#include "tools/Measure.h"
#include "tools/ToolFactory.h"

namespace {

// A dialog of the document's answered as the user would, for as long as it lives.
template <class Answers>
struct Answering : Answers {
    Answering() { previous = InstallSlopeViewServices(this); }
    ~Answering() override { InstallSlopeViewServices(previous); }
    CSlopeViewServices* previous = nullptr;
};

// The Slope Editor: the ground at x = 30 raised by 4 and the slope's right end
// taken from x = 60 to 80 (the vertices (30, 8) and (60, 0) of MakeSlope).
struct SlopeEdit : CSlopeViewServices {
    INT_PTR RunSlopeEditor(CSlopeEditorData& data) override
    {
        data.slope->SetSlopeVertex(3, 30.0, 12.0);
        data.slope->SetSlopeVertex(4, 80.0, 0.0);
        return IDOK;
    }
};

// Project Settings: two divisions, three locations.
struct ThreeLocations : CSlopeViewServices {
    INT_PTR RunProjectSettings(CProjectSettingsData& data) override
    {
        data.divisions = 2;
        return IDOK;
    }
};

bool ShowsNoData(CView* view)
{
    const std::vector<std::string> texts = DrawnTexts(view);
    return std::find(texts.begin(), texts.end(), "No Data Available") != texts.end();
}

class DistributionFollowsTest : public GraphWindowTest
{
protected:
    // A run of the small document and a distribution graph of it, 600 by 400
    // pixels, its location moved on from the middle one by Pan Right `steps` times.
    CTalusimOlectraView* RunAndShow(int kind, int steps)
    {
        MakeSlope();
        Compute();
        CTalusimOlectraView* view = Open(kind);
        if (view == nullptr)
            return nullptr;
        SizeClient(view, 600, 400);
        for (int i = 0; i < steps; ++i)
            view->SendMessage(WM_COMMAND, ID_VIEW_PAN_RIGHT);
        return view;
    }

    // A command of the document's whose dialog answers as `Answers` says.
    template <class Answers>
    void Answered(UINT command)
    {
        Answering<Answers> answers;
        mainFrame->SendMessage(WM_COMMAND, command);
        Idle();
    }
};

} // namespace

TEST_F(DistributionFollowsTest, ADistributionFollowsASlopeEditAndTheNextRun)
{
    CTalusimOlectraView* view = RunAndShow(2901, 1);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(WindowText(view), "Bounce Height Distribution at x=45.000");

    Answered<SlopeEdit>(ID_SLOPE_EDITOR);
    ASSERT_EQ(doc->GetSlope()->GetVertexPoint(4).x, 80.0);
    // The results went with the old slope: no location, no data.
    EXPECT_FALSE(view->HasData());
    EXPECT_TRUE(ShowsNoData(view));
    EXPECT_EQ(WindowText(view), "Bounce Height Distribution");

    Compute();
    // The same place among the new run's five locations, now over [0, 80].
    const GraphState& g = view->GetGraphState();
    ASSERT_EQ(g.location.index, 3);
    const CLocationEnvelope& here = doc->GetLocationMaxima(3);
    ASSERT_EQ(here.GetLocation(), 60.0);
    EXPECT_EQ(WindowText(view), "Bounce Height Distribution at x=60.000");
    EXPECT_NEAR(here.GetSlopeHeight(), 4.8, 1e-12);    // 4 at x = 45 on the old slope

    // Every value is a sample's height above the ground as it is now, in the
    // bars, on the axis, and in what Copy Raw Data gives.
    const CDistributionSamples* samples = doc->GetDistribution(3);
    ASSERT_NE(samples, nullptr);
    const int count = samples->GetCount(2901);
    ASSERT_GT(count, 0);
    ASSERT_EQ(g.raw.GetCount(), count);
    std::string expected = std::string(WindowText(view)) + "\nNumber\tHeight Above Slope [m]\n";
    for (int j = 0; j < count; ++j) {
        const double above = samples->GetValue(j, 2901) - here.GetSlopeHeight();
        EXPECT_EQ(g.raw.GetValue(j), above) << j;
        expected += Printf("%d\t%g\n", j + 1, above);
    }
    EXPECT_EQ(CopyRawData(view), expected);
    EXPECT_EQ(SeriesTotal(g.series), count);
    EXPECT_LE(g.raw.GetMaximum(), view->GetChartSettings().computedXMax);

    // The marker line stands at x = 60 of the slope panel's [0, 80].
    int left = 0, right = 0;
    GetPlotAreaColumns(view->GetChart(), 600, left, right);
    EXPECT_NEAR(MarkerLineColumn(view, 600, 400).first, left + 0.75 * (right - left), 2);
}

TEST_F(DistributionFollowsTest, ADistributionFollowsARunWithFewerLocations)
{
    CTalusimOlectraView* view = RunAndShow(2905, 2);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(WindowText(view), "Translational Velocity Distribution at x=60.000");

    Answered<ThreeLocations>(ID_PROJECT_SETTINGS);
    ASSERT_EQ(doc->m_nLocations, 3);
    Compute();
    ASSERT_EQ(doc->GetLastDistributionIndex(), 2);

    // Location 4 is gone: the one nearest its x shows, and Pan moves on from it.
    const GraphState& g = view->GetGraphState();
    for (const auto& [index, title] : {std::pair{2, "Translational Velocity Distribution at x=60.000"},
                                       std::pair{1, "Translational Velocity Distribution at x=30.000"}}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(g.location.index, index);
        EXPECT_EQ(WindowText(view), title);
        EXPECT_TRUE(view->HasData());
        EXPECT_FALSE(ShowsNoData(view));
        EXPECT_EQ(g.raw.GetCount(), doc->GetDistribution(index)->GetCount(2905));
        view->SendMessage(WM_COMMAND, ID_VIEW_PAN_LEFT);
    }
}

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
