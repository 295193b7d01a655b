// A run sees only what the user placed. Whatever editing mode was entered and
// left (every add mode, each move with its base point taken, a delete, the
// editors cancelled, a save or a close in the middle), the document computed
// with the fixed seed gives the results, byte for byte, of the same document
// saved and opened again; and where nothing was placed, the results of the
// document before the mode was entered.
#include "tests/view/SlopeViewTestSupport.h"
#include "tests/support/DocumentFormatsInstalled.h"

#include <fstream>
#include <functional>
#include <iterator>

#include "formats/DxfExportSelection.h"
#include "model/InteractionModes.h"
#include "model/SlopeViewServices.h"

namespace {

std::string TempPath(const std::string& name)
{
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "clastor-placed-" + name;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Define Initial Conditions answered with OK and a seeder's values; every
// other editor is cancelled, as the services do by default.
struct SeederConditions : CSlopeViewServices {
    SeederConditions() { previous = InstallSlopeViewServices(this); }
    ~SeederConditions() override { InstallSlopeViewServices(previous); }
    INT_PTR RunInitialConditions(CInitialConditionsData& d) override
    {
        d.massMean = 500.0;
        d.massStdDev = 50.0;
        d.vxMean = 1.5;
        d.vxStdDev = 0.3;
        d.radiusMean = 0.4;
        d.radiusStdDev = 0.05;
        return IDOK;
    }
    CSlopeViewServices* previous = nullptr;
};

}  // namespace

class PlacedModelTest;

struct EditingEpisode {
    const char* name;
    bool withBarrier;  // a placed barrier in the scene (modes that would ask to delete it go without)
    bool placesSomething;
    std::function<void(PlacedModelTest&)> run;
};

// Failures name the episode.
void PrintTo(const EditingEpisode& episode, std::ostream* os) { *os << episode.name; }

class PlacedModelTest : public SlopeViewTest, public ::testing::WithParamInterface<EditingEpisode>
{
public:
    // The episodes drive the window as a user does.
    using SlopeViewTest::Click;
    using SlopeViewTest::doc;
    using SlopeViewTest::Drag;
    using SlopeViewTest::Key;
    using SlopeViewTest::Move;

    // A slope (2, 40), (30, 20), (60, 18), (100, 18); a point seeder at (16, 50);
    // a barrier standing on the slope at x = 45; a collector at x = 80.
    void BuildScene(bool withBarrier)
    {
        SeederConditions conditions;
        DrawSlope({{20, 400}, {300, 600}, {600, 620}, {1000, 620}});
        doc->SetMode(MODE_ADD_POINT_SEEDER);
        Click(160, 300);
        if (withBarrier) {
            doc->OnAddBarrier();
            Click(450, 610);
            Click(450, 570);
        }
        doc->OnAddDataCollector();
        Click(800, 500);
        Click(800, 640);
        doc->SetMode(MODE_IDLE);
        doc->m_nRandomMode = RANDOM_FIXED;
        doc->SetRockCount(40);
    }

    // Computes the document as it stands and returns the bytes it saves as.
    static std::string ComputedBytes(CTalusimDoc& d, const std::string& name)
    {
        d.ClearResults();
        EXPECT_TRUE(d.RunSimulation(FALSE));
        const std::string path = TempPath(name);
        EXPECT_TRUE(d.OnSaveDocument(path.c_str()));
        std::string bytes = ReadBytes(path);
        ::DeleteFileA(path.c_str());
        return bytes;
    }

    // Opens a saved document afresh and computes it.
    static std::string ReopenedBytes(const std::string& path, const std::string& name)
    {
        CTalusimDoc reopened;
        if (!reopened.OnOpenDocument(path.c_str())) {
            ADD_FAILURE() << "could not open " << path;
            return {};
        }
        return ComputedBytes(reopened, name);
    }

