// The bounce: sampled restitution, its scaling, roughness, the rotational
// model, breakable barriers and where the rock is put after the impact.
#include "engine/TalusimEngine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometry/Constants.h"

namespace
{
constexpr double FOUR_PI = 12.566370614359172;
constexpr int ROUGHNESS_TRIES = 21;
constexpr double ROUNDING = 1e-12;
// Two barriers' lines meeting less steeply than this (the sine of about 0.6
// degrees, as a line must rise to stand on the ground) lie along each other.
constexpr double MIN_MEETING_SINE = 0.01;

double Clamp01(double v)
{
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}
} // namespace

bool CTalusimEngine::ComputeImpact(CRockState& state, int index, int kind)
{
    const double m = state.mass;
    const double vxIn = state.vx, vyIn = state.vy;

    double x1, y1, x2, y2;
    CEngineElement* element;
    if (kind == ENGINE_KIND_SEGMENT)
    {
        x1 = m_vertices[index].x;
        y1 = m_vertices[index].y;
        x2 = m_vertices[index + 1].x;
        y2 = m_vertices[index + 1].y;
        element = &m_vertices[index + 1];
        ++m_segmentImpacts[static_cast<size_t>(index) + 1];
    }
    else
    {
        const CEngineLine& b = m_barriers[index];
        x1 = b.x1;
        y1 = b.y1;
        x2 = b.x2;
        y2 = b.y2;
        element = &m_barriers[index];
    }
    const double dx = x2 - x1, dy = y2 - y1;

    // A breakable barrier gives way when the rock carries more energy than it
    // can take; the rock goes on with what is left.
    bool breaksThrough = false;
    double vxThrough = vxIn, vyThrough = vyIn;
    if (kind == ENGINE_KIND_BARRIER)
    {
        const CEngineLine& b = m_barriers[index];
        const double speed2 = vxIn * vxIn + vyIn * vyIn;
        const double energy = 0.5 * m * speed2;
        if (!b.infiniteCapacity && energy > b.capacity)
        {
            breaksThrough = true;
            const double speed = std::sqrt(speed2);
            const double after = std::sqrt(2.0 * (energy - b.capacity) / m);
            vxThrough = vxIn / speed * after;
            vyThrough = vyIn / speed * after;
        }
    }

    const double Rt = Clamp01(element->Rt.Sample());
    double Rn = Clamp01(element->Rn.Sample());

    const double L = std::sqrt(dx * dx + dy * dy);
    double Vt = (dx * vxIn + dy * vyIn) / L;
    double Vn = (dx * vyIn - dy * vxIn) / L;

    if (kind == ENGINE_KIND_SEGMENT)
    {
        CNormalVariable& roughness = m_vertices[index + 1].roughness;
        if (roughness.GetStdDev() > 0.0)
        {
            // A rough surface turns the local surface by a random angle, as long
            // as the rock still comes in against the turned surface.
            const double alpha = std::atan2(Vn, Vt) * RAD_TO_DEG;
            for (int k = 0; k < ROUGHNESS_TRIES; ++k)
            {
                const double delta = roughness.Sample();
                if ((alpha > -90.0 && alpha > delta) || (alpha < -90.0 && alpha + 180.0 < delta))
                    continue;
                const double beta = (std::atan2(dy, dx) * RAD_TO_DEG + delta) * DEG_TO_RAD;
                Vt = std::sin(beta) * vyIn + std::cos(beta) * vxIn;
                Vn = std::cos(beta) * vyIn - std::sin(beta) * vxIn;
                break;
            }
        }
    }

    if (m_scaleRnByVelocity)
        Rn = Rn / (1.0 + (Vn / m_K) * (Vn / m_K));
    if (m_scaleRnByMass)
        Rn = Rn / (1.0 + (m / m_C) * (m / m_C));

    double VtOut;
    if (!m_angularModel || breaksThrough)
        VtOut = Rt * Vt;
    else
    {
        const double rho = RockDensity(m_metric);
        if (m != m_radiusMass)
        {
            m_radiusMass = m;
            m_radius = std::cbrt(3.0 * m / (FOUR_PI * rho));
        }
        const double r = m_radius;
        const double I = 0.4 * m * r * r;
        const double L0 = m_metric ? 6.096 : 20.0;
        const double L1 = m_metric ? 76.2 : 250.0;
        const double omega = state.omega;
        const double slip = (Vt - omega * r) / L0;
        const double f = Rt + (1.0 - Rt) / (slip * slip + 1.2);
        // Rn of 0 takes all of the normal speed: no tangential recovery either
        // (and no 0/0 when the normal speed is 0 too).
        double s = 0.0;
        if (Rn > 0.0)
        {
            const double q = Vn / (Rn * L1);
            s = Rt / (1.0 + q * q);
        }
        const double rotational = I * omega * omega;
        const double translational = m * Vt * Vt;
        double sign;
        if (rotational <= translational)
            sign = Vt >= 0.0 ? 1.0 : -1.0;
        else
            sign = omega >= 0.0 ? 1.0 : -1.0;
        VtOut = sign * std::sqrt(f * s * r * r * (rotational + translational) / (I + m * r * r));
        state.omega = VtOut / r;
    }
    const double VnOut = Rn * Vn;

    if (breaksThrough)
    {
        state.vx = vxThrough;
        state.vy = vyThrough;
    }
    else
    {
        state.vx = VtOut * dx / L + VnOut * dy / L;
        state.vy = VtOut * dy / L - VnOut * dx / L;
    }

    // Put the rock a hair beyond the surface it hit (before it when it broke
    // through), so that the next flight starts with the crossing back through
    // this surface and the contact search finds it first.
    // A barrier is met on its reach: under a standing foot the rock stays
    // where it met it, and is not lifted to the foot.
    const LineReach line = kind == ENGINE_KIND_SEGMENT ? LineReach{x1, y1, x2, y2} : m_reach[index];
    const CVector2D p = enginegeo::ProjectOnSegment(line.x1, line.y1, line.x2, line.y2, state.x, state.y);
    double ox, oy;
    if (kind == ENGINE_KIND_SEGMENT)
    {
        const CVector2D& normal = m_region.GetVertex(index + 1).segmentNormal;
        ox = -normal.x;
        oy = -normal.y;
    }
    else
    {
        const bool firstFarther = p.DistanceSquaredTo(x1, y1) >= p.DistanceSquaredTo(x2, y2);
        const double fx = (firstFarther ? x1 : x2) - p.x, fy = (firstFarther ? y1 : y2) - p.y;
        const double f2 = fx * fx + fy * fy;
        double wx = vxIn, wy = vyIn;
        if (f2 > 0.0)
        {
            const double along = (vxIn * fx + vyIn * fy) / f2;
            wx -= along * fx;
            wy -= along * fy;
        }
        double w = std::sqrt(wx * wx + wy * wy);
        if (w == 0.0)
        {
            // The rock came in along the barrier (or at rest): the side it is
            // on gives the side beyond, instead of a zero vector scaled by 0/0.
            wx = -dy;
            wy = dx;
            w = L;
            if (SideOf(line, state.x, state.y) > 0.0)
            {
                wx = -wx;
                wy = -wy;
            }
        }
        ox = wx / w * BARRIER_OFFSET;
        oy = wy / w * BARRIER_OFFSET;
    }
    if (breaksThrough)
    {
        ox = -ox;
        oy = -oy;
    }
    const double impactX = state.x, impactY = state.y;
    if (kind == ENGINE_KIND_BARRIER)
        m_contactSide = SideOfBarrier(index, impactX, impactY, vxIn, vyIn) * (breaksThrough ? -1 : 1);
    auto place = [&](double ox, double oy) {
        double toX = p.x + ox, toY = p.y + oy;
        int kept = -1;
        if (kind == ENGINE_KIND_SEGMENT && !m_barrierFeet.empty())
            kept = KeepBesideStandingBarriers(impactX, impactY, toX, toY);
        if (kind == ENGINE_KIND_BARRIER)
            KeepOwnSideOfOtherBarriers(index, impactX, impactY, vxIn, vyIn, toX, toY);
        state.x = toX;
        state.y = toY;
        return kept;
    };
    const int kept = place(ox, oy);
    bool goesOn = true;
    if (!PayForLift(state, impactY))
    {
        // Too slow to be put a hair beyond the surface higher than where it
        // met it, the rock is not lifted. Under the slope beside a barrier's
        // foot there is no room lower down on its side: a barrier whose face
        // looks up there carries it down; against any other it rests in the
        // corner. Elsewhere it is put a hair on its own side of the surface
        // instead, in the air, lower than it was: the surface's face on that
        // side looks down (the hair beyond went up), so the rock falls away
        // from it; a rock that broke through a barrier goes on from a hair
        // beyond it. Should that lift it too, it rests where it met the surface.
        const int side = kept >= 0 ? SideOfBarrier(kept, impactX, impactY, vxIn, vyIn) : 0;
        if (kept >= 0 && Carries(kept, side))
        {
            state.x = impactX;
            state.y = impactY;
            const CEngineLine& b = m_barriers[kept];
            OnBarrierImpact(m_context, state.x, state.y, state.vx, state.vy, state.mass, kept, b.entity,
                            state.omega);
            OntoBarrier(state, kept, side);
            return true;
        }
        if (kept < 0)
        {
            place(-ox, -oy);
            state.contactKind = ENGINE_KIND_AIR;
            state.contactIndex = ENGINE_KIND_AIR;
        }
        if (kept >= 0 || !PayForLift(state, impactY))
        {
            state.x = impactX;
            state.y = impactY;
            state.vx = state.vy = 0.0;
            goesOn = false;
        }
    }
    m_junction = {true, impactX, impactY, state.x, state.y};
    state.dx = state.x - p.x;
    state.dy = state.y - p.y;
    return goesOn;
}

