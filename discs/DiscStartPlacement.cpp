#include "discs/DiscStartPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include "discs/PointText.h"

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
    const Vec d = b - a;
    const double dd = Dot(d, d);
    const double t = dd > 0 ? Dot(p - a, d) / dd : 0.0;
    if (!(t > 0)) {
        where = 1;
        return a;
    }
    if (t >= 1) {
        where = 3;
        return b;
    }
    where = 2;
    return a + d * t;
}
double SegmentDistance(Vec a, Vec b, Vec p)
{
    int where = 0;
    return Length(p - NearestOnSegment(a, b, p, where));
}
// How near the segments pq and ab come to each other.
double SegmentsDistance(Vec p, Vec q, Vec a, Vec b)
{
    const double o1 = Cross(q - p, a - p), o2 = Cross(q - p, b - p);
    const double o3 = Cross(b - a, p - a), o4 = Cross(b - a, q - a);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return 0.0;
    return std::min(std::min(SegmentDistance(p, q, a), SegmentDistance(p, q, b)),
                    std::min(SegmentDistance(a, b, p), SegmentDistance(a, b, q)));
}

// Where the slope is nearest to p: the point, the normal into the air there
// (at a vertex the mean of its segments' normals) and whether p lies on the
// ground side. Beside one of the slope's two open ends the ground goes on
// under the end segment's line and below the end: a point there is under
// the ground though the end vertex is the nearest point of the slope.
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

    // Among all its segments, or among those listed.
    SlopeNearest Nearest(Vec p, const std::vector<int>* among = nullptr) const
    {
        const int vertices = Vertices();
        SlopeNearest best;
        best.distance = HUGE_VAL;
        int segment = -1, vertex = 0;
        const int count = among ? static_cast<int>(among->size()) : vertices - 1;
        for (int k = 0; k < count; ++k) {
            const int i = among ? (*among)[static_cast<size_t>(k)] : k;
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
        best.under = Dot(p - best.point, best.normal) < 0;
        if (segment < 0 && (vertex == 0 || vertex == vertices - 1))
            best.under = best.under && p.y < best.point.y;
        return best;
    }

private:
    std::vector<Vec> m_v;
    bool m_airOnLeft;
};

// The normal of a barrier on the side of the seeder (at the origin). A
// seeder on the barrier's line, within the tolerance, takes the face looking
// up (the left face of an upright one): a point computed on a barrier is on
// either side of it by a rounding, and more so far from the origin.
Vec SeederSide(Vec a, Vec b, double tolerance)
{
    const Vec d = Unit(b - a);
    if (Length(d) == 0)
        return {0, 1};
    const Vec left{-d.y, d.x};
    const double side = -Dot(a, left);   // the seeder's distance from the line, positive on the left
    if (side > tolerance)
        return left;
    if (side < -tolerance)
        return left * -1.0;
    if (std::abs(left.y) > 1e-9)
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
    Vec from, to;           // the wall it keeps a radius off
};

// Whether a centre could lie within `reach` of the wall of a line and of a
// point or another line's wall at once (their boxes are near enough).
bool Near(const Line& l, Vec lo, Vec hi, double reach)
{
    return std::min(l.from.x, l.to.x) - reach <= hi.x && std::max(l.from.x, l.to.x) + reach >= lo.x
           && std::min(l.from.y, l.to.y) - reach <= hi.y && std::max(l.from.y, l.to.y) + reach >= lo.y;
}

// A wall near the seeder: a segment of the slope or a barrier. `nearest` is
// its point nearest the seeder, `pressed` whether the seeder's disc overlaps
// it where it is, `side` a barrier's normal on the seeder's side.
struct Wall {
    Vec a, b;
    bool barrier = false;
    Vec side{0, 0};
    Vec nearest{0, 0};
    bool pressed = false;
};

// The obstacles near the seeder, in coordinates that have the seeder at
// their origin (so that a model far from the origin places its discs as
// exactly as one at it).
struct Obstacles {
    std::vector<Wall> walls;
    std::vector<int> segments;     // the slope's segments among the walls
    std::vector<Circle> circles;   // round the walls' ends
    std::vector<Line> lines;       // a radius off the walls' sides
    std::vector<Vec> corners;      // the walls' ends, which a way may turn round
    std::vector<Circle> discs;     // round the placed discs, a radius wider
};

