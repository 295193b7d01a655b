// The cost of a Throw Discs run, estimated before it starts.
//
// A throw's time step follows the stiffest contact its case needs: the most
// energetic disc pressing the smallest in by a fifth of its radius, so the
// step goes as sqrt(smallest mass / largest energy). Independent throws are
// all like the first. Dependent throws carry every disc thrown before: the
// throw moves more discs, and a carried disc brings its own energy. A disc
// at rest on the slope brings little; one that has left the slope falls on
// in every later throw, ever faster, and its energy (and with it the
// stiffness) grows with the square of the time it has fallen: the cliff
// example's discs roll off the slope's foot, so at the 50th rock the step is
// about fifty times shorter than the first rock's. Whether the discs come to
// rest or leave is told by running the first throw on alone for a while.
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
// The probe of the first throw stops at this many ball and wall steps (a few
// tenths of a second), or when every disc is at rest or off the slope.
constexpr double kProbeBodySteps = 5e6;
// The probe looks at its discs four times a throw.
constexpr int kProbeLooksPerThrow = 4;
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

// The standard normal distribution and its inverse.
double NormalCdf(double z)
{
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

double NormalQuantile(double p)
{
    double lo = -40.0, hi = 40.0;
    for (int i = 0; i < 80; ++i) {
        const double mid = 0.5 * (lo + hi);
        (NormalCdf(mid) < p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The mass below which a share p of a seeder's discs fall: its normal
// distribution drawn again until positive, as the case writer draws it.
double MassQuantile(double mean, double sd, double p)
{
    if (!(sd > 0.0))
        return mean;
    const double nonPositive = NormalCdf(-mean / sd);
    const double m = mean + sd * NormalQuantile(nonPositive + p * (1.0 - nonPositive));
    return std::max(m, mean * 1e-6);
}

// A mass `offset` standard deviations off the mean, held positive.
double MassOff(double mean, double sd, double offset)
{
    return std::max(mean + offset * sd, mean * 1e-3);
}

// The lightest disc a throw holds when it carries `draws` discs of each
// seeder: about the lightest of that many draws, whose time step goes as
// its mass to the 5/6 (the root of its mass over the stiffness, which grows
// as its radius shrinks).
double LightestMass(const std::vector<std::pair<double, double>>& masses, int draws)
{
    double least = HUGE_VAL;
    for (const auto& [mean, sd] : masses)
        least = std::min(least, MassQuantile(mean, sd, 1.0 / (draws + 1.0)));
    return least;
}

// What a probe saw of one disc of the first throw.
struct ProbeDisc {
    double mass = 0, r = 0;
    std::vector<double> energy;   // at each look, a quarter throw apart, from the throw's start
    bool left = false;            // off the slope: it falls on from the last look
    double leftAt = HUGE_VAL;     // the time of the first look that found it off the slope
    double y = 0, vx = 0, vy = 0; // at the last look
    // Its energy `t` seconds after its throw began, as a later throw counts
    // it: as seen, and past the probe's end falling on if it has left.
    double Energy(double t, double lookSeconds, double lowest, double gravity) const
    {
        const double k = std::floor(t / lookSeconds + 1e-9);
        if (k < static_cast<double>(energy.size()))
            return energy[static_cast<size_t>(std::max(0.0, k))];
        if (!left)
            return energy.back();   // at rest, or still on the slope, where it gains nothing
        const double after = t - lookSeconds * static_cast<double>(energy.size() - 1);
        const double fallVy = vy - gravity * after;
        const double fallY = y + (vy - 0.5 * gravity * after) * after;
        return CDiscCaseWriter::SizingEnergy(mass, r, fallY, vx, fallVy, lowest, gravity);
    }
};

// A throw's discs a standard deviation off their seeders' means: the probes
// run the means and four such variants, since whether a disc leaves the
// slope may turn on a little more speed or size.
struct Variant {
    double mass = 0.0, speed = 0.0;   // standard deviations off the mean
};
constexpr Variant kVariants[] = {{0, 0}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};

// The first throw's discs run on alone past their own throw, for as long as
// the run's later throws carry them (within the probe's budget): where each
// comes to be, and its energy as the later throws would count it.
std::vector<ProbeDisc> ProbeFirstThrow(CDisc& probe, double dt, double endTime, int rocks, CTalusimDoc& doc,
                                       const Slope& slope, double gravity)
{
    disc::Model& model = probe.Model();
    const int balls = model.Nb();
    std::vector<ProbeDisc> discs(static_cast<size_t>(balls));
    const double look = endTime / kProbeLooksPerThrow;
    auto lookAt = [&](double t) {
        bool allDone = true;
        for (int i = 1; i <= balls; ++i) {
            const disc::Ball& b = model.balls[i];
            ProbeDisc& d = discs[static_cast<size_t>(i - 1)];
            d.mass = b.mass;
            d.r = b.r;
            d.energy.push_back(CDiscCaseWriter::SizingEnergy(b.mass, b.r, b.Y(), b.vx, b.vy, slope.lowest, gravity));
            d.y = b.Y();
            d.vx = b.vx;
            d.vy = b.vy;
            if (!d.left && (b.X() < slope.left || b.X() > slope.right || b.Y() < slope.lowest)) {
                d.left = true;
                d.leftAt = t;
            }
            const bool resting = std::hypot(b.vx, b.vy) < doc.GetMinimumVelocity()
                                 && std::hypot(b.ax, b.ay) < gravity / 2;
            allDone = allDone && (d.left || resting);
        }
        return allDone;
    };
    lookAt(0.0);
    // The last throw carries the first one's discs from (rocks - 1) throws on.
    const double horizon = endTime * (rocks - 1);
    const double budget = kProbeBodySteps / (balls + model.Nw()) * dt;
    const int looks = static_cast<int>(std::min(horizon, budget) / look);
    for (int k = 1; k <= looks; ++k) {
        const double t = look * k;
        if (!probe.Analyse(dt, t))
            break;
        if (lookAt(t) && t >= endTime)
            break;
    }
    return discs;
}

// What becomes of a seeder's discs, from the probes: how they stay (the
// means' disc, or the first variant's that did not leave), and, when some
// variant left the slope, the share of the variants that did and the one
// that left first.
struct SeederFate {
    ProbeDisc stays, leaves;
    double share = 0.0;
};

// Runs the probes of the first throw's case (already written into the
// run's folder) for every variant its seeders' spreads make distinct.
std::vector<SeederFate> ProbeFates(const std::string& folder, double dt, double endTime, int rocks,
                                   CTalusimDoc& doc, const Slope& slope, const CDiscUnits& units)
{
    const auto seeders = doc.GetPlacedSeeders(ID_ANY_GROUP);
    bool spread = false;
    for (const CTalusimRaker* s : seeders) {
        double m = 0, msd = 0, vx = 0, vy = 0, vxSd = 0, vySd = 0;
        s->GetMass(m, msd);
        s->GetVelocity(vx, vy, vxSd, vySd);
        spread = spread || msd > 0.0 || vxSd > 0.0 || vySd > 0.0;
    }
    std::vector<SeederFate> fates(seeders.size());
    std::vector<int> leaving(seeders.size(), 0), staying(seeders.size(), 0);
    const size_t variants = spread ? std::size(kVariants) : 1;
    for (size_t v = 0; v < variants; ++v) {
        Probe probe;
        if (!probe.Read(folder) || probe.disc.Model().Nb() != static_cast<int>(seeders.size()))
            break;
        for (size_t i = 0; i < seeders.size(); ++i) {
            double m = 0, msd = 0, vx = 0, vy = 0, vxSd = 0, vySd = 0;
            seeders[i]->GetMass(m, msd);
            seeders[i]->GetVelocity(vx, vy, vxSd, vySd);
            disc::Ball& b = probe.disc.Model().balls[static_cast<int>(i) + 1];
            const double mass = MassOff(m, msd, kVariants[v].mass);
            b.mass = mass;
            b.r = CDiscCaseWriter::RadiusOfMass(mass, units);
            b.inertia = CDiscCaseWriter::InertiaOf(mass, b.r);
            b.vx = vx + kVariants[v].speed * vxSd;
            b.vy = vy + kVariants[v].speed * vySd;
        }
        const std::vector<ProbeDisc> discs = ProbeFirstThrow(probe.disc, dt, endTime, rocks, doc, slope, units.gravity);
        for (size_t i = 0; i < discs.size(); ++i) {
            SeederFate& f = fates[i];
            if (discs[i].left) {
                if (leaving[i]++ == 0 || discs[i].leftAt < f.leaves.leftAt)
                    f.leaves = discs[i];
            } else if (staying[i]++ == 0) {
                f.stays = discs[i];
            }
        }
    }
    for (size_t i = 0; i < fates.size(); ++i) {
        const int seen = leaving[i] + staying[i];
        fates[i].share = seen > 0 ? static_cast<double>(leaving[i]) / seen : 0.0;
        if (staying[i] == 0)
            fates[i].stays = fates[i].leaves;
    }
    return fates;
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
    return firstSteps < kCountable && lastSteps < kCountable && std::isfinite(totalSteps);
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

    const int seeders = written.balls;
    const int locations = std::max(0, doc.GetLocationCount());
    const int lines = static_cast<int>(doc.GetPlacedLines(ID_ANY_GROUP).size());
    cost.rocks = rocks;
    cost.seeders = seeders;
    cost.dependent = !block.IsIndependent();
    cost.firstStep = cost.lastStep = dt;
    cost.firstSteps = cost.lastSteps = StepsOf(endTime, dt);
    cost.lastDiscs = seeders;
    if (!cost.dependent || rocks == 1 || !cost.Countable()) {
        cost.totalSteps = cost.firstSteps * rocks;
        cost.seconds = rocks * ThrowSeconds(cost.firstSteps, seeders, seeders, locations, lines);
        return true;
    }

    // Dependent throws: the energy each carried disc brings to each later
    // throw, from the first throw's discs run on alone.
    const CDiscUnits units = CDiscUnits::Of(doc.IsMetric());
    const Slope slope = SlopeExtent(doc);
    const std::vector<SeederFate> fates = ProbeFates(folder, dt, endTime, rocks, doc, slope, units);
    const double look = endTime / kProbeLooksPerThrow;
    std::vector<std::pair<double, double>> masses;
    double lightestMean = HUGE_VAL;
    for (const CTalusimRaker* s : doc.GetPlacedSeeders(ID_ANY_GROUP)) {
        double mean = 0, sd = 0;
        s->GetMass(mean, sd);
        masses.emplace_back(mean, sd);
        lightestMean = std::min(lightestMean, mean);
    }
    double newest = 0.0;   // the first throw's largest energy: what sized its step
    for (const SeederFate& f : fates)
        newest = std::max(newest, f.stays.energy.empty() ? 0.0 : f.stays.energy.front());
    if (!(newest > 0.0) || fates.size() != static_cast<size_t>(seeders))
        return false;
    // A seeder whose discs leave the slope in a share of the probes throws
    // its first leaver at about the throw 1 / share; from then on the oldest
    // leaver falls ever faster.
    std::vector<int> firstLeaver(fates.size(), 0);
    for (size_t s = 0; s < fates.size(); ++s) {
        if (fates[s].share > 0.0 && fates[s].leaves.leftAt <= endTime * (rocks - 1)) {
            firstLeaver[s] = static_cast<int>(std::ceil(1.0 / fates[s].share - 1e-9));
            cost.leavers += firstLeaver[s] < rocks ? 1 : 0;
        }
    }
    double staying = 0.0;   // the largest energy of the carried discs that stay, over their ages so far
    for (int k = 1; k <= rocks; ++k) {
        double energy = newest;
        double gone = 0.0;
        for (size_t s = 0; s < fates.size(); ++s) {
            const SeederFate& f = fates[s];
            if (k > 1)
                staying = std::max(staying, f.stays.Energy(endTime * (k - 1), look, slope.lowest, units.gravity));
            if (firstLeaver[s] > 0 && k > firstLeaver[s]) {
                const double age = endTime * (k - firstLeaver[s]);
                energy = std::max(energy, f.leaves.Energy(age, look, slope.lowest, units.gravity));
                // Its discs of the throws long enough before have left, in
                // the share the probes saw.
                gone += f.share * std::max(0.0, k - std::ceil(f.leaves.leftAt / endTime - 1e-9));
            }
        }
        energy = std::max(energy, staying);
        const double lighter = LightestMass(masses, k) / lightestMean;
        const double step = dt * std::pow(lighter, 5.0 / 6.0) * std::sqrt(newest / energy);
        const double steps = StepsOf(endTime, step);
        const int onBoard = seeders * k;
        const double onSlope = std::max(0.0, onBoard - gone);
        cost.totalSteps += steps;
        cost.seconds += ThrowSeconds(steps, onBoard, onSlope, locations, lines);
        cost.lastStep = step;
        cost.lastSteps = steps;
        cost.lastDiscs = onBoard;
        if (!(steps < kCountable))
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
    } else {
        text += AboutCount(cost.firstSteps) + " time steps of " + Text(cost.firstStep) + " s for each of the " + rocks
                + " (" + finish + " s to finish), " + AboutCount(cost.totalSteps) + " in all.";
    }
    return text + Reasons(doc, cost.dependent && cost.rocks > 1, cost.leavers);
}

std::string ThrowCountRefusal(CTalusimDoc& doc, const CThrowCost& cost)
{
    const bool first = !(cost.firstSteps < kCountable);
    const double steps = first ? cost.firstSteps : cost.lastSteps;
    const double step = first ? cost.firstStep : cost.lastStep;
    std::string text = std::string(first ? "Each throw" : "The later throws") + " would take "
                       + (std::isfinite(steps) ? AboutCount(steps) + " time steps of " + Text(step) + " s ("
                                                     + Text(doc.GetDiscParameters().GetEndTime()) + " s to finish)"
                                               : std::string("more time steps than anyone can count"))
                       + ": more than the disc program can count.";
    // When every throw is too long, the discs carried are not what makes it so.
    return text + Reasons(doc, !first && cost.dependent && cost.rocks > 1, cost.leavers);
}

std::string ThrowCountAdvice(CTalusimDoc& doc)
{
    return "\nA disc drawn far from its seeder's means (much faster or heavier) made the contacts that stiff: "
           "smaller standard deviations of the seeders' speeds and masses take fewer steps."
           + Reasons(doc, false, 0);
}
