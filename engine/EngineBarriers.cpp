// Barriers: attaching the ones that stand on a slope vertex, and sliding down
// a barrier the rock cannot leave.
#include "engine/TalusimEngine.h"

#include <algorithm>
#include <cmath>

#include "geometry/Constants.h"

namespace
{
constexpr double ATTACH_DISTANCE = 0.001 * 0.1;
constexpr double LIFT_AFTER_BARRIER_SLIDE = 0.0001;
constexpr int MAX_BARRIER_SLIDES = 3;
// A line standing on the slope rises from it at least this steeply (the sine
// of its angle to the slope, about 0.6 degrees); a flatter one lies along the
// slope rather than standing on it.
constexpr double MIN_STANDING_SINE = 0.01;
// How far under the slope a standing collector reaches, in hairs (the offset
// an impact puts a rock under the surface), beyond the attach distance.
constexpr double REACH_IN_HAIRS = 4.0;
} // namespace

// A sliding rock runs a hair under the slope's line (an impact puts it
// there) or a hair over it, while a line standing on the slope ends at the
// surface, within the attach distance above or below it: whether the rock
// passes under the foot or crosses the line would be left to rounding. So a
// collector standing on the slope reaches past its foot into the ground, deep
// enough to meet any sliding path, and is crossed there as anywhere else; a
// barrier standing on the slope is met by a rock that slides past its foot.
void CTalusimEngine::FindStandingFeet()
{
    const int n = static_cast<int>(m_vertices.size()) - 1;
    const double hair = (m_top - m_bottom) * 1e-6;
    const size_t count = m_barriers.size();
    m_reach.resize(count);
    m_standsAt1.assign(count, 0);
    m_standsAt2.assign(count, 0);
    m_reachesUnder.assign(count, 0);
    m_barrierFeet.clear();
    m_barrierFeet.reserve(2 * count);
    for (size_t k = 0; k < count; ++k)
    {
        const CEngineLine& b = m_barriers[k];
        m_reach[k] = ReachOf(b);
        for (int end = 1; end <= 2; ++end)
        {
            const double fx = end == 1 ? b.x1 : b.x2, fy = end == 1 ? b.y1 : b.y2;
            const double ox = end == 1 ? b.x2 : b.x1, oy = end == 1 ? b.y2 : b.y1;
            const double length = std::hypot(ox - fx, oy - fy);
            if (!(length > 0.0) || !std::isfinite(length))
                continue;
            const double ux = (ox - fx) / length, uy = (oy - fy) / length;
            int first = -1, last = -1;
            double sine = 1.0;
            for (int s = 0; s < n; ++s)
            {
                double d, px, py;
                PointSegmentDistance(m_vertices[s].x, m_vertices[s].y, m_vertices[s + 1].x, m_vertices[s + 1].y,
                                     fx, fy, &d, &px, &py);
                if (!(d < ATTACH_DISTANCE))
                    continue;
                const CVector2D& normal = m_region.GetVertex(s + 1).segmentNormal;
                const double nl = std::hypot(normal.x, normal.y);
                sine = std::min(sine, nl > 0.0 ? (ux * normal.x + uy * normal.y) / nl : -1.0);
                if (first < 0)
                    first = s;
                last = s;
            }
            // A collector sunk a little into the ground keeps its buried part;
            // its end may lie deeper than the attach distance, and a rock
            // running a little deeper still (started a rounding under the
            // slope) would pass just under it: an end sunk within the ground
            // tolerance reaches on past it as from a foot on the slope.
            if (first < 0 && b.collector && m_groundAt.size() == count)
            {
                const GroundPoint& at = end == 1 ? m_groundAt[k].first : m_groundAt[k].second;
                if (at.segment >= 0 && at.segment < n && !m_region.ContainsPoint(fx, fy))
                {
                    const CEngineVertex& a = m_vertices[at.segment];
                    const CEngineVertex& c = m_vertices[at.segment + 1];
                    const double gx = a.x + at.u * (c.x - a.x), gy = a.y + at.u * (c.y - a.y);
                    if (std::hypot(gx - fx, gy - fy) <= GroundTolerance())
                    {
                        first = last = at.segment;
                        const CVector2D& normal = m_region.GetVertex(at.segment + 1).segmentNormal;
                        const double nl = std::hypot(normal.x, normal.y);
                        sine = nl > 0.0 ? (ux * normal.x + uy * normal.y) / nl : -1.0;
                    }
                }
            }
            // On a vertex between two segments the line rises into the air
            // where it leaves the ground inside the angle the two segments
            // open to the air. Where the slope bends over (a crest, or a steep
            // segment below a gentler one) that angle is wider than the half
            // planes over both segments: a fence leaning out over the gentler
            // one, nearly along the steeper one's line, stands there too.
            if (first >= 0 && last == first + 1 &&
                std::hypot(m_vertices[last].x - fx, m_vertices[last].y - fy) < ATTACH_DISTANCE)
                sine = SineInAirAngle(last, ux, uy);
            if (first < 0 || sine < MIN_STANDING_SINE)
                continue;
            (end == 1 ? m_standsAt1 : m_standsAt2)[k] = 1;
            const double reach = (ATTACH_DISTANCE + REACH_IN_HAIRS * hair) / sine;
            auto reachUnder = [&] {
                (end == 1 ? m_reach[k].x1 : m_reach[k].x2) = fx - ux * reach;
                (end == 1 ? m_reach[k].y1 : m_reach[k].y2) = fy - uy * reach;
            };
            if (b.collector)
            {
                reachUnder();
                continue;
            }
            int vertex = -1;
            double nearest = ATTACH_DISTANCE;
            for (int j = first; j <= last + 1; ++j)
            {
                const double d = std::hypot(m_vertices[j].x - fx, m_vertices[j].y - fy);
                if (d < nearest)
                {
                    nearest = d;
                    vertex = j;
                }
            }
            m_barrierFeet.push_back({static_cast<int>(k), fx, fy, first, last, vertex});
            // A flight a hair under the slope would pass under the foot: the
            // barrier reaches into the ground as a collector does, on a vertex
            // as between two (a rock a hair under the ground beside a vertex
            // flies on under it as under any other point of the slope). On a
            // vertex where the slope bends over, the line may go on into the
            // air beyond the vertex instead: it has no reach there (nothing
            // under the ground to meet), and holds at the vertex as it did.
            // Nor where another barrier stands on the same vertex: the reach
            // runs on under the ground on the far side of the vertex, where
            // a rock that comes to the other barrier's foot would meet it
            // first; the rock meets the one on its own side at the vertex.
            if (vertex >= 0 && ((vertex > 0 && vertex < n && SineInAirAngle(vertex, -ux, -uy) > 0.0) ||
                                SharesVertex(static_cast<int>(k), vertex)))
                continue;
            reachUnder();
            m_reachesUnder[k] = 1;
        }
        // A barrier whose ends both hang in the air may still run under the
        // ground between them (across a crest): each piece in the air stands
        // where the line goes into the ground or comes out of it, and a rock
        // on the ground meets it there as at any foot, instead of sliding
        // over the buried stretch from under the one piece to the far side
        // of the other.
        if (b.collector || m_standsAt1[k] || m_standsAt2[k])
            continue;
        const double dx = b.x2 - b.x1, dy = b.y2 - b.y1;
        const double length = std::hypot(dx, dy);
        if (!(length > 0.0) || !std::isfinite(length))
            continue;
        for (int s = 0; s < n; ++s)
        {
            const CEngineVertex& a = m_vertices[s];
            const CEngineVertex& c = m_vertices[s + 1];
            const double qx = c.x - a.x, qy = c.y - a.y;
            const double den = dx * qy - dy * qx;
            const double q = std::hypot(qx, qy);
            // Across the segment, steeply enough to stand on it.
            if (!(std::fabs(den) >= MIN_STANDING_SINE * length * q))
                continue;
            const double wx = a.x - b.x1, wy = a.y - b.y1;
            const double tau = (wx * qy - wy * qx) / den;   // along the barrier
            const double u = (wx * dy - wy * dx) / den;     // along the segment
            // Strictly inside both: a meeting on a vertex may only touch a
            // crest, and one within the attach distance of an end is that end
            // touching the ground (a roof lying under the slope but for its
            // tip): no piece of the line stands in the air there to meet.
            const double margin = ATTACH_DISTANCE / length;
            if (!(tau > margin && tau < 1.0 - margin && u > 0.0 && u < 1.0))
                continue;
            m_barrierFeet.push_back({static_cast<int>(k), a.x + u * qx, a.y + u * qy, s, s, -1});
            // Its line runs on into the ground there: a rock a hair under
            // the slope meets it before it crosses back up.
            m_reachesUnder[k] = 1;
        }
    }
}