// The placed discs by the cells of a square grid round the seeder: each
// cell lists the discs whose circle's box covers it, so that a point is
// checked against the few discs near it, however many there are.
class DiscCells
{
public:
    DiscCells(const std::vector<Circle>& discs, double half, double cell)
        : m_half(half), m_cell(cell), m_side(std::max(1, static_cast<int>(std::ceil(2 * half / cell))))
    {
        m_first.assign(static_cast<size_t>(m_side) * m_side + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> fill(m_first.begin(), m_first.end() - 1);
            if (pass == 1)
                m_items.resize(static_cast<size_t>(m_first.back()));
            for (size_t k = 0; k < discs.size(); ++k) {
                int x0, y0, x1, y1;
                if (!Box(discs[k].centre, discs[k].radius, x0, y0, x1, y1))
                    continue;
                for (int j = y0; j <= y1; ++j)
                    for (int i = x0; i <= x1; ++i) {
                        const size_t c = static_cast<size_t>(j) * m_side + i;
                        if (pass == 0)
                            ++m_first[c + 1];
                        else
                            m_items[static_cast<size_t>(fill[c]++)] = static_cast<int>(k);
                    }
            }
            if (pass == 0)
                for (size_t c = 1; c < m_first.size(); ++c)
                    m_first[c] += m_first[c - 1];
        }
    }

    // The cells a circle's box covers; false when it lies outside the grid.
    bool Box(Vec centre, double radius, int& x0, int& y0, int& x1, int& y1) const
    {
        x0 = Index(centre.x - radius);
        y0 = Index(centre.y - radius);
        x1 = Index(centre.x + radius);
        y1 = Index(centre.y + radius);
        return x0 < m_side && y0 < m_side && x1 >= 0 && y1 >= 0 && (x0 = std::max(x0, 0), y0 = std::max(y0, 0),
                                                                    x1 = std::min(x1, m_side - 1),
                                                                    y1 = std::min(y1, m_side - 1), true);
    }
    // The discs listed in a cell, as [begin, end) of indices.
    const int* Begin(int i, int j) const { return m_items.data() + m_first[static_cast<size_t>(j) * m_side + i]; }
    const int* End(int i, int j) const { return m_items.data() + m_first[static_cast<size_t>(j) * m_side + i + 1]; }
    bool Cell(Vec p, int& i, int& j) const
    {
        i = Index(p.x);
        j = Index(p.y);
        return i >= 0 && j >= 0 && i < m_side && j < m_side;
    }

private:
    int Index(double v) const
    {
        const double k = std::floor((v + m_half) / m_cell);
        return k < -1 ? -1 : k > m_side ? m_side : static_cast<int>(k);
    }

    double m_half, m_cell;
    int m_side;
    std::vector<int> m_first, m_items;
};

class Search
{
public:
    Search(const Slope& slope, const Obstacles& nearby, double r, double reach)
        : m_slope(slope), m_nearby(nearby), m_r(r), m_reach(reach), m_tolerance(1e-6 * r)
    {
    }

