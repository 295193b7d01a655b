// Whether a rock's path, piece by piece, went through a fence: from one side
// of the fence's line to the other below its top (or under its foot). For the
// engine tests (its reports) and the compute tests (the paths it filed).
#pragma once

#include <cmath>
#include <vector>

#include "RecordingEngine.h"

struct Fence
{
    double fx, fy, tx, ty;   // foot and top

    double Side(double x, double y) const { return (tx - fx) * (y - fy) - (ty - fy) * (x - fx); }
    double Length() const { return std::hypot(tx - fx, ty - fy); }
    // Where along the fence a point lies: 0 at the foot, 1 at the top.
    double Along(double x, double y) const
    {
        return ((x - fx) * (tx - fx) + (y - fy) * (ty - fy)) / (Length() * Length());
    }
};

// A point within `tolerance` of the line is on neither side: the engine puts a
// rock a hair off a line it hits, on either side. A flight may cross the line
// and come back within one piece: it is followed at many points.
//
// A pass counts between the ground and the top only: from where the fence
// meets the ground, `ground` metres up its line from its foot (0 for a foot on
// the ground; a buried foot lies below it), less `slack` (a rock a hair under
// the slope is still on the ground; the tolerance when not given), up to the
// top. The line's continuation into the ground is no fence.
class SideWatch
{
public:
    SideWatch(const Fence& fence, double tolerance, double ground = 0.0, double slack = -1.0)
        : m_fence(fence), m_tolerance(tolerance),
          m_groundAlong((ground - (slack >= 0.0 ? slack : tolerance)) / fence.Length())
    {
    }

    void Start()
    {
        m_side = 0;
        m_through = false;
    }
    void Slide(double x0, double y0, double x1, double y1)
    {
        m_flight = false;
        Point(x0, y0, 0.0);
        Point(x1, y1, 1.0);
    }
    void Flight(double x0, double y0, double vx, double vy, double g, double duration)
    {
        m_flight = true;
        m_x0 = x0;
        m_y0 = y0;
        m_vx = vx;
        m_vy = vy;
        m_g = g;
        m_lastOnSide = 0.0;
        constexpr int SAMPLES = 64;
        for (int i = 0; i <= SAMPLES; ++i)
        {
            const double t = duration * i / SAMPLES;
            Point(FlightX(t), FlightY(t), t);
        }
    }
    bool Through() const { return m_through; }

    // The engine's reports of one rock, in order.
    bool Through(const std::vector<EngineEvent>& events)
    {
        Start();
        for (const EngineEvent& e : events)
            if (e.kind == EngineEvent::Sliding)
                Slide(e.x0, e.y0, e.x1, e.y1);
            else if (e.kind == EngineEvent::Flight)
                Flight(e.x0, e.y0, e.vx0, e.vy0, e.g, e.t);
        return m_through;
    }

private:
    int SideOf(double x, double y) const
    {
        const double d = m_fence.Side(x, y) / m_fence.Length();
        return d > m_tolerance ? 1 : (d < -m_tolerance ? -1 : 0);
    }
    double FlightX(double t) const { return m_x0 + m_vx * t; }
    double FlightY(double t) const { return m_y0 + m_vy * t - 0.5 * m_g * t * t; }

    void Point(double x, double y, double t)
    {
        const int side = SideOf(x, y);
        if (side == 0)
            return;
        if (m_side != 0 && side != m_side)
        {
            // Where the path crossed the line: between the last point on the
            // old side and this one.
            double cx = x, cy = y;
            if (m_flight)
            {
                double lo = m_lastOnSide, hi = t;
                for (int k = 0; k < 60; ++k)
                {
                    const double mid = 0.5 * (lo + hi);
                    ((m_fence.Side(FlightX(mid), FlightY(mid)) > 0.0) == (m_side > 0) ? lo : hi) = mid;
                }
                cx = FlightX(lo);
                cy = FlightY(lo);
            }
            else
            {
                const double a = m_fence.Side(m_lastX, m_lastY), b = m_fence.Side(x, y);
                cx = m_lastX + a / (a - b) * (x - m_lastX);
                cy = m_lastY + a / (a - b) * (y - m_lastY);
            }
            const double along = m_fence.Along(cx, cy);
            if (along < 1.0 && along >= m_groundAlong)
                m_through = true;
        }
        m_side = side;
        m_lastOnSide = t;
        m_lastX = x;
        m_lastY = y;
    }

    const Fence m_fence;
    const double m_tolerance;
    const double m_groundAlong;
    int m_side = 0;
    bool m_through = false;
    bool m_flight = false;
    double m_x0 = 0.0, m_y0 = 0.0, m_vx = 0.0, m_vy = 0.0, m_g = 0.0;
    double m_lastOnSide = 0.0, m_lastX = 0.0, m_lastY = 0.0;
};

// A roof resting on a post (its first end on the post's line) parts the plane
// near them into three: beyond the post, over the roof and under it. A path
// that goes from one to another across either barrier within its length went
// through it; round the roof's free end or over the post's top it did not.
// Only points more than `tolerance` off both lines tell where the rock is: a
// rock put a hair beyond the barrier it hit is still on its own side.
class PairWatch
{
public:
    PairWatch(const Fence& post, const Fence& roof, double tolerance)
        : m_post(post), m_roof(roof), m_tolerance(tolerance),
          m_roofSide(post.Side(roof.tx, roof.ty) > 0.0 ? 1 : -1)
    {
    }
    bool Through(const std::vector<EngineEvent>& events)
    {
        m_have = false;
        bool through = false;
        constexpr int SAMPLES = 1000;
        for (const EngineEvent& e : events)
        {
            if (e.kind != EngineEvent::Flight && e.kind != EngineEvent::Sliding)
                continue;
            for (int i = 0; i <= SAMPLES; ++i)
            {
                const double t = e.t * i / SAMPLES, f = static_cast<double>(i) / SAMPLES;
                if (e.kind == EngineEvent::Flight)
                    through |= Point(e.x0 + e.vx0 * t, e.y0 + e.vy0 * t - 0.5 * e.g * t * t);
                else
                    through |= Point(e.x0 + f * (e.x1 - e.x0), e.y0 + f * (e.y1 - e.y0));
            }
        }
        return through;
    }

private:
    bool Point(double x, double y)
    {
        const double onPost = m_post.Side(x, y) / m_post.Length(), onRoof = m_roof.Side(x, y) / m_roof.Length();
        if (std::fabs(onPost) <= m_tolerance || std::fabs(onRoof) <= m_tolerance)
            return false;
        const int space = onPost * m_roofSide > 0.0 ? (onRoof > 0.0 ? 1 : -1) : 0;
        bool through = false;
        if (m_have && space != m_space)
        {
            // Where the chord from the last telling point crossed the line
            // between the two spaces.
            const Fence& f = space == 0 || m_space == 0 ? m_post : m_roof;
            const double a = f.Side(m_x, m_y), b = f.Side(x, y);
            const double along = f.Along(m_x + a / (a - b) * (x - m_x), m_y + a / (a - b) * (y - m_y)) * f.Length();
            through = along > m_tolerance && along < f.Length() - m_tolerance;
        }
        m_have = true;
        m_space = space;
        m_x = x;
        m_y = y;
        return through;
    }

    const Fence m_post, m_roof;
    const double m_tolerance;
    const int m_roofSide;
    bool m_have = false;
    int m_space = 0;
    double m_x = 0.0, m_y = 0.0;
};
