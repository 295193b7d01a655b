#include "dem/DiscContacts.h"

#include <algorithm>
#include <cmath>

namespace disc {

int BoxGrid::Column(double x) const
{
    const double c = std::floor((x - x0) / xdim);
    return c < 0 ? 0 : c >= nx ? nx - 1 : static_cast<int>(c);   // NaN lands in column 0
}

int BoxGrid::Row(double y) const
{
    const double r = std::floor((y - y0) / ydim);
    return r < 0 ? 0 : r >= ny ? ny - 1 : static_cast<int>(r);
}

int ContactSearch::MaxBoxes(int balls)
{
    return std::max(65536, 16 * balls);
}

void ContactSearch::GridShape(double across, double up, double cap, double& nx, double& ny)
{
    // Whole boxes of at least the given side, each way within the cap (a
    // NaN, from a side of 0, counts as one box).
    nx = across >= 1 ? std::floor(std::min(across, cap)) : 1;
    ny = up >= 1 ? std::floor(std::min(up, cap)) : 1;
    if (nx * ny <= cap)
        return;
    // Far-flung coordinates: fewer, larger boxes rather than millions, in
    // the proportions of the model. Worked out, not counted down: at the
    // far end of a double, taking one box away changes nothing.
    const double f = std::sqrt(nx * ny / cap);
    nx = std::max(1.0, std::floor(nx / f));
    ny = std::max(1.0, std::floor(ny / f));
    if (nx * ny > cap) {
        if (nx >= ny)
            nx = std::max(1.0, std::floor(cap / ny));
        else
            ny = std::max(1.0, std::floor(cap / nx));
    }
}

void ContactSearch::SetupGrid(const Model& m)
{
    const double rmax = m.LargestRadius();
    const double tol = m.dntol / 2;
    double lox = 1e300, loy = 1e300, hix = -1e300, hiy = -1e300;
    auto take = [&](double x, double y, double r) {
        lox = std::min(lox, x - r);
        hix = std::max(hix, x + r);
        loy = std::min(loy, y - r);
        hiy = std::max(hiy, y + r);
    };
    for (int i = 1; i <= m.Nb(); ++i)
        take(m.balls[i].X(), m.balls[i].Y(), m.balls[i].r);
    for (int w = 1; w <= m.Nw(); ++w) {
        take(m.walls[w].x1, m.walls[w].y1, 0);
        take(m.walls[w].x2, m.walls[w].y2, 0);
    }
    const double margin = 3 * (tol + rmax);
    const double side = 2 * (rmax + tol);
    m_grid.x0 = lox - margin;
    m_grid.y0 = loy - margin;
    const double width = hix - lox + 2 * margin, height = hiy - loy + 2 * margin;
    const double cap = MaxBoxes(m.Nb());
    double nx = 0, ny = 0;
    GridShape(width / side, height / side, cap, nx, ny);
    m_grid.nx = static_cast<int>(nx);
    m_grid.ny = static_cast<int>(ny);
    m_grid.xdim = width / nx;
    m_grid.ydim = height / ny;
}

void ContactSearch::ResizeGrid(double width, double height)
{
    m_grid.nx = std::max(1, static_cast<int>(width / m_grid.xdim + 1));
    m_grid.ny = std::max(1, static_cast<int>(height / m_grid.ydim + 1));
}

int ContactSearch::CellRange(double x, double y, double r, double tol, int out[4]) const
{
    const double e = r + tol;
    const int c0 = m_grid.Column(x - e), c1 = m_grid.Column(x + e);
    const int r0 = m_grid.Row(y - e), r1 = m_grid.Row(y + e);
    int n = 0;
    // Boxes are at least 2 (r + tol) wide, so the corners name every box touched.
    for (int row = r0; row <= r1 && row <= r0 + 1; ++row)
        for (int col = c0; col <= c1 && col <= c0 + 1; ++col)
            out[n++] = m_grid.Box(col, row);
    return n;
}

void ContactSearch::WallBoxes(const WallLine& w, std::vector<int>& out, double widen) const
{
    out.clear();
    const double e = std::max(std::max(m_dntol, widen), 1e-9 * (m_grid.xdim + m_grid.ydim));
    const double ax = w.cx + w.d1 * w.cw, ay = w.cy + w.d1 * w.sw;
    const double bx = w.cx + w.d2 * w.cw, by = w.cy + w.d2 * w.sw;
    const int c0 = m_grid.Column(std::min(ax, bx) - e), c1 = m_grid.Column(std::max(ax, bx) + e);
    for (int col = c0; col <= c1; ++col) {
        // The part of the wall within this column (widened), then its rows.
        double ya = ay, yb = by;
        if (ax != bx) {
            const double lo = m_grid.x0 + col * m_grid.xdim - e, hi = lo + m_grid.xdim + 2 * e;
            double t0 = (lo - ax) / (bx - ax), t1 = (hi - ax) / (bx - ax);
            if (t0 > t1)
                std::swap(t0, t1);
            t0 = std::max(t0, 0.0);
            t1 = std::min(t1, 1.0);
            if (col > c0 && col < c1 && t0 > t1)
                continue;
            t0 = std::min(t0, 1.0);
            t1 = std::max(t1, 0.0);
            ya = ay + t0 * (by - ay);
            yb = ay + t1 * (by - ay);
        }
        const int r0 = m_grid.Row(std::min(ya, yb) - e), r1 = m_grid.Row(std::max(ya, yb) + e);
        for (int row = r0; row <= r1; ++row)
            out.push_back(m_grid.Box(col, row));
    }
}

bool ContactSearch::BallCandidate(const Model& m, int i, int j) const
{
    const double dx = m_bx[j] - m_bx[i], dy = m_by[j] - m_by[i];
    const double reach = m.balls[i].r + m.balls[j].r + m_dntol;
    return dx * dx + dy * dy <= reach * reach;
}

bool ContactSearch::WallCandidate(const Model& m, int i, int w) const
{
    return WallOverlap(m_wallBoxed[w], m_bx[i], m_by[i], m.balls[i].r) >= -m_dntol;
}

int SideCameFrom(const WallLine& before, double x0, double y0, const WallLine& after, double x1, double y1, double r)
{
    // In the wall's own frame: along it (s), and out of its face (f, above 0
    // on the face's side).
    auto frame = [](const WallLine& w, double x, double y, double& s, double& f) {
        const double b = x - w.cx, c = y - w.cy;
        s = w.cw * b + w.sw * c;
        f = -(b * w.P() + c * w.Q());
    };
    double s0 = 0, f0 = 0, s1 = 0, f1 = 0;
    frame(before, x0, y0, s0, f0);
    frame(after, x1, y1, s1, f1);
    if (s1 < after.Lo() || s1 > after.Hi() || (f0 > 0) == (f1 > 0))
        return f1 > 0 ? 1 : -1;
    const double crossed = s0 + (s1 - s0) * (f0 / (f0 - f1));
    const bool throughFace = crossed >= after.Lo() - r && crossed <= after.Hi() + r;
    return (throughFace ? f0 > 0 : f1 > 0) ? 1 : -1;
}

bool SameCorner(double ax, double ay, double bx, double by, double dntol)
{
    const double tol = 0.1 * dntol + 1e-12 * (std::fabs(ax) + std::fabs(ay));
    return std::fabs(ax - bx) <= tol && std::fabs(ay - by) <= tol;
}

NearestPoint NearestOn(const WallLine& w, double x, double y)
{
    const double b = x - w.cx, c = y - w.cy;
    const double s = w.cw * b + w.sw * c;
    NearestPoint p;
    const double at = s < w.Lo() ? w.Lo() : s > w.Hi() ? w.Hi() : s;
    p.end = at == s ? 0 : (at == w.d1 ? 1 : 2);
    p.x = w.cx + at * w.cw;
    p.y = w.cy + at * w.sw;
    p.distance = std::hypot(x - p.x, y - p.y);
    p.behind = b * w.P() + c * w.Q() > 0;
    return p;
}

void ContactSearch::JoinFloors(const Model& m)
{
    m_joined.assign(m_nw + 1, {0, 0});
    m_floor.assign(m_nw + 1, 0);
    m_walk.clear();
    m_walk.reserve(m_nw + 1);
    // Every wall's two end points, in the order of x, so that the ends that
    // meet are found next to each other.
    struct End {
        double x, y;
        int wall, end;
    };
    std::vector<End> ends;
    ends.reserve(2 * m_nw);
    for (int w = 1; w <= m_nw; ++w) {
        const WallLine l = m.walls[w].Line();
        ends.push_back({l.cx + l.d1 * l.cw, l.cy + l.d1 * l.sw, w, 1});
        ends.push_back({l.cx + l.d2 * l.cw, l.cy + l.d2 * l.sw, w, 2});
    }
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.x < b.x; });
    // Along a wall from the shared end to its other end, and the wall's face
    // turned as a walker coming to that end sees it: a face carries on into
    // the next wall's when it lies on the same hand of the walk.
    auto away = [&m](const End& e, double& tx, double& ty) {
        const Wall& w = m.walls[e.wall];
        const double sign = (e.end == 1) == (w.d1 <= w.d2) ? 1 : -1;
        tx = sign * w.cw;
        ty = sign * w.sw;
    };
    auto hand = [&m](int wall, double tx, double ty) {
        const Wall& w = m.walls[wall];
        const double nx = -w.side * w.sw, ny = w.side * w.cw;   // out of the face
        return tx * ny - ty * nx > 0;
    };
    struct Pair {
        double turn;   // the cosine of the angle between the two walls at the joint: -1 straight on
        End e, f;
    };
    std::vector<Pair> pairs;
    for (size_t a = 0; a < ends.size(); ++a) {
        const End& e = ends[a];
        const double reach = 0.1 * m_dntol + 1e-12 * (std::fabs(e.x) + std::fabs(e.y));
        for (size_t b = a + 1; b < ends.size() && ends[b].x - e.x <= reach; ++b) {
            const End& f = ends[b];
            if (f.wall == e.wall || !SameCorner(e.x, e.y, f.x, f.y, m_dntol))
                continue;
            double ex = 0, ey = 0, fx = 0, fy = 0;
            away(e, ex, ey);
            away(f, fx, fy);
            // Coming along e's wall to the joint, then on along f's; a wall
            // folded back onto the other (a barrier's other face) carries nothing on.
            const double turn = ex * fx + ey * fy;
            if (turn > 1 - 1e-9 || hand(e.wall, -ex, -ey) != hand(f.wall, fx, fy))
                continue;
            pairs.push_back({turn, e, f});
        }
    }
    // Where more than two walls meet (a fence standing on a vertex of the
    // slope), the walls that go on straightest are joined first.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return a.turn != b.turn ? a.turn < b.turn : a.e.wall != b.e.wall ? a.e.wall < b.e.wall : a.f.wall < b.f.wall;
    });
    for (const Pair& p : pairs) {
        int& ej = m_joined[p.e.wall][p.e.end - 1];
        int& fj = m_joined[p.f.wall][p.f.end - 1];
        if (ej == 0 && fj == 0) {
            ej = p.f.wall;
            fj = p.e.wall;
        }
    }
    // Each floor is named by the first of its walls reached.
    for (int w = 1; w <= m_nw; ++w) {
        if (m_floor[w] != 0 || (m_joined[w][0] == 0 && m_joined[w][1] == 0))
            continue;
        m_floor[w] = w;
        m_walk.assign(1, w);
        while (!m_walk.empty()) {
            const int v = m_walk.back();
            m_walk.pop_back();
            for (int next : m_joined[v])
                if (next != 0 && m_floor[next] == 0) {
                    m_floor[next] = w;
                    m_walk.push_back(next);
                }
        }
    }
}

