// Disc results on the document: New DEM Simulation, the player's document
// operations, and an older archive document holding disc results.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "tests/model/ArchiveBytes.h"
#include "tests/model/DocumentFixture.h"
#include "tests/support/DocumentFormatsInstalled.h"

#include "discs/DemModel.h"
#include "discs/DiscEnt.h"
#include "discs/DiscServices.h"
#include "model/DiscRunServices.h"
#include "model/ModelClasses.h"
#include "res/resource.h"
#include "controls/WorkingDlg.h"

using model_test::Bytes;

namespace {

struct DiscDocumentTest : ::testing::Test {
    void SetUp() override
    {
        InstallDiscServices();
        doc = NewDocument();
    }
    CTalusimRaker* AddPointSeeder(double x, double y, double mass, double radius)
    {
        auto* s = new CTalusimRaker;
        s->AddPoint(x, y);
        s->SetGroupId(GROUP_POINT_SEEDER);
        s->SetCategoryId(CAT_PLACED);
        s->SetMass(mass, 100.0);
        s->SetRadius(radius, 0.25);
        s->SetVelocity(0.0, 0.0, 3.0, 4.0);
        s->SetAngularVelocity(0.0, 0.0);
        doc->GetDatabase()->AddEntity(s, false);
        return s;
    }
    // A seeder of one mass, at rest, named.
    CTalusimRaker* AddNamedSeeder(const char* name, double x, double y, double mass, double radius)
    {
        CTalusimRaker* s = AddPointSeeder(x, y, mass, radius);
        s->SetName(name);
        s->SetMass(mass, 0);
        s->SetVelocity(0, 0, 0, 0);
        return s;
    }
    void AddCollector(double x1, double y1, double x2, double y2)
    {
        auto* wall = new CTalusimBarrier;
        wall->SetPoints(x1, y1, x2, y2);
        wall->SetGroupId(GROUP_COLLECTOR);
        wall->SetCategoryId(CAT_PLACED);
        doc->GetDatabase()->AddEntity(wall, false);
    }
    CDiscEnt* Results() { return dynamic_cast<CDiscEnt*>(doc->GetDiscEntity()); }
    std::unique_ptr<CTalusimDoc> doc;
};

}  // namespace

TEST_F(DiscDocumentTest, NewDemSimulationWithoutSeedersSaysSoAndChangesNothing)
{
    MessageBoxRecorder boxes;
    RunDemSimulation(doc.get());
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], "No elements added\n(add a point seeder, for example)");
    EXPECT_EQ(doc->GetDiscEntity(), nullptr);
    EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), -1);
}

// An element that can't start clear of the collectors and the elements
// before it is refused with the seeders named, before anything changes.
TEST_F(DiscDocumentTest, NewDemSimulationRefusesAnElementWithNoRoomAndChangesNothing)
{
    struct Case {
        const char* what;
        std::vector<std::pair<CVector2D, CVector2D>> walls;
        std::vector<CVector2D> seeders;
        const char* message;
    };
    const Case cases[] = {
        // The collectors run on past the reach (10 m), so that no place past
        // their ends is near enough.
        {"a disk between two collectors nearer than its width",
         {{{-10, 0}, {20, 0}}, {{-10, 0.8}, {20, 0.8}}},
         {{5, 0.4}},
         "The element of the seeder at (5, 0.4) has no room to start within 10 m:\nit can't be moved clear of the data "
         "collectors."},
        {"a disk at a point of many digits, named as the slope view shows it",
         {{{-15, 101.67674500044848}, {15, 101.67674500044848}},
          {{-15, 102.47674500044848}, {15, 102.47674500044848}}},
         {{0.0008910030783813175, 102.07674500044848}},
         "The element of the seeder at (0.001, 102.077) has no room to start within 10 m:\nit can't be moved clear of the data "
         "collectors."},
        {"two disks in a box of collectors that holds one",
         {{{4.4, 0}, {5.6, 0}}, {{4.4, 1.2}, {5.6, 1.2}}, {{4.4, 0}, {4.4, 1.2}}, {{5.6, 0}, {5.6, 1.2}}},
         {{5, 0.6}, {5.05, 0.65}},
         "The elements of the seeders at (5, 0.6) and at (5.05, 0.65) have no room to start within 10 m:\nthey can't be "
         "placed clear of each other and of the data collectors."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc = NewDocument();
        for (const auto& w : c.walls) {
            auto* wall = new CTalusimBarrier;
            wall->SetPoints(w.first.x, w.first.y, w.second.x, w.second.y);
            wall->SetGroupId(GROUP_COLLECTOR);
            wall->SetCategoryId(CAT_PLACED);
            doc->GetDatabase()->AddEntity(wall, false);
        }
        for (const CVector2D& p : c.seeders)
            AddPointSeeder(p.x, p.y, 1, 0.5);
        doc->GetDiscParameters().SetEndTime(1.0);
        doc->SetModifiedFlag(FALSE);
        MessageBoxRecorder boxes;
        RunDemSimulation(doc.get());
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0], c.message);
        EXPECT_EQ(doc->GetDiscEntity(), nullptr);
        EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), -1);
        EXPECT_FALSE(doc->IsModified());
    }
}

// Seeders closer together than their elements' diameters, two rows of
// them in a box of collectors: every element starts, clear of the
// collectors and of every other element, within the reach of its seeder.
TEST_F(DiscDocumentTest, NewDemSimulationStartsSeedersCloserThanTheirElementsWhereThereIsRoom)
{
    const double r = 0.35;
    AddCollector(0, 0, 12, 0);
    AddCollector(12, 0, 12, 8);
    AddCollector(12, 8, 0, 8);
    AddCollector(0, 8, 0, 0);
    std::vector<CVector2D> seeders;
    for (int row = 0; row < 2; ++row)
        for (int i = 1; i < 20; ++i)
            seeders.emplace_back(0.6 * i, 6.6 + 0.6 * row);
    for (const CVector2D& p : seeders)
        AddPointSeeder(p.x, p.y, 50, r);
    doc->GetDiscParameters().SetEndTime(0.05);
    MessageBoxRecorder boxes;
    RunDemSimulation(doc.get());
    ASSERT_TRUE(boxes.messages.empty()) << boxes.messages.front();
    CDiscEnt* results = Results();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->GetTrackCount(), static_cast<int>(seeders.size()) + 1);
    std::vector<CVector2D> starts;
    for (int k = 1; k < results->GetTrackCount(); ++k)
        starts.emplace_back(results->GetTrack(k)[0].x, results->GetTrack(k)[0].y);
    for (size_t k = 0; k < starts.size(); ++k) {
        SCOPED_TRACE(k);
        const CVector2D p = starts[k];
        EXPECT_GE(std::min({p.x, p.y, 12 - p.x, 8 - p.y}), r * (1 - 1e-6));
        EXPECT_LE(std::hypot(p.x - seeders[k].x, p.y - seeders[k].y), 20 * r);
        for (size_t j = 0; j < k; ++j)
            EXPECT_GE(std::hypot(p.x - starts[j].x, p.y - starts[j].y), 2 * r * (1 - 1e-6)) << j;
    }
}

