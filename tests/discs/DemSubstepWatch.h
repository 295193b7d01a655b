// Watching a DEM run after every sub-step, for the tests that hold it to its
// invariants: the elements' highest total energy (motion, spin and height),
// the deepest any element went into a wall, and the first centre that
// crossed a wall.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "discs/DemModel.h"

namespace dem_test {

inline constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x, y;
};

// The radius of a rock sphere of the mass, in metres.
inline double RadiusOf(double kilograms)
{
    return std::cbrt(3 * kilograms / (4 * kPi * 2700));
}

// Whether the segments ab and cd cross.
inline bool Crosses(Point a, Point b, Point c, Point d)
{
    auto side = [](Point p, Point q, Point s) { return (q.x - p.x) * (s.y - p.y) - (q.y - p.y) * (s.x - p.x); };
    const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    return ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) && ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0));
}

struct SubstepWatch {
    CDemModel& model;
    std::vector<int> movers, walls;
    std::vector<Point> last;
    double start = 0, highest = -HUGE_VAL, highestAt = 0, deepest = 0;
    long long substeps = 0;
    std::string fault;

    explicit SubstepWatch(CDemModel& m) : model(m)
    {
        for (int i = 0; i < model.GetElementCount(); ++i)
            (model.GetElement(i).IsMoving() ? movers : walls).push_back(i);
        for (int i : movers)
            last.push_back(Point{model.GetElement(i).GetX(), model.GetElement(i).GetY()});
        start = Energy();
    }
    CDemDisk& Disk(int i) { return static_cast<CDemDisk&>(model.GetElement(i)); }
    double Energy()
    {
        double e = 0;
        for (int i : movers) {
            const CDemDisk& d = Disk(i);
            e += 0.5 * d.m_mass * (d.x.velocity * d.x.velocity + d.y.velocity * d.y.velocity)
                 + 0.5 * d.GetInertia() * d.rotation.velocity * d.rotation.velocity
                 - d.m_mass * model.GetGravity() * d.GetY();
        }
        return e;
    }
    // What the contact springs hold: each touching pair's k gap^2 / 2.
    double Springs()
    {
        double e = 0;
        for (size_t a = 0; a < movers.size(); ++a) {
            CDemDisk& d = Disk(movers[a]);
            for (int w : walls) {
                const double gap = d.GetGap(model.GetElement(w));
                if (gap < 0)
                    e += 0.5 * CDemElement::PairStiffness(d, model.GetElement(w)) * gap * gap;
            }
            for (size_t b = a + 1; b < movers.size(); ++b) {
                const double gap = d.GetGap(Disk(movers[b]));
                if (gap < 0)
                    e += 0.5 * CDemElement::PairStiffness(d, Disk(movers[b])) * gap * gap;
            }
        }
        return e;
    }
    void operator()()
    {
        ++substeps;
        const double e = Energy();
        if (e > highest) {
            highest = e;
            highestAt = static_cast<double>(substeps);
        }
        for (size_t k = 0; k < movers.size(); ++k) {
            CDemDisk& d = Disk(movers[k]);
            const Point p{d.GetX(), d.GetY()};
            for (int w : walls) {
                const auto& wall = static_cast<const CDemWall&>(model.GetElement(w));
                deepest = std::max(deepest, -d.GetGap(wall) / d.GetRadius());
                if (fault.empty() && Crosses(last[k], p, Point{wall.x1, wall.y1}, Point{wall.x2, wall.y2}))
                    fault = "element " + std::to_string(movers[k]) + " passed through wall " + std::to_string(w)
                            + " at sub-step " + std::to_string(substeps);
            }
            last[k] = p;
        }
    }
};

}  // namespace dem_test