    // Ctrl+S in the middle of a mode, the document named already.
    void SaveNow()
    {
        midSave = TempPath("middle.cla");
        doc->SetPathName(midSave.c_str(), FALSE);
        doc->SetModifiedFlag();
        EXPECT_TRUE(doc->DoFileSave());
    }
    // Ctrl+F4 in the middle of a mode, and Yes to "Save changes?".
    void CloseNow()
    {
        midSave = TempPath("closed.cla");
        doc->SetPathName(midSave.c_str(), FALSE);
        doc->SetModifiedFlag();
        EXPECT_TRUE(doc->SaveModified());
    }

    std::string midSave;
};

TEST_P(PlacedModelTest, ComputedAsSavedAndReopened)
{
    YesAnswers answers;
    SeederConditions conditions;
    const EditingEpisode& episode = GetParam();
    BuildScene(episode.withBarrier);
    const std::string before = ComputedBytes(*doc, "before.cla");
    ASSERT_FALSE(before.empty());

    episode.run(*this);
    Key(VK_ESCAPE);
    doc->SetMode(MODE_IDLE);

    const std::string after = ComputedBytes(*doc, "after.cla");
    const std::string saved = TempPath("saved.cla");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    EXPECT_TRUE(after == ReopenedBytes(saved, "reopened.cla")) << "computed after the mode differs from reopened";
    ::DeleteFileA(saved.c_str());
    if (!episode.placesSomething) {
        EXPECT_TRUE(after == before) << "a mode that placed nothing changed the results";
    }
    if (!midSave.empty()) {
        // What the save in the middle wrote is what the user had placed then.
        EXPECT_TRUE(after == ReopenedBytes(midSave, "middle-reopened.cla"))
            << "the save in the middle of the mode wrote something not placed";
        ::DeleteFileA(midSave.c_str());
    }
}

namespace {

using T = PlacedModelTest;

const EditingEpisode kEpisodes[] = {
    {"AddBarrierLeftWithEscape", true, false, [](T& t) {
         t.doc->OnAddBarrier();
         t.Move(350, 580);
     }},
    {"AddBarrierPlacedThenNextLeft", true, true, [](T& t) {
         t.doc->OnAddBarrier();
         t.Click(350, 605);
         t.Click(350, 560);
         t.Move(380, 590);
     }},
    // The first end of a barrier puts a vertex into the slope where it stands:
    // that vertex is placed, and stays when the barrier is not.
    {"AddBarrierFirstEndThenSave", true, true, [](T& t) {
         t.doc->OnAddBarrier();
         t.Click(350, 605);
         t.Move(350, 560);
         t.SaveNow();
     }},
    {"AddCollectorFirstEndThenSave", true, false, [](T& t) {
         t.doc->OnAddDataCollector();
         t.Click(700, 500);
         t.Move(700, 640);
         t.SaveNow();
     }},
    {"AddCollectorThenClose", true, false, [](T& t) {
         t.doc->OnAddDataCollector();
         t.Move(650, 500);
         t.CloseNow();
     }},
    {"AddLineSeederLeftWithEscape", true, false, [](T& t) {
         t.doc->OnAddLineSeeder();
         t.Move(200, 300);
     }},
    {"AddLineSeederTwoVerticesThenSave", true, false, [](T& t) {
         t.doc->OnAddLineSeeder();
         t.Click(200, 300);
         t.Click(260, 300);
         t.Move(300, 320);
         t.SaveNow();
     }},
    {"AddPointSeederLeftWithEscape", true, false, [](T& t) {
         t.doc->SetMode(MODE_ADD_POINT_SEEDER);
         t.Move(250, 300);
     }},
    {"DefineSlopeThenSave", false, false, [](T& t) {
         t.doc->BeginDefineSlope();
         t.Move(1100, 640);
         t.SaveNow();
     }},
    {"MoveVerticesBaseTakenThenSave", false, false, [](T& t) {
         t.doc->BeginMoveVertices();
         t.Drag(590, 610, 610, 630);
         t.Key(VK_RETURN);
         t.Click(600, 620);
         t.Move(600, 500);
         t.SaveNow();
     }},
    {"MoveVerticesBaseTakenThenClose", false, false, [](T& t) {
         t.doc->BeginMoveVertices();
         t.Drag(590, 610, 610, 630);
         t.Key(VK_RETURN);
         t.Click(600, 620);
         t.Move(620, 480);
         t.CloseNow();
     }},
    {"MoveCollectorsBaseTakenThenSave", true, false, [](T& t) {
         t.doc->SetMode(MODE_MOVE_COLLECTORS_SELECT);
         t.Click(800, 560);
         t.Key(VK_RETURN);
         t.Click(800, 560);
         t.Move(700, 560);
         t.SaveNow();
     }},
    {"MoveBarrierEndThenSave", true, false, [](T& t) {
         t.doc->SetMode(MODE_MOVE_BARRIER_SELECT);
         t.Click(450, 590);
         t.Move(480, 560);
         t.SaveNow();
     }},
    {"DeleteBarriersLeftWithEscape", true, false, [](T& t) {
         t.doc->SetMode(MODE_DELETE_BARRIERS);
         t.Click(450, 590);
     }},
    {"EditorsCancelled", true, false, [](T& t) {
         t.doc->OnBarrierEditor();
         t.doc->OnCollectorEditor();
         t.doc->OnMaterialEditor();
         t.doc->OnSlopeEditor();
     }},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryEditingMode, PlacedModelTest, ::testing::ValuesIn(kEpisodes),
                         [](const ::testing::TestParamInfo<EditingEpisode>& info) { return info.param.name; });

// Objects that wait for their points are never offered to an output or a run.
TEST_F(SlopeViewTest, WaitingObjectsAreNeitherExportedNorThrown)
{
    YesAnswers answers;
    DrawSlope({{20, 400}, {300, 600}, {600, 620}});
    // A line seeder begun and left: nothing of it stays.
    doc->OnAddLineSeeder();
    Click(200, 300);
    Move(260, 320);
    BOOL offers[DXF_EXPORT_ROWS];
    GetDxfExportOffers(*doc->GetDatabase(), offers);
    EXPECT_FALSE(offers[DXF_EXPORT_SEEDERS]) << "offered while still being drawn";
    EXPECT_TRUE(doc->GetPlacedSeeders(ID_ANY_GROUP).empty());
    Key(VK_ESCAPE);
    EXPECT_TRUE(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_SEEDER, ID_ANY_GROUP).empty());
    GetDxfExportOffers(*doc->GetDatabase(), offers);
    EXPECT_FALSE(offers[DXF_EXPORT_SEEDERS]);

