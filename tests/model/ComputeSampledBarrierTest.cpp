// Through the whole compute, on a slope sampled for every rock: barriers that
// touch hold every rock that meets them, as drawn and with every vertex moved.
#include "model/DocumentDependencies.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ComputeTestSupport.h"
#include "geometry/Constants.h"
#include "../framework/WindowTestSupport.h"

namespace {

class ComputeSampledBarrierTest : public ComputeDocTest {
protected:
    // examples/line-seeder-barrier-collectors.cla without its lines: its
    // slope and materials, its seeder, at its settings.
    void LineSeederExample() {
        // The default materials, in the order the document makes them.
        const auto materials = CollectAs<CTalusimSlopeType>(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_MATERIAL,
                                                            ID_ANY_GROUP);
        ASSERT_EQ(materials.size(), 6u);
        CTalusimSlopeType *rock = materials[0], *outcrops = materials[2], *talus = materials[3],
                          *soil = materials[5];
        ASSERT_DOUBLE_EQ(rock->GetRnMean(), 0.53);
        ASSERT_DOUBLE_EQ(outcrops->GetRnMean(), 0.35);
        ASSERT_DOUBLE_EQ(talus->GetRtMean(), 0.82);
        ASSERT_DOUBLE_EQ(soil->GetRnMean(), 0.3);
        SetSlope({{0, 40}, {20, 31}}, rock);
        SetSlope({{50, 13}}, outcrops);
        SetSlope({{80, 5}}, talus);
        SetSlope({{110, 0}}, soil);
        CTalusimRaker* seeder = AddLineSeeder({{2, 40}, {16, 33.5}});
        seeder->SetVelocity(0.5, 0.0, 0.25, 0.0);
        seeder->SetMass(200.0, 40.0);
        seeder->SetRadius(0.35, 0.0);
        seeder->SetAngularVelocity(0.0, 0.0);
        doc->m_nLocations = 51;
        doc->m_dMinimumVelocity = 0.1;
    }

    // Every vertex moved at random for every rock, with a standard
    // deviation of `across` in x and `up` in y.
    void SampleEveryVertex(double across, double up) {
        for (int i = 0; i < doc->GetSlope()->GetSlopeVertexCount(); ++i) {
            CPolyVertex v;
            doc->GetSlope()->GetSlopeVertex(v, i);
            v.auxA = across;
            v.auxB = up;
            doc->GetSlope()->SetVertex(i, v);
        }
        doc->m_bGenerateSlopeSamples = across > 0.0 || up > 0.0;
    }
};

}  // namespace

// The line-seeder example with a lean-to where its collector stands: a post
// at x = 40, upright or leaning 11 degrees either way, and a roof from the
// ground at x = 30 resting on the post 2 m up; the slope as drawn and with
// every vertex moved by 5 mm and by 5 cm for every rock. The rocks that come
// over the roof gather in the notch above the junction; none ends in the
// closed space under the roof.
TEST_F(ComputeSampledBarrierTest, NoRockEndsUnderARoofRestingOnAPost) {
    MessageBoxRecorder boxes;
    for (const double leanDeg : {11.0, 0.0, -11.0})
        for (const double scatter : {0.0, 0.005, 0.05}) {
            SCOPED_TRACE(testing::Message() << "post leaning " << leanDeg << " degrees, vertices moved by "
                                            << scatter << " m");
            NewDocument();
            doc->m_nRocks = 2000;
            LineSeederExample();
            SampleEveryVertex(scatter, scatter);
            const double lean = leanDeg * PI / 180.0;
            const double px = 40.0, py = 19.0, ptx = 40.0 - 3.0 * std::sin(lean), pty = 19.0 + 3.0 * std::cos(lean);
            const double jx = 40.0 - 2.0 * std::sin(lean), jy = 19.0 + 2.0 * std::cos(lean);
            AddLine(px, py, ptx, pty, false)->SetInfiniteCapacity(true);
            AddLine(30.0, 25.0, jx, jy, false)->SetInfiniteCapacity(true);
            doc->RunSimulation(FALSE);
            ASSERT_EQ(doc->GetEndPointCount(), 2000);
            // Under the roof as drawn by more than the sampling moves it, on
            // the roof's side of the post (a rock resting against its inner
            // face included), over the ground.
            int inside = 0, notch = 0;
            for (int i = 0; i < doc->GetEndPointCount(); ++i) {
                const CVector2D e = doc->GetEndPoint(i);
                if (e.x <= 30.01) continue;
                const double roofY = 25.0 + (jy - 25.0) * (e.x - 30.0) / (jx - 30.0);
                const double postX = px + (ptx - px) * (e.y - py) / (pty - py);
                const double groundY = 25.0 - 0.6 * (e.x - 30.0);
                notch += e.y > roofY - 0.3 && e.y < jy + 1.0;
                inside += e.y < roofY - 0.3 && e.x < postX + 1e-4 && e.y > groundY - 0.2;
            }
            EXPECT_GT(notch, 300);
            EXPECT_EQ(inside, 0);
        }
    EXPECT_TRUE(boxes.texts.empty());
}
