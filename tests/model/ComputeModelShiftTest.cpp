// Through the whole compute: the same document gives the same result wherever
// its origin lies. The examples' models at the origin, a kilometre and two
// up, and at map coordinates, with fences and collectors on the ground, a few
// millimetres off it and hanging clear of it: the same rocks pass each line
// and the same hits are recorded at every shift. Whether a foot stands on the
// ground is the model's own affair, not its distance from the origin.
#include "model/DocumentDependencies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ComputeTestSupport.h"
#include "DocumentFixture.h"
#include "geometry/Constants.h"
#include "../framework/WindowTestSupport.h"

namespace {

struct Shift {
    double dx, dy;
};

// The origin, surveyed heights, and map coordinates (an easting and a
// northing of a national grid).
const Shift SHIFTS[] = {{0.0, 0.0},           {0.0, 1000.0},         {0.0, 2000.0},
                        {100000.0, 0.0},      {100000.0, 5000000.0}, {600000.0, 5000000.0}};

// What a compute leaves that a user reads: per line (in the document's
// order) its recorded hits and the rocks that ended beyond it, and every
// rock's end point, taken back to the unshifted frame.
struct Outcome {
    std::vector<int> hits, beyond;
    std::vector<CVector2D> ends;
};

enum class Example { LineSeeder, Cliff };

struct Row {
    const char* what;
    Example example;
    // Edits the example's model, at the origin.
    std::function<void(CTalusimDoc&, std::vector<CTalusimBarrier*>&)> edit;
};

CTalusimBarrier* Named(std::vector<CTalusimBarrier*>& lines, const char* name) {
    for (CTalusimBarrier* b : lines)
        if (b->GetName() == name) return b;
    return nullptr;
}

// The line-seeder example's slope: (0, 40), (20, 31), (50, 13), (80, 5),
// (110, 0). Its barrier stands at x = 65, its foot 5 cm over the slope.
double LineSeederGround(double x) {
    if (x <= 20.0) return 40.0 - 9.0 * x / 20.0;
    if (x <= 50.0) return 31.0 - 18.0 * (x - 20.0) / 30.0;
    if (x <= 80.0) return 13.0 - 8.0 * (x - 50.0) / 30.0;
    return 5.0 - 5.0 * (x - 80.0) / 30.0;
}

// The example's barrier, 3.95 m tall, at x with its foot `above` the slope.
auto BarrierAt(double x, double above) {
    return [=](CTalusimDoc&, std::vector<CTalusimBarrier*>& lines) {
        const double y = LineSeederGround(x) + above;
        Named(lines, "Barrier001")->SetPoints(x, y, x, y + 3.95);
    };
}

// The collector at x = 40, its foot `above` the slope, `tall` metres tall.
auto CollectorAt(double above, double tall) {
    return [=](CTalusimDoc&, std::vector<CTalusimBarrier*>& lines) {
        const double y = LineSeederGround(40.0) + above;
        Named(lines, "Collector001")->SetPoints(40.0, y, 40.0, y + tall);
    };
}

// A barrier of infinite capacity added to the model, by name.
CTalusimBarrier* AddBarrier(CTalusimDoc& doc, std::vector<CTalusimBarrier*>& lines, const char* name, double x1,
                            double y1, double x2, double y2) {
    auto* b = new CTalusimBarrier;
    b->SetPoints(x1, y1, x2, y2);
    b->SetGroupId(GROUP_BARRIER);
    b->SetCategoryId(CAT_PLACED);
    b->SetName(name);
    b->SetInfiniteCapacity(true);
    doc.GetDatabase()->AddEntity(b, false);
    lines.push_back(b);
    return b;
}

// A lean-to where the collector stands: a post 3.5 m tall at x = 40, its top
// leaning downhill by `leanDeg` (uphill when negative), and a roof from the
// ground at x = 30 resting on the post `up` metres up its line; with `tee`,
// a second fence from the ground at x = 36 resting on the post instead.
auto LeanTo(double leanDeg, double up, bool tee = false) {
    return [=](CTalusimDoc& doc, std::vector<CTalusimBarrier*>& lines) {
        const double lean = leanDeg * PI / 180.0, py = LineSeederGround(40.0);
        AddBarrier(doc, lines, "Post", 40.0, py, 40.0 + 3.5 * std::sin(lean), py + 3.5 * std::cos(lean));
        const double rx = tee ? 36.0 : 30.0;
        AddBarrier(doc, lines, "Roof", rx, LineSeederGround(rx), 40.0 + up * std::sin(lean), py + up * std::cos(lean));
    };
}

// A shelf on an upright post at x = 40: from the post 2.5 m up, 4 m uphill.
auto Shelf() {
    return [](CTalusimDoc& doc, std::vector<CTalusimBarrier*>& lines) {
        const double py = LineSeederGround(40.0);
        AddBarrier(doc, lines, "Post", 40.0, py, 40.0, py + 4.0);
        AddBarrier(doc, lines, "Shelf", 40.0, py + 2.5, 36.0, py + 2.7);
    };
}

// Every slope vertex moved at random by 5 cm for every rock, the lines
// carried with the ground and with the barriers they rest on.
auto Sampled(std::function<void(CTalusimDoc&, std::vector<CTalusimBarrier*>&)> edit) {
    return [=](CTalusimDoc& doc, std::vector<CTalusimBarrier*>& lines) {
        edit(doc, lines);
        for (int i = 0; i < doc.GetSlope()->GetSlopeVertexCount(); ++i) {
            CPolyVertex v;
            doc.GetSlope()->GetSlopeVertex(v, i);
            v.auxA = v.auxB = 0.05;
            doc.GetSlope()->SetVertex(i, v);
        }
        doc.SetGenerateSlopeSamples(true);
    };
}

const Row ROWS[] = {
    {"the line-seeder example as it is", Example::LineSeeder, nullptr},
    {"its barrier at x = 30 on the ground", Example::LineSeeder, BarrierAt(30.0, 0.0)},
    {"its barrier at x = 30, 3 mm over the ground", Example::LineSeeder, BarrierAt(30.0, 0.003)},
    {"its barrier at x = 30, 5 cm over the ground", Example::LineSeeder, BarrierAt(30.0, 0.05)},
    {"its barrier at x = 30, 2 m over the ground", Example::LineSeeder, BarrierAt(30.0, 2.0)},
    {"its barrier at x = 30, 20 m over the ground", Example::LineSeeder, BarrierAt(30.0, 20.0)},
    {"its collector 3 mm over the ground", Example::LineSeeder, CollectorAt(0.003, 15.0)},
    {"its collector from 1 m to 9 m over the ground", Example::LineSeeder, CollectorAt(1.0, 8.0)},
    {"its collector from 20 m over the ground", Example::LineSeeder, CollectorAt(20.0, 8.0)},
    // A slide down a roof to the end resting on its post meets the post there
    // because it rests on it, not by the sign of a distance of the last digits.
    {"a lean-to, the post leaning 11 degrees downhill, the roof resting 2 m up", Example::LineSeeder, LeanTo(11.0, 2.0)},
    {"a lean-to, the post leaning 11 degrees downhill, the roof resting 1 m up", Example::LineSeeder, LeanTo(11.0, 1.0)},
    {"a lean-to, the post leaning 8 degrees uphill, the roof resting 3 m up", Example::LineSeeder, LeanTo(-8.0, 3.0)},
    {"a T on a post leaning 11 degrees downhill", Example::LineSeeder, LeanTo(11.0, 2.0, true)},
    {"a lean-to, the post upright, the roof resting 2 m up, on a sampled slope", Example::LineSeeder,
     Sampled(LeanTo(0.0, 2.0))},
    {"a lean-to, the post leaning 11 degrees downhill, the roof resting 3 m up, on a sampled slope",
     Example::LineSeeder, Sampled(LeanTo(11.0, 3.0))},
    {"a shelf on an upright post, on a sampled slope", Example::LineSeeder, Sampled(Shelf())},
    // The cliff example, (0, 60), (10, 60), (14, 20), (40, 9), (70, 2), (100, 0):
    // a 4 m fence on the talus at x = 20, leaning 40 degrees toward the
    // cliff's face, its top 3.5 m from it.
    {"a fence leaning toward the cliff", Example::Cliff,
     [](CTalusimDoc& doc, std::vector<CTalusimBarrier*>& lines) {
         const double fx = 20.0, fy = 20.0 - 11.0 * 6.0 / 26.0, lean = 40.0 * PI / 180.0;
         auto* b = new CTalusimBarrier;
         b->SetPoints(fx, fy, fx - 4.0 * std::sin(lean), fy + 4.0 * std::cos(lean));
         b->SetGroupId(GROUP_BARRIER);
         b->SetCategoryId(CAT_PLACED);
         b->SetName("Leaning");
         b->SetInfiniteCapacity(true);
         doc.GetDatabase()->AddEntity(b, false);
         lines.push_back(b);
     }},
};

class ComputeModelShiftTest : public ComputeDocTest {
protected:
    static constexpr int ROCKS = 400;

