// An engine that records every callback in order, for the engine tests.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/TalusimEngine.h"

// Each callback becomes one of these. Only the fields that the callback passes are filled; the
// rest keep their defaults. Flight events carry their duration in t. Sliding events carry none, so
// t stays 0, and a reader of a Sliding event must step along it by fraction rather than by time.
struct EngineEvent
{
    enum Kind { Flight, Location, Sliding, Barrier, End } kind;
    // For Flight and Sliding, (x0, y0) and (x1, y1) are the piece's two ends.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // Barrier/Location/End: (x0, y0) is the point
    double vx0 = 0, vy0 = 0, vx1 = 0, vy1 = 0;
    double g = 0, mass = 0, t = 0, omega = 0;
    // -1 means the callback passed no index or id; only Location and Barrier events set them.
    int index = -1, id = -1;
    CTalusimBarrier* entity = nullptr;
    void* context = nullptr;
};

// The engine runs unchanged; only its reporting callbacks are overridden, and each one appends to
// events in the order the engine calls it.
class RecordingEngine : public CTalusimEngine
{
public:
    std::vector<EngineEvent> events;

    // Returns copies of the matching events in their recorded order, or an empty vector when there
    // are none.
    std::vector<EngineEvent> Of(EngineEvent::Kind kind) const
    {
        std::vector<EngineEvent> out;
        for (const EngineEvent& e : events)
            if (e.kind == kind)
                out.push_back(e);
        return out;
    }
    // Builds the filtered copy just to take its size.
    int Count(EngineEvent::Kind kind) const { return static_cast<int>(Of(kind).size()); }

    // A slope of the given vertices, every segment of one material.
    void SetSlope(std::initializer_list<std::pair<double, double>> vertices, double Rn, double Rt,
                  double phi, double roughnessSd = 0.0)
    {
        // Called before any segment is added, so the slope is built from these vertices alone.
        ClearSlope();
        // One AddSlopeSegment per vertex, each with the same Rn, Rt, phi and roughnessSd. The
        // three zero arguments are likewise the same for every vertex.
        for (const auto& v : vertices)
            AddSlopeSegment(v.first, v.second, Rn, 0.0, Rt, 0.0, phi, 0.0, roughnessSd);
    }

    // Clearing first means events, Of and Count describe this throw only. The result is whatever
    // Run returns.
    int Throw(double x, double y, double vx, double vy, double mass = 1000.0, double omega = 0.0)
    {
        events.clear();
        SetRockStart(x, y, vx, vy, mass, omega);
        return Run();
    }

    // Open the protected steps to the tests.
    using CTalusimEngine::ComputeImpact;
    using CTalusimEngine::GetBarriers;
    using CTalusimEngine::GetRegion;
    using CTalusimEngine::GetVertices;
    using CTalusimEngine::PieceMeets;
    using CTalusimEngine::PrepareModel;
    using CTalusimEngine::ReportFlightCrossings;
    using CTalusimEngine::ReportPieceCrossings;

protected:
    void OnFlightSegment(void* c, double x0, double y0, double x1, double y1, double vx0, double vy0,
                         double g, double mass, double t) override
    {
        // Brace-initialising sets only kind; every other member takes its default initialiser.
        EngineEvent e{EngineEvent::Flight};
        e.context = c; e.x0 = x0; e.y0 = y0; e.x1 = x1; e.y1 = y1; e.vx0 = vx0; e.vy0 = vy0;
        e.g = g; e.mass = mass; e.t = t;
        events.push_back(e);
    }
    void OnLocationPassage(void* c, double x, double y, double vx, double vy, double mass, int index,
                           int id, double omega) override
    {
        EngineEvent e{EngineEvent::Location};
        e.context = c; e.x0 = x; e.y0 = y; e.vx0 = vx; e.vy0 = vy; e.mass = mass; e.index = index;
        e.id = id; e.omega = omega;
        events.push_back(e);
    }
    void OnSlidingSegment(void* c, double x0, double y0, double x1, double y1, double vx0, double vy0,
                          double vx1, double vy1, double g, double mass) override
    {
        EngineEvent e{EngineEvent::Sliding};
        e.context = c; e.x0 = x0; e.y0 = y0; e.x1 = x1; e.y1 = y1; e.vx0 = vx0; e.vy0 = vy0;
        e.vx1 = vx1; e.vy1 = vy1; e.g = g; e.mass = mass;
        events.push_back(e);
    }
    void OnBarrierImpact(void* c, double x, double y, double vx, double vy, double mass, int index,
                         CTalusimBarrier* entity, double omega) override
    {
        EngineEvent e{EngineEvent::Barrier};
        e.context = c; e.x0 = x; e.y0 = y; e.vx0 = vx; e.vy0 = vy; e.mass = mass; e.index = index;
        e.entity = entity; e.omega = omega;
        events.push_back(e);
    }
    void OnEndPoint(void* c, double x, double y) override
    {
        EngineEvent e{EngineEvent::End};
        e.context = c; e.x0 = x; e.y0 = y;
        events.push_back(e);
    }
};

// Magnitude of a velocity, e.g. (3, 4) gives 5.
inline double Speed(double vx, double vy)
{
    return std::sqrt(vx * vx + vy * vy);
}

// Opaque stand-ins for the model's barrier entities: only their addresses matter.
inline CTalusimBarrier* FakeEntity(int n)
{
    // n must be 0 to 15 to stay inside the array. Equal n give the same pointer on every call, and
    // different n give different pointers.
    static char storage[16];
    return reinterpret_cast<CTalusimBarrier*>(&storage[n]);
}

// The height at x of a slope given by its vertices, left to right.
inline double SlopeHeightAt(const std::vector<std::pair<double, double>>& slope, double x)
{
    // Finds the first vertex at or right of x and interpolates on the segment ending there. For
    // slope {(0,10),(10,0)} and x = 4 the result is 10 + (0 - 10) * 4 / 10 = 6. An x left of the
    // first vertex extends the first segment. An x beyond the last vertex gets the last height.
    for (size_t i = 1; i < slope.size(); ++i)
        if (x <= slope[i].first)
        {
            const auto [x0, y0] = slope[i - 1];
            const auto [x1, y1] = slope[i];
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
    return slope.back().second;
}
