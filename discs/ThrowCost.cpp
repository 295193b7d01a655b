// The cost of a Throw Discs run, estimated before it starts.
//
// A throw's time step follows the stiffest contact its case needs: the most
// energetic disc pressing the smallest in by a fifth of its radius, so the
// step goes as sqrt(smallest mass / largest energy). Each throw is taken
// with the discs the run will draw for it. Dependent throws carry every disc
// thrown before: the throw moves more discs, and a carried disc brings its
// own energy. A disc at rest on the slope brings little; one that has left
// the slope falls on in every later throw, ever faster, and its energy (and
// with it the stiffness) grows with the square of the time it has fallen.
// Where the discs go, over a pile behind a barrier and off the slope or not,
// is told by throwing them without the document.
#include "discs/ThrowCost.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <vector>
#include "dem/Disc.h"
#include "discs/DiscCaseWriter.h"
#include "discs/DiscStartPlacement.h"
#include "engine/Random.h"
#include "discs/RunCost.h"
#include "model/DocumentDependencies.h"

namespace {

// What a throw costs under Wine on the build machine, fitted to the
// processor time of the disc bench's runs (docs/disc-program.md): the
// loop's own upkeep per step, and per disc and step its forces and motion
// with the rock path and frames the document keeps for it, each analysis
// location and each barrier or collector it is checked against, and each
// contact the disc program keeps listed; per throw the case written and
// read and the lists built, and per disc carried its lines in the case.
constexpr double kSecondsPerStep = 0.16e-6;
constexpr double kSecondsPerDiscStep = 0.17e-6;
constexpr double kSecondsPerDiscLocation = 1.3e-9;
constexpr double kSecondsPerDiscLine = 30e-9;
constexpr double kSecondsPerContact = 45e-9;
constexpr double kSecondsPerThrow = 1e-3;
constexpr double kSecondsPerCarriedDisc = 20e-6;
// A disc on the slope keeps about two contacts listed (the ground and a
// neighbour within the contact tolerance); one that has left keeps none.
constexpr double kContactsPerDiscOnSlope = 2.0;
// The probe of the dependent throws stops at this many ball and wall steps
// (a second or two).
constexpr double kProbeBodySteps = 3e7;
// The largest count the disc program's loop counts to.
constexpr double kCountable = 9e18;

// The console of the probe goes nowhere.
class NullBuffer : public std::streambuf
{
protected:
    int overflow(int c) override { return c; }
};

// The disc program on the first throw's case, quiet, for the estimate alone.
struct Probe {
    NullBuffer nothing;
    std::ostream quiet{&nothing};
    std::istringstream noAnswers;
    CDisc disc;
    bool Read(const std::string& folder)
    {
        disc.m_context.folder = folder;
        disc.m_context.interactive = 0;
        disc.m_context.in = &noAnswers;
        disc.m_context.out = &quiet;
        return disc.ReadCase(CDiscCaseWriter::kCaseName);
    }
};

struct Slope {
    double left = 0, right = 0, lowest = 0;
};

Slope SlopeExtent(CTalusimDoc& doc)
{
    Slope s;
    CTalusimSlope* slope = doc.GetSlope();
    s.left = s.lowest = HUGE_VAL;
    s.right = -HUGE_VAL;
    for (int i = 0; slope && i < slope->GetVertexCount(); ++i) {
        const CPolyVertex v = slope->GetVertex(i);
        s.left = std::min(s.left, v.x);
        s.right = std::max(s.right, v.x);
        s.lowest = std::min(s.lowest, v.y);
    }
    return s;
}

// One throw's draws, as the run will draw them.
struct Draw {
    std::vector<double> masses;
    std::vector<CVector2D> velocities;
};

// The draws of every throw of the run, looked at ahead: the program's one
// random sequence is put back where it stood, so the run draws the very
// same discs and No leaves the document as it was. Fewer than `rocks` when
// a mass gives no positive sample (the run stops at that throw).
std::vector<Draw> DrawsAhead(const std::vector<CTalusimRaker*>& seeders, int rocks)
{
    const unsigned int state = RandomState();
    std::vector<Draw> draws(static_cast<size_t>(rocks));
    for (size_t k = 0; k < draws.size(); ++k)
        if (!CDiscCaseWriter::DrawThrow(seeders, draws[k].masses, draws[k].velocities)) {
            draws.resize(k);
            break;
        }
    SeedRandom(state);
    return draws;
}

CDiscWalls WallsOf(CTalusimDoc& doc)
{
    CDiscWalls walls;
    CTalusimSlope* slope = doc.GetSlope();
    const int n = slope ? slope->GetVertexCount() : 0;
    for (int i = 0; i < n; ++i) {
        const CPolyVertex v = slope->GetVertex(i);
        walls.slope.emplace_back(v.x, v.y);
    }
    walls.airOnLeft = n < 2 || slope->GetVertex(0).x <= slope->GetVertex(n - 1).x;
    for (CTalusimBarrier* b : doc.GetPlacedLines(GROUP_BARRIER))
        walls.barriers.emplace_back(b->GetStartPoint(), b->GetEndPoint());
    return walls;
}

// A disc that left the slope in the probe: from then on it falls.
struct Leaver {
    double at = 0.0;   // the run's time it was found off the slope
    double mass = 0.0, r = 0.0, y = 0.0, vx = 0.0, vy = 0.0;
    // Its energy at the run's time t, as a throw starting then counts it.
    double Energy(double t, double lowest, double gravity) const
    {
        const double after = std::max(0.0, t - at);
        return CDiscCaseWriter::SizingEnergy(mass, r, y + (vy - 0.5 * gravity * after) * after, vx,
                                             vy - gravity * after, lowest, gravity);
    }
};

// What the dependent probe saw: the throws it followed through, the
// largest energy of the discs carried into each of them that stayed on the
// slope, and every disc that left.
struct DependentProbe {
    int throws = 0;
    std::vector<double> carried;   // per throw followed: the staying discs' largest energy at its start
    std::vector<Leaver> leavers;
    std::vector<int> leftOf;       // per throw followed: how many of its own discs left, so far as seen
};

// Dependent throws run on without the document: each throw's drawn discs
// join those still on the slope, the contacts are sized for them as the
// case writer sizes them, and a disc that leaves the slope is noted and
// taken out (it only falls from then on, and here it would cost steps for
// nothing). This is where a pile forms behind a barrier and a later disc
// rolls over it: the first throw alone never shows it. Within a budget of
// ball and wall steps; what lies past it is carried on from what was seen.
DependentProbe ProbeDependentThrows(CDisc& disc, const std::vector<Draw>& draws, const std::vector<CVector2D>& points,
                                    const CDiscWalls& walls, const Slope& slope,
                                    const CDiscUnits& units, double endTime, double budget)
{
    DependentProbe seen;
    disc::Model& model = disc.Model();
    const size_t seeders = points.size();
    // The case's contacts as written for the first throw's means: rescaled
    // for each throw's discs, the damping kept in the same ratio.
    const disc::ContactProps ballBall = model.ballBall;
    const std::vector<disc::ContactProps> rigid = model.rigid;
    const double written = ballBall.kn;
    std::vector<int> born;   // the throw of each ball, 1 .. nb
    born.push_back(-1);
    double spent = 0.0;
    for (size_t k = 0; k < draws.size(); ++k) {
        // The throw's new discs, clear of the walls and of the discs on board.
        std::vector<CPlacedDisc> placed;
        for (int i = 1; i <= model.Nb(); ++i)
            placed.push_back(CPlacedDisc{CVector2D(model.balls[i].X(), model.balls[i].Y()), model.balls[i].r});
        double carried = 0.0;
        for (int i = 1; i <= model.Nb(); ++i) {
            const disc::Ball& b = model.balls[i];
            carried = std::max(carried, CDiscCaseWriter::SizingEnergy(b.mass, b.r, b.Y(), b.vx, b.vy, slope.lowest,
                                                                      units.gravity));
        }
        if (k == 0) {
            // The first throw's discs as drawn, in place of the means'.
            model.balls.resize(1);
            placed.clear();
            carried = 0.0;
        }
        for (size_t i = 0; i < seeders; ++i) {
            disc::Ball b;
            b.mass = draws[k].masses[i];
            b.r = CDiscCaseWriter::RadiusOfMass(b.mass, units);
            b.inertia = CDiscCaseWriter::InertiaOf(b.mass, b.r);
            CVector2D centre;
            if (!PlaceDiscClear(walls, placed, points[i], b.r, centre))
                return seen;   // the run fails here too
            placed.push_back(CPlacedDisc{centre, b.r});
            b.x = centre.x;
            b.y = centre.y;
            b.vx = draws[k].velocities[i].x;
            b.vy = draws[k].velocities[i].y;
            model.balls.push_back(b);
            born.push_back(static_cast<int>(k));
        }
        double energy = 0.0, smallest = HUGE_VAL;
        for (int i = 1; i <= model.Nb(); ++i) {
            const disc::Ball& b = model.balls[i];
            energy = std::max(energy, CDiscCaseWriter::SizingEnergy(b.mass, b.r, b.Y(), b.vx, b.vy, slope.lowest,
                                                                    units.gravity));
            smallest = std::min(smallest, b.r);
        }
        const double kn = 2.0 * energy / ((0.2 * smallest) * (0.2 * smallest));
        if (!(kn > 0.0) || !std::isfinite(kn))
            return seen;
        const double scale = kn / written;
        auto rescale = [scale](disc::ContactProps p) {
            p.kn *= scale;
            p.ks *= scale;
            p.cn /= std::sqrt(scale);
            p.cs /= std::sqrt(scale);
            return p;
        };
        model.ballBall = rescale(ballBall);
        for (size_t w = 0; w < rigid.size(); ++w)
            model.rigid[w] = rescale(rigid[w]);
        const double dt = disc.EstimateTimeStep(false) / disc.m_context.timeStepDivisor;
        if (!(dt > 0.0))
            return seen;
        seen.carried.push_back(carried);
        seen.leftOf.push_back(0);
        // The whole throw in one analysis, as the run makes it: the contacts
        // start afresh only where a throw starts (their stored shear holds a
        // pile as it is), and a disc that leaves the slope is seen at the
        // throw's end, in the state the next throw carries it in.
        const double end = endTime * static_cast<double>(k + 1);
        spent += (model.Nb() + model.Nw()) * endTime / dt;
        if (spent > budget || !disc.Analyse(dt, end))
            return seen;
        for (int i = model.Nb(); i >= 1; --i) {
            const disc::Ball& b = model.balls[i];
            if (b.X() < slope.left || b.X() > slope.right || b.Y() < slope.lowest) {
                seen.leavers.push_back(Leaver{end, b.mass, b.r, b.Y(), b.vx, b.vy});
                ++seen.leftOf[static_cast<size_t>(born[static_cast<size_t>(i)])];
                model.balls.erase(model.balls.begin() + i);
                born.erase(born.begin() + i);
            }
        }
        seen.throws = static_cast<int>(k) + 1;
    }
    return seen;
}

// The cost of one throw's steps.
double ThrowSeconds(double steps, int discs, double onSlope, int locations, int lines)
{
    const double perStep = kSecondsPerStep
                           + discs * (kSecondsPerDiscStep + locations * kSecondsPerDiscLocation
                                      + lines * kSecondsPerDiscLine)
                           + onSlope * kContactsPerDiscOnSlope * kSecondsPerContact;
    return steps * perStep + kSecondsPerThrow + discs * kSecondsPerCarriedDisc;
}

double StepsOf(double endTime, double dt)
{
    const long long n = CDisc::StepCount(0.0, endTime, dt);
    return n >= 0 ? static_cast<double>(n) : endTime / dt;
}

std::string Text(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The seeder whose disc is the most energetic at the means, and the
// lightest, counted from 0 in the seeders' order; -1 when there are none.
struct KeySeeders {
    int energetic = -1, lightest = -1;
    double most = 0.0, least = HUGE_VAL;   // their mean masses
    bool bySpeed = false;                  // the energetic disc's energy is mostly its speed
};

KeySeeders FindKeySeeders(CTalusimDoc& doc)
{
    KeySeeders key;
    const auto seeders = doc.GetPlacedSeeders(ID_ANY_GROUP);
    const CDiscUnits units = CDiscUnits::Of(doc.IsMetric());
    const double lowest = SlopeExtent(doc).lowest;
    double energy = -1.0;
    for (size_t i = 0; i < seeders.size(); ++i) {
        double m = 0, sd = 0, vx = 0, vy = 0, vxSd = 0, vySd = 0;
        seeders[i]->GetMass(m, sd);
        seeders[i]->GetVelocity(vx, vy, vxSd, vySd);
        const double r = CDiscCaseWriter::RadiusOfMass(m, units);
        const CPolyVertex p = seeders[i]->GetVertex(0);
        const double e = CDiscCaseWriter::SizingEnergy(m, r, p.y, vx, vy, lowest, units.gravity);
        if (e > energy) {
            energy = e;
            key.energetic = static_cast<int>(i);
            key.most = m;
            key.bySpeed = 0.5 * (vx * vx + vy * vy) > units.gravity * std::max(p.y - lowest, r);
        }
        if (m < key.least) {
            key.least = m;
            key.lightest = static_cast<int>(i);
        }
    }
    return key;
}

// What makes the steps many, and what the user can change.
std::string Reasons(CTalusimDoc& doc, bool dependent, int leavers)
{
    const KeySeeders key = FindKeySeeders(doc);
    if (key.energetic < 0)
        return {};
    const auto seeders = doc.GetPlacedSeeders(ID_ANY_GROUP);
    const std::string energetic = CDiscCaseWriter::SeederName(*seeders[static_cast<size_t>(key.energetic)]);
    std::string text;
    if (key.bySpeed) {
        double vx = 0, vy = 0, vxSd = 0, vySd = 0;
        seeders[static_cast<size_t>(key.energetic)]->GetVelocity(vx, vy, vxSd, vySd);
        text += "\nThe seeder " + energetic + " throws its disc at " + Text(std::hypot(vx, vy))
                + (doc.IsMetric() ? " m/s" : " ft/s") + ", and every contact is made stiff enough to stop it: a lower speed takes fewer steps.";
    }
    // The time step is short for a light disc among contacts made stiff
    // enough for the most energetic one.
    if (key.lightest >= 0 && key.most > 10.0 * key.least) {
        text += "\nThe steps are short because the disc of the seeder "
                + CDiscCaseWriter::SeederName(*seeders[static_cast<size_t>(key.lightest)])
                + " is much lighter than the others: seeders closer in mass take fewer steps.";
    }
    if (dependent && leavers > 0) {
        text += "\nDependent discs carry every disc thrown before, and a disc that has left the slope falls on in "
                "every later throw, ever faster: the steps grow shorter with its speed. Independent discs, fewer "
                "rocks or a shorter time to finish take fewer steps.";
    } else if (dependent) {
        text += "\nDependent discs carry every disc thrown before, so the later rocks take longer.";
    }
    return text;
}

}  // namespace

bool CThrowCost::Countable() const
{
    return mostSteps < kCountable && std::isfinite(totalSteps);
}

bool EstimateThrowCost(CTalusimDoc& doc, const std::string& folder, CThrowCost& cost)
{
    cost = CThrowCost{};
    const CDiscParameters& block = doc.GetDiscParameters();
    const double endTime = block.GetEndTime();
    const int rocks = doc.GetRockCount();
    if (!(endTime > 0.0) || rocks < 1)
        return false;
    CDiscCaseWriter writer(doc, CDiscCaseLimits{disc::kMaxWalls, disc::kMaxBalls});
    CDiscCase written;
    if (!writer.WriteMeans(folder, written))
        return false;
    Probe probe;
    if (!probe.Read(folder))
        return false;
    const double dt = probe.disc.EstimateTimeStep(false) / probe.disc.m_context.timeStepDivisor;
    if (!(dt > 0.0))
        return false;
    const auto seederList = doc.GetPlacedSeeders(ID_ANY_GROUP);
    const int seeders = written.balls;
    if (seeders != static_cast<int>(seederList.size()) || probe.disc.Model().Nb() != seeders)
        return false;
    const CDiscUnits units = CDiscUnits::Of(doc.IsMetric());
    const Slope slope = SlopeExtent(doc);

    // The means' case, whose step the disc program sized: every throw's
    // step follows from it as sqrt(lightest mass / stiffness), the
    // stiffness being the most energetic disc's energy over the smallest
    // disc's radius squared.
    double meanEnergy = 0.0, meanLightest = HUGE_VAL;
    std::vector<CVector2D> points;   // where each seeder's disc starts
    for (int i = 1; i <= seeders; ++i) {
        const disc::Ball& b = probe.disc.Model().balls[i];
        meanEnergy = std::max(meanEnergy, CDiscCaseWriter::SizingEnergy(b.mass, b.r, b.Y(), b.vx, b.vy, slope.lowest,
                                                                        units.gravity));
        meanLightest = std::min(meanLightest, b.mass);
        const CPolyVertex p = seederList[static_cast<size_t>(i - 1)]->GetVertex(0);
        points.emplace_back(p.x, p.y);
    }
    const double meanSmallest = CDiscCaseWriter::RadiusOfMass(meanLightest, units);
    if (!(meanEnergy > 0.0))
        return false;
    auto stepFor = [&](double lightest, double energy) {
        return dt * std::sqrt(lightest / meanLightest) * (CDiscCaseWriter::RadiusOfMass(lightest, units) / meanSmallest)
               * std::sqrt(meanEnergy / energy);
    };

    // Every throw's discs, as the run will draw them.
    const std::vector<Draw> draws = DrawsAhead(seederList, rocks);
    if (draws.empty())
        return false;
    const int locations = std::max(0, doc.GetLocationCount());
    const int lines = static_cast<int>(doc.GetPlacedLines(ID_ANY_GROUP).size());
    cost.rocks = rocks;
    cost.seeders = seeders;
    cost.dependent = !block.IsIndependent() && rocks > 1;
    cost.meanStep = dt;
    cost.meanSteps = StepsOf(endTime, dt);
    auto add = [&](double step, int discs, double onSlope) {
        // A disc too fast for its energy to be held leaves no step at all.
        const double steps = step > 0.0 ? StepsOf(endTime, step) : HUGE_VAL;
        if (cost.totalSteps == 0.0) {
            cost.firstStep = step;
            cost.firstSteps = steps;
        }
        cost.lastStep = step;
        cost.lastSteps = steps;
        cost.lastDiscs = discs;
        if (steps > cost.mostSteps) {
            cost.mostSteps = steps;
            cost.shortestStep = step;
        }
        cost.totalSteps += steps;
        cost.seconds += ThrowSeconds(steps, discs, onSlope, locations, lines);
        return steps < kCountable;
    };

    if (!cost.dependent) {
        // Each throw alone: its own discs, where the means' start.
        for (const Draw& d : draws) {
            double energy = 0.0, lightest = HUGE_VAL;
            for (int i = 0; i < seeders; ++i) {
                const double m = d.masses[static_cast<size_t>(i)];
                const CVector2D v = d.velocities[static_cast<size_t>(i)];
                const double r = CDiscCaseWriter::RadiusOfMass(m, units);
                const double y = probe.disc.Model().balls[i + 1].Y();
                energy = std::max(energy, CDiscCaseWriter::SizingEnergy(m, r, y, v.x, v.y, slope.lowest, units.gravity));
                lightest = std::min(lightest, m);
            }
            if (!add(stepFor(lightest, energy), seeders, seeders))
                break;
        }
        return true;
    }

    // Dependent throws carry every disc thrown before. A disc at rest on
    // the slope brings little energy; one that has left the slope falls on
    // in every later throw, ever faster, and sizes every later throw's
    // contacts. Where the discs go is what the probe follows.
    const DependentProbe seen = ProbeDependentThrows(probe.disc, draws, points, WallsOf(doc), slope, units,
                                                     endTime, kProbeBodySteps);
    std::vector<Leaver> leavers = seen.leavers;
    // Past what the probe followed, the discs leave as they did in the
    // throws it saw since the first that lost one: the same share, as long
    // after their throw, in the state the last of them left in.
    int firstLosing = -1, lost = 0;
    for (int k = 0; k < seen.throws; ++k)
        if (seen.leftOf[static_cast<size_t>(k)] > 0) {
            firstLosing = firstLosing < 0 ? k : firstLosing;
            lost += seen.leftOf[static_cast<size_t>(k)];
        }
    if (firstLosing >= 0 && seen.throws < static_cast<int>(draws.size()) && !leavers.empty()) {
        const double share = static_cast<double>(lost) / (seeders * (seen.throws - firstLosing));
        const Leaver last = leavers.back();
        const double delay = last.at - endTime * std::floor(last.at / endTime - 1e-9);
        double due = 0.0;
        for (size_t k = static_cast<size_t>(seen.throws); k < draws.size(); ++k) {
            due += share * seeders;
            for (; due >= 1.0; due -= 1.0) {
                Leaver l = last;
                l.at = endTime * static_cast<double>(k) + delay;
                leavers.push_back(l);
            }
        }
    }
    cost.leavers = static_cast<int>(leavers.size());
    double lightest = HUGE_VAL, carried = 0.0;
    for (size_t k = 0; k < draws.size(); ++k) {
        const double start = endTime * static_cast<double>(k);
        double energy = 0.0;
        for (int i = 0; i < seeders; ++i) {
            const double m = draws[k].masses[static_cast<size_t>(i)];
            const CVector2D v = draws[k].velocities[static_cast<size_t>(i)];
            const double r = CDiscCaseWriter::RadiusOfMass(m, units);
            energy = std::max(energy, CDiscCaseWriter::SizingEnergy(m, r, points[static_cast<size_t>(i)].y, v.x, v.y,
                                                                    slope.lowest, units.gravity));
            lightest = std::min(lightest, m);
        }
        if (k < seen.carried.size())
            carried = seen.carried[k];   // past the probe, the discs at rest as they were last seen
        energy = std::max(energy, carried);
        int gone = 0;
        for (const Leaver& l : leavers)
            if (l.at <= start) {
                energy = std::max(energy, l.Energy(start, slope.lowest, units.gravity));
                ++gone;
            }
        const int onBoard = seeders * static_cast<int>(k + 1);
        if (!add(stepFor(lightest, energy), onBoard, std::max(0, onBoard - gone)))
            break;
    }
    return true;
}

std::string ThrowCostQuestion(CTalusimDoc& doc, const CThrowCost& cost)
{
    const std::string finish = Text(doc.GetDiscParameters().GetEndTime());
    const std::string rocks = std::to_string(cost.rocks) + (cost.rocks == 1 ? " rock" : " rocks");
    std::string text = "Throwing the discs will take " + AboutDuration(cost.seconds) + ": ";
    if (cost.dependent && cost.rocks > 1) {
        text += AboutCount(cost.firstSteps) + " time steps of " + Text(cost.firstStep) + " s for the first of the "
                + rocks + ", and for the last, which carries the " + GroupedCount(cost.lastDiscs - cost.seeders)
                + " discs thrown before it, " + AboutCount(cost.lastSteps) + " of " + Text(cost.lastStep) + " s ("
                + finish + " s to finish each), " + AboutCount(cost.totalSteps) + " in all.";
    } else if (cost.mostSteps > 1.05 * cost.meanSteps) {
        // Drawn from the seeders' spread, the throws differ: a faster or
        // heavier disc makes its throw's contacts stiffer.
        text += AboutCount(cost.totalSteps) + " time steps in all for the " + rocks + " (" + finish
                + " s to finish each): " + AboutCount(cost.meanSteps) + " of " + Text(cost.meanStep)
                + " s for discs of the seeders' mean masses and speeds, and up to " + AboutCount(cost.mostSteps)
                + " of " + Text(cost.shortestStep) + " s for the discs drawn faster or heavier: smaller standard "
                "deviations of the seeders' speeds and masses take fewer steps.";
    } else {
        text += AboutCount(cost.firstSteps) + " time steps of " + Text(cost.firstStep) + " s for each of the " + rocks
                + " (" + finish + " s to finish), " + AboutCount(cost.totalSteps) + " in all.";
    }
    return text + Reasons(doc, cost.dependent && cost.rocks > 1, cost.leavers);
}

std::string ThrowCountRefusal(CTalusimDoc& doc, const CThrowCost& cost)
{
    const bool first = !(cost.meanSteps < kCountable);
    const double steps = first ? cost.meanSteps : cost.mostSteps;
    const double step = first ? cost.meanStep : cost.shortestStep;
    const char* which = first ? "Each throw" : cost.dependent ? "The later throws"
                                                               : "A throw of discs drawn faster or heavier than the means";
    std::string text = std::string(which) + " would take "
                       + (std::isfinite(steps) ? AboutCount(steps) + " time steps of " + Text(step) + " s ("
                                                     + Text(doc.GetDiscParameters().GetEndTime()) + " s to finish)"
                                               : std::string("more time steps than anyone can count"))
                       + ": more than the disc program can count.";
    // When every throw is too long, the discs carried are not what makes it
    // so; where the means' throw is not, the draws are.
    if (!first && !cost.dependent)
        return text + ThrowCountAdvice(doc);
    return text + Reasons(doc, !first && cost.dependent, cost.leavers);
}

std::string ThrowCountAdvice(CTalusimDoc& doc)
{
    return "\nA disc drawn far from its seeder's means (much faster or heavier) made the contacts that stiff: "
           "smaller standard deviations of the seeders' speeds and masses take fewer steps."
           + Reasons(doc, false, 0);
}