// One seeder above a collector: the disk falls under m g (its radius is the
// seeder's radius, not the mass spread) and comes to rest on the wall.
TEST_F(DiscDocumentTest, NewDemSimulationDropsADiskOntoACollector)
{
    AddPointSeeder(5, 4, 1, 0.5);
    AddCollector(0, 2, 10, 2);
    doc->GetDiscParameters().SetEndTime(3.0);
    MessageBoxRecorder boxes;
    RunDemSimulation(doc.get());
    EXPECT_TRUE(boxes.messages.empty());
    CDiscEnt* results = Results();
    ASSERT_NE(results, nullptr);
    // The start of every 0.01 s step, and the end.
    EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), 301);
    ASSERT_EQ(results->GetTrackCount(), 2);
    const auto& track = results->GetTrack(1);
    ASSERT_EQ(track.size(), 301u);
    EXPECT_DOUBLE_EQ(track[0].radius, 0.5);
    EXPECT_EQ(track[0].x, 5.0);
    EXPECT_EQ(track[0].y, 4.0);
    EXPECT_NEAR(track[10].vy, -9.81 * 0.1, 1e-9);
    // Bounces on the wall at y = 2: the spring gives a little, but the
    // centre never passes the wall.
    double lowest = track[0].y;
    for (const auto& s : track)
        lowest = std::min(lowest, s.y);
    EXPECT_GT(lowest, 2.0);
    EXPECT_LT(lowest, 2.5);
    EXPECT_GT(results->GetContactListCount(), 0);

    // The player's operations reach the entity. It offers every frame, from
    // the start to the end, whatever the discs' dependence setting, and each
    // step's time is its frame's.
    int first, current, mode;
    double end;
    for (bool independent : {false, true}) {
        doc->GetDiscParameters().SetIndependent(independent);
        EXPECT_EQ(doc->GetDiscPlayback(first, current, end, mode), 300);
        EXPECT_EQ(first, 0);
        EXPECT_DOUBLE_EQ(end, 3.0);
    }
    EXPECT_EQ(track.back().step, 300);
    EXPECT_DOUBLE_EQ(doc->GetDiscStepTime(0), 0.0);
    EXPECT_DOUBLE_EQ(doc->GetDiscStepTime(123), 1.23);
    EXPECT_DOUBLE_EQ(doc->GetDiscStepTime(300), 3.0);
    doc->SetDiscStep(42);
    EXPECT_EQ(results->GetCurrentStep(), 42);
    doc->SetDiscDisplayMode(2192);
    EXPECT_EQ(results->GetDisplayMode(), 2192);
    doc->SetDiscDisplayMode(5);
    EXPECT_EQ(results->GetDisplayMode(), 2192);
    doc->SetDiscSkip(-3);
    doc->SetDiscSkip(4);
    EXPECT_EQ(results->GetSkipCount(), 4);
    CDiscParameters block = doc->GetDiscViewSettings();
    block.SetLabelMode(8);
    doc->SetDiscViewSettings(block);
    EXPECT_EQ(results->GetViewSettings().GetLabelMode(), 8);

    // A second run replaces the first entity; Clear Rock Paths removes it.
    RunDemSimulation(doc.get());
    EXPECT_NE(Results(), nullptr);
    EXPECT_EQ(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, CDiscEnt::KIND_ID, ID_ANY_GROUP).size(), 1u);
    doc->ClearRockPaths();
    EXPECT_EQ(doc->GetDiscEntity(), nullptr);
    EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), -1);
}

// A new user's first run: a point seeder of 100 kg just placed (no radius
// set), its rock 1 m above a level 20 m data collector, for 10 s and for a
// minute. The run ends with every frame kept and nothing said, and the rock
// still bounces back up to 1 m at the end. Once the run was stopped at
// 7.81 s, its energy having crept up at every bounce, and nothing was kept.
TEST_F(DiscDocumentTest, NewDemSimulationKeepsAMinuteOfBouncing)
{
    const double r = std::cbrt(3 * 100.0 / (4 * 3.14159265358979323846 * 2700));
    auto* seeder = new CTalusimRaker;
    seeder->AddPoint(10, r + 1);
    seeder->SetGroupId(GROUP_POINT_SEEDER);
    seeder->SetCategoryId(CAT_PLACED);
    seeder->SetMass(100.0, 0.0);
    doc->GetDatabase()->AddEntity(seeder, false);
    ASSERT_FALSE(seeder->HasRadius());
    AddCollector(0, 0, 20, 0);
    for (double end : {10.0, 60.0}) {
        SCOPED_TRACE(end);
        doc->GetDiscParameters().SetEndTime(end);
        MessageBoxRecorder boxes;
        RunDemSimulation(doc.get());
        EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0];
        ASSERT_NE(Results(), nullptr);
        const int frames = static_cast<int>(std::lround(end / 0.01)) + 1;
        EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), frames);
        EXPECT_DOUBLE_EQ(Results()->GetFinalTime(), end);
        const auto& track = Results()->GetTrack(1);
        ASSERT_EQ(track.size(), static_cast<size_t>(frames));
        // The highest the rock's bottom rose in the last two seconds.
        double top = 0;
        for (size_t i = track.size() - 200; i < track.size(); ++i)
            top = std::max(top, track[i].y - r);
        EXPECT_NEAR(top, 1.0, 0.01);
    }
}

