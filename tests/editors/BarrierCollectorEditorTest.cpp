// The Barrier and Data Collector editors through the document's commands,
// with a user's answers: what OK writes, what Cancel restores, the range
// messages, adding and deleting collectors, and Copy's text.
#include "EditorTestSupport.h"

#include "editors/BarrierEditorDlg.h"
#include "editors/DataCollectorEditorDlg.h"
#include "model/DocumentDependencies.h"
#include "res/dialogs-editors.h"
#include "support/DocumentFormatsInstalled.h"
#include "support/TempFiles.h"

using namespace editing;

namespace {

// Builds a placed barrier line in the given group and adds it to the document's database. Only
// lines in the collector group get the length check skipped, so a plain barrier starts unticked
// for "perform like a data collector". The later checks on IsLengthCheckSkipped rely on that
// starting state.
CTalusimBarrier* AddLine(CTalusimDoc& doc, const char* name, int group, double x1, double y1, double x2, double y2)
{
    auto* b = new CTalusimBarrier;
    b->SetName(name);
    b->SetGroupId(group);
    b->SetCategoryId(CAT_PLACED);
    b->SetPoints(x1, y1, x2, y2);
    b->SetSkipLengthCheck(group == GROUP_COLLECTOR);
    doc.GetDatabase()->AddEntity(b, false);
    return b;
}

// How many rocks of the last Compute came to rest beyond x.
int EndPointsBeyond(CTalusimDoc& doc, double x)
{
    // The comparison is strict, so a rock that came to rest exactly at x is not counted as beyond
    // it.
    int n = 0;
    for (int i = 0; i < doc.GetEndPointCount(); ++i)
        n += doc.GetEndPoint(i).x > x ? 1 : 0;
    return n;
}

std::vector<CTalusimBarrier*> Collectors(CTalusimDoc& doc)
{
    // Matches placed barrier-kind entities in the collector group only. Later tests index the
    // result, for example expecting c1 before the added collector, so they depend on the order
    // EntitiesOf returns.
    return EntitiesOf<CTalusimBarrier>(doc, CAT_PLACED, KIND_BARRIER, GROUP_COLLECTOR);
}

} // namespace

