// What a Throw Discs run costs, told before it starts: dependent throws that
// carry discs falling off the slope ask first, the estimate follows the steps
// the run takes, and a run of more steps than can be counted is refused with
// its count and what to change.
#include "tests/discs/ThrowDiscsFixture.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include "dem/DiscRunContext.h"
#include "discs/RunCost.h"
#include "discs/ThrowCost.h"

namespace {

// The time steps a run takes, counted from the states the disc program hands
// over: every disc of a throw has its start state and one state a step.
// Dependent throws carry the first disc through every throw; independent
// ones give each throw's discs tracks of their own.
struct StepCounter {
    long long first = 0, all = 0;
    StepCounter()
    {
        SetThrowDiscsFrameWatchForTest([this](int track, const DiscFrame&) {
            first += track == 1 ? 1 : 0;
            ++all;
        });
    }
    ~StepCounter() { SetThrowDiscsFrameWatchForTest({}); }
    double Steps(bool independent, int seeders, int rocks) const
    {
        return static_cast<double>(independent ? all / seeders : first) - rocks;
    }
};

bool Asked(const std::vector<std::string>& messages)
{
    for (const std::string& m : messages)
        if (m.find("Start it anyway?") != std::string::npos)
            return true;
    return false;
}

}  // namespace

// Discs that roll off the slope's foot fall on in every later throw, ever
// faster, and each throw's step shrinks with their speed: dependent throws
// of a run that starts fast grow long. A short run still starts at once;
// a long one asks, and No leaves the document as it was.
TEST_F(ThrowDiscsTest, DependentThrowsCarryingFallingDiscsAskFirst)
{
    Slope({{0, 10}, {10, 0}});
    Seeder(1, 11);
    doc->GetDiscParameters().SetEndTime(2.0);
    doc->GetDiscParameters().SetIndependent(false);
    doc->m_nRocks = 3;
    {
        MessageBoxRecorder boxes;
        std::string error;
        ASSERT_TRUE(ThrowDiscs(doc.get(), &error)) << error;
        EXPECT_FALSE(Asked(boxes.messages)) << "a short dependent run asks nothing";
    }
    // Forty rocks: each throw alone is short, the run is not.
    doc->m_nRocks = 40;
    const std::string asked = AskedAndDeclined();
    EXPECT_NE(asked.find("for the first of the 40 rocks, and for the last, which carries the 39 discs thrown "
                         "before it,"),
              std::string::npos)
        << asked;
    EXPECT_NE(asked.find("a disc that has left the slope falls on"), std::string::npos) << asked;
}