// A run that breaks on the way (made to, here, at 3 s: its energy jumps)
// keeps what it computed before, in the document like a finished run but
// ending at 3 s, and says when and why, with advice for the seeders there
// are: one seeder is told of its own speed and height, not of lighter and
// heavier seeders. Once its results were thrown away.
TEST_F(DiscDocumentTest, ABrokenDemRunKeepsItsSoundFramesAndSaysWhy)
{
    struct Case {
        const char* what;
        bool two;
        const char* said;
    };
    const Case cases[] = {
        // It breaks at the end of the first sub-step past 3 s: a step of the
        // rock alone takes 7 sub-steps, beside the boulder 113.
        {"one seeder", false,
         "The DEM simulation was stopped at 3.00143 s: the elements' total energy rose above its start by more than "
         "1 %.\nIts results up to 3 s were kept.\n\nGive the seeder \"Rock\" less speed or height."},
        {"a pebble beside a boulder", true,
         "The DEM simulation was stopped at 3.00009 s: the elements' total energy rose above its start by more than "
         "1 %, most of it in the element of the seeder \"Rock\".\nIts results up to 3 s were kept.\n\nGive the "
         "seeder \"Rock\" more mass, or the seeder \"Boulder\" less mass, speed or height."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc = NewDocument();
        AddCollector(0, 0, 20, 0);
        AddNamedSeeder("Rock", 5, 1.5, 10, 0.5);
        if (c.two)
            AddNamedSeeder("Boulder", 15, 4, 1000, 1.5);
        doc->GetDiscParameters().SetEndTime(0.5);
        RunDemSimulation(doc.get());
        ASSERT_NE(Results(), nullptr);
        doc->SetModifiedFlag(FALSE);

        doc->GetDiscParameters().SetEndTime(10.0);
        bool spoilt = false;
        CDemModel::SetEveryRunWatchForTest([&spoilt](CDemModel& model) {
            auto& d = static_cast<CDemDisk&>(model.GetElement(0));
            if (!spoilt && model.GetStepCount() == 300) {
                spoilt = true;
                d.y.velocity = 30;
            }
        });
        MessageBoxRecorder boxes;
        RunDemSimulation(doc.get());
        CDemModel::SetEveryRunWatchForTest(nullptr);
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0], c.said);
        ASSERT_NE(Results(), nullptr);
        EXPECT_EQ(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, CDiscEnt::KIND_ID, ID_ANY_GROUP).size(), 1u);
        EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), 301);
        EXPECT_EQ(Results()->GetTrack(1).size(), 301u);
        EXPECT_TRUE(doc->IsModified());
        int first, current, mode;
        double end;
        EXPECT_EQ(doc->GetDiscPlayback(first, current, end, mode), 300);
        EXPECT_DOUBLE_EQ(end, 3.0);
        // The file keeps it, ending early as it did.
        const std::string path = TestFolder() + "broken-run.cla";
        ASSERT_TRUE(doc->WriteTextDocument(path.c_str()));
        CTalusimDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
        EXPECT_EQ(opened.GetDiscPlayback(first, current, end, mode), 300);
        EXPECT_DOUBLE_EQ(end, 3.0);
        EXPECT_DOUBLE_EQ(opened.GetDiscParameters().GetEndTime(), 10.0);
    }
}

// A seeder speed or spin whose energy, or the contact stiffness it asks
// for, a double can't hold (Define Initial Conditions takes any finite
// number) is refused before the run with the seeder named and what to
// change, and the results before stay. Once 1e154 m/s was planned as
// stable and stored the element 4e154 m under the collector. A speed the
// numbers hold but no run can follow says how many sub-steps it would need,
// not a cap.
TEST_F(DiscDocumentTest, NewDemSimulationRefusesSpeedsItsNumbersCannotHold)
{
    struct Case {
        double speed, spin;
        const char* said;
    };
    const Case cases[] = {
        {1e154, 0,
         "The DEM simulation was not started: the element of the seeder \"Fast\" (100 kg, radius 0.2 m) moves at "
         "1e+154 m/s, too fast for its energy to be held in the program's numbers.\n\nGive the seeder \"Fast\" less "
         "speed."},
        {0, 1e200,
         "The DEM simulation was not started: the element of the seeder \"Fast\" (100 kg, radius 0.2 m) turns at "
         "1e+200 rad/s, too fast for its energy to be held in the program's numbers.\n\nGive the seeder \"Fast\" less "
         "spin."},
        {1e152, 0,
         "The DEM simulation was not started: its contact springs would have to be stiffer than the program's numbers "
         "hold, for the energy (motion and fall) of the element of the seeder \"Fast\" (100 kg, radius 0.2 m) to press "
         "it in by no more than a tenth of its radius.\n\nGive the seeder \"Fast\" less speed or height."},
        {1e140, 0, "sub-steps to every 0.01 s step"},
    };
    AddCollector(0, 0, 10, 0);
    CTalusimRaker* fast = AddNamedSeeder("Fast", 5, 3, 100, 0.2);
    doc->GetDiscParameters().SetEndTime(0.5);
    RunDemSimulation(doc.get());
    CDiscEnt* before = Results();
    ASSERT_NE(before, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        fast->SetVelocity(0, -c.speed, 0, 0);
        fast->SetAngularVelocity(c.spin, 0);
        doc->SetModifiedFlag(FALSE);
        MessageBoxRecorder boxes;
        RunDemSimulation(doc.get());
        ASSERT_EQ(boxes.messages.size(), 1u);
        if (c.speed == 1e140) {
            EXPECT_EQ(boxes.messages[0].rfind("The DEM simulation was not started: it can't be followed stably.", 0), 0u);
            EXPECT_NE(boxes.messages[0].find("would need 3.2e+140 sub-steps"), std::string::npos) << boxes.messages[0];
        } else {
            EXPECT_EQ(boxes.messages[0], c.said);
        }
        EXPECT_EQ(Results(), before);
        EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), 51);
        EXPECT_FALSE(doc->IsModified());
    }
}

// A seeder just placed has a mass but no radius (no dialog sets one): New
// DEM Simulation gives its element the radius Throw Discs would give its
// disc, a rock sphere of its mean mass, and keeps a radius a run has set.
TEST_F(DiscDocumentTest, NewDemSimulationRunsOnASeederJustPlaced)
{
    auto* fresh = new CTalusimRaker;
    fresh->AddPoint(3, 4);
    fresh->SetGroupId(GROUP_POINT_SEEDER);
    fresh->SetCategoryId(CAT_PLACED);
    doc->GetDatabase()->AddEntity(fresh, false);
    ASSERT_FALSE(fresh->HasRadius());
    double mass, sd;
    fresh->GetMass(mass, sd);
    AddPointSeeder(7, 4, 1, 0.3);
    AddCollector(0, 2, 10, 2);
    doc->GetDiscParameters().SetEndTime(1.0);
    MessageBoxRecorder boxes;
    doc->OnCmdMsg(ID_DEM_NEW_SIMULATION, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0];
    ASSERT_NE(Results(), nullptr);
    ASSERT_EQ(Results()->GetTrackCount(), 3);
    EXPECT_DOUBLE_EQ(Results()->GetTrack(1)[0].radius, std::cbrt(3 * mass / (4 * 3.14159265358979323846 * 2700)));
    EXPECT_DOUBLE_EQ(Results()->GetTrack(2)[0].radius, 0.3);
    EXPECT_TRUE(doc->IsModified());
}