// Runs the editor twice on the same two barriers. The first run edits both rows and cancels, and
// the second makes the same edits plus some refused and accepted values and presses OK.
TEST(BarrierEditor, OkAppliesEveryEditedBarrierAndCancelRestoresThemAll)
{
    auto doc = NewDocument();
    CTalusimBarrier* a = AddLine(*doc, "Barrier001", GROUP_BARRIER, 0, 0, 0, 5);
    CTalusimBarrier* b = AddLine(*doc, "Barrier002", GROUP_BARRIER, 10, 0, 10, 5);
    // The collector is in the same database, so rows == 2 shows the editor lists only the barrier
    // group.
    AddLine(*doc, "Collector001", GROUP_COLLECTOR, 20, 0, 20, 5);  // not listed
    // Clearing the flag lets the check after Cancel show that Cancel left the document unmodified.
    doc->SetModifiedFlag(FALSE);

    int rows = 0;
    {
        // The script drives the dialog that OnBarrierEditor opens. Edits before Choose land on row
        // 0 (a), and edits after it land on row 1 (b).
        Editing e([&](CDialog& d) {
            rows = ListCount(d, IDC_BE_LIST);
            Type(d, IDC_BE_NAME, "Wall");
            Click(d, IDC_BE_ELASTIC);
            Click(d, IDC_BE_LIKE_COLLECTOR);
            // Switching rows keeps row 0's pending edits. Cancel must then undo the edits on both
            // rows, not just the one shown.
            Choose(d, IDC_BE_LIST, 1);
            Click(d, IDC_BE_INFINITE);
            Type(d, IDC_BE_CAPACITY, "2500");
            Click(d, IDCANCEL);
        });
        doc->OnBarrierEditor();
    }
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(std::string(a->GetName()), "Barrier001");
    EXPECT_EQ(a->GetElasticity(), CTalusimBarrier::kInelastic);
    EXPECT_FALSE(a->IsLengthCheckSkipped());
    // b ends up infinite after Cancel, so barriers start with infinite capacity, and the Infinite
    // click on row 1 turned it off.
    EXPECT_TRUE(b->HasInfiniteCapacity());
    EXPECT_FALSE(doc->IsModified());

    std::string unit, elasticRn, elasticRnSd, customRn, customRtSd, refusal;
    bool readOnlyWhenElastic = false, editableWhenCustom = false, capacityEnabled = true;
    {
        Editing e([&](CDialog& d) {
            unit = TextOf(d, IDC_BE_CAPACITY_UNIT);
            // Read before any click, on row 0, whose capacity is infinite, so the field is
            // expected to be disabled.
            capacityEnabled = Enabled(d, IDC_BE_CAPACITY);
            Type(d, IDC_BE_NAME, "Wall");
            Click(d, IDC_BE_ELASTIC);
            elasticRn = TextOf(d, IDC_BE_RN_MEAN);
            elasticRnSd = TextOf(d, IDC_BE_RN_SD);
            readOnlyWhenElastic = ReadOnly(d, IDC_BE_RN_MEAN);
            Click(d, IDC_BE_LIKE_COLLECTOR);
            Choose(d, IDC_BE_LIST, 1);
            Click(d, IDC_BE_INFINITE);
            // A refused OK shows one message box and leaves the dialog open, so the script goes on
            // typing into the same fields.
            Type(d, IDC_BE_CAPACITY, "-1");  // below 0: refused
            Click(d, IDOK);
            Type(d, IDC_BE_CAPACITY, "2500");
            Click(d, IDC_BE_ELASTIC);
            // Ticking Elastic fills RN and RT with mean 1.0 and spread 0.0 as read-only text.
            // Switching to Custom keeps those values but makes them editable. RT mean is never
            // typed, so b keeps 1.0 for it.
            Click(d, IDC_BE_CUSTOM);  // the elastic values stay, now editable
            customRn = TextOf(d, IDC_BE_RN_MEAN);
            customRtSd = TextOf(d, IDC_BE_RT_SD);
            editableWhenCustom = !ReadOnly(d, IDC_BE_RN_MEAN);
            Type(d, IDC_BE_RN_MEAN, "0.4");
            Type(d, IDC_BE_RT_SD, "0.05");
            Click(d, IDOK);
        });
        doc->OnBarrierEditor();
        // Only the -1 capacity is refused. The second OK is accepted, so no second message
        // appears.
        ASSERT_EQ(e.boxes.messages.size(), 1u);
        refusal = e.boxes.messages[0];
    }
    EXPECT_EQ(unit, std::string(doc->GetEnergyUnitLabel()));
    EXPECT_FALSE(capacityEnabled);  // infinite
    EXPECT_EQ(elasticRn, "1.0");
    EXPECT_EQ(elasticRnSd, "0.0");
    EXPECT_TRUE(readOnlyWhenElastic);
    EXPECT_EQ(customRn, "1.0");
    EXPECT_EQ(customRtSd, "0.0");
    EXPECT_TRUE(editableWhenCustom);
    EXPECT_EQ(refusal, "Please enter a number between 0 and 1e+308.");
    EXPECT_EQ(std::string(a->GetName()), "Wall");
    EXPECT_EQ(a->GetElasticity(), CTalusimBarrier::kElastic);
    EXPECT_EQ(a->GetRnMean(), 1.0);
    EXPECT_TRUE(a->IsLengthCheckSkipped());
    EXPECT_FALSE(b->HasInfiniteCapacity());
    EXPECT_EQ(b->GetCapacity(), 2500.0);
    EXPECT_EQ(b->GetElasticity(), CTalusimBarrier::kCustom);
    EXPECT_EQ(b->GetRnMean(), 0.4);
    // This is the 1.0 left over from the Elastic fill, carried into the Custom setting.
    EXPECT_EQ(b->GetRtMean(), 1.0);
    EXPECT_EQ(b->GetRtStdDev(), 0.05);
    EXPECT_TRUE(doc->IsModified());

    // A second Cancel after the OK puts back what the OK wrote, not older states.
    {
        // The Cancel snapshot is taken when this dialog opens, so it restores the "Wall" written
        // by the previous OK.
        Editing e([](CDialog& d) {
            Type(d, IDC_BE_NAME, "Other");
            Click(d, IDCANCEL);
        });
        doc->OnBarrierEditor();
    }
    EXPECT_EQ(std::string(a->GetName()), "Wall");
}

