// Where each barrier and collector meets the ground of the slope it is run
// on: a foot a little off the slope's line, a line running into the ground,
// and a slope that moves under barriers that stood on it.
#include "engine/TalusimEngine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Within this of the slope's line a foot stands on it as it was given: the
// line is not moved at all (the distance attachment and standing feet use).
constexpr double ON_LINE_DISTANCE = 0.001 * 0.1;
// A foot this far off the slope's line (in the model's length unit: 1 cm,
// or a hundredth of a foot) still stands on it. It absorbs what an edit or a
// file's rounding leaves: a vertex typed again to the millimetre, two
// decimals kept (six significant digits at a kilometre's coordinates round
// each by 5 mm). What rounding leaves does not grow with the model's size:
// a fence hanging 5 cm over the slope hangs clear on a 100 m profile and on
// the same profile with a 10 km run-out, at the origin and on a map.
constexpr double GROUND_TOLERANCE = 0.01;
// A foot above the slope is carried down its own line to the ground only
// where the line rises from the slope at least this steeply (the sine of
// its angle to the slope): a flatter line lies along the slope.
constexpr double MIN_GROUND_SINE = 0.01;
// Crossing parameters this close to a segment's end belong to it.
constexpr double END_SNAP = 1e-12;

// Where the line from O through E meets segment A-B: tau along O->E (1 at
// E), u along A->B. False when they run parallel or the meeting lies off the
// segment.
bool LineMeetsSegment(double ox, double oy, double ex, double ey, double ax, double ay, double bx, double by,
                      double& tau, double& u)
{
    const double rx = ex - ox, ry = ey - oy;
    const double qx = bx - ax, qy = by - ay;
    const double den = rx * qy - ry * qx;
    if (!(std::fabs(den) > 1e-12 * std::hypot(rx, ry) * std::hypot(qx, qy)))
        return false;
    const double wx = ax - ox, wy = ay - oy;
    tau = (wx * qy - wy * qx) / den;
    u = (wx * ry - wy * rx) / den;
    // A line aimed at a vertex meets it only to the rounding of the
    // coordinates' last digits, which grows with their distance from the
    // origin: at map coordinates it may seem to pass just beside the end of
    // both segments there. The snap covers that rounding, as a part of this
    // segment seen along the line.
    const double magnitude = std::max({std::fabs(ox), std::fabs(oy), std::fabs(ex), std::fabs(ey), std::fabs(ax),
                                       std::fabs(ay), std::fabs(bx), std::fabs(by)});
    const double snap = END_SNAP + 16.0 * DBL_EPSILON * magnitude * std::hypot(rx, ry) / std::fabs(den);
    if (u < -snap || u > 1.0 + snap)
        return false;
    u = std::clamp(u, 0.0, 1.0);
    return std::isfinite(tau);
}
} // namespace

double CTalusimEngine::GroundTolerance() const
{
    return GROUND_TOLERANCE;
}