// A 1 g seeder of 1 mm resting on a level collector under a 10 t seeder of
// 1 m coming down at 44 m/s: no number of sub-steps a run may take follows
// the light element's contacts stably. Once the run blew up and was stored
// as done, the light disc 129,000 km under the collector; now it is refused
// before it starts, naming both seeders and what to change, and the results
// before stay.
TEST_F(DiscDocumentTest, NewDemSimulationRefusesARunItCannotFollowStably)
{
    AddPointSeeder(5, 10, 1, 0.5);
    AddCollector(0, 0, 10, 0);
    doc->GetDiscParameters().SetEndTime(0.05);
    RunDemSimulation(doc.get());
    CDiscEnt* before = Results();
    ASSERT_NE(before, nullptr);
    const int frames = doc->GetDiscParameters().GetFrameCount();
    for (CTalusimRaker* s : CollectAs<CTalusimRaker>(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_SEEDER, ID_ANY_GROUP))
        doc->GetDatabase()->DeleteEntity(s, false);
    CTalusimRaker* pebble = AddPointSeeder(5, 0.001, 0.001, 0.001);
    pebble->SetName("Pebble");
    pebble->SetMass(0.001, 0.0);
    CTalusimRaker* boulder = AddPointSeeder(5, 1.5, 10000, 1.0);
    boulder->SetName("Boulder");
    boulder->SetVelocity(0.0, -44.0, 0.0, 0.0);
    doc->SetModifiedFlag(FALSE);
    MessageBoxRecorder boxes;
    boxes.answer = IDYES;
    RunDemSimulation(doc.get());
    ASSERT_EQ(boxes.messages.size(), 1u);
    const std::string& said = boxes.messages[0];
    EXPECT_EQ(said.rfind("The DEM simulation was not started", 0), 0u) << said;
    EXPECT_NE(said.find("\"Pebble\" (0.001 kg, radius 0.001 m)"), std::string::npos) << said;
    EXPECT_NE(said.find("\"Boulder\""), std::string::npos) << said;
    EXPECT_NE(said.find("more than 1,000,000"), std::string::npos) << said;
    EXPECT_NE(said.find("Give the seeder \"Pebble\" more mass, or the seeder \"Boulder\" less mass"), std::string::npos) << said;
    EXPECT_EQ(::FindWindowA(nullptr, "Calculating paths..."), nullptr);
    EXPECT_EQ(Results(), before);
    EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), frames);
    EXPECT_FALSE(doc->IsModified());
}

// A run of hundreds of thousands of sub-steps to each of a million steps
// asks first; No leaves the document as it was, and no Working dialog came.
TEST_F(DiscDocumentTest, AHugeDemRunAsksFirstAndNoChangesNothing)
{
    AddPointSeeder(5, 3, 50, 1e-5);
    AddCollector(0, 0, 10, 0);
    doc->GetDiscParameters().SetEndTime(10000.0);
    doc->SetModifiedFlag(FALSE);
    MessageBoxRecorder boxes;
    boxes.answers = {IDNO};
    RunDemSimulation(doc.get());
    ASSERT_EQ(boxes.messages.size(), 1u);
    const std::string& asked = boxes.messages[0];
    EXPECT_EQ(boxes.types[0] & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_NE(asked.find("1,000,000 time steps of 0.01 s, each in "), std::string::npos) << asked;
    EXPECT_NE(asked.find("Start it anyway?"), std::string::npos) << asked;
    EXPECT_EQ(::FindWindowA(nullptr, "Calculating paths..."), nullptr);
    EXPECT_EQ(doc->GetDiscEntity(), nullptr);
    EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), -1);
    EXPECT_FALSE(doc->IsModified());
}

namespace {
int* g_runFlagToCancel = nullptr;
}  // namespace

namespace {

// The labels the progress box's first bar shows when the run lets the window work.
std::vector<std::string> g_barLabels;

void CALLBACK SampleBarLabel(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = ::FindWindowA(nullptr, "Calculating paths...");
    auto* working = box != nullptr ? dynamic_cast<CWorkingDlg*>(CWnd::FromHandlePermanent(box)) : nullptr;
    if (working == nullptr)
        return;
    const std::string label = working->GetFirstBar().GetLabel();
    if (!label.empty() && (g_barLabels.empty() || g_barLabels.back() != label))
        g_barLabels.push_back(label);
}

}  // namespace

// A DEM run is one set of discs moving through time: its bar counts the time
// steps of the run, never rocks.
TEST_F(DiscDocumentTest, NewDemSimulationProgressCountsTimeSteps)
{
    AddPointSeeder(5, 10, 50, 0.5);
    // A long run of cheap steps; the timer is due from the run's first pump on.
    doc->GetDiscParameters().SetEndTime(6000.0);
    g_barLabels.clear();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &SampleBarLabel);
    ::Sleep(2 * USER_TIMER_MINIMUM);
    RunDemSimulation(doc.get());
    ::KillTimer(nullptr, timer);
    ASSERT_FALSE(g_barLabels.empty());
    int last = 0;
    for (const std::string& label : g_barLabels) {
        int step = 0, total = 0;
        ASSERT_EQ(std::sscanf(label.c_str(), "Time step %d of %d", &step, &total), 2) << label;
        EXPECT_EQ(total, 600000) << label;   // 6000 s in steps of 0.01 s
        EXPECT_GE(step, last) << label;
        EXPECT_LE(step, total) << label;
        last = step;
    }
}

// Cancel ends a run without touching the results of the run before it.
TEST_F(DiscDocumentTest, ACancelledRunKeepsTheResultsBefore)
{
    AddPointSeeder(5, 10, 50, 0.5);
    doc->GetDiscParameters().SetEndTime(0.5);
    RunDemSimulation(doc.get());
    CDiscEnt* before = Results();
    ASSERT_NE(before, nullptr);
    const int frames = doc->GetDiscParameters().GetFrameCount();
    doc->SetModifiedFlag(FALSE);

    // The Cancel button clears the run flag; a timer does it here while the run pumps messages.
    doc->GetDiscParameters().SetEndTime(100000.0);
    g_runFlagToCancel = doc->GetDiscRunFlag();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { *g_runFlagToCancel = 0; });
    RunDemSimulation(doc.get());
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(Results(), before);
    EXPECT_EQ(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, CDiscEnt::KIND_ID, ID_ANY_GROUP).size(), 1u);
    EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), frames);
    EXPECT_FALSE(doc->IsModified());
}