// Row 0 (a, inelastic) is switched to Custom. Each bad value is followed by an OK that must be
// refused, and then the value is corrected. The script ends with Copy and Cancel.
TEST(BarrierEditor, CoefficientMeansAreRangeCheckedAndCopyListsEveryBarrier)
{
    auto doc = NewDocument();
    CTalusimBarrier* a = AddLine(*doc, "Barrier001", GROUP_BARRIER, 0, 0, 0.5, 5.25);
    CTalusimBarrier* b = AddLine(*doc, "Barrier002", GROUP_BARRIER, 10, -1, 12.125, 4);
    AddLine(*doc, "Barrier003", GROUP_BARRIER, 20, 0, 20, 3)->SetElasticity(CTalusimBarrier::kElastic);
    b->SetElasticity(CTalusimBarrier::kCustom);
    // The arguments appear in Copy's text as RN=0.4,0.1 RT=0.7,0.05, so they are RN mean, RN
    // spread, RT mean and RT spread.
    b->SetCustomCoefficients(0.4, 0.1, 0.7, 0.05);
    std::vector<std::string> messages;
    std::string copied;
    {
        Editing e([&](CDialog& d) {
            Click(d, IDC_BE_CUSTOM);
            Type(d, IDC_BE_RN_MEAN, "1.2");
            Click(d, IDOK);
            Type(d, IDC_BE_RN_MEAN, "0.5");
            Type(d, IDC_BE_RT_MEAN, "-0.5");
            Click(d, IDOK);
            Type(d, IDC_BE_RT_MEAN, "0.6");
            // The custom spreads are refused as the means are.
            Type(d, IDC_BE_RN_SD, "-2");
            Click(d, IDOK);
            Type(d, IDC_BE_RN_SD, "0");
            Type(d, IDC_BE_RT_SD, "1e300");
            Click(d, IDOK);
            Type(d, IDC_BE_RT_SD, "0");
            // The phrase is 31 characters long, one over the 30-character name limit.
            Type(d, IDC_BE_NAME, "A barrier name of 31 characters");
            Click(d, IDOK);
            Type(d, IDC_BE_NAME, "Fence");
            // Copy writes the rows as currently edited, not as stored. Row 0 shows the pending
            // name "Fence" and its custom values even though Cancel follows, and a stays
            // unchanged.
            Click(d, IDC_BE_COPY);
            copied = ClipboardText();
            Click(d, IDCANCEL);
        });
        doc->OnBarrierEditor();
        messages = e.boxes.messages;
    }
    // There is one message per refused OK, in order: two coefficient means (0 to 1), two custom
    // spreads (0 to 1000000000), then the name length.
    EXPECT_EQ(messages, (std::vector<std::string>{"Please enter a number between 0 and 1.",
                                                  "Please enter a number between 0 and 1.",
                                                  "Please enter a number between 0 and 1000000000.",
                                                  "Please enter a number between 0 and 1000000000.",
                                                  "Please enter no more than 30 characters."}));
    // Coordinates use three decimals, as in 12.125 and 5.250, while coefficients use their
    // shortest form, as in 0.5, 0 and 0.05.
    EXPECT_EQ(copied, "Barriers\nStart_x\tStart_y\tEnd_x\tEnd_y\tName\tElasticity\n"
                      "0.000\t0.000\t0.500\t5.250\tFence\tCustom (RN=0.5,0 RT=0.6,0)\n"
                      "10.000\t-1.000\t12.125\t4.000\tBarrier002\tCustom (RN=0.4,0.1 RT=0.7,0.05)\n"
                      "20.000\t0.000\t20.000\t3.000\tBarrier003\tElastic (RN=RT=1)\n");
    EXPECT_EQ(std::string(a->GetName()), "Barrier001");
    EXPECT_EQ(a->GetElasticity(), CTalusimBarrier::kInelastic);
}