CTalusimEngine::GroundPoint CTalusimEngine::GroundOf(double ox, double oy, double& ex, double& ey,
                                                    double tolerance, bool trim) const
{
    const int n = static_cast<int>(m_vertices.size()) - 1;
    const GroundPoint none{-1, 0.0};
    if (!(std::isfinite(ex) && std::isfinite(ey) && std::isfinite(ox) && std::isfinite(oy)))
        return none;
    const double length = std::hypot(ex - ox, ey - oy);
    if (!(length > 0.0))
        return none;

    // The slope point nearest to the end.
    double nearest = -1.0;
    GroundPoint at = none;
    for (int s = 0; s < n; ++s)
    {
        const CEngineVertex& a = m_vertices[s];
        const CEngineVertex& b = m_vertices[s + 1];
        double d, px, py;
        const int code = PointSegmentDistance(a.x, a.y, b.x, b.y, ex, ey, &d, &px, &py);
        if (nearest >= 0.0 && !(d < nearest))
            continue;
        nearest = d;
        const double L = std::hypot(b.x - a.x, b.y - a.y);
        const double u = code == 1 ? 0.0 : code == 3 ? 1.0 : std::hypot(px - a.x, py - a.y) / L;
        at = {s, u};
    }
    if (nearest < 0.0)
        return none;
    auto onVertex = [&](GroundPoint p, double x, double y) {
        // A meeting on a vertex (within the attach distance) moves with it alone.
        const CEngineVertex& a = m_vertices[p.segment];
        const CEngineVertex& b = m_vertices[p.segment + 1];
        if (std::hypot(x - a.x, y - a.y) < ON_LINE_DISTANCE)
            p.u = 0.0;
        else if (std::hypot(x - b.x, y - b.y) < ON_LINE_DISTANCE)
            p.u = 1.0;
        return p;
    };
    const bool onLine = nearest < ON_LINE_DISTANCE;
    const bool inAir = !onLine && m_region.ContainsPoint(ex, ey);
    if (inAir && !(nearest < tolerance))
        return none;
    // The other end in the air or under the ground. One on the slope's line
    // is either to rounding alone, a different one wherever the model lies:
    // what counts there is the way its line leaves it, into the air or into
    // the ground, up to where the line next meets the slope.
    bool otherInAir = m_region.ContainsPoint(ox, oy);
    const double otherMargin = ON_LINE_DISTANCE / length;
    bool otherOnLine = false;
    for (int s = 0; s < n && !otherOnLine; ++s)
    {
        double d, px, py;
        PointSegmentDistance(m_vertices[s].x, m_vertices[s].y, m_vertices[s + 1].x, m_vertices[s + 1].y, ox, oy,
                             &d, &px, &py);
        otherOnLine = d < ON_LINE_DISTANCE;
    }
    if (otherOnLine)
    {
        double next = 1.0;
        for (int s = 0; s < n; ++s)
        {
            double tau, u;
            if (LineMeetsSegment(ox, oy, ex, ey, m_vertices[s].x, m_vertices[s].y, m_vertices[s + 1].x,
                                 m_vertices[s + 1].y, tau, u) &&
                tau > otherMargin && tau < next)
                next = tau;
        }
        const double mid = 0.5 * next;
        otherInAir = m_region.ContainsPoint(ox + mid * (ex - ox), oy + mid * (ey - oy));
    }
    // A barrier standing on the slope here, or just above it, may still come
    // down to this end under the ground (a fence leaning nearly with the
    // grade, its foot below a bend where the slope steepens): the buried
    // stretch is no part of it, and it stands where it comes out.
    if (trim && otherInAir && (onLine || inAir))
    {
        const GroundPoint buried =
            BuriedBeforeEnd(ox, oy, ex, ey, onLine ? 0.0 : tolerance / MIN_GROUND_SINE);
        if (buried.segment >= 0)
        {
            const CEngineVertex& a = m_vertices[buried.segment];
            const CEngineVertex& b = m_vertices[buried.segment + 1];
            const double x = a.x + buried.u * (b.x - a.x), y = a.y + buried.u * (b.y - a.y);
            if (!(std::hypot(x - ox, y - oy) > ON_LINE_DISTANCE))
                return none;
            ex = x;
            ey = y;
            return onVertex(buried, x, y);
        }
    }
    if (onLine)
        return onVertex(at, ex, ey);
    // Above the ground: down the line's continuation beyond the end, as far
    // as a line steep enough to stand reaches within the tolerance. Under it:
    // where the line, from its end in the air, first meets the ground (from
    // an end under the ground too, the meeting nearest this end).
    const double reach = inAir ? 1.0 + tolerance / (MIN_GROUND_SINE * length) : 1.0;
    double best = 0.0;
    GroundPoint meet = none;
    for (int s = 0; s < n; ++s)
    {
        const CEngineVertex& a = m_vertices[s];
        const CEngineVertex& b = m_vertices[s + 1];
        double tau, u;
        if (!LineMeetsSegment(ox, oy, ex, ey, a.x, a.y, b.x, b.y, tau, u))
            continue;
        if (inAir ? !(tau >= 1.0 && tau <= reach) : !(tau >= 0.0 && tau <= 1.0))
            continue;
        // Not the other end's own meeting with the slope it stands on.
        if (otherOnLine && !(tau > otherMargin))
            continue;
        const bool better = meet.segment < 0 || (inAir || otherInAir ? tau < best : tau > best);
        if (!better)
            continue;
        best = tau;
        meet = {s, u};
    }
    if (meet.segment < 0)
        return none;
    const CEngineVertex& a = m_vertices[meet.segment];
    const CEngineVertex& b = m_vertices[meet.segment + 1];
    const double x = a.x + meet.u * (b.x - a.x), y = a.y + meet.u * (b.y - a.y);
    // What is left of the line must still be a line.
    if (!(std::hypot(x - ox, y - oy) > ON_LINE_DISTANCE))
        return none;
    // A collector sunk into the ground keeps its buried part: no rock comes
    // there but one a hair under the slope, and that one crosses it.
    if (inAir || trim)
    {
        ex = x;
        ey = y;
    }
    return onVertex(meet, x, y);
}