namespace {

using Clock = std::chrono::steady_clock;

// Presses Cancel on the Working dialog from another thread, as a user's click
// comes: it waits in the dialog's queue until the run lets the window work.
// A run that never answers would hold the test for hours, so past a limit
// the presser ends the test program with a message.
class CancelPresser
{
public:
    CancelPresser(std::chrono::milliseconds after, std::chrono::milliseconds limit)
        : m_returned(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_thread([this, after, limit] { Press(after, limit); })
    {
    }
    ~CancelPresser()
    {
        ::SetEvent(m_returned);
        m_thread.join();
        ::CloseHandle(m_returned);
    }
    // Called when the run has returned; how long after the press that was.
    std::chrono::milliseconds Returned()
    {
        const auto now = Clock::now();
        ::SetEvent(m_returned);
        return std::chrono::duration_cast<std::chrono::milliseconds>(now - Clock::time_point(Clock::duration(m_pressedAt.load())));
    }
    bool Pressed() const { return m_pressedAt.load() != 0; }

private:
    static void GiveUp(const char* why)
    {
        std::fprintf(stderr, "\n%s\n", why);
        std::fflush(stderr);
        ::TerminateProcess(::GetCurrentProcess(), 3);
    }
    void Press(std::chrono::milliseconds after, std::chrono::milliseconds limit)
    {
        HWND box = nullptr;
        for (int i = 0; i < 2000 && box == nullptr; ++i) {
            if (::WaitForSingleObject(m_returned, 5) == WAIT_OBJECT_0)
                return;
            box = ::FindWindowA(nullptr, "Calculating paths...");
        }
        if (box == nullptr)
            GiveUp("The Working dialog of New DEM Simulation did not come up within 10 s.");
        if (::WaitForSingleObject(m_returned, static_cast<DWORD>(after.count())) == WAIT_OBJECT_0)
            return;
        HWND cancel = ::GetDlgItem(box, IDCANCEL);
        m_pressedAt = Clock::now().time_since_epoch().count();
        ::PostMessageA(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        ::PostMessageA(cancel, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        if (::WaitForSingleObject(m_returned, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
            GiveUp("New DEM Simulation did not answer Cancel: still running 10 s after the press.");
    }

    HANDLE m_returned;
    std::atomic<Clock::rep> m_pressedAt{0};
    std::thread m_thread;
};

}  // namespace

// A disk of 0.01 mm 3 m above a wall takes hundreds of thousands of
// sub-steps to every 0.01 s step. Cancel still ends the run within half a
// second of the press, and the results of the run before stay as they were.
TEST_F(DiscDocumentTest, CancelEndsARunOfMillionsOfSubstepsAtOnce)
{
    AddPointSeeder(5, 3, 50, 1e-5);
    AddCollector(0, 0, 10, 0);
    doc->GetDiscParameters().SetEndTime(0.02);
    RunDemSimulation(doc.get());
    CDiscEnt* before = Results();
    ASSERT_NE(before, nullptr);
    const int frames = doc->GetDiscParameters().GetFrameCount();
    ASSERT_EQ(frames, 3);
    const std::vector<CDiscStateRecord> track = before->GetTrack(1);
    doc->SetModifiedFlag(FALSE);

    doc->GetDiscParameters().SetEndTime(10000.0);
    std::chrono::milliseconds answered{};
    {
        // The run asks first, for it takes hours.
        MessageBoxRecorder boxes;
        boxes.answer = IDYES;
        CancelPresser presser(std::chrono::milliseconds(300), std::chrono::seconds(10));
        RunDemSimulation(doc.get());
        ASSERT_TRUE(presser.Pressed()) << "the run ended before Cancel was pressed";
        answered = presser.Returned();
    }
    EXPECT_LT(answered.count(), 500);
    EXPECT_EQ(::FindWindowA(nullptr, "Calculating paths..."), nullptr);
    EXPECT_EQ(Results(), before);
    EXPECT_EQ(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, CDiscEnt::KIND_ID, ID_ANY_GROUP).size(), 1u);
    EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), frames);
    ASSERT_EQ(Results()->GetTrack(1).size(), track.size());
    for (size_t i = 0; i < track.size(); ++i) {
        EXPECT_EQ(Results()->GetTrack(1)[i].x, track[i].x);
        EXPECT_EQ(Results()->GetTrack(1)[i].y, track[i].y);
        EXPECT_EQ(Results()->GetTrack(1)[i].vy, track[i].vy);
    }
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DiscDocumentTest, SpheresReadTheGeometryFileChosenAndStartAtZeroDepth)
{
    AddPointSeeder(5, 10, 50, 0.5);
    doc->GetDiscParameters().Set2DSimulation(false);
    doc->GetDiscParameters().SetEndTime(0.1);
    RunDemSimulation(doc.get(), "no geometry here.txt");
    ASSERT_NE(Results(), nullptr);
    EXPECT_EQ(Results()->GetTrack(1).size(), 11u);
}

// A geometry file named like a device is refused at once with the reason,
// before the run: its lines would never end.
TEST_F(DiscDocumentTest, AGeometryNamedLikeADeviceIsRefused)
{
    AddPointSeeder(5, 10, 50, 0.5);
    doc->GetDiscParameters().Set2DSimulation(false);
    doc->GetDiscParameters().SetEndTime(0.1);
    for (const char* name : {"aux.txt", "COM1.geo"}) {
        SCOPED_TRACE(name);
        MessageBoxRecorder boxes;
        RunDemSimulation(doc.get(), name);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0].rfind(std::string("Unable to open file\n") + name + "\nIt is a device", 0), 0u)
            << boxes.texts[0];
        EXPECT_EQ(Results(), nullptr);
    }
}