bool ContactSearch::ListFloorAhead(const Model& m, int i)
{
    const Ball& b = m.balls[i];
    const double x = b.X(), y = b.Y();
    // The nearest point of a floor that holds the ball inside it.
    double nearest = HUGE_VAL;
    int floor = 0;
    for (int n = m_contacts.First(i); n; n = m_contacts.Next(n)) {
        const int w = -m_contacts.Body(n);
        if (w <= 0 || m_floor[w] == 0 || !m_state[m_contacts.Number(n)].engaged)
            continue;
        const WallLine line = m.walls[w].Line();
        if (!((x - line.cx) * line.P() + (y - line.cy) * line.Q() > 0))
            continue;   // in front of the wall's line
        const NearestPoint p = NearestOn(line, x, y);
        if (InsideFloor(w, p) && p.distance < nearest) {
            nearest = p.distance;
            floor = m_floor[w];
        }
    }
    if (floor == 0)
        return true;
    // Along the floor from the walls that hold the ball, each way, to the
    // walls it may reach before it is next re-boxed.
    const double reach = nearest + 2 * m_dntol;
    m_stamp += 3;
    m_walk.clear();
    for (int n = m_contacts.First(i); n; n = m_contacts.Next(n)) {
        const int w = -m_contacts.Body(n);
        if (w > 0 && m_floor[w] == floor && m_state[m_contacts.Number(n)].engaged && m_mark[Mark(-w)] != m_stamp) {
            m_mark[Mark(-w)] = m_stamp;
            m_walk.push_back(w);
        }
    }
    while (!m_walk.empty()) {
        const int w = m_walk.back();
        m_walk.pop_back();
        for (int v : m_joined[w]) {
            if (v == 0 || m_mark[Mark(-v)] == m_stamp)
                continue;
            m_mark[Mark(-v)] = m_stamp;
            if (NearestOn(m.walls[v].Line(), x, y).distance > reach)
                continue;
            m_walk.push_back(v);
            int number = 0;
            for (int n = m_contacts.First(i); n && number == 0; n = m_contacts.Next(n))
                if (m_contacts.Body(n) == -v)
                    number = m_contacts.Number(n);
            if (number == 0) {
                if (!Link(i, -v, 1, true))
                    return false;
            } else if (m_state[number].side <= 0) {
                m_state[number].side = 1;
                m_state[number].mayBegin = true;
            }
        }
    }
    return true;
}