// Opening with c1 makes c1 the row the first edits go to. Nothing reaches the document until OK,
// and Cancel discards additions, deletions and field edits alike.
TEST(DataCollectorEditor, AddDeleteAndEditApplyOnDoneOnly)
{
    auto doc = NewDocument();
    CTalusimBarrier* c1 = AddLine(*doc, "Collector001", GROUP_COLLECTOR, 0, 0, 0, 5);
    CTalusimBarrier* c2 = AddLine(*doc, "Toe", GROUP_COLLECTOR, 10, 0, 10, 5);
    doc->SetModifiedFlag(FALSE);

    // Cancel: the added collector goes, the deleted one stays, edits are undone.
    int rowsAfterAdd = 0;
    {
        Editing e([&](CDialog& d) {
            // This sets c1's end x, which the assertion after Cancel expects to be back at 0.
            Type(d, IDC_DC_END_X, "3");
            Click(d, IDC_DC_ADD);
            // The two existing collectors plus the one just added make 3 rows.
            rowsAfterAdd = ListCount(d, IDC_DC_LIST);
            ChooseName(d, IDC_DC_LIST, "Toe");
            Click(d, IDC_DC_DELETE);
            Click(d, IDCANCEL);
        });
        doc->EditCollectors(c1);
    }
    EXPECT_EQ(rowsAfterAdd, 3);
    ASSERT_EQ(Collectors(*doc).size(), 2u);
    EXPECT_EQ(c1->GetX2(), 0.0);
    EXPECT_EQ(std::string(c2->GetName()), "Toe");
    EXPECT_FALSE(doc->IsModified());

    std::string newName, newStart, newEnd;
    {
        Editing e([&](CDialog& d) {
            Click(d, IDC_DC_ADD);
            // Add selects the new row and fills it with defaults. The name takes the next free
            // number, since Collector001 exists, and the default points are (2,1) to (20,10).
            newName = TextOf(d, IDC_DC_NAME);
            newStart = TextOf(d, IDC_DC_START_X) + "," + TextOf(d, IDC_DC_START_Y);
            newEnd = TextOf(d, IDC_DC_END_X) + "," + TextOf(d, IDC_DC_END_Y);
            Type(d, IDC_DC_START_X, "30");
            Type(d, IDC_DC_START_Y, "1.5");
            Type(d, IDC_DC_END_X, "31");
            Type(d, IDC_DC_END_Y, "8");
            Type(d, IDC_DC_NAME, "Fan");
            ChooseName(d, IDC_DC_LIST, "Toe");
            Click(d, IDC_DC_DELETE);
            // After OK the document holds c1 and the new "Fan" row, and Toe has been removed.
            Click(d, IDOK);
        });
        doc->EditCollectors(nullptr);
        EXPECT_TRUE(e.boxes.messages.empty());
    }
    EXPECT_EQ(newName, "Collector002");  // Collector001 is taken
    EXPECT_EQ(newStart, "2,1");
    EXPECT_EQ(newEnd, "20,10");
    std::vector<CTalusimBarrier*> left = Collectors(*doc);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], c1);
    CTalusimBarrier* fan = left[1];
    EXPECT_EQ(std::string(fan->GetName()), "Fan");
    EXPECT_EQ(fan->GetX1(), 30.0);
    EXPECT_EQ(fan->GetY1(), 1.5);
    EXPECT_EQ(fan->GetX2(), 31.0);
    EXPECT_EQ(fan->GetY2(), 8.0);
    // A collector made by the editor has the length check skipped, like the ones AddLine creates
    // in the collector group.
    EXPECT_TRUE(fan->IsLengthCheckSkipped());
    EXPECT_TRUE(doc->IsModified());
}