namespace {

void Entity(Bytes& b, int group, int category)
{
    b.Int(1).Int(2).Int(PS_SOLID).Int(PS_DOT);
    b.Double(-1).Double(2).Double(3).Double(-4);
    b.Str("");
    b.Int(group).Int(category).Int(4711).Int(50);
    b.Rgb(0, 0, 0).Rgb(0, 0, 0).Rgb(255, 255, 255);
    b.Byte(1).Byte(1).Byte(0).Byte(0).Byte(0);
    b.Int(0).Int(-1);
}

// The disc values of an older archive: the view block's and the results'
// own display line.
struct LegacyDiscValues {
    double endTime = 7.5;
    int skip = 6, mode = 2191, frames = 12, step = 3;
    int ownSkip = 20, ownStep = 0, ownMode = 2190;
};

// An older archive document: a material, a two-vertex slope and a disc
// results entity (its first schema) whose view block holds an end time of
// 7.5 s and dependent discs.
std::vector<BYTE> LegacyDocumentWithDiscs(const LegacyDiscValues& d = {})
{
    Bytes b;
    b.Rgb(1, 2, 3).Double(5).Double(2.5).Int(GRID_DOTS).Byte(1);
    b.Word(3);
    b.NewClass("CTalusimSlopeType", 5);   // class 1, object 2
    Entity(b, 2117, ID_ANY_CATEGORY);
    for (double v : {0.5, 0.01, 0.9, 0.02, 31.0, 3.0})
        b.Double(v);
    for (double v : {0.5, 0.01, 0.9, 0.02, 31.0, 3.0})
        b.Double(v + 1);
    b.Rgb(7, 7, 7).Byte(1).Rgb(0, 0, 255).Byte(1).Double(0.75);
    b.NewClass("CTalusimSlope", 1);       // class 3, object 4
    Entity(b, ID_ANY_GROUP, ID_ANY_CATEGORY);
    b.Word(2);
    for (double x : {0.0, 30.0}) {
        b.Double(x).Double(30 - x).Double(0).Double(0);
        b.Double(0).Double(1).Double(0).Double(1).Double(0).Double(1);
        b.Byte(0).Byte(0).Byte(1).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0);
    }
    b.Int(2);
    b.Word(2).Word(2).Word(2);
    b.Rgb(0, 0, 0);
    b.NewClass("CDiscEnt", 1);            // class 5, object 6
    Entity(b, ID_ANY_GROUP, ID_ANY_CATEGORY);
    b.Int(1);
    b.Word(0);
    b.Word(1);
    for (int k = 0; k < 24; ++k)
        b.Byte(0x5A);
    b.Double(5).Double(20).Double(0).Double(0.4).Int(0).Int(1);
    for (int k = 0; k < 5; ++k)
        b.Double(0);
    b.Int(d.ownSkip).Int(0).Int(d.ownStep).Int(d.ownMode);
    b.Int(d.skip).Int(d.mode).Int(d.frames).Int(d.step).Int(0);
    b.Double(0).Double(d.endTime).Byte(0);
    b.Int(30).Int(0);
    b.Double(-10).Double(40).Double(50).Double(-5);
    b.Int(6002).Int(3);
    b.Word(0);                            // end points
    b.Word(0);                            // location maxima
    b.Int(2149).Double(0.25).Int(10).Int(17);
    return b.data;
}

}  // namespace

TEST_F(DiscDocumentTest, ALegacyDocumentWithDiscResultsOpensAndCarriesTheDiscSettings)
{
    RegisterModelClasses();
    const auto bytes = LegacyDocumentWithDiscs();
    const std::string path = WriteTextFile("legacy-discs.cla", std::string(bytes.begin(), bytes.end()));
    CTalusimDoc opened;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_TRUE(boxes.messages.empty());
    ASSERT_NE(opened.GetSlope(), nullptr);
    // Results of an older file never survive the open; the run settings do.
    EXPECT_EQ(opened.GetDiscEntity(), nullptr);
    EXPECT_DOUBLE_EQ(opened.GetDiscParameters().GetEndTime(), 7.5);
    EXPECT_FALSE(opened.GetDiscParameters().IsIndependent());
    EXPECT_EQ(opened.GetDiscParameters().GetFrameCount(), -1);

    // The entity itself, read straight from the archive, has its state.
    CTalusimDoc direct;
    int cause = 0;
    ASSERT_TRUE(model_test::LoadWith(bytes, [&](CArchive& ar) { direct.Serialize(ar); }, &cause)) << cause;
    auto discs = CollectEntities(*direct.GetDatabase(), ID_ANY_CATEGORY, CDiscEnt::KIND_ID, ID_ANY_GROUP);
    ASSERT_EQ(discs.size(), 1u);
    auto* e = dynamic_cast<CDiscEnt*>(discs[0]);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->GetTrackCount(), 2);
    ASSERT_EQ(e->GetTrack(1).size(), 1u);
    EXPECT_DOUBLE_EQ(e->GetTrack(1)[0].y, 20);
    EXPECT_EQ(direct.GetDiscParameters().GetFrameCount(), 12);
    EXPECT_EQ(direct.GetDiscParameters().GetSkipCount(), 6);

    // A time to finish the Disc Setup would not take refuses the file: the
    // document would keep it and save it.
    const std::string tooLong = WriteTextFile("legacy-discs-long.cla", [] {
        const auto b = LegacyDocumentWithDiscs({20000});
        return std::string(b.begin(), b.end());
    }());
    CTalusimDoc refused;
    boxes.messages.clear();
    EXPECT_FALSE(refused.OnOpenDocument(tooLong.c_str()));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], "Unable to load file\n" + tooLong +
                                     "\nThe file's disc run time to finish, 20000, is outside the range 0 to 10000.");
    EXPECT_EQ(refused.GetDatabase()->GetEntityCount(), 0);
}