bool ContactSearch::Fail(const char* message)
{
    if (m_error.empty())
        m_error = message;
    return false;
}

bool ContactSearch::BuildAll(const Model& m)
{
    m_nb = m.Nb();
    m_nw = m.Nw();
    m_dntol = m.dntol;
    m_rmax = m.LargestRadius();
    m_error.clear();
    m_bx.assign(m_nb + 1, 0);
    m_by.assign(m_nb + 1, 0);
    m_wallBoxed.assign(m_nw + 1, WallLine());
    m_mark.assign(m_nb + m_nw + 1, 0);
    m_stamp = 0;

    // Box lists: every ball takes up to four nodes, a wall one per box crossed;
    // a wall that moves may cross more later.
    size_t wallNodes = 0;
    int moving = 0;
    for (int w = 1; w <= m_nw; ++w) {
        m_wallBoxed[w] = m.walls[w].Line();
        WallBoxes(m_wallBoxed[w], m_newBoxes);
        wallNodes += m_newBoxes.size();
        const Wall& wall = m.walls[w];
        if (wall.Kind() != 0 || wall.vx != 0 || wall.vy != 0 || wall.vtheta != 0 || m.PolygonOfWall(w))
            ++moving;
    }
    const size_t perWall = 4 * static_cast<size_t>(m_grid.nx + m_grid.ny) + 16;
    const size_t boxNodes = 4 * static_cast<size_t>(m_nb) + 2 * wallNodes + moving * perWall + 1024;
    const size_t contactNodes = 16 * static_cast<size_t>(m_nb) + 4 * static_cast<size_t>(m_nw) + 1024;
    if (boxNodes > 50'000'000 || contactNodes > 50'000'000)
        return Fail("the model needs more list space than the program can give it");
    m_boxes.Reset(2, m_grid.Count(), static_cast<int>(boxNodes));
    m_contacts.Reset(3, m_nb, static_cast<int>(contactNodes));
    const int numbers = static_cast<int>(contactNodes) + m_nb;
    m_numbers.Reset(1, 1, numbers + 1);
    m_state.assign(numbers + 2, ContactState());
    m_candidates.clear();
    m_candidates.reserve(boxNodes);
    m_work.clear();
    m_work.reserve(contactNodes);
    m_oldBoxes.reserve(m_grid.Count() + 16);
    m_newBoxes.reserve(m_grid.Count() + 16);
    JoinFloors(m);

    for (int w = 1; w <= m_nw; ++w) {
        WallBoxes(m_wallBoxed[w], m_newBoxes);
        for (int k : m_newBoxes)
            if (!m_boxes.Insert(k, -w))
                return Fail("the box lists are full");
    }
    const double tol = m_dntol / 2;
    for (int i = 1; i <= m_nb; ++i) {
        m_bx[i] = m.balls[i].X();
        m_by[i] = m.balls[i].Y();
        if (!std::isfinite(m_bx[i]) || !std::isfinite(m_by[i]))
            return Fail("a ball's position is not a number");
        int cells[4];
        const int n = CellRange(m_bx[i], m_by[i], m.balls[i].r, tol, cells);
        for (int k = 0; k < n; ++k)
            if (!m_boxes.Insert(cells[k], i))
                return Fail("the box lists are full");
    }
    for (int i = 1; i <= m_nb; ++i) {
        int cells[4];
        const int n = CellRange(m_bx[i], m_by[i], m.balls[i].r, tol, cells);
        if (!Gather(m, i, cells, n))
            return false;
        for (int body : m_candidates)
            if (!m_contacts.Contains(i, body) && !Link(i, body))
                return false;
    }
    if (!TakeUpKeptSides(m))
        return false;
    for (int i = 1; i <= m_nb; ++i)
        if (!ListFloorAhead(m, i))
            return false;
    return true;
}