TEST(DataCollectorEditor, DeletingTheLastCollectorGreysTheFieldsAndCopyListsThemAll)
{
    auto doc = NewDocument();
    AddLine(*doc, "Collector001", GROUP_COLLECTOR, 0, 0, 0, 5);
    AddLine(*doc, "Toe", GROUP_COLLECTOR, 10.5, -2, 10, 5.125);
    std::string copied;
    bool nameEnabled = true, deleteEnabled = true, addEnabled = false;
    std::vector<std::string> messages;
    {
        Editing e([&](CDialog& d) {
            // Copy checks the field being edited before writing anything. "inf" is not accepted as
            // a number, and 1e300 falls outside the ±1000000000 coordinate range.
            Type(d, IDC_DC_END_X, "inf");
            Click(d, IDC_DC_COPY);  // refused: no number
            Type(d, IDC_DC_END_X, "1e300");
            Click(d, IDC_DC_COPY);  // refused: no view could show it
            Type(d, IDC_DC_END_X, "1");
            // With End X at 1 the copy succeeds, and row 0 shows the pending 1.000 in place of the
            // stored 0.
            Click(d, IDC_DC_COPY);
            copied = ClipboardText();
            Click(d, IDC_DC_DELETE);
            // Two deletes remove both collectors. With no row left, the field and Delete controls
            // are disabled and Add stays enabled.
            Click(d, IDC_DC_DELETE);
            nameEnabled = Enabled(d, IDC_DC_NAME);
            deleteEnabled = Enabled(d, IDC_DC_DELETE);
            addEnabled = Enabled(d, IDC_DC_ADD);
            Click(d, IDOK);
        });
        doc->EditCollectors(nullptr);
        messages = e.boxes.messages;
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"Please enter a number.",
                                                  "Please enter a number between -1000000000 and 1000000000."}));
    EXPECT_EQ(copied, "Data Collectors\nStart_x\tStart_y\tEnd_x\tEnd_y\tName\n"
                      "0.000\t0.000\t1.000\t5.000\tCollector001\n"
                      "10.500\t-2.000\t10.000\t5.125\tToe\n");
    EXPECT_FALSE(nameEnabled);
    EXPECT_FALSE(deleteEnabled);
    EXPECT_TRUE(addEnabled);
    EXPECT_TRUE(Collectors(*doc).empty());
}

