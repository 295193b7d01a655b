// One step of a rock: the flight to the next line of the model, the reports
// made on the way, and the choice between flying and sliding.
#include "engine/TalusimEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
// The order of crossings: by time; at equal times a barrier first, then by
// kind, index and first before second crossing. A total order, so the choice
// of target never depends on the order in which lines were looked at.
bool Before(const CImpactEntry& a, const CImpactEntry& b)
{
    if (a.time != b.time)
        return a.time < b.time;
    const bool aBarrier = a.kind == ENGINE_KIND_BARRIER, bBarrier = b.kind == ENGINE_KIND_BARRIER;
    if (aBarrier != bBarrier)
        return aBarrier;
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (a.index != b.index)
        return a.index < b.index;
    return !a.second && b.second;
}
} // namespace

const CParabolaLine* CTalusimEngine::LineOf(int kind, int index) const
{
    switch (kind)
    {
    case ENGINE_KIND_BARRIER: return &m_barrierLines[index];
    case ENGINE_KIND_SEGMENT: return &m_segmentLines[index];
    case ENGINE_KIND_END_WALL: return index == 0 ? &m_leftWall : &m_rightWall;
    case ENGINE_KIND_TOP: return &m_topLine;
    default: return nullptr;
    }
}

int CTalusimEngine::FindTarget(const CRockState& state, FlightTarget& target) const
{
    CFlightParabola parabola;
    parabola.SetGravity(m_gravity);
    parabola.SetStart(state.x, state.y, state.vx, state.vy);

    // In contact, the flight must first cross back through the contact's own
    // line; the target is the crossing that comes next.
    const bool inContact = state.contactKind != ENGINE_KIND_AIR;
    CImpactEntry contact{};
    if (inContact)
    {
        const CParabolaLine* line = LineOf(state.contactKind, state.contactIndex);
        bool two = false;
        if (line == nullptr || !parabola.Solve(*line, two))
            return TARGET_CANNOT_LEAVE;
        contact = {state.contactKind, state.contactIndex, parabola.GetTime(false), false};
    }

    // A barrier met a hair under the slope (where it stands, or runs into
    // the ground) leaves the rock a hair under the slope still. Thrown from
    // there so that it does not come back up through the ground it lies
    // under (on into the ground, or too slowly out of it: in the tip of the
    // wedge between the barrier and the slope), it cannot leave the barrier:
    // no flight goes on under the slope.
    if (state.contactKind == ENGINE_KIND_BARRIER && LiesUnderGround(state.x, state.y))
    {
        const int under = NearestSegment(state.x, state.y);
        bool two = false;
        if (!(parabola.MayCross(m_segmentLines[under]) && parabola.Solve(m_segmentLines[under], two)))
            return TARGET_CANNOT_LEAVE;
    }

    bool found = false;
    // A rock a hair under the slope meets the part of a barrier that reaches
    // into the ground under its foot before it crosses back up.
    const bool underSlope = state.contactKind == ENGINE_KIND_SEGMENT;
    auto consider = [&](int kind, int index, bool second) {
        const CImpactEntry e{kind, index, parabola.GetTime(second), second};
        // Off a barrier, the flight's first crossing of another barrier goes
        // from the side the rock is on (it was put on its own side of every
        // other barrier near it) even before it is back through the first:
        // leaving a barrier nearly along it, that takes long enough to reach
        // one that crosses it.
        const bool offBarrier = state.contactKind == ENGINE_KIND_BARRIER && kind == ENGINE_KIND_BARRIER &&
                                index != state.contactIndex && !second;
        // The hair beyond a barrier tells nothing of the ground: off a
        // barrier, the flight's way into the ground counts whenever it comes
        // (below). Its way out of the ground is no impact.
        const bool intoGround = state.contactKind == ENGINE_KIND_BARRIER && kind == ENGINE_KIND_SEGMENT &&
                                GoesIntoGround(index, state.vx, state.vy - m_gravity * e.time);
        if (inContact && !Before(contact, e) && !offBarrier && !intoGround &&
            !(underSlope && kind == ENGINE_KIND_BARRIER && m_reachesUnder[index]))
            return;
        if (!found || Before(e, target.entry))
        {
            target.entry = e;
            target.x = parabola.GetX(second);
            target.y = parabola.GetY(second);
            found = true;
        }
    };
    auto tryLine = [&](const CParabolaLine& line, int kind, int index, bool allowSecond) {
        bool two = false;
        if (!parabola.MayCross(line) || !parabola.Solve(line, two))
            return;
        consider(kind, index, false);
        if (two && allowSecond)
            consider(kind, index, true);
    };

    const int n = static_cast<int>(m_vertices.size()) - 1;
    for (int k = 0; k < static_cast<int>(m_barriers.size()); ++k)
        if (!m_barriers[k].collector)
            tryLine(FlightLineOfBarrier(state, k), ENGINE_KIND_BARRIER, k, true);
    tryLine(m_leftWall, ENGINE_KIND_END_WALL, 0, false);
    tryLine(m_rightWall, ENGINE_KIND_END_WALL, n, false);
    tryLine(m_topLine, ENGINE_KIND_TOP, n, true);

    // Slope segments. On a slope whose x never runs backwards, the segments
    // are met in x order, and x(t) only grows (or only shrinks) with time: the
    // scan starts at the rock and stops at the first segment that cannot be
    // reached before the best crossing found so far.
    auto beyondBest = [&](double earliest) {
        return found && earliest > target.entry.time + 1e-9 * (1.0 + target.entry.time);
    };
    if (m_slopeRunsRight && state.vx > 0.0)
    {
        int j = FirstSegmentEndingAtOrAfter(state.x);
        const double invVx = 1.0 / state.vx;
        for (; j < n; ++j)
        {
            if (beyondBest((m_segmentLines[j].xmin - state.x) * invVx))
                break;
            tryLine(m_segmentLines[j], ENGINE_KIND_SEGMENT, j, true);
        }
    }
    else if (m_slopeRunsRight && state.vx < 0.0)
    {
        int j = LastSegmentStartingAtOrBefore(state.x);
        const double invVx = 1.0 / state.vx;
        for (; j >= 0; --j)
        {
            if (beyondBest((m_segmentLines[j].xmax - state.x) * invVx))
                break;
            tryLine(m_segmentLines[j], ENGINE_KIND_SEGMENT, j, true);
        }
    }
    else
    {
        for (int j = 0; j < n; ++j)
            tryLine(m_segmentLines[j], ENGINE_KIND_SEGMENT, j, true);
    }

    // Off a barrier, a flight that goes into the ground before it is back
    // through the barrier (from the tip of the wedge between the barrier and
    // the ground) cannot leave it, as one that stays under the ground above.
    // Met there, the ground would take the rock on on the barrier's far
    // side; not met, the rock flew on under the slope.
    if (found && state.contactKind == ENGINE_KIND_BARRIER && target.entry.kind == ENGINE_KIND_SEGMENT &&
        Before(target.entry, contact))
        return TARGET_CANNOT_LEAVE;
    if (found)
        return TARGET_FOUND;
    return inContact ? TARGET_CANNOT_LEAVE : TARGET_NONE;
}