    // The nearest clear centre to the origin along the way a disc can go,
    // within the reach; false when there is none.
    bool Nearest(Vec& found)
    {
        // Most seeders are clear where they are: nothing more to make.
        if (ClearOfWalls({0, 0}) && ClearOfAllDiscs({0, 0})) {
            found = {0, 0};
            return true;
        }
        const std::vector<Circle>& discs = m_nearby.discs;
        m_cells = std::make_unique<DiscCells>(discs, m_reach + m_tolerance, m_r / 2);
        m_state.assign(discs.size(), 0);

        // The places the walls alone make, weighed from the nearest out
        // as the discs are.
        const std::vector<Circle>& circles = m_nearby.circles;
        const std::vector<Line>& lines = m_nearby.lines;
        m_collect = true;
        for (size_t i = 0; i < circles.size(); ++i)
            Consider(NearestOn(circles[i], {0, 0}), {0, i});
        for (size_t i = 0; i < lines.size(); ++i)
            Consider(lines[i].point - lines[i].direction * Dot(lines[i].point, lines[i].direction), {2, i});
        for (size_t i = 0; i < circles.size(); ++i) {
            for (size_t j = i + 1; j < circles.size(); ++j)
                Meet(circles[i], circles[j]);
            for (const Line& l : lines)
                Meet(l, circles[i]);
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& a = lines[i];
            const Vec lo{std::min(a.from.x, a.to.x), std::min(a.from.y, a.to.y)};
            const Vec hi{std::max(a.from.x, a.to.x), std::max(a.from.y, a.to.y)};
            for (size_t j = i + 1; j < lines.size(); ++j)
                if (Near(lines[j], lo, hi, 2 * m_r + m_tolerance))
                    Meet(a, lines[j]);
        }
        m_collect = false;
        std::vector<std::pair<Vec, Key>> walled;
        walled.swap(m_pending);
        std::sort(walled.begin(), walled.end(), [](const auto& a, const auto& b) {
            return Dot(a.first, a.first) < Dot(b.first, b.first);
        });
        size_t next = 0;
        const auto weighWalled = [&](double upTo) {
            for (; next < walled.size() && Length(walled[next].first) <= upTo; ++next)
                Consider(walled[next].first, walled[next].second);
        };

        // The places round the discs, from the nearest disc out, while one
        // may still be nearer than the nearest found. A disc whose circle
        // lies inside other discs or the walls all round makes none.
        std::vector<std::pair<double, size_t>> order;
        for (size_t k = 0; k < discs.size(); ++k)
            order.emplace_back(std::max(0.0, Length(discs[k].centre) - discs[k].radius), k);
        std::sort(order.begin(), order.end());
        std::vector<size_t> done;
        for (const auto& [from, k] : order) {
            weighWalled(from);
            if (from > std::min(m_best, m_reach) + m_tolerance)
                break;
            m_state[k] = Exposed(k) ? kOpen : kCovered;
            if (m_state[k] == kCovered)
                continue;
            const Circle& a = discs[k];
            Consider(NearestOn(a, {0, 0}), {1, k});
            for (const Circle& c : circles)
                Meet(c, a);
            for (const Line& l : lines)
                Meet(l, a);
            MeetOpenNeighbours(k);
            m_state[k] = kOpenDone;
            done.push_back(k);
        }
        weighWalled(std::min(m_best, m_reach) + m_tolerance);
        // The places the disc can't reach straight, nearer than the nearest
        // it can: the ways round the walls' corners, no longer than that.
        // Round a corner, the nearest place on a disc is the nearest to the
        // corner.
        std::vector<std::pair<Vec, Key>> detours;
        detours.swap(m_detours);
        for (const auto& [p, key] : detours)
            if (Length(p) <= std::min(m_best, m_reach) + m_tolerance) {
                BuildWays(std::min(m_best, m_reach) + m_tolerance);
                Consider(p, key);
            }
        if (m_way)
            for (size_t u = 0; u < m_nodes.size(); ++u)
                for (size_t k : done)
                    if (m_distance[u] + Length(m_nodes[u] - discs[k].centre) - discs[k].radius
                        < std::min(m_best, m_reach) + m_tolerance)
                        Consider(NearestOn(discs[k], m_nodes[u]), {4, k});
        if (!std::isfinite(m_best))
            return false;
        found = m_found;
        return true;
    }

private:
    // Which of two places equally near is taken: the first found, as the
    // walls' circles, the discs' circles, the lines and the meetings come.
    struct Key {
        int kind;
        size_t index;
        bool operator<(const Key& o) const { return kind != o.kind ? kind < o.kind : index < o.index; }
    };
    enum : uint8_t { kUnknown, kCovered, kOpen, kOpenDone };

    static Vec NearestOn(const Circle& c, Vec from)
    {
        const Vec d = from - c.centre;
        const double l = Length(d);
        return c.centre + (l > 1e-9 * c.radius ? d * (1.0 / l) : c.up) * c.radius;
    }

    void Consider(Vec p, Key key)
    {
        const double limit = std::min(m_best, m_reach) + m_tolerance;
        if (!(Length(p) <= limit))
            return;
        if (m_collect) {
            m_pending.emplace_back(p, key);
            return;
        }
        if (!ClearOfDiscs(p) || !ClearOfWalls(p))
            return;
        double way = HUGE_VAL;
        if (FromSeeder(p)) {
            way = Length(p);
        } else if (!m_way) {
            // Weighed once the places reached straight have bounded the search.
            m_detours.emplace_back(p, key);
            return;
        } else {
            way = Round(p, limit);
        }
        if (!(way <= limit))
            return;
        if (way < m_best - m_tolerance || key < m_key) {
            m_best = std::min(m_best, way);
            m_key = key;
            m_found = p;
        }
    }

