// Slope preparation: neighbour links, corner codes, the model region and the
// rock's start point.
#include "engine/TalusimEngine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

int CTalusimEngine::ClassifyCorner(double ax, double ay, double bx, double by, double cx, double cy)
{
    if (enginegeo::IsClockwiseTurn(ax, ay, bx, by, cx, cy))
        return CORNER_PASS;
    if ((ax - bx) * (cx - bx) + (ay - by) * (cy - by) >= 0.0)
        return CORNER_END;
    return CORNER_PASS;
}

void CTalusimEngine::PrepareLinksAndCorners()
{
    const int n = static_cast<int>(m_vertices.size()) - 1;
    for (int i = 1; i <= n; ++i)
    {
        CEngineVertex& r = m_vertices[i];
        r.previousLinkKind = i == 1 ? ENGINE_KIND_END_WALL : ENGINE_KIND_SEGMENT;
        r.previousLinkIndex = i == 1 ? -1 : i - 1;
        r.nextLinkKind = i == n ? ENGINE_KIND_END_WALL : ENGINE_KIND_SEGMENT;
        r.nextLinkIndex = i == n ? -1 : i + 1;
        r.startCorner = r.endCorner = CORNER_PASS;
    }

    if (m_vertices[0].x < m_vertices[n].x)
    {
        for (int i = 1; i <= n - 1; ++i)
        {
            const CEngineVertex& a = m_vertices[i - 1];
            const CEngineVertex& b = m_vertices[i];
            const CEngineVertex& c = m_vertices[i + 1];
            const int e = ClassifyCorner(a.x, a.y, b.x, b.y, c.x, c.y);
            m_vertices[i].endCorner = e;
            m_vertices[i + 1].startCorner = e;
        }
    }
    else
    {
        for (int b = n - 1; b >= 1; --b)
        {
            const CEngineVertex& p = m_vertices[b + 1];
            const CEngineVertex& v = m_vertices[b];
            const CEngineVertex& q = m_vertices[b - 1];
            const int e = ClassifyCorner(p.x, p.y, v.x, v.y, q.x, q.y);
            m_vertices[b].endCorner = e;
            m_vertices[b + 1].startCorner = e;
        }
    }
    m_vertices[1].startCorner = CORNER_END;
    m_vertices[n].endCorner = CORNER_END;

    for (CEngineLine& line : m_barriers)
    {
        line.startCorner = CORNER_PASS;
        line.endCorner = CORNER_PASS;
    }
}

void CTalusimEngine::BuildRegion()
{
    const int n = static_cast<int>(m_vertices.size()) - 1;
    double highest = m_vertices[0].y, lowest = m_vertices[0].y;
    for (const CEngineVertex& v : m_vertices)
    {
        highest = std::max(highest, v.y);
        lowest = std::min(lowest, v.y);
    }
    m_top = highest + m_topMargin;
    m_frameX = m_vertices[0].x;
    m_frameY = m_vertices[0].y;
    // What the engine's own numbers cannot tell apart: nothing to speak of in
    // a frame the caller put on the model, nanometres for a model given at
    // map coordinates without one.
    m_frameDigits = 4.0 * DBL_EPSILON * (std::fabs(m_frameX) + std::fabs(m_frameY));
    m_bottom = lowest;

    m_region.Clear();
    for (const CEngineVertex& v : m_vertices)
        m_region.AddPoint(v.x, v.y);
    m_region.AddPoint(m_vertices[n].x, m_top);
    m_region.AddPoint(m_vertices[0].x, m_top);
    m_region.ComputeVertexNormals();
}

