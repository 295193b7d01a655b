// New DEM Simulation's model at work, without the window around it:
//   bench_dem_simulation pinch    a 10 kg rock resting on a 2 m collector, a
//                                 10,000 kg boulder dropped 3 m onto it, 5 s
//   bench_dem_simulation seeders  twenty 100 kg elements dropped 5 m into a V
//                                 of two collectors, 5 s
//   bench_dem_simulation bounce   a 100 kg element dropped 1 m onto a level
//                                 20 m collector, 5 s (SECONDS when given)
// Prints the sub-steps a step took and the run's time; time the whole
// process from outside to compare builds.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "discs/DemModel.h"

namespace {

double RadiusOf(double kilograms)
{
    return std::cbrt(3 * kilograms / (4 * 3.14159265358979323846 * 2700));
}

}  // namespace

int main(int argc, char** argv)
{
    const char* what = argc > 1 ? argv[1] : "";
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
        std::fprintf(stderr, "usage: bench_dem_simulation pinch|seeders|bounce [SECONDS]\n");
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