CTalusimEngine::GroundPoint CTalusimEngine::BuriedBeforeEnd(double ox, double oy, double ex, double ey,
                                                            double gap) const
{
    const int n = static_cast<int>(m_vertices.size()) - 1;
    const GroundPoint none{-1, 0.0};
    const double length = std::hypot(ex - ox, ey - oy);
    if (!(length > 0.0))
        return none;
    // Meetings at either end are the ends themselves, not a buried stretch.
    const double margin = ON_LINE_DISTANCE / length;
    // The two meetings nearest to E (a meeting on a vertex is found twice).
    double last = -1.0, before = -1.0;
    GroundPoint atLast = none, atBefore = none;
    for (int s = 0; s < n; ++s)
    {
        const CEngineVertex& a = m_vertices[s];
        const CEngineVertex& b = m_vertices[s + 1];
        double tau, u;
        if (!LineMeetsSegment(ox, oy, ex, ey, a.x, a.y, b.x, b.y, tau, u))
            continue;
        if (!(tau > margin && tau < 1.0 - margin))
            continue;
        if (tau > last + margin)
        {
            if (last > before + margin)
            {
                before = last;
                atBefore = atLast;
            }
            last = tau;
            atLast = {s, u};
        }
        else if (tau < last - margin && tau > before + margin)
        {
            before = tau;
            atBefore = {s, u};
        }
    }
    // From an end hanging just above the ground, the line first goes down
    // into it within the reach a foot above the ground is granted.
    double from = 1.0;
    GroundPoint out = atLast;
    double to = last;
    if (gap > 0.0)
    {
        if (!(last > 0.0) || (1.0 - last) * length > gap)
            return none;
        from = last;
        out = atBefore;
        to = before;
    }
    if (out.segment < 0 || !(to > 0.0))
        return none;
    // Buried between that meeting and the end (not only touching the ground
    // there, over a crest).
    const double mid = 0.5 * (to + from);
    if (m_region.ContainsPoint(ox + mid * (ex - ox), oy + mid * (ey - oy)))
        return none;
    return out;
}

void CTalusimEngine::GroundBarriers()
{
    const size_t count = m_barriers.size();
    m_groundAt.resize(count);
    m_carried.resize(count);
    // A slope moved under barriers anchored to the one they were given on
    // carries every anchored end with the ground it stood on.
    const bool anchored = m_anchors.size() == count && m_anchorSlope.size() == m_vertices.size();
    const double tolerance = GroundTolerance();
    for (size_t k = 0; k < count; ++k)
    {
        LineReach& line = m_carried[k];
        line = m_given[k];
        if (!anchored)
            continue;
        auto carry = [&](const GroundPoint& p, double& x, double& y) {
            if (p.segment < 0)
                return;
            const int s = p.segment;
            const double dax = m_vertices[s].x - m_anchorSlope[s].x, day = m_vertices[s].y - m_anchorSlope[s].y;
            const double dbx = m_vertices[s + 1].x - m_anchorSlope[s + 1].x,
                         dby = m_vertices[s + 1].y - m_anchorSlope[s + 1].y;
            x += p.u == 1.0 ? dbx : p.u == 0.0 ? dax : (1.0 - p.u) * dax + p.u * dbx;
            y += p.u == 1.0 ? dby : p.u == 0.0 ? day : (1.0 - p.u) * day + p.u * dby;
        };
        carry(m_anchors[k].first, line.x1, line.y1);
        carry(m_anchors[k].second, line.x2, line.y2);
    }
    // An end resting on another barrier goes where that barrier took the
    // point it rested on: the same part of the way along it, as far off it.
    // A roof left where it was drawn would open a gap at its post. Ends
    // resting on ends resting on others follow in later passes; a pass that
    // moves nothing ends it.
    if (anchored && m_restsOn.size() == count)
    {
        auto follow = [&](const RestingEnd& rest, double gx, double gy, double& x, double& y) {
            if (rest.barrier < 0)
                return false;
            const LineReach& was = m_given[rest.barrier];
            const LineReach& now = m_carried[rest.barrier];
            const double wdx = was.x2 - was.x1, wdy = was.y2 - was.y1;
            const double ndx = now.x2 - now.x1, ndy = now.y2 - now.y1;
            const double wl = std::hypot(wdx, wdy), nl = std::hypot(ndx, ndy);
            if (!(wl > 0.0 && nl > 0.0))
                return false;
            // The displacement of the point it rested on, added to the end as
            // given: a barrier not moved leaves the end exactly where it was.
            const double nx = gx + (now.x1 - was.x1) + rest.along * (ndx - wdx) + rest.off * (-ndy / nl + wdy / wl);
            const double ny = gy + (now.y1 - was.y1) + rest.along * (ndy - wdy) + rest.off * (ndx / nl - wdx / wl);
            const bool moved = nx != x || ny != y;
            x = nx;
            y = ny;
            return moved;
        };
        for (size_t pass = 0; pass < count; ++pass)
        {
            bool moved = false;
            for (size_t k = 0; k < count; ++k)
            {
                LineReach& line = m_carried[k];
                moved |= follow(m_restsOn[k].first, m_given[k].x1, m_given[k].y1, line.x1, line.y1);
                moved |= follow(m_restsOn[k].second, m_given[k].x2, m_given[k].y2, line.x2, line.y2);
            }
            if (!moved)
                break;
        }
    }
    for (size_t k = 0; k < count; ++k)
    {
        LineReach line = m_carried[k];
        GroundPair& at = m_groundAt[k];
        // Each end from the other as it was given: a line trimmed at one end
        // is found in the ground at the other the same way.
        const LineReach given = line;
        const bool trim = !m_barriers[k].collector;
        at.first = GroundOf(given.x2, given.y2, line.x1, line.y1, tolerance, trim);
        at.second = GroundOf(given.x1, given.y1, line.x2, line.y2, tolerance, trim);
        if (!(std::hypot(line.x2 - line.x1, line.y2 - line.y1) > ON_LINE_DISTANCE))
        {
            line = given;
            at = {};
        }
        CEngineLine& b = m_barriers[k];
        b.x1 = line.x1;
        b.y1 = line.y1;
        b.x2 = line.x2;
        b.y2 = line.y2;
    }
}