    // Clear of the slope (and on its air side) and of every barrier.
    bool ClearOfWalls(Vec c) const
    {
        if (!std::isfinite(c.x) || !std::isfinite(c.y))
            return false;
        if (!m_nearby.segments.empty()) {
            const SlopeNearest s = m_slope.Nearest(c, &m_nearby.segments);
            if (s.under || s.distance < m_r - m_tolerance)
                return false;
        }
        for (const Wall& w : m_nearby.walls)
            if (w.barrier && SegmentDistance(w.a, w.b, c) < m_r - m_tolerance)
                return false;
        return true;
    }
    bool ClearOfAllDiscs(Vec c) const
    {
        for (const Circle& d : m_nearby.discs)
            if (Length(c - d.centre) < d.radius - m_tolerance)
                return false;
        return true;
    }
    // Whether a disc other than `except` holds every point within `margin`
    // of c.
    bool Covered(Vec c, size_t except, double margin) const
    {
        int i, j;
        if (!m_cells->Cell(c, i, j))
            return false;
        for (const int* k = m_cells->Begin(i, j); k != m_cells->End(i, j); ++k) {
            const Circle& d = m_nearby.discs[static_cast<size_t>(*k)];
            const double within = d.radius - margin;
            const Vec off = c - d.centre;
            if (within > 0 && Dot(off, off) < within * within && static_cast<size_t>(*k) != except)
                return true;
        }
        return false;
    }
    bool ClearOfDiscs(Vec c) const { return !Covered(c, SIZE_MAX, m_tolerance); }

    // Whether some of a disc's circle lies clear of the other discs and the
    // walls: points on it a step apart, each held with a step's margin by
    // something else, hold the whole circle.
    bool Exposed(size_t k) const
    {
        constexpr int kSteps = 32;
        static const std::array<Vec, kSteps> round = [] {
            std::array<Vec, kSteps> ways;
            for (int s = 0; s < kSteps; ++s)
                ways[static_cast<size_t>(s)] = {std::cos(2 * 3.1415926535897932 * s / kSteps),
                                                std::sin(2 * 3.1415926535897932 * s / kSteps)};
            return ways;
        }();
        const Circle& a = m_nearby.discs[k];
        const double margin = a.radius * (3.1415926535897932 / kSteps) + m_tolerance;
        for (const Vec& way : round) {
            const Vec q = a.centre + way * a.radius;
            if (Covered(q, k, margin) || InWalls(q, margin))
                continue;
            return true;
        }
        return false;
    }
    bool InWalls(Vec q, double margin) const
    {
        if (!m_nearby.segments.empty()) {
            const SlopeNearest s = m_slope.Nearest(q, &m_nearby.segments);
            if ((s.under && s.distance > margin) || s.distance < m_r - margin)
                return true;
        }
        for (const Wall& w : m_nearby.walls)
            if (w.barrier && SegmentDistance(w.a, w.b, q) < m_r - margin)
                return true;
        return false;
    }

    // The meetings of disc k's circle with those of the open discs met
    // before it.
    void MeetOpenNeighbours(size_t k)
    {
        const Circle& a = m_nearby.discs[k];
        int x0, y0, x1, y1;
        if (!m_cells->Box(a.centre, a.radius, x0, y0, x1, y1))
            return;
        m_met.clear();
        for (int j = y0; j <= y1; ++j)
            for (int i = x0; i <= x1; ++i)
                for (const int* b = m_cells->Begin(i, j); b != m_cells->End(i, j); ++b)
                    if (m_state[static_cast<size_t>(*b)] == kOpenDone)
                        m_met.push_back(*b);
        std::sort(m_met.begin(), m_met.end());
        m_met.erase(std::unique(m_met.begin(), m_met.end()), m_met.end());
        for (int b : m_met)
            Meet(a, m_nearby.discs[static_cast<size_t>(b)]);
    }

    // Where two curves meet. A meeting missed by less than the tolerance
    // (a gap the disc just fits) counts as a touch.
    void Meet(const Circle& a, const Circle& b)
    {
        const Vec between = b.centre - a.centre;
        const double d = Length(between);
        if (!(d > 0) || d > a.radius + b.radius + m_tolerance || d < std::abs(a.radius - b.radius) - m_tolerance)
            return;
        const double along = (a.radius * a.radius - b.radius * b.radius + d * d) / (2 * d);
        const double h = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
        const Vec u = between * (1.0 / d), across{-u.y, u.x};
        Consider(a.centre + u * along + across * h, {3, m_meetings++});
        Consider(a.centre + u * along - across * h, {3, m_meetings++});
    }
    void Meet(const Line& l, const Circle& c)
    {
        if (!Near(l, c.centre, c.centre, m_r + c.radius + m_tolerance))
            return;
        const Vec foot = l.point + l.direction * Dot(c.centre - l.point, l.direction);
        const double off = Length(c.centre - foot);
        if (off > c.radius + m_tolerance)
            return;
        const double h = std::sqrt(std::max(0.0, c.radius * c.radius - off * off));
        Consider(foot + l.direction * h, {3, m_meetings++});
        Consider(foot - l.direction * h, {3, m_meetings++});
    }
    void Meet(const Line& a, const Line& b)
    {
        const double det = Cross(a.direction, b.direction);
        if (std::abs(det) < 1e-12)
            return;
        Consider(a.point + a.direction * (Cross(b.point - a.point, b.direction) / det), {3, m_meetings++});
    }

