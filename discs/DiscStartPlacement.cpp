#include "discs/DiscStartPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "geometry/Geometry.h"

namespace {

struct Vec {
    double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Length(Vec a) { return std::hypot(a.x, a.y); }
Vec Unit(Vec a)
{
    const double l = Length(a);
    return l > 0 ? a * (1.0 / l) : Vec{0, 0};
}
Vec Of(const CVector2D& p) { return {p.x, p.y}; }

// The nearest point of a segment to p, and where it lies: 1 at a, 2 between
// the ends, 3 at b.
Vec NearestOnSegment(Vec a, Vec b, Vec p, int& where)
{
    double distance = 0, qx = 0, qy = 0;
    where = NearestPointOnSegment(a.x, a.y, b.x, b.y, p.x, p.y, distance, qx, qy);
    return {qx, qy};
}
double SegmentDistance(Vec a, Vec b, Vec p)
{
    int where = 0;
    return Length(p - NearestOnSegment(a, b, p, where));
}

// Where the slope is nearest to p: the point, the normal into the air there
// (at a vertex the mean of its segments' normals) and whether p lies on the
// ground side. A point nearest to one of the slope's two ends is beyond the
// slope, never under it.
struct SlopeNearest {
    Vec point{0, 0};
    Vec normal{0, 1};
    double distance = 0;
    bool under = false;
};

class Slope
{
public:
    Slope(std::vector<Vec> vertices, bool airOnLeft) : m_v(std::move(vertices)), m_airOnLeft(airOnLeft) {}

    int Vertices() const { return static_cast<int>(m_v.size()); }
    Vec Vertex(int i) const { return m_v[static_cast<size_t>(i)]; }

    Vec Normal(int segment) const
    {
        const Vec d = Unit(Vertex(segment + 1) - Vertex(segment));
        return m_airOnLeft ? Vec{-d.y, d.x} : Vec{d.y, -d.x};
    }
    // The mean of the normals of a vertex's segments.
    Vec VertexNormal(int vertex) const
    {
        Vec sum{0, 0};
        if (vertex > 0)
            sum = sum + Normal(vertex - 1);
        if (vertex + 1 < Vertices())
            sum = sum + Normal(vertex);
        return Length(sum) > 0 ? Unit(sum) : Vec{0, 1};
    }

    SlopeNearest Nearest(Vec p) const
    {
        const int vertices = Vertices();
        SlopeNearest best;
        best.distance = HUGE_VAL;
        int segment = -1, vertex = 0;
        for (int i = 0; i + 1 < vertices; ++i) {
            int where = 0;
            const Vec q = NearestOnSegment(Vertex(i), Vertex(i + 1), p, where);
            const double d = Length(p - q);
            if (d < best.distance) {
                best.distance = d;
                best.point = q;
                segment = where == 2 ? i : -1;
                vertex = where == 1 ? i : i + 1;
            }
        }
        best.normal = segment >= 0 ? Normal(segment) : VertexNormal(vertex);
        const bool end = segment < 0 && (vertex == 0 || vertex == vertices - 1);
        best.under = !end && Dot(p - best.point, best.normal) < 0;
        return best;
    }

private:
    std::vector<Vec> m_v;
    bool m_airOnLeft;
};

// The normal of a barrier on the side the seeder is on; a seeder on the
// barrier's line takes the face looking up (the left face of an upright one).
Vec SeederSide(Vec a, Vec b, Vec seeder)
{
    const Vec d = Unit(b - a);
    if (Length(d) == 0)
        return {0, 1};
    const Vec left{-d.y, d.x};
    const double side = Cross(b - a, seeder - a);
    if (side > 0)
        return left;
    if (side < 0)
        return left * -1.0;
    if (left.y != 0)
        return left.y > 0 ? left : left * -1.0;
    return left.x < 0 ? left : left * -1.0;
}

// The curves a centre lies on when it just touches something: a circle
// round a point or a disc, or a line a radius off a wall's side.
struct Circle {
    Vec centre;
    double radius;
    Vec up;   // the way out of a centre that lies on the circle's own centre
};
struct Line {
    Vec point, direction;   // direction of unit length
};

// The obstacles near the seeder, in coordinates that have the seeder at
// their origin (so that a model far from the origin places its discs as
// exactly as one at it).
struct Obstacles {
    std::vector<std::pair<Vec, Vec>> barriers;
    std::vector<Vec> sides;   // each barrier's normal on the seeder's side
    std::vector<CPlacedDisc> discs;
    std::vector<Circle> circles;
    std::vector<Line> lines;
};

class Search
{
public:
    Search(const Slope& slope, const Obstacles& nearby, double r, double reach)
        : m_slope(slope), m_nearby(nearby), m_r(r), m_reach(reach), m_tolerance(1e-6 * r)
    {
    }

