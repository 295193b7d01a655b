// A DEM run that breaks on the way keeps the frames it stored before, and one
// whose numbers can't be held is refused before anything moves.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include "discs/DemModel.h"
#include "discs/DiscEnt.h"

namespace {

// What breaks a run: `spoil` is done to a disk on a level wall.
struct Break {
    const char* what;
    std::function<void(CDemDisk&)> spoil;
    CDemModel::Fault fault;
};

}  // namespace

// A run broken at 2.5 s (its energy made to jump, a disk put through the
// wall it rests on, a velocity that is no number) stops there, names the
// disk and the time, and keeps the frames stored before: every step's start
// up to 2.5 s, sound, with the contacts of those frames alone, and the last
// frame's time as the results' final time.
TEST(DemBrokenRunTest, ARunThatBreaksKeepsTheFramesBeforeIt)
{
    const Break breaks[] = {
        {"its energy jumps", [](CDemDisk& d) { d.y.velocity = 40.0; }, CDemModel::kEnergyRose},
        {"it is put through the wall it touches", [](CDemDisk& d) { d.y.Set(-0.5, 0.0); }, CDemModel::kThroughWall},
        {"its velocity is no number", [](CDemDisk& d) { d.x.velocity = std::nan(""); }, CDemModel::kNotFinite},
    };
    for (const Break& b : breaks) {
        SCOPED_TRACE(b.what);
        CDemModel model;
        CDiscEnt results;
        model.m_pResults = &results;
        const bool through = b.fault == CDemModel::kThroughWall;
        model.AddDisk(-3, through ? 0.5 : 1.5, 0.5, 10, 0, 0, 0);
        model.AddDisk(3, 0.5, 0.5, 10, 0, 0, 0);
        model.AddWall(-10, 0, 10, 0);
        model.SetTiming(0.01, 5.0);
        auto& disk = static_cast<CDemDisk&>(model.GetElement(0));
        double time = 0;
        bool spoilt = false;
        const double h = 0.01 / model.Plan().substeps;
        model.SetSubstepWatchForTest([&] {
            time += h;
            if (!spoilt && time > 2.5 + h / 2) {
                spoilt = true;
                b.spoil(disk);
            }
        });
        EXPECT_FALSE(model.Run());
        EXPECT_TRUE(model.Broke());
        EXPECT_EQ(model.GetFault(), b.fault);
        EXPECT_EQ(model.GetFaultElement(), 0);
        // A centre through a wall shows at the next sub-step's contacts.
        if (through)
            EXPECT_EQ(model.GetFaultWall(), 2);
        EXPECT_NEAR(model.GetFaultTime(), 2.5 + (through ? 2 : 1) * h, 1e-9);
        // The start of every step up to the one it broke in.
        EXPECT_EQ(model.GetFrameCount(), 251);
        EXPECT_EQ(results.GetFrameCount(), 251);
        EXPECT_DOUBLE_EQ(results.GetFinalTime(), 2.5);
        EXPECT_DOUBLE_EQ(results.GetFrameTime(250), 2.5);
        for (int track : {1, 2}) {
            ASSERT_EQ(results.GetTrack(track).size(), 251u);
            for (const auto& s : results.GetTrack(track)) {
                EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.vx) && std::isfinite(s.vy));
                EXPECT_GT(s.y, 0.4);
                EXPECT_LT(s.y, 1.6);
            }
        }
        for (int list = 0; list < results.GetContactListCount(); ++list)
            for (const auto& c : results.GetContacts(list))
                EXPECT_LE(c.step, 250);
    }
}

// A speed or a spin whose energy, or the contact stiffness it asks for, a
// double can't hold is refused before the run, with the element named;
// nothing moves. Once a seeder at 1e154 m/s was planned as stable (its
// energy left out of the plan), went through the collector at the first
// sub-step and was stored at y = -4e154 with an energy of inf.
TEST(DemBrokenRunTest, NumbersADoubleCannotHoldAreRefusedBeforeTheRun)
{
    struct Case {
        double speed, spin;
        CDemPlan::Refusal refusal;
    };
    const Case cases[] = {
        {1e152, 0, CDemPlan::kNotFinite},   // its energy holds, the stiffness it asks for does not
        {1e154, 0, CDemPlan::kNotFinite},
        {1e300, 0, CDemPlan::kNotFinite},
        {DBL_MAX, 0, CDemPlan::kNotFinite},
        {0, 1e200, CDemPlan::kNotFinite},
        {1e140, 0, CDemPlan::kTooManySubsteps},   // held, but past the sub-steps a step may take
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " m/s, " + std::to_string(c.spin) + " rad/s");
        CDemModel model;
        CDiscEnt results;
        model.m_pResults = &results;
        model.AddDisk(5, 3, 0.2, 100, 0, 0, 0);
        model.AddDisk(2, 3, 0.2, 100, 0, -c.speed, c.spin);
        model.AddWall(0, 0, 10, 0);
        model.SetTiming(0.01, 1.0);
        const CDemPlan plan = model.Plan();
        EXPECT_FALSE(plan.stable);
        EXPECT_EQ(plan.refusal, c.refusal);
        if (c.refusal == CDemPlan::kNotFinite)
            EXPECT_EQ(plan.notFinite, 1);
        else
            EXPECT_GT(plan.wantedSubsteps, 1e18);
        EXPECT_FALSE(model.Run());
        EXPECT_EQ(model.GetFault(), CDemModel::kUnstable);
        EXPECT_EQ(results.GetStateCount(), 0u);
        EXPECT_EQ(model.GetElement(1).GetY(), 3.0);
    }
}
