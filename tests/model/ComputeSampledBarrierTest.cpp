// Through the whole compute, on a slope sampled for every rock: barriers that
// touch hold every rock that meets them, as drawn and with every vertex moved.
#include "model/DocumentDependencies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ComputeTestSupport.h"
#include "DocumentFixture.h"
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

// A rock hopping down a roof is reported from piece after piece; the hits
// that repeat one another merge within 1e-4 of the roof's largest end
// coordinate, taken from the slope's first vertex. The example with a lean-to
// (the post leaning 11 degrees toward the roof, a bouncy roof, rocks going on
// down to 1 cm/s) keeps the hits it has at the origin when it is moved up
// 250 m, 3 km or to map coordinates: 950 on the roof, where the roof's ends in
// the document's frame kept 770 at 250 m and 670 from 3 km up, merging hops
// up to 2.7 cm and 0.3 m apart.
TEST_F(ComputeSampledBarrierTest, RepeatHitsMergeAlikeWhereverTheModelLies) {
    struct Shift { double dx, dy; };
    MessageBoxRecorder boxes;
    std::vector<int> originHits;
    std::vector<CVector2D> originEnds;
    for (const Shift shift : {Shift{0, 0}, Shift{0, 250}, Shift{0, 3000}, Shift{600000, 5000000}}) {
        SCOPED_TRACE(testing::Message() << "moved by (" << shift.dx << ", " << shift.dy << ")");
        NewDocument();
        doc->m_nRocks = 500;
        LineSeederExample();
        const double lean = 11.0 * PI / 180.0;
        const double jx = 40.0 - 2.0 * std::sin(lean), jy = 19.0 + 2.0 * std::cos(lean);
        CTalusimBarrier* post = AddLine(40.0, 19.0, 40.0 - 3.0 * std::sin(lean), 19.0 + 3.0 * std::cos(lean), false);
        CTalusimBarrier* roof = AddLine(30.0, 25.0, jx, jy, false);
        doc->GetSlope()->MoveBy(shift.dx, shift.dy);
        for (CTalusimRaker* s : EntitiesOf<CTalusimRaker>(*doc, CAT_PLACED, KIND_SEEDER, ID_ANY_GROUP))
            s->MoveBy(shift.dx, shift.dy);
        doc->m_dMinimumVelocity = 0.01;
        roof->SetElasticity(2158);
        roof->SetCustomCoefficients(0.3, 0.0, 0.8, 0.0);
        for (CTalusimBarrier* b : {post, roof}) {
            b->SetInfiniteCapacity(true);
            b->MoveBy(shift.dx, shift.dy);
        }
        doc->RunSimulation(FALSE);
        ASSERT_EQ(doc->GetEndPointCount(), 500);
        const std::vector<int> hits = {post->GetHitUpperBound(false) + 1, roof->GetHitUpperBound(false) + 1};
        std::vector<CVector2D> ends;
        for (int i = 0; i < doc->GetEndPointCount(); ++i)
            ends.emplace_back(doc->GetEndPoint(i).x - shift.dx, doc->GetEndPoint(i).y - shift.dy);
        if (originEnds.empty()) {
            originHits = hits;
            originEnds = ends;
            EXPECT_GT(hits[1], 500);
            continue;
        }
        int apart = 0;
        for (size_t i = 0; i < ends.size(); ++i) apart += ends[i].DistanceTo(originEnds[i].x, originEnds[i].y) > 0.01;
        ASSERT_EQ(apart, 0) << "the rocks themselves went elsewhere";
        EXPECT_EQ(hits, originHits);
    }
    EXPECT_TRUE(boxes.texts.empty());
}