void CTalusimEngine::KeepOwnSideOfOtherBarriers(int k, double fromX, double fromY, double dirX, double dirY,
                                                 double& toX, double& toY) const
{
    // Where two barriers cross (an X) or one ends on the other, the hair
    // beyond the one the rock hit may lie across the other one's line, a few
    // hairs from it: the rock is in the tip of the wedge between them. It is
    // put in the wedge's corner instead, moved along the barrier it hit until
    // it lies two hairs on its own side of the other's line; it stays a hair
    // beyond the barrier it hit. Nothing moves it on round the other's end:
    // where one barrier rests on the other, a flight from beyond that one
    // meets the line carried through it (PrepareJunctions).
    const LineReach& own = m_reach[k];
    const double kdx = own.x2 - own.x1, kdy = own.y2 - own.y1;
    const double kl = std::hypot(kdx, kdy);
    if (!(kl > 0.0))
        return;
    constexpr double MARGIN = 2.0 * BARRIER_OFFSET;
    for (int j = 0; j < static_cast<int>(m_barriers.size()); ++j)
    {
        if (j == k || m_barriers[j].collector)
            continue;
        const LineReach& r = m_reach[j];
        const double dx = r.x2 - r.x1, dy = r.y2 - r.y1;
        const double l = std::hypot(dx, dy);
        if (!(l > 0.0))
            continue;
        // Only where the other barrier is: within a few hairs of it.
        const CVector2D q = enginegeo::ProjectOnSegment(r.x1, r.y1, r.x2, r.y2, toX, toY);
        if (q.DistanceSquaredTo(toX, toY) > 16.0 * MARGIN * MARGIN)
            continue;
        const int side = j == m_hairBeyondBarrier ? -m_hairBeyondSide : SideOfBarrier(j, fromX, fromY, dirX, dirY);
        const double there = side * SideOf(r, toX, toY) / l;
        if (!(there < MARGIN))
            continue;
        // Lines that lie along each other have no corner to move to; the
        // corner of a wedge that just opens lies a few hundred hairs along.
        double ux = kdx / kl, uy = kdy / kl;
        double rate = side * (dx * uy - dy * ux) / l;
        if (std::fabs(rate) < MIN_MEETING_SINE)
            continue;
        if (rate < 0.0)
        {
            ux = -ux;
            uy = -uy;
            rate = -rate;
        }
        // The corner, unless it lies in the ground and the rock does not.
        const double t = (MARGIN - there) / rate;
        const double x = toX + t * ux, y = toY + t * uy;
        if (!m_region.ContainsPoint(x, y) && m_region.ContainsPoint(toX, toY))
            continue;
        toX = x;
        toY = y;
    }
}