bool CTalusimEngine::SharesVertex(int k, int vertex) const
{
    const CEngineVertex& v = m_vertices[vertex];
    for (int j = 0; j < static_cast<int>(m_barriers.size()); ++j)
    {
        const CEngineLine& b = m_barriers[j];
        if (j != k && !b.collector &&
            (std::hypot(b.x1 - v.x, b.y1 - v.y) < ATTACH_DISTANCE || std::hypot(b.x2 - v.x, b.y2 - v.y) < ATTACH_DISTANCE))
            return true;
    }
    return false;
}

void CTalusimEngine::OntoCollector(int k, double& x, double& y) const
{
    // Only a crossing beyond a standing foot moves: every other keeps its value.
    const CEngineLine& b = m_barriers[k];
    const double dx = b.x2 - b.x1, dy = b.y2 - b.y1;
    const double t = (x - b.x1) * dx + (y - b.y1) * dy;
    if (m_standsAt1[k] && t < 0.0)
    {
        x = b.x1;
        y = b.y1;
    }
    else if (m_standsAt2[k] && t > dx * dx + dy * dy)
    {
        x = b.x2;
        y = b.y2;
    }
}

double CTalusimEngine::AlongSegment(int s, double x, double y) const
{
    const CEngineVertex& a = m_vertices[s];
    const CEngineVertex& b = m_vertices[s + 1];
    const double dx = b.x - a.x, dy = b.y - a.y;
    return ((x - a.x) * dx + (y - a.y) * dy) / m_segmentShapes[s].length;
}

