// New DEM Simulation's model at work, without the window around it:
//   bench_dem_simulation pinch    a 10 kg rock resting on a 2 m collector, a
//                                 10,000 kg boulder dropped 3 m onto it, 5 s
//   bench_dem_simulation seeders  twenty 100 kg elements dropped 5 m into a V
//                                 of two collectors, 5 s
//   bench_dem_simulation bounce   a 100 kg element dropped 1 m onto a level
//                                 20 m collector, 5 s (SECONDS when given)
// Prints the sub-steps a step took and the run's time; time the whole
// process from outside to compare builds.
//   bench_dem_simulation table    a minute of each of 135 single elements (10 g
//                                 to 100 t dropped 5 cm to 20 m on a level
//                                 collector), 136 stacks of two and three, and
//                                 48 elements dropped on inclined collectors:
//                                 how many runs stopped, and the most any run's
//                                 energy rose above its start.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include "discs/DemModel.h"

namespace {

double RadiusOf(double kilograms)
{
    return std::cbrt(3 * kilograms / (4 * 3.14159265358979323846 * 2700));
}

// One run of the table: the elements (mass, sideways offset) stacked a hair
// apart from the bottom up, the lowest `drop` above a collector at `angle`,
// for a minute. The energy's rise above its start, as a part of it measured
// from the collector's lowest end.
struct Rise {
    bool stopped;
    double rise;
};

Rise RunOfTable(const std::vector<std::pair<double, double>>& elements, double drop, double angle)
{
    CDemModel model;
    double y = drop;
    for (const auto& [mass, dx] : elements) {
        const double r = RadiusOf(mass);
        model.AddDisk(dx, y + r / std::cos(angle), r, mass, 0, 0, 0);
        y += 2 * r + 1e-3;
    }
    const double c = 20 * std::cos(angle), s = 20 * std::sin(angle);
    model.AddWall(-c, s, c, -s);
    model.SetTiming(0.01, 60.0);
    const auto energy = [&model, s] {
        double e = 0;
        for (int i = 0; i < model.GetElementCount(); ++i) {
            if (!model.GetElement(i).IsMoving())
                continue;
            const auto& d = static_cast<const CDemDisk&>(model.GetElement(i));
            e += 0.5 * d.m_mass * (d.x.velocity * d.x.velocity + d.y.velocity * d.y.velocity)
                 + 0.5 * d.GetInertia() * d.rotation.velocity * d.rotation.velocity + d.m_mass * 9.81 * (d.GetY() + s);
        }
        return e;
    };
    const double start = energy();
    double highest = start;
    model.SetSubstepWatchForTest([&] { highest = std::max(highest, energy()); });
    const bool stopped = !model.Run();
    return Rise{stopped, (highest - start) / start};
}

int Table()
{
    const auto report = [](const char* what, int stopped, int runs, double rise) {
        std::printf("%s: %d of %d stopped, energy at most %.2g %% above its start\n", what, stopped, runs, 100 * rise);
    };
    int stopped = 0, runs = 0;
    double rise = 0;
    const auto add = [&](const Rise& r) {
        ++runs;
        stopped += r.stopped ? 1 : 0;
        rise = std::max(rise, r.rise);
    };
    for (double m : {0.01, 0.03, 0.1, 0.3, 1.0, 3.0, 10.0, 30.0, 100.0, 300.0, 1e3, 3e3, 1e4, 3e4, 1e5})
        for (double drop : {0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0})
            add(RunOfTable({{m, 0.0}}, drop, 0.0));
    report("single elements", stopped, runs, rise);
    stopped = runs = 0;
    rise = 0;
    std::vector<std::vector<std::pair<double, double>>> stacks;
    for (double a : {0.1, 1.0, 10.0, 100.0, 1000.0})
        for (double b : {0.1, 1.0, 10.0, 100.0, 1000.0}) {
            stacks.push_back({{a, 0.0}, {b, 0.0}});
            stacks.push_back({{a, 0.0}, {b, 0.3 * RadiusOf(a)}});   // leaning: it slips and falls off
        }
    for (double a : {1.0, 10.0, 100.0})
        for (double b : {1.0, 10.0, 100.0})
            for (double c : {1.0, 100.0})
                stacks.push_back({{a, 0.0}, {b, 0.0}, {c, 0.0}});
    for (const auto& stack : stacks)
        for (double drop : {0.2, 2.0})
            add(RunOfTable(stack, drop, 0.0));
    report("stacks of two and three", stopped, runs, rise);
    stopped = runs = 0;
    rise = 0;
    for (double degrees : {5.0, 15.0, 30.0, 45.0})
        for (double m : {0.01, 1.0, 100.0, 1e4})
            for (double drop : {0.1, 1.0, 10.0})
                add(RunOfTable({{m, 0.0}}, drop, degrees * 3.14159265358979323846 / 180));
    report("inclined collectors", stopped, runs, rise);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* what = argc > 1 ? argv[1] : "";
    if (std::strcmp(what, "table") == 0)
        return Table();
    CDemModel model;
    if (std::strcmp(what, "pinch") == 0) {
        const double rl = RadiusOf(10), rh = RadiusOf(10000);
        model.AddWall(0, 0, 2, 0);
        model.AddDisk(1, rl, rl, 10, 0, 0, 0);
        model.AddDisk(1, 2 * rl + rh + 3, rh, 10000, 0, 0, 0);
    } else if (std::strcmp(what, "seeders") == 0) {
        model.AddWall(-5, 5, 0, 0);
        model.AddWall(0, 0, 5, 5);
        for (int i = 0; i < 20; ++i)
            model.AddDisk(-4.75 + 0.5 * i, 10 + 0.1 * i, RadiusOf(100), 100, 0, 0, 0);
    } else if (std::strcmp(what, "bounce") == 0) {
        model.AddWall(0, 0, 20, 0);
        model.AddDisk(10, 1 + RadiusOf(100), RadiusOf(100), 100, 0, 0, 0);
    } else {
        std::fprintf(stderr, "usage: bench_dem_simulation pinch|seeders|bounce [SECONDS] | table\n");
        return 2;
    }
    model.SetTiming(0.01, argc > 2 ? std::atof(argv[2]) : 5.0);
    const auto start = std::chrono::steady_clock::now();
    if (!model.Run()) {
        std::printf("%s: stopped at %g s\n", what, model.GetFaultTime());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %d steps of %d sub-steps in %.3f s\n", what, model.GetStepCount(), model.GetSubsteps(), seconds);
    return 0;
}