void ContactSearch::KeepSides(const Model& m)
{
    m_kept.clear();
    m_keptWalls.clear();
    if (!m_contacts.IsSized() || m.Nb() != m_nb || m.Nw() != m_nw)
        return;
    m_keptWalls.resize(m_nw + 1);
    for (int w = 1; w <= m_nw; ++w) {
        const Wall& wall = m.walls[w];
        m_keptWalls[w] = KeptWall{wall.x1, wall.y1, wall.x2, wall.y2, wall.side};
    }
    for (int i = 1; i <= m_nb; ++i) {
        const Ball& b = m.balls[i];
        for (int n = m_contacts.First(i); n; n = m_contacts.Next(n)) {
            const int body = m_contacts.Body(n);
            if (body > 0)
                continue;
            const ContactState& st = m_state[m_contacts.Number(n)];
            m_kept.push_back(KeptSide{b.X(), b.Y(), b.r, -body, st.side, st.engaged, st.mayBegin});
        }
    }
    std::sort(m_kept.begin(), m_kept.end(), [](const KeptSide& a, const KeptSide& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.r < b.r;
    });
}

// A ball of the new analysis is the one the last left where it starts
// exactly where that one ended, with its radius: a dependent throw carries
// its discs so, whatever their numbers in the new case.
bool ContactSearch::TakeUpKeptSides(const Model& m)
{
    if (m_kept.empty())
        return true;
    auto sameWall = [&](int w) {
        if (w > m_nw || w >= static_cast<int>(m_keptWalls.size()))
            return false;
        const Wall& a = m.walls[w];
        const KeptWall& b = m_keptWalls[w];
        return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.side == b.side;
    };
    for (int i = 1; i <= m_nb; ++i) {
        const Ball& b = m.balls[i];
        const KeptSide key{b.X(), b.Y(), b.r, 0, 0, false, false};
        auto range = std::equal_range(m_kept.begin(), m_kept.end(), key, [](const KeptSide& p, const KeptSide& q) {
            return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : p.r < q.r;
        });
        for (auto k = range.first; k != range.second; ++k) {
            if (!sameWall(k->wall))
                continue;
            int number = 0;
            for (int n = m_contacts.First(i); n && number == 0; n = m_contacts.Next(n))
                if (m_contacts.Body(n) == -k->wall)
                    number = m_contacts.Number(n);
            if (number == 0) {
                // A ball held deeper than the search reaches stays held
                // (within the wall's span, or inside its floor past an end).
                if (!k->engaged)
                    continue;
                if (!Link(i, -k->wall))
                    return false;
                for (int n = m_contacts.First(i); n; n = m_contacts.Next(n))
                    if (m_contacts.Body(n) == -k->wall)
                        number = m_contacts.Number(n);
            }
            ContactState& st = m_state[number];
            st.side = k->side;
            st.engaged = k->engaged;
            st.mayBegin = k->mayBegin;
        }
    }
    m_kept.clear();
    return true;
}