double CTalusimEngine::SineInAirAngle(int j, double ux, double uy) const
{
    // Angles swept from the segment after vertex j, turning into the air, to
    // the direction u and to the segment before it.
    const CEngineVertex& V = m_vertices[j];
    const double ax = m_vertices[j + 1].x - V.x, ay = m_vertices[j + 1].y - V.y;
    const double bx = m_vertices[j - 1].x - V.x, by = m_vertices[j - 1].y - V.y;
    const CVector2D& air = m_region.GetVertex(j + 1).segmentNormal;
    const double turn = ax * air.y - ay * air.x > 0.0 ? 1.0 : -1.0;
    const auto sweep = [&](double x, double y) {
        double a = turn * (std::atan2(y, x) - std::atan2(ay, ax));
        a = std::fmod(a, 2.0 * PI);
        return a < 0.0 ? a + 2.0 * PI : a;
    };
    const double toU = sweep(ux, uy), toBefore = sweep(bx, by);
    if (!(toU > 0.0 && toU < toBefore))
        return -1.0;
    // How near the line comes to either segment, as the sine the half-plane
    // test gives where the angle is less than a straight one.
    return std::sin(std::min({toU, toBefore - toU, PI / 2.0}));
}

double CTalusimEngine::FootAlong(const StandingFoot& foot, int s) const
{
    // A foot on a vertex is exactly there, so that a rock running on from one
    // segment to the next passes it on one of them and not on both or neither.
    if (foot.vertex == s)
        return 0.0;
    if (foot.vertex == s + 1)
        return m_segmentShapes[s].length;
    return std::clamp(AlongSegment(s, foot.x, foot.y), 0.0, m_segmentShapes[s].length);
}