    // The line-seeder example's slope, or `profile` in its place.
    Outcome Compute(const Row& row, const Shift& shift, const std::vector<CVector2D>& profile = {}) {
        Outcome out;
        NewDocument();
        doc->m_nRocks = ROCKS;
        std::vector<CTalusimBarrier*> lines;
        if (row.example == Example::LineSeeder) {
            // examples/line-seeder-barrier-collectors.cla: a line seeder over
            // a slope with a barrier hanging 5 cm over it and two collectors
            // standing on it.
            if (profile.empty())
                SetSlope({{0, 40}, {20, 31}, {50, 13}, {80, 5}, {110, 0}});
            for (const CVector2D& v : profile) SetSlope({{v.x, v.y}});
            AddLineSeeder({{2, 40}, {16, 33.5}});
            lines.push_back(AddLine(65, 9.05, 65, 13, false));
            lines.back()->SetName("Barrier001");
            lines.push_back(AddLine(40, 19, 40, 34, true));
            lines.back()->SetName("Collector001");
            lines.push_back(AddLine(95, 2.5, 95, 17.5, true));
            lines.back()->SetName("Collector002");
        } else {
            // examples/cliff-and-talus.cla: rocks falling off a cliff onto talus.
            SetSlope({{0, 60}, {10, 60}, {14, 20}, {40, 9}, {70, 2}, {100, 0}});
            AddPointSeeder(10.5, 60.5, 500.0, 50.0, 1.0, 0.2);
        }
        if (row.edit) row.edit(*doc, lines);
        // The whole document moved: slope, seeders and lines.
        doc->GetSlope()->MoveBy(shift.dx, shift.dy);
        for (CTalusimRaker* s : EntitiesOf<CTalusimRaker>(*doc, CAT_PLACED, KIND_SEEDER, ID_ANY_GROUP))
            s->MoveBy(shift.dx, shift.dy);
        for (CTalusimBarrier* b : lines) b->MoveBy(shift.dx, shift.dy);

        doc->RunSimulation(FALSE);
        EXPECT_EQ(doc->GetRockPathCount(), ROCKS);
        for (int i = 0; i < doc->GetEndPointCount(); ++i) {
            const CVector2D e = doc->GetEndPoint(i);
            out.ends.emplace_back(e.x - shift.dx, e.y - shift.dy);
        }
        for (CTalusimBarrier* b : lines) {
            out.hits.push_back(b->GetHitUpperBound(false) + 1);
            const double x = std::max(b->GetX1(), b->GetX2());
            int beyond = 0;
            for (int i = 0; i < doc->GetEndPointCount(); ++i) beyond += doc->GetEndPoint(i).x > x + 0.01;
            out.beyond.push_back(beyond);
        }
        return out;
    }
};

}  // namespace