// Collects in m_candidates the bodies of the boxes that pass the gap test
// with ball i, each once. Marks: stamp for a body seen, stamp + 1 for a
// candidate (UpdateBall turns it into stamp + 2 once found in the list).
bool ContactSearch::Gather(const Model& m, int i, const int* boxes, int count)
{
    m_stamp += 3;
    m_candidates.clear();
    m_mark[Mark(i)] = m_stamp;
    for (int k = 0; k < count; ++k) {
        for (int n = m_boxes.First(boxes[k]); n; n = m_boxes.Next(n)) {
            const int body = m_boxes.Body(n);
            unsigned& mark = m_mark[Mark(body)];
            if (mark == m_stamp || mark == m_stamp + 1)
                continue;
            mark = m_stamp;
            if (body > 0 ? BallCandidate(m, i, body) : WallCandidate(m, i, -body)) {
                mark = m_stamp + 1;
                m_candidates.push_back(body);
            }
        }
    }
    m_mark[Mark(i)] = 0;
    return true;
}

bool ContactSearch::Link(int i, int body, int side, bool mayBegin)
{
    const int number = m_numbers.Take(-1);
    if (number == 0)
        return Fail("no contact numbers are left");
    m_state[number] = ContactState();
    m_state[number].side = static_cast<signed char>(side);
    m_state[number].mayBegin = mayBegin;
    if (!m_contacts.Insert(i, body, number) || (body > 0 && !m_contacts.Insert(body, i, number)))
        return Fail("the contact lists are full");
    return true;
}