void CTalusimEngine::AnchorBarriersToSlope()
{
    m_anchors.clear();
    m_anchorSlope.clear();
    if (m_vertices.size() < 2 || m_vertices.front().x > m_vertices.back().x || PrepareModel() != ENGINE_OK)
        return;
    m_anchors = m_groundAt;
    for (const CEngineVertex& v : m_vertices)
        m_anchorSlope.emplace_back(v.x, v.y);
    // An end in the air that lies on another barrier (within the distance a
    // foot may lie off the ground and still stand) rests on it: the nearest
    // such barrier, where along it and how far off it.
    const size_t count = m_barriers.size();
    m_restsOn.assign(count, RestingPair{});
    const double tolerance = GroundTolerance();
    for (size_t k = 0; k < count; ++k)
    {
        if (m_anchors[k].first.segment < 0)
            m_restsOn[k].first = RestingOn(m_given, k, 1, tolerance);
        if (m_anchors[k].second.segment < 0)
            m_restsOn[k].second = RestingOn(m_given, k, 2, tolerance);
    }
}

CTalusimEngine::RestingEnd CTalusimEngine::RestingOn(const std::vector<LineReach>& lines, size_t k, int end,
                                                     double tolerance) const
{
    // An end rests on another barrier when its own line, carried on from the
    // end or cut back, reaches the other's line within the tolerance, inside
    // the other's length: measured along its own line, so that a line lying
    // nearly along another a few millimetres off it (a post leaning to within
    // millimetres of a fence) rests on nothing.
    RestingEnd best;
    const LineReach& own = lines[k];
    const double x = end == 1 ? own.x1 : own.x2, y = end == 1 ? own.y1 : own.y2;
    const double fx = end == 1 ? own.x2 : own.x1, fy = end == 1 ? own.y2 : own.y1;
    const double kl = std::hypot(x - fx, y - fy);
    if (!(kl > 0.0))
        return best;
    const double ux = (x - fx) / kl, uy = (y - fy) / kl;
    double nearest = tolerance;
    for (size_t j = 0; j < lines.size(); ++j)
    {
        if (j == k || m_barriers[j].collector)
            continue;
        const LineReach& r = lines[j];
        const double dx = r.x2 - r.x1, dy = r.y2 - r.y1;
        const double l = std::hypot(dx, dy);
        if (!(l > tolerance))
            continue;
        const double off = SideOf(r, x, y) / l;
        // How fast the end's distance from the other's line changes along its own line.
        const double rate = (dx * uy - dy * ux) / l;
        if (!(std::fabs(rate) > 0.0) || !(std::fabs(off) <= nearest * std::fabs(rate)))
            continue;
        const double t = -off / rate;
        const double along = ((x + t * ux - r.x1) * dx + (y + t * uy - r.y1) * dy) / (l * l);
        if (along * l < -tolerance || (along - 1.0) * l > tolerance)
            continue;
        nearest = std::fabs(t);
        best = {static_cast<int>(j), ((x - r.x1) * dx + (y - r.y1) * dy) / (l * l), off};
        best.meetX = x + t * ux;
        best.meetY = y + t * uy;
    }
    return best;
}