bool CTalusimEngine::LiesUnderGround(double x, double y) const
{
    // The region takes a point within the rounding of its outline for one
    // inside it; on a slope segment, the side of that segment's own line
    // says which side of the ground the point lies.
    const int i = m_region.SegmentAtPoint(x, y);
    if (i < 1 || i >= static_cast<int>(m_vertices.size()))
        return !m_region.ContainsPoint(x, y);
    const CVector2D& air = m_region.GetVertex(i).segmentNormal;
    return (x - m_vertices[i - 1].x) * air.x + (y - m_vertices[i - 1].y) * air.y < 0.0;
}

bool CTalusimEngine::GoesIntoGround(int segment, double vx, double vy) const
{
    const CVector2D& air = m_region.GetVertex(segment + 1).segmentNormal;
    return vx * air.x + vy * air.y < 0.0;
}

int CTalusimEngine::FirstSegmentEndingAtOrAfter(double x) const
{
    // Segments behind the rock by more than rounding are skipped; the margin
    // keeps a segment ending exactly at the rock.
    const double limit = x - 1e-9 * (1.0 + std::fabs(x));
    int lo = 0, hi = static_cast<int>(m_segmentLines.size());
    while (lo < hi)
    {
        const int mid = (lo + hi) / 2;
        if (m_segmentLines[mid].xmax < limit)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int CTalusimEngine::LastSegmentStartingAtOrBefore(double x) const
{
    const double limit = x + 1e-9 * (1.0 + std::fabs(x));
    int lo = 0, hi = static_cast<int>(m_segmentLines.size());
    while (lo < hi)
    {
        const int mid = (lo + hi) / 2;
        if (m_segmentLines[mid].xmin <= limit)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

bool CTalusimEngine::JumpCrosses(const Junction& j, const LineReach& line, double& x, double& y)
{
    const double from = SideOf(line, j.fromX, j.fromY);
    const double to = SideOf(line, j.toX, j.toY);
    if (!((from < 0.0 && to > 0.0) || (from > 0.0 && to < 0.0)))
        return false;
    return enginegeo::SegmentsMeet(j.fromX, j.fromY, j.toX, j.toY, line.x1, line.y1, line.x2, line.y2, &x, &y);
}

void CTalusimEngine::ReportFlightCrossings(const CRockState& start, double duration)
{
    const Junction jump = TakeJunction();
    if (m_locations.empty() && m_barriers.empty())
        return;
    CFlightParabola parabola;
    parabola.SetGravity(m_gravity);
    parabola.SetStart(start.x, start.y, start.vx, start.vy);

    // x moves one way only: every crossing before the end of the flight lies
    // between the start's x and the end's (or where the piece before ended).
    double lo, hi;
    enginegeo::PieceRange(start.x, start.x + start.vx * duration, start.y, start.y + start.vy * duration, lo,
                          hi);
    if (jump.pending)
    {
        lo = std::min(lo, jump.fromX);
        hi = std::max(hi, jump.fromX);
    }

    // A line the jump crosses: the flight's first crossing of it only takes
    // the rock back to the side it was on, and is not one; a flight that
    // does not cross it leaves the rock on the other side from where the
    // piece before ended, which is a crossing, at the junction.
    m_locationsByX.ForEachCandidate(lo, hi, [&](int i) {
        const CEngineLine& line = m_locations[i];
        bool two = false;
        const bool crosses = parabola.MayCross(m_locationLines[i]) && parabola.Solve(m_locationLines[i], two) &&
                             parabola.GetTime(false) <= duration;
        double jx, jy;
        if (jump.pending && JumpCrosses(jump, ReachOf(line), jx, jy))
        {
            if (!crosses)
                OnLocationPassage(m_context, jx, jy, start.vx, start.vy, start.mass, i, line.id, start.omega);
            return;
        }
        if (!crosses)
            return;
        const double tc = parabola.GetTime(false);
        OnLocationPassage(m_context, parabola.GetX(false), parabola.GetY(false), start.vx,
                          start.vy - m_gravity * tc, start.mass, i, line.id, start.omega);
    });

    m_collectorsByX.ForEachCandidate(lo, hi, [&](int k) {
        const CEngineLine& line = m_barriers[k];
        bool two = false;
        int crossings = 0;
        if (parabola.MayCross(m_barrierLines[k]) && parabola.Solve(m_barrierLines[k], two))
        {
            crossings = two ? 2 : 1;
            while (crossings > 0 && parabola.GetTime(crossings == 2) >= duration)
                --crossings;
        }
        int first = 0;
        double jx, jy;
        if (jump.pending && JumpCrosses(jump, m_reach[k], jx, jy))
        {
            if (crossings == 0)
            {
                OntoCollector(k, jx, jy);
                OnBarrierImpact(m_context, jx, jy, start.vx, start.vy, start.mass, k, line.entity, start.omega);
            }
            first = 1;
        }
        for (int c = first; c < crossings; ++c)
        {
            const bool second = c == 1;
            const double tc = parabola.GetTime(second);
            double x = parabola.GetX(second), y = parabola.GetY(second);
            OntoCollector(k, x, y);
            OnBarrierImpact(m_context, x, y, start.vx, start.vy - m_gravity * tc, start.mass, k, line.entity,
                            start.omega);
        }
    });
}

bool CTalusimEngine::SimulateRock(CRockState& state)
{
    FlightTarget target;
    const int found = FindTarget(state, target);
    if (found == TARGET_CANNOT_LEAVE)
    {
        // The rock cannot leave the surface it touches: it slides or rolls.
        if (state.contactKind == ENGINE_KIND_BARRIER)
            return SlideOnBarrier(state);
        const SlideResult slide = SlideOnSlope(state);
        if (slide.corner == CORNER_BARRIER_END || slide.corner == CORNER_BARRIER_BOUNCE)
        {
            const CEngineLine& b = m_barriers[slide.barrierIndex];
            OnBarrierImpact(m_context, state.x, state.y, state.vx, state.vy, state.mass,
                            slide.barrierIndex, b.entity, state.omega);
            if (slide.corner == CORNER_BARRIER_BOUNCE)
            {
                state.contactKind = ENGINE_KIND_BARRIER;
                state.contactIndex = slide.barrierIndex;
                return ComputeImpact(state, slide.barrierIndex, ENGINE_KIND_BARRIER) && slide.goesOn;
            }
        }
        return slide.goesOn;
    }
    if (found == TARGET_NONE)
    {
        state.contactKind = ENGINE_KIND_NONE;
        state.contactIndex = 0;
        return false;
    }

    const int kind = target.entry.kind, index = target.entry.index;
    const double t = target.entry.time;
    const int offKind = state.contactKind, offIndex = state.contactIndex;
    state.contactKind = kind;
    state.contactIndex = index;

    const CRockState before = state;
    state.x = target.x;
    state.y = target.y;
    state.vy -= m_gravity * t;
    OnFlightSegment(m_context, before.x, before.y, target.x, target.y, before.vx, before.vy, m_gravity,
                    before.mass, t);
    ReportFlightCrossings(before, t);

    switch (kind)
    {
    case ENGINE_KIND_BARRIER:
    {
        const CEngineLine& b = m_barriers[index];
        OnBarrierImpact(m_context, target.x, target.y, state.vx, state.vy, state.mass, index, b.entity,
                        state.omega);
        if (offKind == ENGINE_KIND_BARRIER && offIndex != index)
        {
            // Still beyond it, or on its line to rounding: where the two
            // barriers cross, the rock never got back out of the hair.
            const LineReach& off = m_reach[offIndex];
            const double side = SideOf(off, before.x, before.y);
            const double stillBeyond = SideOf(off, target.x, target.y);
            const double rounding = std::hypot(off.x2 - off.x1, off.y2 - off.y1) * RoundingAt(target.x, target.y);
            if (side != 0.0 && ((stillBeyond > 0.0) == (side > 0.0) || std::fabs(stillBeyond) <= rounding))
            {
                m_hairBeyondBarrier = offIndex;
                m_hairBeyondSide = side > 0.0 ? 1 : -1;
            }
        }
        const bool goesOn = ComputeImpact(state, index, ENGINE_KIND_BARRIER);
        m_hairBeyondBarrier = -1;
        return goesOn;
    }
    case ENGINE_KIND_SEGMENT:
        return ComputeImpact(state, index, ENGINE_KIND_SEGMENT);
    default:
        // Over an end wall or the top: the rock leaves the model.
        return false;
    }
}