void ContactSearch::Unlink(int i, int body)
{
    const int number = m_contacts.Remove(i, body);
    if (body > 0)
        m_contacts.Remove(body, i);
    if (number > 0) {
        m_state[number] = ContactState();
        m_numbers.Take(number);
    }
}

bool ContactSearch::UpdateBall(const Model& m, int i)
{
    const Ball& b = m.balls[i];
    const double x = b.X(), y = b.Y();
    if (!std::isfinite(x) || !std::isfinite(y))
        return Fail("a ball's position is no longer a number (the time step is too large)");
    const double x0 = m_bx[i], y0 = m_by[i];   // where it was clear of every wall it had not listed
    const double tol = m_dntol / 2;
    int before[4], after[4];
    const int nb = CellRange(m_bx[i], m_by[i], b.r, tol, before);
    const int na = CellRange(x, y, b.r, tol, after);
    for (int k = 0; k < nb; ++k)
        if (std::find(after, after + na, before[k]) == after + na)
            m_boxes.Remove(before[k], i);
    for (int k = 0; k < na; ++k)
        if (std::find(before, before + nb, after[k]) == before + nb && !m_boxes.Insert(after[k], i))
            return Fail("the box lists are full");
    m_bx[i] = x;
    m_by[i] = y;

    Gather(m, i, after, na);
    // Listed bodies that are candidates still are marked stamp + 1; the others go.
    m_work.clear();
    for (int n = m_contacts.First(i); n; n = m_contacts.Next(n)) {
        const int body = m_contacts.Body(n);
        unsigned& mark = m_mark[Mark(body)];
        if (mark == m_stamp + 1)
            mark = m_stamp + 2;
        else if (!(body < 0 && (WallCandidate(m, i, -body) || m_state[m_contacts.Number(n)].engaged)))
            m_work.push_back(body);   // a wall that holds the ball stays, however deep it is pressed
    }
    for (int body : m_work)
        Unlink(i, body);
    for (int body : m_candidates) {
        if (m_mark[Mark(body)] != m_stamp + 1)
            continue;
        if (body > 0) {
            if (!Link(i, body))
                return false;
            continue;
        }
        const WallLine& line = m_wallBoxed[-body];
        const int side = SideCameFrom(line, x0, y0, line, x, y, b.r);
        if (!Link(i, body, side, side > 0 || WallOverlap(line, x, y, b.r) <= 0))
            return false;
    }
    // Moved further than its radius since it was last boxed: it may have
    // gone wholly through a wall's face, where the boxes it is in now no
    // longer reach.
    const double ex = x - x0, ey = y - y0;
    if (ex * ex + ey * ey > b.r * b.r && !ListWallsPassed(m, i, x0, y0))
        return false;
    return ListFloorAhead(m, i);
}