TEST_F(ComputeModelShiftTest, TheSameModelGivesTheSameResultWhereverItLies) {
    MessageBoxRecorder boxes;
    for (const Row& row : ROWS) {
        const Outcome origin = Compute(row, SHIFTS[0]);
        for (const Shift& shift : SHIFTS) {
            if (shift.dx == 0.0 && shift.dy == 0.0) continue;
            SCOPED_TRACE(testing::Message() << row.what << ", moved by (" << shift.dx << ", " << shift.dy << ")");
            const Outcome moved = Compute(row, shift);
            EXPECT_EQ(moved.hits, origin.hits);
            EXPECT_EQ(moved.beyond, origin.beyond);
            ASSERT_EQ(moved.ends.size(), origin.ends.size());
            int apart = 0;
            double farthest = 0.0;
            for (size_t i = 0; i < origin.ends.size(); ++i) {
                const double d = moved.ends[i].DistanceTo(origin.ends[i].x, origin.ends[i].y);
                apart += d > 0.01;
                farthest = std::max(farthest, d);
            }
            EXPECT_EQ(apart, 0) << "end points more than 1 cm from the unshifted ones; the farthest " << farthest;
        }
    }
    EXPECT_TRUE(boxes.texts.empty());
}

// How far the slope runs decides nothing either: the same profile with a
// level run-out of 2 km or 10 km appended (a valley's profile) lets the same
// rocks under a barrier hanging 5 cm over the slope, and collectors hanging
// 0.1 m to 1 m over it record the same crossings. The 110 m profile gets a
// vertex in the middle of its last segment (a straight run, nothing to a
// rock), so that both hand the engine as many vertices, whose materials
// draw from the one random sequence; no rock comes that far.
TEST_F(ComputeModelShiftTest, ALongRunOutChangesNothingUpTheSlope) {
    const std::vector<CVector2D> drawnProfile = {{0, 40}, {20, 31}, {50, 13}, {80, 5}, {95, 2.5}, {110, 0}};
    const Row rows[] = {
        {"its barrier at x = 30, 5 cm over the ground", Example::LineSeeder, BarrierAt(30.0, 0.05)},
        {"its collector from 0.1 m over the ground", Example::LineSeeder, CollectorAt(0.1, 8.0)},
        {"its collector from 0.5 m over the ground", Example::LineSeeder, CollectorAt(0.5, 8.0)},
        {"its collector from 1 m over the ground", Example::LineSeeder, CollectorAt(1.0, 8.0)},
    };
    MessageBoxRecorder boxes;
    for (const Row& row : rows) {
        const Outcome drawn = Compute(row, SHIFTS[0], drawnProfile);
        for (const double runOut : {2000.0, 10000.0}) {
            SCOPED_TRACE(testing::Message() << row.what << ", a run-out of " << runOut << " m");
            const Outcome longer =
                Compute(row, SHIFTS[0], {{0, 40}, {20, 31}, {50, 13}, {80, 5}, {110, 0}, {110 + runOut, 0}});
            EXPECT_EQ(longer.hits, drawn.hits);
            EXPECT_EQ(longer.beyond, drawn.beyond);
            ASSERT_EQ(longer.ends.size(), drawn.ends.size());
            int apart = 0;
            for (size_t i = 0; i < drawn.ends.size(); ++i)
                apart += longer.ends[i].DistanceTo(drawn.ends[i].x, drawn.ends[i].y) > 0.01;
            EXPECT_EQ(apart, 0);
        }
    }
    EXPECT_TRUE(boxes.texts.empty());
}