double CTalusimEngine::MeetAlong(const StandingFoot& foot, int s, double along0, double acrossX,
                                 double acrossY) const
{
    // Where the track, parallel to the segment at the rock's distance from
    // it, crosses the barrier's line (reaching into the ground): a rock a hair
    // under the slope meets a leaning barrier a little before or after its
    // foot, and on the line, whatever the lean.
    const CEngineVertex& a = m_vertices[s];
    const CEngineVertex& b = m_vertices[s + 1];
    const LineReach& r = m_reach[foot.barrier];
    const double L = m_segmentShapes[s].length;
    const double ex = (b.x - a.x) / L, ey = (b.y - a.y) / L;
    const double rate = (r.x2 - r.x1) * ey - (r.y2 - r.y1) * ex;
    if (!(std::fabs(rate) > 0.0))
        return FootAlong(foot, s);
    const double t = -SideOf(r, a.x + acrossX, a.y + acrossY) / rate;
    if (foot.vertex == s || foot.vertex == s + 1)
    {
        // A foot on a vertex is met at the vertex, so that a rock running on
        // from one segment to the next meets it once; but it stands up to the
        // attach distance from the vertex. A rock that starts between the
        // two, or on the vertex, is beside the foot: where its track crosses
        // the line decides whether it comes to it or has it behind.
        const double f = FootAlong(foot, s);
        if (!((along0 - t) * (along0 - f) <= 0.0 && along0 != t))
            return f;
    }
    return std::clamp(t, 0.0, L);
}

CVector2D CTalusimEngine::OnBarrierLine(int k, int s, double hairs, const CVector2D& otherwise) const
{
    const CEngineVertex& a = m_vertices[s];
    const CEngineVertex& b = m_vertices[s + 1];
    const CVector2D& hair = m_region.GetVertex(s + 1).segmentNormal;
    const LineReach& r = m_reach[k];
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double rate = (r.x2 - r.x1) * ey - (r.y2 - r.y1) * ex;
    if (!(std::fabs(rate) > 0.0))
        return otherwise;
    const double px = a.x + hairs * hair.x, py = a.y + hairs * hair.y;
    const double t = -SideOf(r, px, py) / rate;
    return CVector2D(px + t * ex, py + t * ey);
}