bool ContactSearch::ListWallsPassed(const Model& m, int i, double x0, double y0)
{
    const Ball& b = m.balls[i];
    const double x = b.X(), y = b.Y();
    WallLine way;
    const double length = std::hypot(x - x0, y - y0);
    way.cx = x0;
    way.cy = y0;
    way.cw = (x - x0) / length;
    way.sw = (y - y0) / length;
    way.d1 = 0;
    way.d2 = length;
    WallBoxes(way, m_oldBoxes, b.r + m_dntol);
    m_stamp += 3;
    for (int k : m_oldBoxes) {
        for (int n = m_boxes.First(k); n; n = m_boxes.Next(n)) {
            const int body = m_boxes.Body(n);
            if (body > 0 || m_mark[Mark(body)] == m_stamp)
                continue;
            m_mark[Mark(body)] = m_stamp;
            if (m_contacts.Contains(i, body))
                continue;
            // Through the face: from in front of its line to behind it, within
            // its span.
            const WallLine& line = m_wallBoxed[-body];
            const double front0 = -((x0 - line.cx) * line.P() + (y0 - line.cy) * line.Q());
            const double front1 = -((x - line.cx) * line.P() + (y - line.cy) * line.Q());
            const double along = line.cw * (x - line.cx) + line.sw * (y - line.cy);
            if (!(front0 > 0 && front1 <= 0 && along >= line.Lo() && along <= line.Hi()))
                continue;
            if (SideCameFrom(line, x0, y0, line, x, y, b.r) > 0 && !Link(i, body, 1, true))
                return false;
        }
    }
    return true;
}