void CTalusimEngine::OntoBarrier(CRockState& state, int k, int side)
{
    const LineReach& r = m_reach[k];
    const double dx = r.x2 - r.x1, dy = r.y2 - r.y1;
    const double f = -side * BARRIER_OFFSET / std::hypot(dx, dy);
    const double x0 = state.x, y0 = state.y;
    state.x += -dy * f;
    state.y += dx * f;
    state.dx = state.x - x0;
    state.dy = state.y - y0;
    state.contactKind = ENGINE_KIND_BARRIER;
    state.contactIndex = k;
    m_contactSide = side;
    m_junction = {true, x0, y0, state.x, state.y};
}

double CTalusimEngine::RoundingAt(double x, double y) const
{
    // A part in 1e12 of the distance from the frame's origin: the same
    // wherever the model lies, unless the coordinates it is given in cannot
    // tell so little apart (at map coordinates their last digits are
    // nanometres).
    return std::max(ROUNDING * (1.0 + std::fabs(x - m_frameX) + std::fabs(y - m_frameY)), m_frameDigits);
}

bool CTalusimEngine::AffordsLift(const CRockState& state, double fromY, double toY) const
{
    // A lift within the rounding of the heights (a projection onto a line the
    // rock is already on) is none.
    const double lift = toY - fromY;
    return !(lift > RoundingAt(state.x, fromY)) ||
           state.vx * state.vx + state.vy * state.vy >= 2.0 * m_gravity * lift;
}

bool CTalusimEngine::PayForLift(CRockState& state, double fromY) const
{
    if (!AffordsLift(state, fromY, state.y))
        return false;
    const double lift = state.y - fromY;
    if (!(lift > 0.0))
        return true;
    const double speed2 = state.vx * state.vx + state.vy * state.vy;
    const double left = std::max(0.0, speed2 - 2.0 * m_gravity * lift);
    const double f = speed2 > 0.0 ? std::sqrt(left / speed2) : 0.0;
    state.vx *= f;
    state.vy *= f;
    return true;
}
