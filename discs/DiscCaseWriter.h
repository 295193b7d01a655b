// Writes the case of a disc run from the document: the slope's segments and
// the barriers become walls, the seeders become balls (with the discs left by
// the previous throw when discs depend on each other), and the contact
// properties follow from the most energetic disc of the case and from each
// segment's material. Every number is in the document's units.
#pragma once

#include <algorithm>
#include <string>
#include <vector>
#include "discs/DiscStartPlacement.h"

class CTalusimDoc;

// The disc program's constants in a document's units: metres, kilograms and
// seconds, or feet, pounds and seconds. Gravity is Compute's for feet (32
// ft/s^2); the disc program's own 9.81 m/s^2 for metres.
struct CDiscUnits {
    double gravity = 9.81;
    double density = 2700.0;   // of the rock a disc is made of
    double perMetre = 1.0;     // lengths: a metre in the document's unit
    static CDiscUnits Of(bool metric);
};

struct CDiscCaseLimits {
    int maxWalls = 1000;
    int maxBalls = 10000;
};

// What a throw needs to know of the written case.
struct CDiscCase {
    std::vector<double> seederRadii;   // the disc radius of each seeder, in database order
    int walls = 0;
    int balls = 0;
};

class CDiscCaseWriter
{
public:
    static constexpr const char* kCaseName = "wr";
    static constexpr const char* kBallName = "wr.dsc";

    explicit CDiscCaseWriter(CTalusimDoc& doc, CDiscCaseLimits limits = {}) : m_doc(doc), m_limits(limits) {}

    // Writes "wr" and "wr.dsc" into the folder. False with a message for the
    // user when the document can't make a sound case or a file can't be
    // written; nothing the document holds is changed.
    bool Write(const std::string& folder, CDiscCase& written);
    // The first throw's case with every seeder's mean mass and mean speed,
    // drawing no sample (the run's random numbers stay as they are): what
    // the run's cost is estimated from before it starts.
    bool WriteMeans(const std::string& folder, CDiscCase& written);
    // Whether a run of `throws` throws can be written at all, decided from
    // the document alone (no sample is drawn, nothing is changed), so that a
    // run that can't be made is refused before any result is thrown away.
    bool Check(int throws);
    const std::string& Error() const { return m_error; }
    // Where the case's coordinates are measured from: the disc program works
    // on small numbers about this point, and whoever reads its results adds
    // it back. (0, 0) unless set.
    void SetOrigin(CVector2D origin) { m_origin = origin; }
    // The origin for a document's slope: its first vertex, to the nearest
    // thousand units, so a slope surveyed in map coordinates is thrown as it
    // would be at the origin and one drawn there keeps the origin.
    static CVector2D OriginOf(const class CTalusimSlope& slope);

    // The radius of a rock disc of mass m (a sphere of the rock's density).
    static double RadiusOfMass(double m, const CDiscUnits& units = CDiscUnits());
    // The moment of inertia the case gives a disc of mass m and radius r.
    static double InertiaOf(double m, double r) { return 0.15 * m * r * r; }
    // A disc's energy as the contacts are sized for it: its motion and its
    // fall from height y to the slope's lowest point, at least its weight
    // over its own radius (a disc at rest at the bottom still presses).
    static double SizingEnergy(double mass, double r, double y, double vx, double vy, double lowest, double gravity)
    {
        return mass * (gravity * std::max(y - lowest, r) + 0.5 * (vx * vx + vy * vy));
    }
    // A positive normal sample of a seeder's mass; 0 when none comes in many draws.
    static double PositiveMass(const class CTalusimRaker& seeder);
    // One throw's draws, in the order every throw draws them: each seeder's
    // mass, then each seeder's speed. False (the rest undrawn) when a mass
    // gives no positive sample.
    static bool DrawThrow(const std::vector<class CTalusimRaker*>& seeders, std::vector<double>& masses,
                          std::vector<CVector2D>& velocities);
    // A seeder as a message names it: by its name in quotes, or "at (x, y)"
    // with its point as the slope view shows it.
    static std::string SeederName(const class CTalusimRaker& seeder);

private:
    // What every case is made from: the slope (at least one segment), its
    // lowest height, the seeders (at least one) and the barriers.
    struct Model {
        class CTalusimSlope* slope = nullptr;
        int segments = 0;
        double lowest = 0;
        std::vector<class CTalusimRaker*> seeders;
        std::vector<class CTalusimBarrier*> barriers;
        CDiscWalls walls;   // what a disc must start clear of
    };
    bool GatherModel(Model& model);
    bool WriteCase(const std::string& folder, CDiscCase& written, bool means);
    bool Fail(const std::string& message);
    bool CheckCounts(int walls, long long balls);
    // Where the disc of radius r of seeder `index` starts, clear of the walls
    // and of the discs placed so far (the first `carried` of them carried
    // from the throw before, then the seeders' in order), which it joins;
    // false (with a message naming the seeder, and the other seeder whose
    // disc left it no room) when it has no room.
    bool StartOf(const Model& model, size_t index, double r, std::vector<CPlacedDisc>& placed, size_t carried,
                 CVector2D& centre);

    CTalusimDoc& m_doc;
    CDiscCaseLimits m_limits;
    std::string m_error;
    CVector2D m_origin{0.0, 0.0};
};
