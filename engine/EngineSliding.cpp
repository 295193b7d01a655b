// Sliding and rolling along a slope segment, and the reports of a straight
// piece of path.
#include "engine/TalusimEngine.h"

#include <algorithm>
#include <cmath>

#include "geometry/Constants.h"

namespace
{
double VariantFactor(int variant)
{
    switch (variant)
    {
    case 21: return 5.0 / 7.0;    // rolling solid sphere
    case 22: return 2.0 / 3.0;
    case 23: return 12.0 / 7.0;
    default: return 1.0;
    }
}
} // namespace

void CTalusimEngine::ReportPieceCrossings(const CRockState& state, double x0, double y0, double x1,
                                          double y1, double startSpeed, double factor, bool uphill,
                                          double dirX, double dirY)
{
    auto speedAt = [&](double x, double y) {
        const double s = std::hypot(x - x0, y - y0);
        const double v2 = uphill ? startSpeed * startSpeed - 2.0 * m_gravity * std::fabs(factor) * s
                                 : startSpeed * startSpeed + 2.0 * m_gravity * factor * s;
        return v2 > 0.0 ? std::sqrt(v2) : 0.0;
    };

    const Junction jump = TakeJunction();
    double lo, hi;
    enginegeo::PieceRange(x0, x1, y0, y1, lo, hi);
    if (jump.pending)
    {
        lo = std::min(lo, jump.fromX);
        hi = std::max(hi, jump.fromX);
    }
    // A line the jump from the piece before crosses: as for a flight, the
    // piece's crossing of it is the way back and not one; without it, the
    // jump's is.
    auto report = [&](const LineReach& line, auto&& passage) {
        double x, y;
        const bool crosses = PieceMeets(x0, y0, x1, y1, line, x, y);
        double jx, jy;
        if (jump.pending && JumpCrosses(jump, line, jx, jy))
        {
            if (!crosses)
                passage(jx, jy, startSpeed);
            return;
        }
        if (crosses)
            passage(x, y, speedAt(x, y));
    };
    m_locationsByX.ForEachCandidate(lo, hi, [&](int i) {
        const CEngineLine& line = m_locations[i];
        report(ReachOf(line), [&](double x, double y, double v) {
            OnLocationPassage(m_context, x, y, v * dirX, v * dirY, state.mass, i, line.id, state.omega);
        });
    });
    m_collectorsByX.ForEachCandidate(lo, hi, [&](int k) {
        const CEngineLine& line = m_barriers[k];
        report(m_reach[k], [&](double x, double y, double v) {
            OntoCollector(k, x, y);
            OnBarrierImpact(m_context, x, y, v * dirX, v * dirY, state.mass, k, line.entity, state.omega);
        });
    });
}

double CTalusimEngine::SideOf(const LineReach& line, double x, double y)
{
    return (line.x2 - line.x1) * (y - line.y1) - (line.y2 - line.y1) * (x - line.x1);
}

bool CTalusimEngine::PieceMeets(double x0, double y0, double x1, double y1, const LineReach& line, double& x,
                                double& y)
{
    // Each piece owns the crossings in (start, end]: one that ends on the
    // line crosses it there, and the piece starting from that point (a
    // straight run's next piece, a turn back) does not cross it again. The
    // sides are exact signs of the same product at the same point, so the
    // end of one piece and the start of the next always agree, where a
    // tolerance would let both (or neither) count a crossing at a vertex.
    const double a = SideOf(line, x0, y0), b = SideOf(line, x1, y1);
    if (a == 0.0 || !(b == 0.0 || (a < 0.0) != (b < 0.0)))
        return false;
    if (!(std::isfinite(a) && std::isfinite(b)))
        return false;
    if (b == 0.0)
    {
        x = x1;
        y = y1;
    }
    else
    {
        const double t = a / (a - b);
        x = x0 + t * (x1 - x0);
        y = y0 + t * (y1 - y0);
    }
    // Within the line, its ends included to rounding.
    const double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0.0))
        return false;
    const double u = ((x - line.x1) * dx + (y - line.y1) * dy) / length2;
    if (u < -1e-8 || u > 1.0 + 1e-8)
        return false;
    return true;
}

int CTalusimEngine::NearestSegment(double x, double y) const
{
    // The segment nearest to the point, the first on ties.
    const int n = static_cast<int>(m_vertices.size()) - 1;
    int nearest = 0;
    double best = 0.0;
    for (int j = 0; j < n; ++j)
    {
        double d, nx, ny;
        PointSegmentDistance(m_vertices[j].x, m_vertices[j].y, m_vertices[j + 1].x, m_vertices[j + 1].y,
                             x, y, &d, &nx, &ny);
        if (j == 0 || d < best)
        {
            best = d;
            nearest = j;
        }
    }
    return nearest;
}