    // How far a disc goes from the seeder round the walls' corners to p,
    // within the limit (or more than the limit).
    double Round(Vec p, double limit) const
    {
        double way = HUGE_VAL;
        for (size_t u = 0; u < m_nodes.size(); ++u) {
            const double d = m_distance[u] + Length(p - m_nodes[u]);
            if (d < std::min(way, limit) && Open(m_nodes[u], p))
                way = d;
        }
        return way;
    }

    // A disc that starts pressed into walls moves straight out, away from
    // each wall it presses (it does not squeeze on through a gap narrower
    // than itself), never across one, and passes the other walls a radius
    // clear.
    bool FromSeeder(Vec q) const
    {
        const double length = Length(q);
        for (const Wall& w : m_nearby.walls) {
            if (!w.pressed) {
                if (SegmentsDistance({0, 0}, q, w.a, w.b) < m_r - m_tolerance)
                    return false;
                continue;
            }
            if (Dot(q, w.nearest) > 1e-9 * length * m_r)
                return false;
            if (w.barrier) {
                // Across the barrier's line from the seeder's side, through its span.
                if (Dot(q - w.a, w.side) < -m_tolerance && Cross(q, w.a) * Cross(q, w.b) <= 0)
                    return false;
            } else {
                // Through the slope anywhere but where the seeder stands.
                const Vec e = w.b - w.a;
                const double den = Cross(q, e);
                if (den != 0) {
                    const double t = Cross(w.a, e) / den, u = Cross(w.a, q) / den;
                    if (t > 1e-9 && t <= 1 && u >= 0 && u <= 1)
                        return false;
                }
            }
        }
        return true;
    }
    // A radius clear of every wall all the way from p to q.
    bool Open(Vec p, Vec q) const
    {
        const double left = std::min(p.x, q.x) - m_r, right = std::max(p.x, q.x) + m_r;
        const double low = std::min(p.y, q.y) - m_r, high = std::max(p.y, q.y) + m_r;
        for (const Wall& w : m_nearby.walls) {
            if (std::max(w.a.x, w.b.x) < left || std::min(w.a.x, w.b.x) > right || std::max(w.a.y, w.b.y) < low
                || std::min(w.a.y, w.b.y) > high)
                continue;
            if (SegmentsDistance(p, q, w.a, w.b) < m_r - m_tolerance)
                return false;
        }
        return true;
    }

    // The shortest ways from the seeder round the walls' corners, as far as
    // the limit: points a hair more than a radius round each corner, in a
    // polygon whose sides keep a radius off it, joined where the disc passes
    // clear between them.
    void BuildWays(double limit)
    {
        if (m_way)
            return;
        m_way = true;
        constexpr int kSides = 16;
        const double out = m_r * (1 + 1e-6) / std::cos(3.1415926535897932 / kSides);
        for (const Vec& c : m_nearby.corners)
            for (int s = 0; s < kSides; ++s) {
                const double angle = 2 * 3.1415926535897932 * (s + 0.5) / kSides;
                const Vec v = c + Vec{std::cos(angle), std::sin(angle)} * out;
                if (Length(v) <= limit && ClearOfWalls(v))
                    m_nodes.push_back(v);
            }
        const size_t n = m_nodes.size();
        m_distance.assign(n, HUGE_VAL);
        for (size_t u = 0; u < n; ++u)
            if (FromSeeder(m_nodes[u]))
                m_distance[u] = Length(m_nodes[u]);
        std::vector<bool> settled(n, false);
        for (;;) {
            size_t u = n;
            for (size_t v = 0; v < n; ++v)
                if (!settled[v] && (u == n || m_distance[v] < m_distance[u]))
                    u = v;
            if (u == n || !(m_distance[u] <= limit))
                break;
            settled[u] = true;
            for (size_t v = 0; v < n; ++v) {
                const double d = m_distance[u] + Length(m_nodes[v] - m_nodes[u]);
                if (!settled[v] && d < m_distance[v] && d <= limit && Open(m_nodes[u], m_nodes[v]))
                    m_distance[v] = d;
            }
        }
    }