    // The nearest clear centre to the origin within the reach; false when
    // there is none.
    bool Nearest(Vec& found) const
    {
        // Most seeders are clear where they are: nothing more to make.
        if (Clear({0, 0})) {
            found = {0, 0};
            return true;
        }
        std::vector<Vec> candidates;
        for (const Circle& c : m_nearby.circles) {
            const double d = Length(c.centre);
            candidates.push_back(c.centre + (d > m_tolerance ? c.centre * (-1.0 / d) : c.up) * c.radius);
        }
        for (const Line& l : m_nearby.lines)
            candidates.push_back(l.point - l.direction * Dot(l.point, l.direction));
        const size_t circles = m_nearby.circles.size(), lines = m_nearby.lines.size();
        for (size_t i = 0; i < circles; ++i) {
            for (size_t j = i + 1; j < circles; ++j)
                Meet(m_nearby.circles[i], m_nearby.circles[j], candidates);
            for (const Line& l : m_nearby.lines)
                Meet(l, m_nearby.circles[i], candidates);
        }
        for (size_t i = 0; i < lines; ++i)
            for (size_t j = i + 1; j < lines; ++j)
                Meet(m_nearby.lines[i], m_nearby.lines[j], candidates);

        // The nearest of them that is clear; of those within a millionth of
        // a radius as near, the first found (a seeder on a crest takes the
        // crest's mean normal, one on a disc's centre goes straight up).
        std::vector<std::pair<double, size_t>> order;
        for (size_t i = 0; i < candidates.size(); ++i)
            if (const double d = Length(candidates[i]); d <= m_reach + m_tolerance)
                order.emplace_back(d, i);
        std::sort(order.begin(), order.end());
        double nearest = HUGE_VAL;
        size_t best = candidates.size();
        for (const auto& [d, i] : order) {
            if (d > nearest + m_tolerance)
                break;
            if (i < best && Clear(candidates[i])) {
                nearest = std::min(nearest, d);
                best = i;
            }
        }
        if (best == candidates.size())
            return false;
        found = candidates[best];
        return true;
    }

private:
    // Clear of the slope (and on its air side), of every barrier (and not
    // behind one as seen from the seeder) and of every disc.
    bool Clear(Vec c) const
    {
        if (!std::isfinite(c.x) || !std::isfinite(c.y))
            return false;
        if (m_slope.Vertices() > 1) {
            const SlopeNearest s = m_slope.Nearest(c);
            if (s.under || s.distance < m_r - m_tolerance)
                return false;
        }
        for (size_t k = 0; k < m_nearby.barriers.size(); ++k) {
            const auto& [a, b] = m_nearby.barriers[k];
            if (SegmentDistance(a, b, c) < m_r - m_tolerance)
                return false;
            // Across the barrier's line from the seeder's side, and seen
            // through its span (past an end is round it; through the end
            // itself is not, so that two barriers that meet at a corner
            // leave no gap there).
            const double side = Cross(b - a, c - a);
            if (side != 0 && (side > 0) != (Cross(b - a, m_nearby.sides[k]) > 0)
                && Cross(c, a) * Cross(c, b) <= 0)
                return false;
        }
        for (const CPlacedDisc& o : m_nearby.discs)
            if (Length(c - Of(o.centre)) < m_r + o.r - m_tolerance)
                return false;
        return true;
    }

    // Where two curves meet. A meeting missed by less than the tolerance
    // (a gap the disc just fits) counts as a touch.
    void Meet(const Circle& a, const Circle& b, std::vector<Vec>& out) const
    {
        const Vec between = b.centre - a.centre;
        const double d = Length(between);
        if (!(d > 0) || d > a.radius + b.radius + m_tolerance || d < std::abs(a.radius - b.radius) - m_tolerance)
            return;
        const double along = (a.radius * a.radius - b.radius * b.radius + d * d) / (2 * d);
        const double h = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
        const Vec u = between * (1.0 / d), across{-u.y, u.x};
        out.push_back(a.centre + u * along + across * h);
        out.push_back(a.centre + u * along - across * h);
    }
    void Meet(const Line& l, const Circle& c, std::vector<Vec>& out) const
    {
        const Vec foot = l.point + l.direction * Dot(c.centre - l.point, l.direction);
        const double off = Length(c.centre - foot);
        if (off > c.radius + m_tolerance)
            return;
        const double h = std::sqrt(std::max(0.0, c.radius * c.radius - off * off));
        out.push_back(foot + l.direction * h);
        out.push_back(foot - l.direction * h);
    }
    void Meet(const Line& a, const Line& b, std::vector<Vec>& out) const
    {
        const double det = Cross(a.direction, b.direction);
        if (std::abs(det) < 1e-12)
            return;
        out.push_back(a.point + a.direction * (Cross(b.point - a.point, b.direction) / det));
    }