// The time-step player's values in an older archive (skip count, display
// mode, frame count, step shown) belong to its disc results, which the open
// drops: whatever the archive says, they open as a new document's, and the
// document saves a file that opens again. Only the time to finish stays, and
// it is held to the Disc Setup's range.
TEST_F(DiscDocumentTest, ALegacyDocumentsPlayerValuesGoWithItsDiscResults)
{
    RegisterModelClasses();
    const CDiscParameters fresh;
    const struct Case {
        const char* name;
        LegacyDiscValues values;
    } cases[] = {
        {"values the player takes", {}},
        {"values no dialog takes", {10000, -5, 9999, 2000000000, 2000000000, 100001, -7, 2189}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = LegacyDocumentWithDiscs(c.values);
        const std::string path = WriteTextFile("legacy-player.cla", std::string(bytes.begin(), bytes.end()));
        MessageBoxRecorder boxes;
        CTalusimDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
        EXPECT_TRUE(boxes.messages.empty());
        EXPECT_EQ(opened.GetDiscEntity(), nullptr);
        const CDiscParameters& p = opened.GetDiscParameters();
        EXPECT_EQ(p.GetSkipCount(), fresh.GetSkipCount());
        EXPECT_EQ(p.GetDisplayMode(), fresh.GetDisplayMode());
        EXPECT_EQ(p.GetFrameCount(), -1);
        EXPECT_EQ(p.GetCurrentStep(), fresh.GetCurrentStep());
        EXPECT_EQ(p.GetEndTime(), c.values.endTime);

        const std::string saved = TestFolder() + "legacy-player-saved.cla";
        ASSERT_TRUE(opened.OnSaveDocument(saved.c_str()));
        CTalusimDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(saved.c_str()));
        EXPECT_EQ(reopened.GetDiscParameters().GetEndTime(), c.values.endTime);
        EXPECT_TRUE(boxes.messages.empty());
    }
}

namespace {

bool SameStates(const CDiscEnt& a, const CDiscEnt& b)
{
    if (a.GetTrackCount() != b.GetTrackCount())
        return false;
    for (int t = 0; t < a.GetTrackCount(); ++t) {
        const auto& x = a.GetTrack(t);
        const auto& y = b.GetTrack(t);
        if (x.size() != y.size())
            return false;
        // The whole record, reserved bytes included (both zero).
        if (!x.empty() && std::memcmp(x.data(), y.data(), x.size() * sizeof x[0]) != 0)
            return false;
    }
    return true;
}

bool SameContacts(const CDiscEnt& a, const CDiscEnt& b)
{
    if (a.GetContactListCount() != b.GetContactListCount())
        return false;
    for (int i = 0; i < a.GetContactListCount(); ++i) {
        const auto& x = a.GetContacts(i);
        const auto& y = b.GetContacts(i);
        if (x.size() != y.size())
            return false;
        for (size_t k = 0; k < x.size(); ++k)
            if (x[k].x != y[k].x || x[k].y != y[k].y || x[k].step != y[k].step)
                return false;
    }
    return true;
}

}  // namespace

// A document with disc results, saved in the text format and opened again,
// keeps every state and contact, its display and its run settings; saving it
// again gives the same bytes.
TEST_F(DiscDocumentTest, DiscResultsSurviveTheTextFileByteForByte)
{
    AddPointSeeder(5, 4, 1.7, 0.45);
    AddPointSeeder(5.3, 6, 0.9, 0.3);
    AddCollector(0, 2, 10, 2.3);
    doc->GetDiscParameters().SetEndTime(1.5);
    RunDemSimulation(doc.get());
    CDiscEnt* results = Results();
    ASSERT_NE(results, nullptr);
    ASSERT_GT(results->GetContactListCount(), 0);
    doc->SetDiscDisplayMode(2192);
    doc->SetDiscSkip(3);
    doc->SetDiscStep(17);
    CDiscParameters block = doc->GetDiscViewSettings();
    block.SetLabelMode(15);
    doc->SetDiscViewSettings(block);
    doc->GetDiscParameters().SetLabelMode(15);
    doc->GetDiscParameters().SetIndependent(false);

    const std::string first = TestFolder() + "disc-results.cla";
    const std::string second = TestFolder() + "disc-results-again.cla";
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc->WriteTextDocument(first.c_str()));
    CTalusimDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(first.c_str()));
    EXPECT_TRUE(boxes.messages.empty());
    auto* back = dynamic_cast<CDiscEnt*>(opened.GetDiscEntity());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SameStates(*results, *back));
    EXPECT_TRUE(SameContacts(*results, *back));
    EXPECT_EQ(back->GetDisplayMode(), 2192);
    EXPECT_EQ(back->GetSkipCount(), 3);
    EXPECT_EQ(back->GetCurrentStep(), 17);
    EXPECT_DOUBLE_EQ(back->GetLeft(), results->GetLeft());
    EXPECT_DOUBLE_EQ(back->GetBottom(), results->GetBottom());
    const CDiscParameters& p = opened.GetDiscParameters();
    EXPECT_EQ(p.GetFrameCount(), 151);
    EXPECT_DOUBLE_EQ(p.GetEndTime(), 1.5);
    EXPECT_FALSE(p.IsIndependent());
    EXPECT_EQ(p.GetLabelMode(), 15);
    EXPECT_EQ(back->GetViewSettings().GetLabelMode(), 15);
    // The player has something to show.
    int firstStep, current, mode;
    double end;
    EXPECT_EQ(opened.GetDiscPlayback(firstStep, current, end, mode), 150);
    EXPECT_DOUBLE_EQ(opened.GetDiscStepTime(42), 0.42);

    ASSERT_TRUE(opened.WriteTextDocument(second.c_str()));
    EXPECT_EQ(ReadTextFile(first), ReadTextFile(second));
}

// A file written before the frames' timing was kept (section version 1)
// still opens, with every state; its steps spread evenly over the end time.
TEST_F(DiscDocumentTest, DiscResultsOfTheFirstSectionVersionStillOpen)
{
    AddPointSeeder(5, 4, 1, 0.5);
    doc->GetDiscParameters().SetEndTime(0.5);
    RunDemSimulation(doc.get());
    CDiscEnt* results = Results();
    ASSERT_NE(results, nullptr);
    const std::string path = TestFolder() + "disc-results-v2.cla";
    ASSERT_TRUE(doc->WriteTextDocument(path.c_str()));
    std::string text = ReadTextFile(path);
    const size_t header = text.find("[START SECTION] 02 DISC_RESULTS");
    ASSERT_NE(header, std::string::npos);
    text.replace(header, std::strlen("[START SECTION] 02"), "[START SECTION] 01");
    const std::string timing = "* Seconds per Frame, Final Time\r\n";
    const size_t at = text.find(timing, header);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, text.find("\r\n", at + timing.size()) + 2 - at);

    CTalusimDoc opened;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(opened.OnOpenDocument(WriteTextFile("disc-results-v1.cla", text).c_str()));
    EXPECT_TRUE(boxes.messages.empty());
    auto* back = dynamic_cast<CDiscEnt*>(opened.GetDiscEntity());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SameStates(*results, *back));
    EXPECT_FALSE(back->HasFrameTiming());
    int first, current, mode;
    double end;
    EXPECT_EQ(opened.GetDiscPlayback(first, current, end, mode), 50);
    EXPECT_DOUBLE_EQ(end, 0.5);
    EXPECT_DOUBLE_EQ(opened.GetDiscStepTime(10), 0.1);
}