// The estimate follows the steps the run takes, throw by throw: discs that
// come to rest in a hollow, discs that fall off the slope's foot, several
// seeders, independent and dependent throws, discs of one mass and speed
// and discs drawn from a spread.
TEST_F(ThrowDiscsTest, TheEstimatedStepsAreTheStepsTheRunTakes)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<double, double>> slope;
        std::vector<std::pair<double, double>> seeders;
        bool independent;
        bool spread = false;   // masses and speeds drawn from a spread
        double speedSd = 1.0;  // the spread of the speeds, m/s
    };
    const Case cases[] = {
        {"resting in a hollow, dependent", {{0, 10}, {10, 0}, {20, 0}, {24, 4}}, {{1, 11}}, false},
        {"falling off the foot, dependent", {{0, 10}, {10, 0}}, {{1, 11}}, false},
        {"two seeders falling off the foot, dependent", {{0, 10}, {10, 0}}, {{1, 11}, {3, 9}}, false},
        {"falling off the foot, independent", {{0, 10}, {10, 0}}, {{1, 11}}, true},
        {"drawn from a spread, falling off the foot, dependent", {{0, 10}, {10, 0}}, {{1, 11}}, false, true},
        {"drawn from a spread, resting in a hollow, dependent", {{0, 10}, {10, 0}, {20, 0}, {24, 4}}, {{1, 11}},
         false, true},
        // Each throw's contacts are as stiff as its own drawn discs need.
        {"drawn from a spread, independent", {{0, 10}, {10, 0}}, {{1, 11}}, true, true},
        {"drawn from a wide spread of speeds, independent", {{0, 10}, {10, 0}}, {{1, 11}}, true, true, 100.0},
        {"two seeders drawn from a wide spread, independent", {{0, 10}, {10, 0}}, {{1, 11}, {3, 9}}, true, true,
         30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Slope(c.slope);
        for (const auto& [x, y] : c.seeders) {
            CTalusimRaker* s = Seeder(x, y);
            if (c.spread) {
                s->SetMass(kMass, 0.2 * kMass);
                s->SetVelocity(0.0, 0.0, c.speedSd, c.speedSd);
            }
        }
        doc->GetDiscParameters().SetEndTime(2.0);
        doc->GetDiscParameters().SetIndependent(c.independent);
        doc->m_nRocks = 8;
        // The estimate looks at the very draws the run will make.
        SeedRandom(17);
        const std::string folder = CreateDiscRunFolder();
        CThrowCost cost;
        ASSERT_TRUE(EstimateThrowCost(*doc, folder, cost));
        std::filesystem::remove_all(folder);
        EXPECT_TRUE(cost.Countable());
        StepCounter counted;
        MessageBoxRecorder boxes;
        std::string error;
        ASSERT_TRUE(ThrowDiscs(doc.get(), &error)) << error;
        const double taken =
            counted.Steps(c.independent, static_cast<int>(c.seeders.size()), doc->m_nRocks);
        // The estimate looks at the run's own draws: each independent throw
        // is told as it will be. Dependent throws follow where the discs go,
        // which a little more speed or size may change.
        const double within = c.spread && !c.independent ? 1.2 : 1.05;
        EXPECT_GT(cost.totalSteps, taken / within);
        EXPECT_LT(cost.totalSteps, taken * within);
    }
}

// A seeder whose speeds spread by a million metres a second makes the
// contacts of the throw that draws such a disc that stiff: the estimate
// takes the draws the run will make, so even one rock asks before it
// starts, and says what the spread costs. It once told 0.0 s and ran on
// unasked.
TEST_F(ThrowDiscsTest, ASpreadOfSpeedsAsksBeforeALongRun)
{
    Slope({{0, 10}, {10, 0}, {30, 0}});
    Seeder(1, 11)->SetVelocity(1.0, 0.0, 1e6, 0.0);
    doc->GetDiscParameters().SetEndTime(4.0);
    doc->m_nRocks = 1;
    SeedRandom(3);
    const std::string folder = CreateDiscRunFolder();
    CThrowCost cost;
    ASSERT_TRUE(EstimateThrowCost(*doc, folder, cost));
    std::filesystem::remove_all(folder);
    ASSERT_GT(cost.seconds, kAskAboveSeconds);
    SeedRandom(3);
    const std::string asked = AskedAndDeclined();
    EXPECT_NE(asked.find("for the discs drawn faster or heavier"), std::string::npos) << asked;
    EXPECT_NE(asked.find("smaller standard deviations of the seeders' speeds and masses"), std::string::npos) << asked;
}