void CTalusimEngine::PlaceStartPoint(CRockState& state) const
{
    double sx = state.x, sy = state.y;
    if (!m_region.ContainsPoint(sx, sy))
    {
        const CVector2D p = m_region.NearestPoint(sx, sy);
        sx = p.x;
        sy = p.y;
        if (!m_barrierFeet.empty())
            OntoOwnSide(state.x, sx, sy);
    }
    state.contactKind = ENGINE_KIND_AIR;
    state.contactIndex = ENGINE_KIND_AIR;

    // A start in the air needs no offset: the rock starts where it was put,
    // with the speed it was given.
    const int t = m_region.SegmentAtPoint(sx, sy);
    if (t == -1)
    {
        state.x = sx;
        state.y = sy;
        return;
    }

    // On the region's outline the rock is put a hair into the air. Region
    // segment k (1 .. n) is slope segment k-1; the hair offsets are taken at
    // the ends of its straight run, so that vertices inside a straight run do
    // not move the start point.
    const int count = m_region.GetVertexCount();
    const int slopeSegments = static_cast<int>(m_runLast.size());
    auto endVertex = [&](int k) { return k >= 1 && k <= slopeSegments ? m_runLast[k - 1] + 1 : k; };
    auto startVertex = [&](int k) { return k >= 1 && k <= slopeSegments ? m_runFirst[k - 1] + 1 : k; };
    auto runStart = [&](int k) {
        const int a = k == 0 ? count - 1 : k - 1;
        return k >= 1 && k <= slopeSegments ? m_runFirst[k - 1] : a;
    };
    const int o = m_region.FindNearestSegment(sx, sy);
    CVector2D offset(0.0, 0.0);
    {
        const int a = t == 0 ? count - 1 : t - 1;
        const CVector2D& va = m_region.GetVertex(a).point;
        const CVector2D& vt = m_region.GetVertex(t).point;
        const CVector2D q = enginegeo::ProjectOnSegment(va.x, va.y, vt.x, vt.y, sx, sy);
        const CVector2D s(sx, sy);
        const CVector2D& runHead = m_region.GetVertex(runStart(t)).point;
        const CVector2D& runTail = m_region.GetVertex(endVertex(t)).point;
        if (o >= 0 && s.DistanceTo(m_region.GetVertex(endVertex(o)).point) >= s.DistanceTo(q))
            offset = s.DistanceTo(runTail) <= s.DistanceTo(runHead) ? m_region.GetVertex(endVertex(t)).endNormal
                                                                    : m_region.GetVertex(startVertex(t)).startNormal;
        else if (o >= 0)
            offset = m_region.GetVertex(endVertex(o)).endNormal;
    }

    // The hair's offset neither carries the rock through a barrier standing
    // beside it nor gives it energy: it is paid from the rock's speed. A
    // rock set down on the slope without that speed is put a hair under the
    // slope instead, touching it, as after an impact; so is one whose offset,
    // kept along a barrier standing beside it, would not leave the slope.
    double tx = sx + offset.x, ty = sy + offset.y;
    bool inAir = true;
    if (!m_barrierFeet.empty() && KeepBesideStandingBarriers(sx, sy, tx, ty) >= 0 && t >= 1 &&
        t <= slopeSegments)
    {
        const CVector2D& up = m_region.GetVertex(t).segmentNormal;
        inAir = (tx - sx) * up.x + (ty - sy) * up.y > 0.0;
    }
    if ((!inAir || !AffordsLift(state, sy, ty)) && t >= 1 && t <= slopeSegments)
    {
        const CVector2D& normal = m_region.GetVertex(t).segmentNormal;
        tx = sx - normal.x;
        ty = sy - normal.y;
        if (!m_barrierFeet.empty())
            KeepBesideStandingBarriers(sx, sy, tx, ty);
        state.contactKind = ENGINE_KIND_SEGMENT;
        state.contactIndex = t - 1;
    }
    state.x = tx;
    state.y = ty;
    if (!PayForLift(state, sy))
    {
        // Beside a barrier's foot, kept along it, the hair would still lift
        // the rock: it starts on the slope's line, and its first move lands
        // it there.
        state.x = sx;
        state.y = sy;
        state.contactKind = ENGINE_KIND_AIR;
        state.contactIndex = ENGINE_KIND_AIR;
    }
}

void CTalusimEngine::OntoOwnSide(double fromX, double& x, double& y) const
{
    // A start under the ground is brought up to the nearest point of the
    // slope. A barrier standing on the slope divides it at its foot, and the
    // ground under the foot with it: where the nearest point lies on the
    // other side of a foot, the rock comes up at that foot instead, on its
    // own side of it, far enough along the slope that the hair into the air
    // there stays clear of the barrier, leaning over the slope as it may.
    if (!m_slopeRunsRight)
        return;
    for (const StandingFoot& foot : m_barrierFeet)
    {
        const double side = fromX - foot.x;
        if (!((side < 0.0 && x >= foot.x) || (side > 0.0 && x <= foot.x)))
            continue;
        const LineReach& r = m_reach[foot.barrier];
        const double rx = r.x2 - r.x1, ry = r.y2 - r.y1;
        for (int s = foot.firstSegment; s <= foot.lastSegment; ++s)
        {
            const CEngineVertex& head = m_vertices[s];
            const CEngineVertex& tail = m_vertices[s + 1];
            const double dx = tail.x - head.x, dy = tail.y - head.y;
            const double L = m_segmentShapes[s].length;
            const double sine = std::fabs(rx * dy - ry * dx) / (std::hypot(rx, ry) * L);
            const double away = 2.0 * m_region.GetVertex(s + 1).segmentNormal.Length() / std::max(sine, 1e-3) / L;
            const double toward = side < 0.0 ? -away : away;
            const CVector2D at = OnBarrierLine(foot.barrier, s, 0.0, CVector2D(foot.x, foot.y));
            const double along = AlongSegment(s, at.x + toward * dx, at.y + toward * dy);
            if (!(dx > 0.0) || along < 0.0 || along > L)
                continue;
            x = at.x + toward * dx;
            y = at.y + toward * dy;
            break;
        }
    }
}
