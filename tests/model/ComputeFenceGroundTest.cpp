// Through the whole compute: a fence or a collector stands on the ground each
// rock meets. Its foot on the slope's line, a millimetre above it or sunk into
// it, the slope sampled for every rock, the document rounded as its text file
// rounds it: no rock passes an infinite-capacity fence between the ground and
// its top, none ends under the ground, and a collector in the same place
// records every rock that crosses it.
#include "model/DocumentDependencies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "ComputeTestSupport.h"
#include "geometry/Constants.h"
#include "../engine/FenceSides.h"
#include "../framework/WindowTestSupport.h"

namespace {

// Written and read back as the text file does it: six significant digits.
double AsWritten(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return std::strtod(text, nullptr);
}

enum class Ground { Drawn, Sampled, Written };
enum class Motion { Sliding, Rolling, Flying };

class ComputeFenceGroundTest : public ComputeDocTest {
protected:
    // A 30-degree slope with a run-out, at surveyed coordinates: its
    // vertices lie a kilometre out, where six digits keep two decimals.
    static constexpr double X0 = 1000.0, Y0 = 500.0;
    static double Rise() { return std::tan(30.0 * PI / 180.0); }
    static double Height(double xr) { return Y0 + (xr < 60.0 ? (60.0 - xr) * Rise() : 0.0); }

    void BuildSlope(Ground ground) {
        for (const double xr : {0.0, 30.0, 50.0, 60.0, 80.0}) {
            const double x = ground == Ground::Written ? AsWritten(X0 + xr) : X0 + xr;
            const double y = ground == Ground::Written ? AsWritten(Height(xr)) : Height(xr);
            doc->GetSlope()->AddVertexWithMaterial(x, y, material);
        }
        if (ground != Ground::Sampled) return;
        // A few centimetres up and down on every vertex, for every rock.
        for (int i = 0; i < doc->GetSlope()->GetSlopeVertexCount(); ++i) {
            CPolyVertex v;
            doc->GetSlope()->GetSlopeVertex(v, i);
            v.auxB = 0.03;
            doc->GetSlope()->SetVertex(i, v);
        }
        doc->m_bGenerateSlopeSamples = true;
    }

    void AddRocks(Motion motion) {
        if (motion == Motion::Flying) {
            material->SetRnMean(0.5);
            material->SetRtMean(0.8);
            material->SetFrictionAngleMean(20.0);
            AddPointSeeder(X0 + 5.0, Height(5.0) + 3.0, 10.0, 2.0, 4.0, 1.0);
            return;
        }
        material->SetRnMean(0.0);
        material->SetRtMean(0.9);
        material->SetFrictionAngleMean(20.0);
        doc->m_nEngineVariant = motion == Motion::Sliding ? 2401 : 2402;
        AddLineSeeder({{X0 + 2.0, Height(2.0) + 0.3}, {X0 + 25.0, Height(25.0) + 0.3}})->SetMass(10.0, 0.0);
    }
};

struct FenceCase {
    double xr;      // where its line meets the drawn slope, from X0
    double lean;    // degrees downhill from upright
    double footDy;  // its foot above (+) or under (-) that point, in height
};

}  // namespace

