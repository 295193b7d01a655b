// Where a disc starts, beside many discs:
//   bench_disc_start pile N     a disc of radius 0.5 seeded halfway up a pile
//                               of N resting discs of radii 0.03 to 0.08 in
//                               a V, placed 20 times
//   bench_disc_start seeders N  N elements of 100 kg seeded in rows of a
//                               hundred, 0.8 of their width apart, over a
//                               V of two collectors, each
//                               placed clear of those before it, as New DEM
//                               Simulation places them
// Prints what it placed and the time the placing took (the pile's making
// left out); time the whole process from outside to compare builds.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "discs/DiscStartPlacement.h"

namespace {

int Pile(int n)
{
    CDiscWalls walls;
    walls.slope = {CVector2D(-40, 40), CVector2D(0, 0), CVector2D(40, 40)};
    // Rows 0.17 apart, each a little wider than the one under it, and the
    // radii a fixed shuffle of 0.03 to 0.08: never overlapping.
    std::vector<CPlacedDisc> resting;
    unsigned seed = 12345;
    for (int row = 0; static_cast<int>(resting.size()) < n; ++row) {
        const double y = 0.2 + 0.17 * row, half = y - 0.2;
        for (double x = -half; x <= half && static_cast<int>(resting.size()) < n; x += 0.17) {
            seed = seed * 1103515245u + 12345u;
            resting.push_back({CVector2D(x, y), 0.03 + 0.05 * ((seed >> 16) % 1000) / 1000.0});
        }
    }
    const CVector2D seeder(0.05, 0.5 * resting.back().centre.y);
    CVector2D centre(0, 0);
    int placed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < 20; ++k)
        placed += PlaceDiscClear(walls, resting, seeder, 0.5, centre) ? 1 : 0;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("pile of %d: %d of 20 placed, at (%.3f, %.3f), the pile's top at %.3f; %.3f ms each\n", n, placed,
                centre.x, centre.y, resting.back().centre.y, ms / 20);
    return 0;
}

int Seeders(int n)
{
    const double r = std::cbrt(3 * 100 / (4 * 3.14159265358979323846 * 2700));
    CDiscWalls walls;
    walls.barriers = {{CVector2D(-100, 100), CVector2D(0, 0)}, {CVector2D(0, 0), CVector2D(100, 100)}};
    const int across = 100;
    std::vector<CPlacedDisc> placed;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < n; ++k) {
        const CVector2D seeder((k % across - across / 2) * 1.6 * r, 30 + (k / across) * 1.6 * r);
        CVector2D centre;
        if (!PlaceDiscClear(walls, placed, seeder, r, centre)) {
            std::printf("%d seeders: the one at (%.3f, %.3f) has no room\n", n, seeder.x, seeder.y);
            return 1;
        }
        placed.push_back({centre, r});
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d seeders placed in %.3f s\n", n, s);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* what = argc > 1 ? argv[1] : "";
    const int n = argc > 2 ? std::atoi(argv[2]) : 0;
    if (std::strcmp(what, "pile") == 0 && n > 0)
        return Pile(n);
    if (std::strcmp(what, "seeders") == 0 && n > 0)
        return Seeders(n);
    std::fprintf(stderr, "usage: bench_disc_start pile|seeders N\n");
    return 2;
}