bool ContactSearch::UpdateWall(const Model& m, int w)
{
    WallBoxes(m_wallBoxed[w], m_oldBoxes);
    const WallLine before = m_wallBoxed[w];   // where every ball it had not listed was clear of it
    m_wallBoxed[w] = m.walls[w].Line();
    WallBoxes(m_wallBoxed[w], m_newBoxes);
    std::sort(m_oldBoxes.begin(), m_oldBoxes.end());
    std::sort(m_newBoxes.begin(), m_newBoxes.end());
    for (int k : m_oldBoxes)
        if (!std::binary_search(m_newBoxes.begin(), m_newBoxes.end(), k))
            m_boxes.Remove(k, -w);
    for (int k : m_newBoxes)
        if (!std::binary_search(m_oldBoxes.begin(), m_oldBoxes.end(), k) && !m_boxes.Insert(k, -w))
            return Fail("the box lists are full");
    m_stamp += 3;
    for (int k : m_newBoxes) {
        for (int n = m_boxes.First(k); n; n = m_boxes.Next(n)) {
            const int i = m_boxes.Body(n);
            if (i <= 0 || m_mark[i] == m_stamp)
                continue;
            m_mark[i] = m_stamp;
            if (!WallCandidate(m, i, w) || m_contacts.Contains(i, -w))
                continue;
            const Ball& b = m.balls[i];
            const int side = SideCameFrom(before, b.X(), b.Y(), m_wallBoxed[w], b.X(), b.Y(), b.r);
            if (!Link(i, -w, side, side > 0 || WallOverlap(m_wallBoxed[w], b.X(), b.Y(), b.r) <= 0))
                return false;
        }
    }
    return ListBallsPassed(m, w, before);
}

bool ContactSearch::ListBallsPassed(const Model& m, int w, const WallLine& before)
{
    const WallLine& after = m_wallBoxed[w];
    const double moved = std::max(std::hypot(after.cx + after.d1 * after.cw - (before.cx + before.d1 * before.cw),
                                             after.cy + after.d1 * after.sw - (before.cy + before.d1 * before.sw)),
                                  std::hypot(after.cx + after.d2 * after.cw - (before.cx + before.d2 * before.cw),
                                             after.cy + after.d2 * after.sw - (before.cy + before.d2 * before.sw)));
    if (!(moved > m_dntol))
        return true;
    // The boxes the wall swept, walked along lines between where it was and
    // where it is, half a box apart, each widened by the largest radius.
    const int pieces = static_cast<int>(std::min(1000.0, std::ceil(moved / (0.5 * std::min(m_grid.xdim, m_grid.ydim)))));
    m_work.clear();
    for (int k = 0; k <= pieces; ++k) {
        const double t = static_cast<double>(k) / pieces;
        WallLine line = after;
        line.cx = before.cx + t * (after.cx - before.cx);
        line.cy = before.cy + t * (after.cy - before.cy);
        const double c = before.cw + t * (after.cw - before.cw), sn = before.sw + t * (after.sw - before.sw);
        const double norm = std::hypot(c, sn);
        if (norm > 0) {
            line.cw = c / norm;
            line.sw = sn / norm;
        }
        WallBoxes(line, m_oldBoxes, m_rmax + m_dntol);
        m_work.insert(m_work.end(), m_oldBoxes.begin(), m_oldBoxes.end());
    }
    std::sort(m_work.begin(), m_work.end());
    m_work.erase(std::unique(m_work.begin(), m_work.end()), m_work.end());
    m_stamp += 3;
    for (int k : m_work) {
        for (int n = m_boxes.First(k); n; n = m_boxes.Next(n)) {
            const int i = m_boxes.Body(n);
            if (i <= 0 || m_mark[i] == m_stamp)
                continue;
            m_mark[i] = m_stamp;
            if (m_contacts.Contains(i, -w))
                continue;
            // From in front of the face to behind its line, within its span.
            const Ball& b = m.balls[i];
            const double x = b.X(), y = b.Y();
            const double front0 = -((x - before.cx) * before.P() + (y - before.cy) * before.Q());
            const double front1 = -((x - after.cx) * after.P() + (y - after.cy) * after.Q());
            const double along = after.cw * (x - after.cx) + after.sw * (y - after.cy);
            if (!(front0 > 0 && front1 <= 0 && along >= after.Lo() && along <= after.Hi()))
                continue;
            if (SideCameFrom(before, x, y, after, x, y, b.r) > 0 && !Link(i, -w, 1, true))
                return false;
        }
    }
    return true;
}

} // namespace disc