// Rocks sliding, rolling and flying at a fence 3.5 m tall on a vertex and
// between two, upright and leaning, its foot on the line, 1 mm above and below
// it and 1 cm to 50 cm into the ground; on the drawn slope, sampled for every
// rock, and rounded to six digits; at minimum velocities 0.1 and 0.01. None
// passes the fence, none ends under the ground, and the same line as a
// collector records every rock that ends beyond it. The drawn document is as
// it was after every compute.
TEST_F(ComputeFenceGroundTest, AFenceStandsOnTheGroundEachRockMeets) {
    const FenceCase cases[] = {
        {30.0, 0.0, 0.0},   {30.0, 0.0, 0.001},  {30.0, 0.0, -0.001}, {30.0, 0.0, -0.01},
        {30.0, 0.0, -0.1},  {30.0, 0.0, -0.5},   {30.0, 15.0, 0.0},   {30.0, 15.0, 0.001},
        {30.0, 15.0, -0.01}, {30.0, 15.0, -0.5}, {40.0, 0.0, 0.0},    {40.0, 0.0, 0.001},
        {40.0, 0.0, -0.001}, {40.0, 0.0, -0.01}, {40.0, 0.0, -0.1},   {40.0, 0.0, -0.5},
        {40.0, 15.0, 0.0},  {40.0, 15.0, 0.001}, {40.0, 15.0, -0.001}, {40.0, 15.0, -0.1},
    };
    MessageBoxRecorder boxes;
    for (const Ground ground : {Ground::Drawn, Ground::Sampled, Ground::Written})
        for (const Motion motion : {Motion::Sliding, Motion::Rolling, Motion::Flying})
            for (const double minimumVelocity : {0.1, 0.01})
                for (const FenceCase& c : cases)
                    for (const bool collector : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << "ground " << static_cast<int>(ground) << ", motion "
                                     << static_cast<int>(motion) << ", minimum velocity " << minimumVelocity
                                     << ", fence at " << c.xr << " leaning " << c.lean << " foot " << c.footDy
                                     << (collector ? ", collector" : ", barrier"));
                        NewDocument();
                        doc->m_nRocks = 60;
                        doc->m_dMinimumVelocity = minimumVelocity;
                        BuildSlope(ground);
                        AddRocks(motion);
                        const double ux = std::sin(c.lean * PI / 180.0), uy = std::cos(c.lean * PI / 180.0);
                        const double gx = X0 + c.xr, gy = Height(c.xr);
                        double fx = gx + c.footDy / uy * ux, fy = gy + c.footDy;
                        double tx = gx + 3.5 * ux, ty = gy + 3.5 * uy;
                        if (ground == Ground::Written) {
                            fx = AsWritten(fx), fy = AsWritten(fy), tx = AsWritten(tx), ty = AsWritten(ty);
                        }
                        CTalusimBarrier* fence = AddLine(fx, fy, tx, ty, collector);
                        fence->SetInfiniteCapacity(true);
                        const std::vector<CPolyVertex> drawn = SlopeVertices();

                        doc->RunSimulation(FALSE);
                        ASSERT_EQ(doc->GetRockPathCount(), 60);
                        EXPECT_TRUE(boxes.texts.empty());
                        boxes.texts.clear();

                        // The drawn document is as it was.
                        EXPECT_EQ(fence->GetX1(), fx);
                        EXPECT_EQ(fence->GetY1(), fy);
                        const std::vector<CPolyVertex> after = SlopeVertices();
                        ASSERT_EQ(after.size(), drawn.size());
                        for (size_t i = 0; i < after.size(); ++i) {
                            EXPECT_EQ(after[i].x, drawn[i].x);
                            EXPECT_EQ(after[i].y, drawn[i].y);
                        }

                        // The sampled ground lies a few centimetres off the drawn one.
                        const double slack = ground == Ground::Sampled ? 0.15 : 0.005;
                        // The fence as drawn (rounded when written), from the ground up.
                        const Fence drawnLine{fx, fy, tx, ty};
                        SideWatch watch(drawnLine, ground == Ground::Sampled ? 0.05 : 3e-3,
                                        std::max(0.0, -c.footDy / uy), slack);
                        int through = 0, underGround = 0, beyond = 0;
                        std::set<const CTalusimRockPath*> beyondPaths;
                        for (int i = 0; i < doc->GetRockPathCount(); ++i) {
                            const CTalusimRockPath* path = doc->GetRockPath(i);
                            watch.Start();
                            for (int j = 0; j <= path->GetSegmentUpperBound(); ++j) {
                                bool straight;
                                double x0, y0, x1, y1, T, g, vx, vy;
                                path->GetSegment(j)->GetParameters(straight, x0, y0, x1, y1, T, g, vx, vy);
                                if (straight)
                                    watch.Slide(x0, y0, x1, y1);
                                else
                                    watch.Flight(x0, y0, vx, vy, g, T);
                            }
                            through += watch.Through();
                            const CVector2D end = doc->GetEndPoint(i);
                            underGround += end.y < doc->GetSlope()->GetHeightAt(end.x) - slack;
                            if (end.x > std::max(fx, tx) + 0.2) {
                                ++beyond;
                                beyondPaths.insert(path);
                            }
                        }
                        EXPECT_EQ(underGround, 0);
                        if (!collector) {
                            EXPECT_EQ(through, 0);
                            continue;
                        }
                        // Every rock that ended beyond the collector crossed it, and was recorded.
                        int recorded = 0;
                        std::set<const CTalusimRockPath*> hitPaths;
                        for (CBarrierHit h = fence->GetFirstHit(); h.IsValid(); h = fence->GetNextHit())
                            hitPaths.insert(h.GetRockPath());
                        for (const CTalusimRockPath* p : beyondPaths) recorded += hitPaths.count(p) > 0;
                        EXPECT_EQ(recorded, beyond);
                    }
}