    const Slope& m_slope;
    const Obstacles& m_nearby;
    double m_r, m_reach, m_tolerance;
    std::unique_ptr<DiscCells> m_cells;
    std::vector<uint8_t> m_state;
    std::vector<int> m_met;
    size_t m_meetings = 0;
    double m_best = HUGE_VAL;
    Key m_key{99, 0};
    Vec m_found{0, 0};
    bool m_collect = false;
    std::vector<std::pair<Vec, Key>> m_pending, m_detours;
    bool m_way = false;
    std::vector<Vec> m_nodes;
    std::vector<double> m_distance;
};

}  // namespace

double StartReach(double r)
{
    return 20.0 * r;
}

std::string StartReachText(double r, const char* unit)
{
    return "within " + LengthText(StartReach(r)) + " " + unit;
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
    const double reach = StartReach(r), tolerance = 1e-6 * r;
    // Nothing farther than the reach and a radius (and the other disc's)
    // can touch a disc that starts within the reach.
    const double nearby = reach + r + tolerance;

    Obstacles walled;
    const auto wall = [&](Vec a, Vec b, bool barrier, Vec side) {
        int where = 0;
        Wall w{a, b, barrier, side, NearestOnSegment(a, b, {0, 0}, where), false};
        w.pressed = Length(w.nearest) < r - tolerance;
        walled.walls.push_back(w);
    };
    // The slope's segments near enough, the air side of each, and the
    // vertices they end at.
    std::vector<bool> corner(static_cast<size_t>(slope.Vertices()), false);
    for (int i = 0; i + 1 < slope.Vertices(); ++i) {
        const Vec a = slope.Vertex(i), b = slope.Vertex(i + 1);
        if (SegmentDistance(a, b, {0, 0}) > nearby)
            continue;
        corner[static_cast<size_t>(i)] = corner[static_cast<size_t>(i) + 1] = true;
        wall(a, b, false, {0, 0});
        walled.segments.push_back(i);
        if (Length(b - a) > 0)
            walled.lines.push_back({a + slope.Normal(i) * r, Unit(b - a), a, b});
    }
    for (int i = 0; i < slope.Vertices(); ++i)
        if (corner[static_cast<size_t>(i)]) {
            walled.circles.push_back({slope.Vertex(i), r, slope.VertexNormal(i)});
            // A shortest way bends only round a vertex that juts into the air.
            const bool end = i == 0 || i + 1 == slope.Vertices();
            const double turn = end ? 0.0
                                    : Cross(slope.Vertex(i) - slope.Vertex(i - 1), slope.Vertex(i + 1) - slope.Vertex(i));
            if (end || (walls.airOnLeft ? turn < 0 : turn > 0))
                walled.corners.push_back(slope.Vertex(i));
        }
    for (const auto& barrier : walls.barriers) {
        const Vec a = Of(barrier.first) - origin, b = Of(barrier.second) - origin;
        if (SegmentDistance(a, b, {0, 0}) > nearby)
            continue;
        const Vec side = SeederSide(a, b, tolerance);
        wall(a, b, true, side);
        walled.circles.push_back({a, r, side});
        walled.circles.push_back({b, r, side});
        walled.corners.push_back(a);
        walled.corners.push_back(b);
        if (Length(b - a) > 0) {
            const Vec d = Unit(b - a), left{-d.y, d.x};
            walled.lines.push_back({a + left * r, d, a, b});
            walled.lines.push_back({a - left * r, d, a, b});
        }
    }
    // The placed discs take room but close no way: a new disc comes down
    // onto them.
    Obstacles all = walled;
    std::vector<int> index;   // the placed disc each of these is
    for (size_t k = 0; k < placed.size(); ++k) {
        const Vec o = Of(placed[k].centre) - origin;
        if (!(Length(o) <= nearby + placed[k].r))
            continue;
        all.discs.push_back({o, r + placed[k].r, {0, 1}});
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
            const double g = Length(all.discs[k].centre) - (all.discs[k].radius - r);
            if (g < gap) {
                gap = g;
                *blocker = index[k];
            }
        }
    }
    return false;
}