int CTalusimEngine::FirstFootPassed(int s, double along0, double along1, bool endIncluded, int skip, double acrossX,
                                    double acrossY) const
{
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < static_cast<int>(m_barrierFeet.size()); ++i)
    {
        const StandingFoot& foot = m_barrierFeet[i];
        if (foot.barrier == skip || s < foot.firstSegment || s > foot.lastSegment)
            continue;
        const double f = MeetAlong(foot, s, along0, acrossX, acrossY);
        // Passed: beyond the start (a rock leaving the foot does not meet it
        // again) and up to the end of the piece.
        const bool passed = along1 > along0 ? f > along0 && (f < along1 || (endIncluded && f == along1))
                                            : f < along0 && (f > along1 || (endIncluded && f == along1));
        if (!passed)
            continue;
        const double distance = std::fabs(f - along0);
        if (best < 0 || distance < bestDistance ||
            (distance == bestDistance && TurnFromTrack(foot, s, along1 > along0) <
                                             TurnFromTrack(m_barrierFeet[best], s, along1 > along0)))
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

double CTalusimEngine::TurnFromTrack(const StandingFoot& foot, int s, bool forward) const
{
    // Barriers standing on one point (two fences from one vertex) are met at
    // once; the rock meets first the one nearest its own way in, turning from
    // the ground it came along through the air above it.
    const CEngineVertex& a = m_vertices[s];
    const CEngineVertex& b = m_vertices[s + 1];
    const double L = m_segmentShapes[s].length;
    const double backX = (forward ? a.x - b.x : b.x - a.x) / L, backY = (forward ? a.y - b.y : b.y - a.y) / L;
    const CVector2D& air = m_region.GetVertex(s + 1).segmentNormal;
    const CEngineLine& line = m_barriers[foot.barrier];
    const bool footIsFirst = std::hypot(line.x1 - foot.x, line.y1 - foot.y) <= std::hypot(line.x2 - foot.x, line.y2 - foot.y);
    const double ux = (footIsFirst ? line.x2 : line.x1) - foot.x, uy = (footIsFirst ? line.y2 : line.y1) - foot.y;
    const double towardAir = backX * air.y - backY * air.x > 0.0 ? 1.0 : -1.0;
    double turn = std::atan2(towardAir * (backX * uy - backY * ux), backX * ux + backY * uy);
    if (turn < 0.0)
        turn += 2.0 * PI;
    return turn;
}

void CTalusimEngine::AttachBarriers()
{
    const int n = static_cast<int>(m_vertices.size()) - 1;
    for (int k = 0; k < static_cast<int>(m_barriers.size()); ++k)
    {
        CEngineLine& b = m_barriers[k];
        if (b.collector)
            continue;
        for (int j = 1; j < n; ++j)
        {
            const CEngineVertex& P = m_vertices[j - 1];
            const CEngineVertex& V = m_vertices[j];
            const CEngineVertex& N = m_vertices[j + 1];
            if (std::hypot(V.x - b.x1, V.y - b.y1) >= ATTACH_DISTANCE)
                continue;
            const int slopeCorner = ClassifyCorner(P.x, P.y, V.x, V.y, N.x, N.y);
            const int code = slopeCorner == CORNER_END ? CORNER_BARRIER_END : CORNER_BARRIER_BOUNCE;
            if (ClassifyCorner(P.x, P.y, V.x, V.y, b.x2, b.y2) == CORNER_END)
            {
                m_vertices[j].endCorner = code;
                m_vertices[j].nextLinkKind = ENGINE_KIND_BARRIER;
                m_vertices[j].nextLinkIndex = k;
                b.startCorner = code;
            }
            if (ClassifyCorner(b.x2, b.y2, V.x, V.y, N.x, N.y) == CORNER_END)
            {
                m_vertices[j + 1].startCorner = code;
                m_vertices[j + 1].previousLinkKind = ENGINE_KIND_BARRIER;
                m_vertices[j + 1].previousLinkIndex = k;
                b.endCorner = code;
            }
        }
    }
}

bool CTalusimEngine::SlideOnBarrier(CRockState& state)
{
    const int k = state.contactIndex;
    CEngineLine& b = m_barriers[k];
    // Nowhere to slide on a level barrier. Level is what the model can tell:
    // ends within a hair of one height, so a shelf drawn level stays level
    // when its coordinates round differently (moved, or at map coordinates).
    const double hair = (m_top - m_bottom) * 1e-6;
    if (!(std::fabs(b.y2 - b.y1) > hair))
        return false;
    const double dx = b.x2 - b.x1, dy = b.y2 - b.y1;
    const double L = std::sqrt(dx * dx + dy * dy);
    const double theta = std::acos(std::fabs(dx) / L);
    const bool lowerIsFirst = b.y2 > b.y1;
    double lx = lowerIsFirst ? b.x1 : b.x2, ly = lowerIsFirst ? b.y1 : b.y2;
    const double ux = lowerIsFirst ? b.x2 : b.x1;
    const double sigma = lx > ux ? 1.0 : -1.0;
    const double downX = sigma * std::fabs(dx) / L, downY = -std::fabs(dy) / L;
    // A barrier whose line runs into the ground between its ends stands
    // where it does: the way down ends at the first such meeting ahead (or
    // the one the rock met on the reach just under it), not along the buried
    // stretch.
    bool atGround = false;
    {
        const double toEnd = (lx - state.x) * downX + (ly - state.y) * downY;
        double best = toEnd;
        for (const StandingFoot& foot : m_barrierFeet)
        {
            if (foot.barrier != k || (foot.x == b.x1 && foot.y == b.y1) || (foot.x == b.x2 && foot.y == b.y2))
                continue;
            const CEngineVertex& a = m_vertices[foot.firstSegment];
            const CEngineVertex& c = m_vertices[foot.firstSegment + 1];
            const double sine = std::fabs(downX * (c.y - a.y) - downY * (c.x - a.x)) /
                                m_segmentShapes[foot.firstSegment].length;
            const double reach = (ATTACH_DISTANCE + REACH_IN_HAIRS * hair) / std::max(sine, MIN_STANDING_SINE);
            const double ahead = (foot.x - state.x) * downX + (foot.y - state.y) * downY;
            if (ahead > -reach && ahead < best)
            {
                best = ahead;
                lx = foot.x;
                ly = foot.y;
                atGround = true;
            }
        }
    }

    const auto atBarrierFoot = [](int corner) {
        return corner == CORNER_BARRIER_END || corner == CORNER_BARRIER_BOUNCE;
    };
    // A barrier whose lower end stands on the slope (attached to a vertex or
    // between two) holds the rock that slides down it.
    const bool endsAtFoot = atGround ||
                            (lowerIsFirst && (atBarrierFoot(b.startCorner) || atBarrierFoot(b.endCorner))) ||
                            (lowerIsFirst ? m_standsAt1[k] : m_standsAt2[k]);
    // From rest and without friction: the speed on arrival, from the drop of
    // the rock itself (it lies a hair beside the line after its impact).
    const double startY = state.y;
    const auto speedAt = [&](double y) { return std::sqrt(2.0 * m_gravity * std::max(0.0, startY - y)); };
    // Another barrier across the way down stops the slide there. Where the
    // two touch, the junction decides, as the model was prepared: a lower
    // end resting on another barrier (a lean-to's roof on its post) meets it
    // at that end, and a barrier resting on this one (a T, a shelf on its
    // post) is met where it rests, when it reaches out on the face the rock
    // lies on. Any other barrier is met where the rock's track (a hair beside
    // the line, where an impact left it) crosses it: one resting on the
    // other face too, where the hair puts the track on that face.
    const LineReach own = ReachOf(b);
    // The rock lies on the face it came to the barrier from, whichever side
    // the hair of its impact left it (under a steep roof, into the tip of the
    // wedge at its lower end, that is the face that looks down); on the face
    // that looks up when that is not known.
    const double mySide = m_contactSide != 0 ? m_contactSide : dx != 0.0 ? dx : SideOf(own, state.x, state.y);
    const RestingLine& lowerEnd = lowerIsFirst ? m_restingAt1[k] : m_restingAt2[k];
    const int restsOn = atGround || endsAtFoot ? -1 : lowerEnd.on;
    const double toLower = (lx - state.x) * downX + (ly - state.y) * downY;
    double tx = lx, ty = ly;
    double nearest = -1.0;
    int otherBarrier = -1;
    for (int j = 0; j < static_cast<int>(m_barriers.size()); ++j)
    {
        const CEngineLine& other = m_barriers[j];
        if (j == k || other.collector)
            continue;
        double x, y;
        const RestingLine& a1 = m_restingAt1[j];
        const RestingLine& a2 = m_restingAt2[j];
        if (j == restsOn)
        {
            x = lx;
            y = ly;
        }
        else if ((a1.on == k && (a1.side > 0) == (mySide > 0.0)) || (a2.on == k && (a2.side > 0) == (mySide > 0.0)))
        {
            x = a1.on == k ? other.x1 : other.x2;
            y = a1.on == k ? other.y1 : other.y2;
            const double ahead = (x - state.x) * downX + (y - state.y) * downY;
            if (!(ahead > 0.0 && ahead <= toLower))
                continue;
        }
        else if (!PieceMeets(state.x, state.y, lx, ly, ReachOf(other), x, y))
            continue;
        const double d = std::hypot(x - state.x, y - state.y);
        if (nearest < 0.0 || d < nearest)
        {
            nearest = d;
            tx = x;
            ty = y;
            otherBarrier = j;
        }
    }
    if (nearest >= 0.0)
    {
        if (++b.slidingCount > MAX_BARRIER_SLIDES)
            return false;
    }

    const CRockState copy = state;
    // The slide from where the rock met the barrier to where it is now put.
    const auto reportSlide = [&] {
        OnSlidingSegment(m_context, copy.x, copy.y, state.x, state.y, copy.vx, copy.vy, state.vx, state.vy,
                         m_gravity, state.mass);
        ReportPieceCrossings(state, copy.x, copy.y, state.x, state.y, 0.0, std::sin(theta), false, downX,
                             downY);
    };
    if (endsAtFoot)
    {
        // The path ends where the slide does: the rock rests there, on the
        // barrier's foot (or on the barrier it met on the way), and is not
        // lifted off it. A rock that already lies no higher than that (it met
        // the barrier at its very foot) rests where it is: a slide never ends
        // higher than it began.
        if (!(ty < copy.y))
        {
            tx = copy.x;
            ty = copy.y;
        }
        const double v = speedAt(ty);
        state.x = tx;
        state.y = ty;
        state.vx = v * downX;
        state.vy = v * downY;
        reportSlide();
        return false;
    }
    double v = speedAt(ty);
    state.x = tx;
    state.y = ty + LIFT_AFTER_BARRIER_SLIDE;
    state.vx = v * downX;
    state.vy = v * downY;
    // Another barrier across the way closes the wedge the rock slides into,
    // between this barrier's face and that one's: a hair up from the crossing
    // would put the rock on that barrier's line or beyond it, and it would
    // fall on through one of the two. Where the other barrier runs on down
    // from the crossing on the rock's side of this one, the rock goes on down
    // it on its own side; otherwise it rests in the wedge.
    if (nearest >= 0.0)
    {
        state.x = tx;
        state.y = ty;
        reportSlide();
        const CEngineLine& other = m_barriers[otherBarrier];
        const double ex = other.y1 < other.y2 ? other.x1 : other.x2, ey = std::min(other.y1, other.y2);
        const bool rampDown = ey < ty && (SideOf(own, ex, ey) > 0.0) == (mySide > 0.0) &&
                              std::hypot(ex - tx, ey - ty) > LIFT_AFTER_BARRIER_SLIDE;
        if (!rampDown || b.slidingCount > MAX_BARRIER_SLIDES)
        {
            state.vx = state.vy = 0.0;
            return false;
        }
        ++b.slidingCount;
        OnBarrierImpact(m_context, state.x, state.y, state.vx, state.vy, state.mass, otherBarrier, other.entity,
                        state.omega);
        // It goes on along the other barrier: the part of its speed into
        // that barrier is taken by the meeting (down this one's line it
        // would carry the rock through the other's line before it turned).
        const double odx = other.x2 - other.x1, ody = other.y2 - other.y1;
        const double onOther = (state.vx * odx + state.vy * ody) / (odx * odx + ody * ody);
        state.vx = onOther * odx;
        state.vy = onOther * ody;
        OntoBarrier(state, otherBarrier, SideOfBarrier(otherBarrier, copy.x, copy.y, downX, downY));
        return true;
    }
    if (!PayForLift(state, ty))
    {
        state.x = tx + LIFT_AFTER_BARRIER_SLIDE * downX;
        state.y = ty + LIFT_AFTER_BARRIER_SLIDE * downY;
        v = speedAt(state.y);
        state.vx = v * downX;
        state.vy = v * downY;
    }
    reportSlide();

    if (b.slidingCount > MAX_BARRIER_SLIDES)
        return false;
    ++b.slidingCount;
    state.contactKind = ENGINE_KIND_AIR;
    state.contactIndex = ENGINE_KIND_AIR;
    return true;
}

bool CTalusimEngine::KeepAlongBarrier(int k, double fromX, double fromY, double& toX, double& toY) const
{
    const LineReach& r = m_reach[k];
    const Junction move{true, fromX, fromY, toX, toY};
    double x, y;
    if (!JumpCrosses(move, r, x, y))
        return false;
    const double dx = r.x2 - r.x1, dy = r.y2 - r.y1;
    const double l2 = dx * dx + dy * dy;
    const double along = ((toX - fromX) * dx + (toY - fromY) * dy) / l2;
    toX = fromX + along * dx;
    toY = fromY + along * dy;
    return true;
}

int CTalusimEngine::KeepBesideStandingBarriers(double fromX, double fromY, double& toX, double& toY) const
{
    int kept = -1;
    for (const StandingFoot& foot : m_barrierFeet)
        if (KeepAlongBarrier(foot.barrier, fromX, fromY, toX, toY))
            kept = foot.barrier;
    return kept;
}

void CTalusimEngine::KeepBesideBarriers(double startX, double startY, double fromX, double fromY, double& toX,
                                        double& toY) const
{
    for (int k = 0; k < static_cast<int>(m_barriers.size()); ++k)
    {
        if (m_barriers[k].collector)
            continue;
        const double started = SideOf(m_reach[k], startX, startY), there = SideOf(m_reach[k], fromX, fromY);
        if ((started > 0.0 && there < 0.0) || (started < 0.0 && there > 0.0))
            continue;
        KeepAlongBarrier(k, fromX, fromY, toX, toY);
    }
}

int CTalusimEngine::SideOfBarrier(int k, double x, double y, double dirX, double dirY) const
{
    const LineReach& r = m_reach[k];
    const double dx = r.x2 - r.x1, dy = r.y2 - r.y1;
    const double side = SideOf(r, x, y);
    // Off the line by more than its rounding, the point says; on it, the way
    // the rock came does.
    const double rounding = std::hypot(dx, dy) * RoundingAt(x, y);
    if (std::fabs(side) > rounding)
        return side > 0.0 ? 1 : -1;
    return dx * dirY - dy * dirX > 0.0 ? -1 : 1;
}

bool CTalusimEngine::Carries(int k, int side) const
{
    // The face looks up on that side, and the barrier runs down from its foot.
    const CEngineLine& b = m_barriers[k];
    const double dx = b.x2 - b.x1, dy = b.y2 - b.y1;
    const double faceUp = side * dx;   // the face's normal on that side, its y
    const bool footFirst = m_standsAt1[k] || b.startCorner == CORNER_BARRIER_END ||
                           b.startCorner == CORNER_BARRIER_BOUNCE;
    const bool footSecond = m_standsAt2[k] || b.endCorner == CORNER_BARRIER_END ||
                            b.endCorner == CORNER_BARRIER_BOUNCE;
    // One that stands only where it crosses the ground between its ends
    // runs on into the ground from there: it carries no rock down.
    if (!footFirst && !footSecond)
        return false;
    const double fall = footFirst ? -dy : dy;   // the foot's height over the other end
    return faceUp > 0.0 && fall > 0.0;
}

void CTalusimEngine::PrepareJunctions()
{
    const size_t count = m_barriers.size();
    m_restingAt1.assign(count, RestingLine{});
    m_restingAt2.assign(count, RestingLine{});
    if (count < 2)
        return;
    // An end rests on another barrier where the ground would stand it: its
    // own line meets the other's within the ground tolerance of the end. It
    // is put there, on the other's line, so that a roof drawn or saved a
    // rounding short of its post leaves no gap a rock slips through.
    const double tolerance = GroundTolerance();
    constexpr double BEYOND = 2.0 * BARRIER_OFFSET;
    for (size_t k = 0; k < count; ++k)
    {
        if (m_barriers[k].collector)
            continue;
        for (int end = 1; end <= 2; ++end)
        {
            if ((end == 1 ? m_standsAt1[k] : m_standsAt2[k]) != 0)
                continue;
            const RestingEnd rest = RestingOn(m_reach, k, end, tolerance);
            if (rest.barrier < 0)
                continue;
            LineReach& own = m_reach[k];
            CEngineLine& line = m_barriers[k];
            (end == 1 ? own.x1 : own.x2) = (end == 1 ? line.x1 : line.x2) = rest.meetX;
            (end == 1 ? own.y1 : own.y2) = (end == 1 ? line.y1 : line.y2) = rest.meetY;
            const double ex = end == 1 ? own.x1 : own.x2, ey = end == 1 ? own.y1 : own.y2;
            const double fx = end == 1 ? own.x2 : own.x1, fy = end == 1 ? own.y2 : own.y1;
            const double kl = std::hypot(ex - fx, ey - fy);
            const LineReach& r = m_reach[rest.barrier];
            const double l = std::hypot(r.x2 - r.x1, r.y2 - r.y1);
            const double farSide = SideOf(r, fx, fy);
            if (!(kl > 0.0) || farSide == 0.0)
                continue;
            RestingLine& at = end == 1 ? m_restingAt1[k] : m_restingAt2[k];
            at.on = rest.barrier;
            at.side = farSide > 0.0 ? 1 : -1;
            // Carried on through the other barrier, two hairs beyond its line
            // square to it, so that a rock put a hair beyond it meets this
            // one: from a line meeting the other at least 0.6 degrees steep,
            // at most two hundred hairs along itself. A line lying nearly
            // along the other is carried nowhere.
            const double ux = (ex - fx) / kl, uy = (ey - fy) / kl;
            const double rate = std::fabs((r.x2 - r.x1) * uy - (r.y2 - r.y1) * ux) / l;
            if (!(rate >= MIN_STANDING_SINE))
                continue;
            const double t = BEYOND / rate;
            at.carried = true;
            if (end == 1)
                at.line.Set(ex + t * ux, ey + t * uy, own.x2, own.y2);
            else
                at.line.Set(own.x1, own.y1, ex + t * ux, ey + t * uy);
        }
    }
}