    const Slope& m_slope;
    const Obstacles& m_nearby;
    double m_r, m_reach, m_tolerance;
};

}  // namespace

double StartReach(double r)
{
    return 20.0 * r;
}

std::string StartReachText(double r, const char* unit)
{
    char text[64];
    std::snprintf(text, sizeof text, "within %.3g %s", StartReach(r), unit);
    return text;
}

bool PlaceDiscClear(const CDiscWalls& walls, const std::vector<CPlacedDisc>& placed, CVector2D seeder, double r,
                    CVector2D& centre, int* blocker)
{
    if (blocker)
        *blocker = -1;
    // Everything is measured from the seeder's point; a point under the
    // slope is first lifted to the slope's surface, as Compute lifts the
    // start points of its rocks, at any depth.
    Vec origin = Of(seeder);
    std::vector<Vec> vertices;
    for (const CVector2D& v : walls.slope)
        vertices.push_back(Of(v) - origin);
    if (vertices.size() > 1) {
        const SlopeNearest s = Slope(vertices, walls.airOnLeft).Nearest({0, 0});
        if (s.under) {
            origin = origin + s.point;
            for (Vec& v : vertices)
                v = v - s.point;
        }
    }
    const Slope slope(std::move(vertices), walls.airOnLeft);
    const double reach = StartReach(r);
    // Nothing farther than the reach and a radius (and the other disc's)
    // can touch a disc that starts within the reach.
    const double nearby = reach + r + 1e-6 * r;

    Obstacles walled;
    // The slope's segments near enough, the air side of each, and the
    // vertices they end at.
    std::vector<bool> corner(static_cast<size_t>(slope.Vertices()), false);
    for (int i = 0; i + 1 < slope.Vertices(); ++i) {
        const Vec a = slope.Vertex(i), b = slope.Vertex(i + 1);
        if (SegmentDistance(a, b, {0, 0}) > nearby)
            continue;
        corner[static_cast<size_t>(i)] = corner[static_cast<size_t>(i) + 1] = true;
        if (Length(b - a) > 0)
            walled.lines.push_back({a + slope.Normal(i) * r, Unit(b - a)});
    }
    for (int i = 0; i < slope.Vertices(); ++i)
        if (corner[static_cast<size_t>(i)])
            walled.circles.push_back({slope.Vertex(i), r, slope.VertexNormal(i)});
    for (const auto& barrier : walls.barriers) {
        const Vec a = Of(barrier.first) - origin, b = Of(barrier.second) - origin;
        if (SegmentDistance(a, b, {0, 0}) > nearby)
            continue;
        const Vec side = SeederSide(a, b, {0, 0});
        walled.barriers.emplace_back(a, b);
        walled.sides.push_back(side);
        walled.circles.push_back({a, r, side});
        walled.circles.push_back({b, r, side});
        if (Length(b - a) > 0) {
            const Vec d = Unit(b - a), left{-d.y, d.x};
            walled.lines.push_back({a + left * r, d});
            walled.lines.push_back({a - left * r, d});
        }
    }
    Obstacles all = walled;
    std::vector<int> index;   // the placed disc each of these is
    for (size_t k = 0; k < placed.size(); ++k) {
        const Vec o = Of(placed[k].centre) - origin;
        if (Length(o) > nearby + placed[k].r)
            continue;
        all.discs.push_back(CPlacedDisc{CVector2D(o.x, o.y), placed[k].r});
        all.circles.push_back({o, r + placed[k].r, {0, 1}});
        index.push_back(static_cast<int>(k));
    }

    Vec found{0, 0};
    if (Search(slope, all, r, reach).Nearest(found)) {
        centre = CVector2D(origin.x + found.x, origin.y + found.y);
        return std::isfinite(centre.x) && std::isfinite(centre.y);
    }
    // Which of the discs left it none: the walls alone have room, and the
    // disc nearest the seeder's point is named.
    if (blocker && !index.empty() && Search(slope, walled, r, reach).Nearest(found)) {
        double gap = HUGE_VAL;
        for (size_t k = 0; k < all.discs.size(); ++k) {
            const double g = Length(Of(all.discs[k].centre)) - all.discs[k].r;
            if (g < gap) {
                gap = g;
                *blocker = index[k];
            }
        }
    }
    return false;
}