double CTalusimEngine::DrawFrictionAngle(int segment)
{
    CEngineVertex& tail = m_vertices[segment + 1];
    if (!m_frictionFromRt)
        return tail.phi.Clamp(tail.phi.Sample());
    double rt = tail.Rt.Sample();
    rt = rt < 0x1p-126 ? 0x1p-126 : (rt > 1.0 ? 1.0 : rt);
    return std::atan((1.0 - rt) / rt) * RAD_TO_DEG;
}

bool CTalusimEngine::SameFriction(int a, int b) const
{
    auto same = [](const CNormalVariable& p, const CNormalVariable& q) {
        return p.GetMean() == q.GetMean() && p.GetStdDev() == q.GetStdDev() &&
               p.GetMinimum() == q.GetMinimum() && p.GetMaximum() == q.GetMaximum();
    };
    const CEngineVertex& p = m_vertices[a + 1];
    const CEngineVertex& q = m_vertices[b + 1];
    return m_frictionFromRt ? same(p.Rt, q.Rt) : same(p.phi, q.phi);
}

// One sliding move: down or up the contact segment to the vertex at its end,
// or to a stop on it. A rock that reaches a vertex where the next segment
// continues the same straight run keeps sliding onto it with its speed and,
// on the same material, with the friction angle it drew: a straight slope
// gives the same run-out however many vertices it was digitised with.
CTalusimEngine::SlideResult CTalusimEngine::SlideOnSlope(CRockState& state)
{
    int s = state.contactIndex;
    if (s < 0 || s >= static_cast<int>(m_vertices.size()) - 1)
        s = NearestSegment(state.x, state.y);

    const double factor = VariantFactor(m_variant);
    const double g = m_gravity;
    bool keepFriction = false;
    double phiDeg = 0.0;
    int startVertex = -1;   // the vertex a straight run carried the rock onto this segment at
    int leftBarrier = -1;   // the barrier the rock turned back from, not met again as it leaves
    // Turns back uphill in a row with no friction on the way: see below.
    int frictionlessTurns = 0;

    // An uphill stop on a segment steeper than the friction angle slides back
    // down from the stop point; a straight run moves on to its next piece.
    // Every move after the first counts against the rock's limits: a rock
    // sliding to and fro in a dip may never leave this loop on its own.
    for (bool first = true;; first = false)
    {
        if (!first && !CountMove())
            return {false, 0, 0};
        const CEngineVertex& head = m_vertices[s];
        const CEngineVertex& tail = m_vertices[s + 1];
        const double dx = tail.x - head.x, dy = tail.y - head.y;
        const SegmentShape& shape = m_segmentShapes[s];
        const double L = shape.length;
        const double thetaDeg = shape.thetaDeg;
        const bool tailIsLower = tail.y <= head.y;
        const CEngineVertex& lower = tailIsLower ? tail : head;
        const CEngineVertex& upper = tailIsLower ? head : tail;
        const double sigma = lower.x > upper.x ? 1.0 : -1.0;
        const double downX = sigma * std::fabs(dx) / L, downY = -std::fabs(dy) / L;

        if (!keepFriction)
            phiDeg = DrawFrictionAngle(s);
        keepFriction = false;
        const double phi = phiDeg * DEG_TO_RAD;
        const double friction = m_variant == 20 ? std::tan(phi) * shape.cosTheta : 0.0;
        const double I = (shape.sinTheta - friction) * factor;
        const double J = (-shape.sinTheta - friction) * factor;
        if (friction != 0.0)
            frictionlessTurns = 0;
        // Friction holds a rock at rest on this segment: one come up it to a
        // stop, in every variant. A rock sliding down it stops only in the
        // sliding variant; rolling, it speeds up whatever the friction angle.
        const bool holds = thetaDeg < phiDeg;

        const double along = (state.vx * dx + state.vy * dy) / L;
        // The distances along the rock's own track (parallel to the line, at
        // its distance from it) to the vertices' feet on it: the drop the
        // rock's speed is worked from is the drop of the track.
        const double dLow = std::max(0.0, (lower.x - state.x) * downX + (lower.y - state.y) * downY);
        const double dUp = std::max(0.0, (state.x - upper.x) * downX + (state.y - upper.y) * downY);
        const bool downhill = tailIsLower ? along >= 0.0 : along <= 0.0;
        const double M = state.vx * state.vx + state.vy * state.vy;
        const CRockState copy = state;
        const double along0 = m_barrierFeet.empty() ? 0.0
                              : startVertex == s    ? 0.0
                              : startVertex == s + 1 ? L
                                                     : AlongSegment(s, copy.x, copy.y);
        startVertex = -1;
        const int skipBarrier = leftBarrier;
        leftBarrier = -1;
        // The rock's own distance from the line, across it: the track it
        // slides along lies that far from the segment.
        const double ox = copy.x - head.x, oy = copy.y - head.y;
        const double across = (ox * dx + oy * dy) / (L * L);
        const double acrossX = ox - across * dx, acrossY = oy - across * dy;

        // The piece from where the move began to where the rock is now, and
        // the lines it crossed.
        auto reportPiece = [&](bool uphill) {
            OnSlidingSegment(m_context, copy.x, copy.y, state.x, state.y, copy.vx, copy.vy, state.vx, state.vy, g,
                             state.mass);
            ReportPieceCrossings(state, copy.x, copy.y, state.x, state.y, std::sqrt(M), uphill ? J : I, uphill,
                                 uphill ? -downX : downX, uphill ? -downY : downY);
        };
        // A rock that cannot pay to rise a hair from its track where it meets
        // a barrier standing on the slope, or the foot of a rise, is not
        // lifted. Come down into that corner, it rests there. Come up against
        // it, it turns back and slides down again, unless friction holds it on
        // its segment or on the rise ahead. Without friction, turning back on
        // both sides of a dip ends as at any other turn (below).
        enum class Slow { Rests, TurnsBack };
        auto whenSlow = [&](bool uphill, bool aheadHolds) {
            if (!uphill || holds || aheadHolds)
                return Slow::Rests;
            if (friction == 0.0 && ++frictionlessTurns == 3)
                return Slow::Rests;
            return Slow::TurnsBack;
        };

        // At a barrier, the rock at its track point there: a barrier whose
        // face looks up on the rock's side and runs down from its foot
        // carries it down that face; the rock rests in the corner of any
        // other, or turns back from it (and the slide goes on from there,
        // leaving that barrier behind).
        auto slowAtBarrier = [&](int k, bool uphill, double dirX, double dirY) -> SlideResult {
            reportPiece(uphill);
            const int side = SideOfBarrier(k, copy.x, copy.y, dirX, dirY);
            const bool carried = Carries(k, side);
            if (!carried && whenSlow(uphill, false) == Slow::Rests)
                return {false, CORNER_BARRIER_END, k};
            OnBarrierImpact(m_context, state.x, state.y, state.vx, state.vy, state.mass, k, m_barriers[k].entity,
                            state.omega);
            if (carried)
            {
                OntoBarrier(state, k, side);
                return {true, 0, 0};
            }
            state.vx = state.vy = 0.0;
            leftBarrier = k;
            return {true, 0, 0};
        };

        // A barrier standing on the slope meets the rock sliding past its
        // foot, where the rock's track crosses the barrier's line. With the
        // speed to rise a hair the rock is put on that line, a hair above the
        // slope, and the step reports the barrier and bounces off it (or ends
        // the path); the bounce puts it a hair beyond the line, and its next
        // flight comes back out on the side it came from.
        auto meetFoot = [&](int met, int code, bool uphill) -> SlideResult {
            const StandingFoot& foot = m_barrierFeet[met];
            const double K = uphill ? J : I;
            const double dirX = uphill ? -downX : downX, dirY = uphill ? -downY : downY;
            // The speed there, from the distance the rock slid on its track
            // (not from the vertex it may have run on from, a hair aside).
            const double meet = MeetAlong(foot, s, along0, acrossX, acrossY);
            const double v2 = M + 2.0 * g * K * std::fabs(meet - AlongSegment(s, copy.x, copy.y));
            const double v = v2 > 0.0 ? std::sqrt(v2) : 0.0;
            const double trackX = head.x + meet * dx / L + acrossX;
            const double trackY = head.y + meet * dy / L + acrossY;
            const CVector2D& hair = m_region.GetVertex(s + 1).segmentNormal;
            const CVector2D above = OnBarrierLine(foot.barrier, s, 1.0, CVector2D(foot.x + hair.x, foot.y + hair.y));
            state.x = above.x;
            state.y = above.y;
            state.vx = v * dirX;
            state.vy = v * dirY;
            if (PayForLift(state, trackY))
            {
                reportPiece(uphill);
                return {code == CORNER_BARRIER_BOUNCE, code, foot.barrier};
            }
            // Too slow for that, the rock is not lifted.
            state.x = trackX;
            state.y = trackY;
            return slowAtBarrier(foot.barrier, uphill, dirX, dirY);
        };

        bool stopped = false;
        bool reachedTail = false;   // else the rock reached the head vertex (s)
        if (downhill)
        {
            bool reachLower = true;
            if (holds && m_variant == 20)
            {
                const double N = I >= 0.0 ? dLow : -M / (2.0 * g * I);
                if (N < dLow)
                {
                    state.x += N * downX;
                    state.y += N * downY;
                    state.vx = state.vy = 0.0;
                    stopped = true;
                    reachLower = false;
                }
            }
            if (reachLower)
            {
                double v2 = M + 2.0 * g * I * dLow;
                const double v = v2 > 0.0 ? std::sqrt(v2) : 0.0;
                state.x = lower.x;
                state.y = lower.y;
                state.vx = v * downX;
                state.vy = v * downY;
                reachedTail = tailIsLower;
            }
        }
        else
        {
            const double N = J == 0.0 ? dUp : M / (2.0 * g * std::fabs(J));
            if (N < dUp)
            {
                state.x -= N * downX;
                state.y -= N * downY;
                state.vx = state.vy = 0.0;
                if (!m_barrierFeet.empty())
                {
                    const int met = FirstFootPassed(s, along0, AlongSegment(s, state.x, state.y), false, skipBarrier,
                                                    acrossX, acrossY);
                    if (met >= 0)
                    {
                        const SlideResult result = meetFoot(met, CORNER_BARRIER_BOUNCE, true);
                        if (leftBarrier >= 0)
                            continue;
                        return result;
                    }
                }
                reportPiece(true);
                if (holds)
                    return {false, 0, 0};
                // Without friction a rock that turned back on both sides of a
                // dip in its straight run keeps its energy and can never leave:
                // it would swing between the same two turning points for
                // ever. Once it is back at the side where it first turned, it
                // has shown all its motion will ever show, and it rests there.
                if (friction == 0.0 && ++frictionlessTurns == 3)
                    return {false, 0, 0};
                continue;
            }
            const double v2 = M + 2.0 * g * J * dUp;
            const double v = v2 > 0.0 ? std::sqrt(v2) : 0.0;
            state.x = upper.x;
            state.y = upper.y;
            state.vx = -v * downX;
            state.vy = -v * downY;
            reachedTail = !tailIsLower;
        }

        // The corner at the vertex the rock actually reached decides what follows.
        int corner = reachedTail ? tail.endCorner : tail.startCorner;
        const int vertex = reachedTail ? s + 1 : s;
        const int next = reachedTail ? s + 1 : s - 1;
        const int link = reachedTail ? tail.nextLinkIndex : tail.previousLinkIndex;
        // A barrier standing on the vertex (up to the attach distance from
        // it) is met by a rock coming along the segment to it. One whose
        // track starts beyond the barrier's line already (it landed between
        // the foot and the vertex, and was put a hair under the slope there)
        // has the barrier behind it: it goes on as past any other corner.
        if (corner == CORNER_BARRIER_BOUNCE || corner == CORNER_BARRIER_END)
        {
            const LineReach& r = m_reach[link];
            const CEngineVertex& from = reachedTail ? head : tail;
            const double started = SideOf(r, copy.x, copy.y), approach = SideOf(r, from.x, from.y);
            if ((started > 0.0 && approach < 0.0) || (started < 0.0 && approach > 0.0))
                corner = corner == CORNER_BARRIER_END ? CORNER_END : CORNER_PASS;
        }
        if (!m_barrierFeet.empty())
        {
            const double along1 = stopped ? AlongSegment(s, state.x, state.y) : (reachedTail ? L : 0.0);
            // A track that starts past the vertex it slides to (put a hair
            // under the slope beside the vertex) passes nothing on the way.
            const bool forward = downhill == tailIsLower;
            const int met = (forward ? along1 < along0 : along1 > along0)
                                ? -1
                                : FirstFootPassed(s, along0, along1, !stopped, skipBarrier, acrossX, acrossY);
            if (met >= 0)
            {
                // On a corner where the path would end anyway, it ends against the barrier.
                const bool onCorner = !stopped && FootAlong(m_barrierFeet[met], s) == along1;
                const bool endsHere = onCorner && (corner == CORNER_END || corner == CORNER_BARRIER_END);
                const SlideResult result =
                    meetFoot(met, endsHere ? CORNER_BARRIER_END : CORNER_BARRIER_BOUNCE, !downhill);
                if (leftBarrier >= 0)
                    continue;
                return result;
            }
        }
        bool runsOn = !stopped && corner == CORNER_PASS && m_straightAt[vertex] &&
                      (state.vx != 0.0 || state.vy != 0.0);
        // A hair into the air at the vertex reached; a stop takes the offset
        // of the downhill end of its straight run.
        const auto& region = m_region.GetVertex(s + 1);
        CVector2D offset = reachedTail ? region.endNormal : region.startNormal;
        if (stopped)
            offset = tailIsLower ? m_region.GetVertex(m_runLast[s] + 1).endNormal
                                 : m_region.GetVertex(m_runFirst[s] + 1).startNormal;
        // The rock's height on its own track at the vertex: the hair above the
        // vertex costs it the speed of the rise from there. A rock without
        // that speed cannot rise into the air: where the slope ahead goes
        // down it slides on, at its own distance from the line; where it
        // rises, the rock has come to rest at the foot of that rise, or turns
        // back down the segment it came up.
        const double trackX = state.x + acrossX, trackY = state.y + acrossY;
        // A barrier standing at the corner is met on its line, as at a foot.
        CVector2D lifted(state.x + offset.x, state.y + offset.y);
        if (!stopped && corner == CORNER_BARRIER_BOUNCE)
            lifted = OnBarrierLine(link, s, 1.0, lifted);
        const bool paysForHair = AffordsLift(state, trackY, lifted.y);
        bool rests = false;
        if (!stopped && !runsOn && !paysForHair && (corner == CORNER_PASS || corner == CORNER_BARRIER_BOUNCE))
        {
            const CEngineVertex& ahead = m_vertices[reachedTail ? s + 2 : s - 1];
            const CEngineVertex& here = m_vertices[vertex];
            if (corner == CORNER_PASS && ahead.y < here.y)
                runsOn = true;
            else
            {
                // The rise ahead holds a rock that friction holds on it.
                const bool aheadHolds =
                    ahead.y == here.y || m_segmentShapes[next].thetaDeg < phiDeg;
                state.x = trackX;
                state.y = trackY;
                if (corner != CORNER_PASS)
                {
                    const SlideResult result =
                        slowAtBarrier(link, !downhill, downhill ? downX : -downX, downhill ? downY : -downY);
                    if (leftBarrier < 0)
                        return result;
                    startVertex = vertex;
                    continue;
                }
                if (whenSlow(!downhill, aheadHolds) == Slow::TurnsBack)
                {
                    reportPiece(!downhill);
                    state.vx = state.vy = 0.0;
                    startVertex = vertex;
                    continue;
                }
                // Where the path ends, the rock rests: its end point keeps the hair.
                state.x = here.x + offset.x;
                state.y = here.y + offset.y;
                state.vx = state.vy = 0.0;
                rests = true;
            }
        }
        if (runsOn)
        {
            // Onto the next piece at the rock's own distance from the line.
            state.x = trackX;
            state.y = trackY;
        }
        else if (!rests)
        {
            // A stop's hair off the slope, near a barrier's foot, stays on
            // the rock's own side of the barrier.
            if (stopped && !m_barrierFeet.empty())
                KeepBesideStandingBarriers(state.x, state.y, lifted.x, lifted.y);
            // Nor does the hair into the air at a corner carry it through a
            // barrier whose line passes the vertex within the hair (a fence
            // leaning up over a crest, its foot just beyond it): from the
            // rock's own track, it keeps only its part along the barrier.
            // A track deep enough under the slope may itself lie beyond the
            // line of a fence whose foot stands just past the vertex (the
            // line runs on under the ground below it); the rock slid there on
            // the side it started from, and the lift back up to that side is
            // kept whole.
            if (!stopped && corner == CORNER_PASS && !m_barriers.empty())
                KeepBesideBarriers(copy.x, copy.y, trackX, trackY, lifted.x, lifted.y);
            state.x = lifted.x;
            state.y = lifted.y;
            if (!stopped && (corner == CORNER_PASS || corner == CORNER_BARRIER_BOUNCE))
                PayForLift(state, trackY);
        }

        reportPiece(!downhill);
        if (stopped || rests)
            return {false, 0, 0};
        if (runsOn)
        {
            keepFriction = SameFriction(s, next);
            s = next;
            startVertex = vertex;
            state.contactKind = ENGINE_KIND_SEGMENT;
            state.contactIndex = s;
            continue;
        }

        switch (corner)
        {
        case CORNER_PASS:
            state.contactKind = ENGINE_KIND_AIR;
            state.contactIndex = ENGINE_KIND_AIR;
            return {true, 0, 0};
        case CORNER_BARRIER_BOUNCE:
            return {true, CORNER_BARRIER_BOUNCE, link};
        case CORNER_BARRIER_END:
            return {false, CORNER_BARRIER_END, link};
        default:
            return {false, 0, 0};
        }
    }
}