    // A barrier and a collector placed leave no line waiting behind them.
    doc->OnAddBarrier();
    Click(450, 613);
    Click(450, 570);
    doc->OnAddDataCollector();
    Click(500, 500);
    Click(500, 640);
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);
    EXPECT_EQ(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_BARRIER, ID_ANY_GROUP).size(), 2u);
    EXPECT_EQ(doc->GetPlacedLines(ID_ANY_GROUP).size(), 2u);

    // While the slope is drawn, the vertex that follows the mouse is not the user's.
    const int placed = doc->GetSlope()->GetVertexCount();  // the barrier's foot is one of them
    EXPECT_EQ(doc->GetPlacedSlopeVertexCount(), placed);
    doc->BeginDefineSlope();
    Move(900, 650);
    ASSERT_EQ(doc->GetSlope()->GetVertexCount(), placed + 1);
    EXPECT_EQ(doc->GetPlacedSlopeVertexCount(), placed);
    CVectorArray exported;
    ASSERT_TRUE(doc->GetSlope()->GetExportPartPoints(0, exported));
    EXPECT_EQ(exported.GetSize(), placed);
    Key(VK_ESCAPE);
    EXPECT_EQ(doc->GetSlope()->GetVertexCount(), placed);
    EXPECT_EQ(doc->GetPlacedSlopeVertexCount(), placed);
}