// Without disc results nothing of them is written, so such a document reads
// in any version of the program; the older text files open as before.
TEST_F(DiscDocumentTest, DocumentsWithoutDiscResultsKeepTheirFormat)
{
    const std::string path = TestFolder() + "no-disc-results.cla";
    ASSERT_TRUE(doc->WriteTextDocument(path.c_str()));
    EXPECT_EQ(ReadTextFile(path).find("DISC_RESULTS"), std::string::npos);

    for (const char* fixture : {"computed.cla", "hand-written.cla"}) {
        CTalusimDoc opened;
        MessageBoxRecorder boxes;
        EXPECT_TRUE(opened.OnOpenDocument(FixturePath(fixture).c_str())) << fixture;
        EXPECT_TRUE(boxes.messages.empty()) << fixture;
        EXPECT_EQ(opened.GetDiscEntity(), nullptr);
        EXPECT_EQ(opened.GetDiscParameters().GetFrameCount(), -1);
    }
}

// Damaged disc results refuse the file with the reader's message, whatever
// line is broken.
TEST_F(DiscDocumentTest, DamagedDiscResultsAreRefused)
{
    AddPointSeeder(5, 4, 1, 0.5);
    doc->GetDiscParameters().SetEndTime(0.05);
    RunDemSimulation(doc.get());
    ASSERT_NE(Results(), nullptr);
    const std::string path = TestFolder() + "disc-results-damaged.cla";
    ASSERT_TRUE(doc->WriteTextDocument(path.c_str()));
    const std::string text = ReadTextFile(path);
    const size_t section = text.find("[START SECTION] 02 DISC_RESULTS");
    ASSERT_NE(section, std::string::npos);
    const size_t states = text.find("* Number of States\r\n", section);
    ASSERT_NE(states, std::string::npos);
    const size_t count = states + std::strlen("* Number of States\r\n");
    const size_t firstState = text.find("\r\n", count) + 2;

    struct Case {
        const char* what;
        std::string text;
    };
    std::string notFinite = text;
    notFinite.replace(firstState, text.find(' ', firstState) - firstState, "nan");
    std::string hugeCount = text;
    hugeCount.replace(count, text.find("\r\n", count) - count, "99999999");
    const Case cases[] = {
        {"cut inside the states", text.substr(0, firstState + 10)},
        {"a state that is not finite", notFinite},
        {"a count beyond the file", hugeCount},
        {"the section twice", text + text.substr(section)},
    };
    for (const Case& c : cases) {
        const std::string damaged = WriteTextFile("disc-results-bad.cla", c.text);
        CTalusimDoc opened;
        MessageBoxRecorder boxes;
        EXPECT_FALSE(opened.OnOpenDocument(damaged.c_str())) << c.what;
        ASSERT_EQ(boxes.messages.size(), 1u) << c.what;
        EXPECT_EQ(boxes.messages[0].rfind("Unable to read file", 0), 0u) << c.what << ": " << boxes.messages[0];
    }
}

// The disc run's block and the results' display line hold what the Disc
// Setup and the time-step player take: a skip count, display mode, end time,
// frame count or step shown outside refuses the file with the line named.
TEST_F(DiscDocumentTest, DiscSettingsOutsideTheirRangesAreRefusedWithTheLine)
{
    AddPointSeeder(5, 4, 1, 0.5);
    doc->GetDiscParameters().SetEndTime(0.05);
    RunDemSimulation(doc.get());
    ASSERT_NE(Results(), nullptr);
    const int frames = Results()->GetFrameCount();
    ASSERT_GT(frames, 1);
    const std::string path = TestFolder() + "disc-ranges.cla";
    ASSERT_TRUE(doc->WriteTextDocument(path.c_str()));
    const std::string text = ReadTextFile(path);

    // The text with value k of the line after `comment` replaced, and that
    // line's number.
    const auto spoil = [&text](const char* comment, int k, const std::string& value, int& line) {
        const std::size_t start = text.find(std::string(comment) + "\r\n") + std::strlen(comment) + 2;
        line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(start), '\n'));
        std::size_t at = start;
        for (int i = 0; i < k; ++i)
            at = text.find(' ', at) + 1;
        const std::size_t end = text.find_first_of(" \r", at);
        return text.substr(0, at) + value + text.substr(end);
    };
    const std::string lastStep = std::to_string(frames - 1);
    const struct Case {
        const char* name;
        const char* comment;
        int field;
        std::string value;
        std::string range;
    } cases[] = {
        {"block: negative skip count", "* Disc Parameters", 0, "-1", "0 to 100000"},
        {"block: skip count too large", "* Disc Parameters", 0, "100001", "0 to 100000"},
        {"block: unknown display mode", "* Disc Parameters", 1, "2193", "2190 to 2192"},
        {"block: step shown past the last frame", "* Disc Parameters", 2, std::to_string(frames), "-1 to " + lastStep},
        {"block: more frames than the results hold", "* Disc Parameters", 4, std::to_string(frames + 1),
         "-1 to " + std::to_string(frames)},
        {"block: end time too long", "* Disc Parameters", 7, "10001", "0 to 10000"},
        {"results: negative skip count", "* Display", 0, "-3", "0 to 100000"},
        {"results: unknown display mode", "* Display", 3, "2189", "2190 to 2192"},
        {"results: step shown past the last frame", "* Display", 2, "2000000000", "-1 to " + lastStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int line = 0;
        const std::string damaged = WriteTextFile("disc-ranges-bad.cla", spoil(c.comment, c.field, c.value, line));
        CTalusimDoc opened;
        MessageBoxRecorder boxes;
        EXPECT_FALSE(opened.OnOpenDocument(damaged.c_str()));
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0], "Unable to read file\n(invalid section header)\nLine " + std::to_string(line) +
                                         " holds a value outside the range " + c.range + ".");
        EXPECT_EQ(opened.GetDiscEntity(), nullptr);
        EXPECT_EQ(opened.GetDatabase()->GetEntityCount(), 0);
    }

    // The last frame shown, and the largest skip count, open.
    int line = 0;
    std::string edges = spoil("* Disc Parameters", 2, lastStep, line);
    CTalusimDoc opened;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(opened.OnOpenDocument(WriteTextFile("disc-ranges-edges.cla", edges).c_str()));
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(opened.GetDiscParameters().GetCurrentStep(), frames - 1);
}
