// Rocks per second and impacts per second of the engine alone, on a 20-segment
// and a 200-segment slope with the default materials, then on the 20-segment
// slope with 51 and 1,000 analysis locations and with two fences standing on
// it (also at map coordinates), and a check that a run allocates nothing once
// the engine is set up.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/Random.h"
#include "engine/TalusimEngine.h"

namespace
{
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace
{
// Rn mean, Rt mean of the six default materials; all with sd 0.04, phi 30 +- 2.
const double DEFAULT_MATERIALS[6][2] = {
    {0.53, 0.99}, {0.40, 0.90}, {0.35, 0.85}, {0.32, 0.82}, {0.32, 0.80}, {0.30, 0.80},
};

class CountingEngine : public CTalusimEngine
{
public:
    long flights = 0, slides = 0, impacts = 0;

protected:
    void OnFlightSegment(void*, double, double, double, double, double, double, double, double,
                         double) override
    {
        ++flights;
    }
    void OnSlidingSegment(void*, double, double, double, double, double, double, double, double,
                          double, double) override
    {
        ++slides;
    }
    void OnBarrierImpact(void*, double, double, double, double, double, int, CTalusimBarrier*,
                         double) override
    {
        ++impacts;
    }
};

// A concave mountainside 300 m high over 600 m with small deterministic bumps.
// With a scatter, every vertex is moved up or down by a draw from it, given
// in the model's frame as the document gives the slope sampled for a rock.
// Everything is placed `at` (x, y) from the origin: the same model on a map.
struct At
{
    double x = 0.0, y = 0.0;
};

void BuildSlope(CTalusimEngine& engine, int segments, CNormalVariable* scatter = nullptr, At at = {})
{
    engine.ClearSlope();
    for (int i = 0; i <= segments; ++i)
    {
        const double f = static_cast<double>(i) / segments;
        const double x = 600.0 * f + at.x;
        const double y = 300.0 * std::pow(1.0 - f, 1.6) + 2.0 * std::sin(37.0 * f) + at.y;
        const double move = scatter != nullptr ? scatter->Sample() : 0.0;
        const double* m = DEFAULT_MATERIALS[i % 6];
        engine.AddSlopeSegment(x, y, m[0], 0.04, m[1], 0.04, 30.0, 2.0, 0.0, 0.0, move);
    }
}

// The locations as the document hands them over: vertical lines at even steps
// over the slope, the last at its right end, then the line below it.
void AddLocations(CTalusimEngine& engine, int locations, At at = {})
{
    engine.ClearLocations();
    if (locations < 2)
        return;
    const double step = 600.0 / (locations - 1);
    for (int i = 0; i < locations; ++i)
    {
        const double x = (i == locations - 1 ? 600.0 : i * step) + at.x;
        engine.AddLocation(x, 402.0 + at.y, x, -10.0 + at.y, i);
    }
    engine.AddLocation(-1000.0 + at.x, -10.0 + at.y, 1600.0 + at.x, -10.0 + at.y, -1);
}

// Two fences standing on the slope (one on a vertex, one between two),
// leaning 15 degrees downhill, bouncing: rocks that come down to the first
// stop there.
void AddFences(CTalusimEngine& engine, int segments, At place = {})
{
    auto height = [](double f) { return 300.0 * std::pow(1.0 - f, 1.6) + 2.0 * std::sin(37.0 * f); };
    for (const double x : {150.0, 400.0})
    {
        const double at = x / 600.0 * segments;
        const double f0 = std::floor(at) / segments, f1 = (std::floor(at) + 1.0) / segments;
        const double y = height(f0) + (height(f1) - height(f0)) * (at - std::floor(at));
        const double lean = 15.0 * 3.14159265358979323846 / 180.0;
        engine.AddBarrier(x + place.x, y + place.y, x + 3.0 * std::sin(lean) + place.x,
                          y + 3.0 * std::cos(lean) + place.y, 0.0, nullptr, false, 0.3, 0.02, 0.5, 0.02, true);
    }
}

void Bench(int segments, int rocks, int locations = 0, bool fences = false, bool sampled = false, At at = {})
{
    SeedRandom(190274);
    CountingEngine engine;
    engine.SetMetricUnits();
    engine.SetMinimumVelocity(0.1);
    engine.SetSlidingVariant();
    engine.SetFrictionFromRt(false);
    engine.SetOptions(true, false, false, false, 9.144, 1000.0);
    // As the document gives a model: in its own frame, from its first vertex.
    engine.SetModelFrame(at.x, 300.0 + at.y);
    BuildSlope(engine, segments, nullptr, at);
    engine.ClearBarriers();
    if (fences)
        AddFences(engine, segments, at);
    AddLocations(engine, locations, at);
    engine.AnchorBarriersToSlope();
    CNormalVariable scatter(0.0, 0.05, -DBL_MAX, DBL_MAX);

    CNormalVariable vx(1.0, 0.5, -DBL_MAX, DBL_MAX), vy(0.0, 0.5, -DBL_MAX, DBL_MAX);
    CNormalVariable mass(500.0, 100.0, -DBL_MAX, DBL_MAX);
    // Warm-up: the first run prepares the model.
    engine.SetRockStart(5.0 + at.x, 310.0 + at.y, 1.0, 0.0, 500.0, 0.0);
    engine.Run();
    engine.flights = engine.slides = 0;

    int timeouts = 0;
    const long allocationsBefore = g_allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rocks; ++r)
    {
        if (sampled)
            BuildSlope(engine, segments, &scatter, at);
        engine.SetRockStart(5.0 + at.x, 310.0 + at.y, vx.Sample(), vy.Sample(), std::fabs(mass.Sample()) + 1.0, 0.0);
        if (engine.Run() == ENGINE_TIME_LIMIT)
            ++timeouts;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long allocations = g_allocations.load() - allocationsBefore;

    const long steps = engine.flights + engine.slides;
    std::printf("%3d segments, %4d locations%s%s: %8.0f rocks/s  %10.0f impacts/s  %6.1f steps/rock  %7.3f us/step"
                "  allocations during %d runs: %ld  time-outs: %d\n",
                segments, locations, fences ? (sampled ? ", 2 fences, sampled slope" : ", 2 fences") : "",
                at.x != 0.0 || at.y != 0.0 ? ", at map coordinates" : "", rocks / seconds, engine.flights / seconds,
                static_cast<double>(steps) / rocks, 1e6 * seconds / steps, rocks, allocations, timeouts);
}
} // namespace

int main(int argc, char** argv)
{
    // Optional arguments: the number of rocks, then a single segment count.
    const int rocks = argc > 1 ? std::atoi(argv[1]) : 20000;
    if (argc > 2)
        Bench(std::atoi(argv[2]), rocks);
    else
    {
        Bench(20, rocks);
        Bench(200, rocks);
        // The time a piece takes must not grow with the number of locations.
        Bench(20, rocks, 51);
        Bench(20, rocks, 1000);
        // Rocks that meet fences standing on the slope.
        Bench(20, rocks, 0, true);
        // The same with the slope sampled for every rock: the model is
        // prepared again for each, and still allocates nothing.
        Bench(20, rocks, 0, true, true);
        // The same two models at an easting of 600,000 and a northing of
        // 5,000,000: the engine works in the model's own frame.
        Bench(20, rocks, 0, true, false, {600000.0, 5000000.0});
        Bench(20, rocks, 0, true, true, {600000.0, 5000000.0});
    }
    return 0;
}