// A seeder thrown at 1e100 m/s makes every contact so stiff that a throw
// would take about 10^101 steps: the run is refused before it starts, with
// the count and what to change, and the document stays as it was. A disc
// the run would draw that fast from a seeder's spread is refused the same
// way, before the run, with the count and advice.
TEST_F(ThrowDiscsTest, ARunOfMoreStepsThanCanBeCountedIsRefusedWithItsCount)
{
    Slope({{0, 20}, {10, 2}, {30, 0}});
    CTalusimRaker* seeder = Seeder(1, 21, 1e100);
    doc->GetDiscParameters().SetEndTime(4.0);
    doc->m_nRocks = 5;
    for (const bool independent : {true, false}) {
        SCOPED_TRACE(independent);
        doc->GetDiscParameters().SetIndependent(independent);
        doc->SetModifiedFlag(FALSE);
        MessageBoxRecorder boxes;
        boxes.answer = IDYES;
        std::string error;
        EXPECT_FALSE(ThrowDiscs(doc.get(), &error));
        ASSERT_EQ(boxes.messages.size(), 1u);
        const std::string& said = boxes.messages[0];
        EXPECT_EQ(boxes.types[0] & MB_TYPEMASK, static_cast<UINT>(MB_OK)) << "nothing to ask: " << said;
        EXPECT_EQ(said.rfind("The discs could not be thrown:\nEach throw would take about ", 0), 0u) << said;
        EXPECT_NE(said.find(" x 10^10"), std::string::npos) << "the count itself: " << said;
        EXPECT_NE(said.find("more than the disc program can count"), std::string::npos) << said;
        EXPECT_NE(said.find("throws its disc at 1e+100 m/s"), std::string::npos) << said;
        EXPECT_NE(said.find("a lower speed takes fewer steps"), std::string::npos) << said;
        EXPECT_EQ(said.find("larger time step"), std::string::npos) << "no time step to set: " << said;
        EXPECT_EQ(doc->GetDiscEntity(), nullptr);
        EXPECT_EQ(doc->GetRockPathCount(), 0);
        EXPECT_FALSE(doc->IsModified());
    }

    // Thrown at 1 m/s on average, with a spread that draws 1e100 m/s.
    seeder->SetVelocity(1.0, 0.0, 1e100, 0.0);
    doc->GetDiscParameters().SetIndependent(true);
    MessageBoxRecorder boxes;
    boxes.answer = IDYES;
    std::string error;
    EXPECT_FALSE(ThrowDiscs(doc.get(), &error));
    EXPECT_EQ(error.rfind("A throw of discs drawn faster or heavier than the means would take about ", 0), 0u) << error;
    EXPECT_NE(error.find(" time steps of "), std::string::npos) << error;
    EXPECT_NE(error.find("more than the disc program can count"), std::string::npos) << error;
    EXPECT_NE(error.find("smaller standard deviations of the seeders' speeds and masses"), std::string::npos) << error;
    EXPECT_EQ(error.find("larger time step"), std::string::npos) << error;
    EXPECT_EQ(doc->GetDiscEntity(), nullptr);
    EXPECT_EQ(doc->GetRockPathCount(), 0);
    EXPECT_FALSE(doc->IsModified());
}

// Dependent discs pile up behind a barrier a little higher than a disc on a
// short flat: the first stops there, and later ones roll over the pile and
// off the slope's end, falling on in every later throw. A probe of the
// first throw alone saw no disc leave and told 80,796 steps of the run's
// 210,406; the estimate follows the throws where the discs go. It looks at
// the run's own draws and leaves the random sequence where it stood.
TEST_F(ThrowDiscsTest, DiscsThatRollOverAPileAndLeaveAreInTheEstimate)
{
    Slope({{0, 6}, {6, 0}, {8, 0}});
    Seeder(0.5, 6.5);
    Barrier(7, 0, 7, 0.45);
    doc->GetDiscParameters().SetEndTime(3.0);
    doc->GetDiscParameters().SetIndependent(false);
    doc->m_nRocks = 12;
    SeedRandom(5);
    const unsigned int before = RandomState();
    const std::string folder = CreateDiscRunFolder();
    CThrowCost cost;
    ASSERT_TRUE(EstimateThrowCost(*doc, folder, cost));
    std::filesystem::remove_all(folder);
    EXPECT_EQ(RandomState(), before);

    // Track 1, the first disc, is carried through every throw: its states
    // are the start of each throw and one a step.
    std::set<int> left;
    long long firstStates = 0;
    SetThrowDiscsFrameWatchForTest([&](int track, const DiscFrame& f) {
        firstStates += track == 1 ? 1 : 0;
        if (f.x > 8 || f.y < 0)
            left.insert(track);
    });
    MessageBoxRecorder boxes;
    std::string error;
    const bool thrown = ThrowDiscs(doc.get(), &error);
    SetThrowDiscsFrameWatchForTest({});
    ASSERT_TRUE(thrown) << error;
    const double taken = static_cast<double>(firstStates - doc->m_nRocks);
    // The first disc stays behind the barrier; later ones leave.
    ASSERT_FALSE(left.empty());
    EXPECT_GT(*left.begin(), 1);
    EXPECT_GT(cost.leavers, 0);
    EXPECT_GT(cost.totalSteps, taken / 1.5);
    EXPECT_LT(cost.totalSteps, taken * 1.5);
}