// "Perform like a data collector" ticked in the Barrier Editor is the
// barrier's after save and open: Compute on the reopened document lets the
// rocks pass it, as on the document it was ticked in; unticked, it stops them.
TEST(BarrierEditor, PerformingLikeACollectorSurvivesSaveAndOpen)
{
    auto doc = NewDocument();
    // Fixed random mode makes each Compute repeat the same rocks, which is what lets the reopened
    // run be expected to add exactly as many rocks beyond x = 40 again.
    doc->m_nRandomMode = RANDOM_FIXED;
    doc->m_nRocks = 10;
    doc->m_nLocations = 5;
    CTalusimSlopeType* material = doc->GetFirstMaterial();
    // The slope falls from height 40 at x = 0 to 0 at x = 60. At x = 40 the ground lies at 8 -
    // 8*10/30 ≈ 5.33, so the wall from y = 3 to 20 crosses it.
    for (const auto& [x, y] : {std::pair{0.0, 40.0}, {8.0, 38.0}, {12.0, 15.0}, {30.0, 8.0}, {60.0, 0.0}})
        doc->GetSlope()->AddVertexWithMaterial(x, y, material);
    auto* seeder = new CTalusimRaker;
    seeder->AddPoint(2, 42);
    seeder->SetGroupId(GROUP_POINT_SEEDER);
    seeder->SetCategoryId(CAT_PLACED);
    seeder->SetMass(1000, 100);
    seeder->SetVelocity(2, 0, 0.5, 0.2);
    doc->GetDatabase()->AddEntity(seeder, false);
    CTalusimBarrier* wall = AddLine(*doc, "Wall", GROUP_BARRIER, 40, 3, 40, 20);

    // The recorder collects every message box for the whole test, and the last check expects none.
    MessageBoxRecorder boxes;
    doc->RunSimulation(FALSE);
    ASSERT_EQ(doc->GetEndPointCount(), 10);
    ASSERT_EQ(EndPointsBeyond(*doc, 40), 0);  // the barrier stops every rock

    {
        Editing e([](CDialog& d) {
            // The only barrier is row 0, so the click ticks it on the wall.
            Click(d, IDC_BE_LIKE_COLLECTOR);
            Click(d, IDOK);
        });
        doc->OnBarrierEditor();
    }
    ASSERT_TRUE(wall->IsLengthCheckSkipped());
    doc->RunSimulation(FALSE);
    const int passed = EndPointsBeyond(*doc, 40);
    ASSERT_GT(passed, 0);

    const TempPath file;
    ASSERT_TRUE(doc->OnSaveDocument(file.c_str()));
    // When the box is ticked, the saved elasticity record carries a second tab-separated field;
    // unticked, the record is just "1", as the later check shows.
    EXPECT_NE(ReadTextFile(file.c_str()).find("* Type of Elasticity\r\n1\t1\r\n"), std::string::npos);
    auto reopened = std::make_unique<CTalusimDoc>();
    ASSERT_TRUE(reopened->OnOpenDocument(file.c_str()));
    auto walls = EntitiesOf<CTalusimBarrier>(*reopened, CAT_PLACED, KIND_BARRIER, GROUP_BARRIER);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_TRUE(walls[0]->IsLengthCheckSkipped());
    // The reopened document holds the saved run; Compute adds its rocks to it.
    ASSERT_EQ(EndPointsBeyond(*reopened, 40), passed);
    reopened->RunSimulation(FALSE);
    // The ten new rocks join the ten loaded ones. With fixed random mode they pass the wall as
    // often again, giving 2 * passed.
    ASSERT_EQ(reopened->GetEndPointCount(), 20);
    EXPECT_EQ(EndPointsBeyond(*reopened, 40), 2 * passed);

    // Unticked again, the barrier is written as every barrier always was.
    {
        Editing e([](CDialog& d) {
            // The same click unticks the box again, this time on the reopened document's barrier.
            Click(d, IDC_BE_LIKE_COLLECTOR);
            Click(d, IDOK);
        });
        reopened->OnBarrierEditor();
    }
    EXPECT_FALSE(walls[0]->IsLengthCheckSkipped());
    ASSERT_TRUE(reopened->OnSaveDocument(file.c_str()));
    EXPECT_NE(ReadTextFile(file.c_str()).find("* Type of Elasticity\r\n1\r\n"), std::string::npos);
    auto again = std::make_unique<CTalusimDoc>();
    ASSERT_TRUE(again->OnOpenDocument(file.c_str()));
    again->RunSimulation(FALSE);
    // The test expects that after a fresh open and Compute no rock lies beyond x = 40, so the
    // unticked wall stops them once more.
    EXPECT_EQ(EndPointsBeyond(*again, 40), 0);
    // gtest evaluates the streamed text only when the check fails, which means the list is
    // non-empty and index 0 exists.
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0];
}
