// CDemModel: a small discrete-element model. Disks (or spheres) move among
// fixed walls under gravity and pairwise spring contacts; every stored step
// goes to a disc results entity that the slope view draws and the player
// replays.
#pragma once

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "discs/DemElements.h"

class CDiscEnt;

// What a run will take, known before it starts: its steps, the sub-steps
// each step needs so that the stiffest contact is followed stably, and the
// elements that set them (indices into the model's elements; -1 when none).
struct CDemPlan {
    // Why a run is refused before it starts.
    enum Refusal { kNone, kTooManySteps, kTooManySubsteps, kNotFinite };
    long long steps = 0;
    long long substeps = 1;        // to every step
    double wantedSubsteps = 1.0;   // what the stiffest contact needs, however many
    bool stable = true;            // false: refused, `refusal` says why
    Refusal refusal = kNone;
    int notFinite = -1;            // kNotFinite: the element whose numbers can't be held
    int energetic = -1;            // the element whose energy sizes the springs
    double energy = 0.0;           // its energy (motion, spin and fall)
    int smallest = -1;             // the element of the smallest radius
    int quickest = -1;             // the element of the pair that oscillates fastest
    int against = -1;              // what it meets there: an element or a wall
    double pairTests = 0.0;        // gap tests of one sub-step
    long long TotalSubsteps() const { return steps * substeps; }
};

class CDemModel
{
public:
    // A run never stores more states than this in all (and one more frame,
    // the end): longer runs store every k-th step.
    static constexpr size_t kMaxStoredStates = 500000;
    // The most sub-steps a step may take; a run that would need more is
    // refused, for any fewer would let its stiffest contact blow up.
    static constexpr long long kMaxSubsteps = 1000000;
    // The most steps a run may take.
    static constexpr long long kMaxSteps = 1000000000;
    // How far the elements' total energy (motion, spin and height above the
    // model's lowest point) may rise above its start before the run counts
    // as broken. A sound run keeps its energy: its contacts give back what
    // they take, and while a spring is pressed the energy the check sees is
    // less than the start, not more. What rises is a blow-up, which grows the
    // energy at every sub-step; the check stops it while the frames kept are
    // still within this part of the energy the elements have.
    static constexpr double kEnergyTolerance = 0.01;

    CDemModel() = default;
    CDemModel(const CDemModel&) = delete;
    CDemModel& operator=(const CDemModel&) = delete;

    void AddDisk(double x, double y, double radius, double mass, double vx, double vy, double angularVelocity);
    void AddSphere(double x, double y, double z, double radius, double mass, double vx, double vy, double vz,
                   double w1, double w2, double w3);
    void AddWall(double x1, double y1, double x2, double y2);
    // Reads the faces of a geometry file as loaded walls; they take no part in
    // the run. False when the file can't be opened or ends early.
    bool ReadGeometry(const std::string& path);
    void SetTiming(double timeStep, double endTime);
    void SetGravity(bool on) { m_bGravityOn = on; }
    // Metres, kilograms and seconds (the default), or feet, pounds and
    // seconds: gravity and the least contact stiffness follow, as Compute's do.
    void SetUnits(bool metric);
    double GetGravity() const { return m_dGravity; }
    // Called with the percent done (counted in sub-steps) whenever it grows
    // and at least every kProgressInterval of the clock, however long a step
    // or a sub-step takes; false cancels the run.
    void SetProgress(std::function<bool(int percent)> progress) { m_progress = std::move(progress); }
    static constexpr std::chrono::milliseconds kProgressInterval{100};
    // Called after every sub-step with the elements where it left them, so
    // that a test can hold the run to its invariants at every moment.
    void SetSubstepWatchForTest(std::function<void()> watch) { m_substepWatch = std::move(watch); }
    // The same for every model's run, for a test that drives New DEM
    // Simulation through the document and has a run break on the way.
    static void SetEveryRunWatchForTest(std::function<void(CDemModel&)> watch);
    // Sizes the contact springs and the sub-steps for the elements as they
    // are now, and says what the run will take; Run does it again.
    CDemPlan Plan();
    // Runs to the end time; false when cancelled, refused (the plan is not
    // stable: nothing moves) or stopped because the run broke: the elements'
    // total energy rose above its start, a number of the run stopped being
    // finite, or an element's centre went through a wall it touched.
    // GetFault says which. A broken run keeps the frames stored before it
    // broke, with the time of the last as the results' final time.
    bool Run();
    enum Fault { kNone, kCancelled, kUnstable, kEnergyRose, kThroughWall, kNotFinite };
    Fault GetFault() const { return m_fault; }
    bool Broke() const { return m_fault == kEnergyRose || m_fault == kThroughWall || m_fault == kNotFinite; }
    // For a fault of the run: the element at fault (the one through the
    // wall, or the one whose energy rose most) and the wall, and the time of
    // the sub-step at which it broke.
    int GetFaultElement() const { return m_faultElement; }
    int GetFaultWall() const { return m_faultWall; }
    double GetFaultTime() const { return m_faultTime; }

    // Steps done by the last run, and the frames stored (states per element):
    // the state at the start of every k-th step, and the state at the end.
    int GetStepCount() const { return m_nStepCount; }
    // The steps a run takes: the end time in whole steps, counted rather than
    // summed so that none repeats or is skipped. Past kMaxSteps it says one
    // more than that, and the run is refused.
    long long GetTotalSteps() const
    {
        if (!(m_dTimeStep > 0.0) || !std::isfinite(m_dTimeStep) || !std::isfinite(m_dEndTime) || !(m_dEndTime > 0.0))
            return 0;
        const double wanted = std::ceil(m_dEndTime / m_dTimeStep - 1e-9);
        return wanted > static_cast<double>(kMaxSteps) ? kMaxSteps + 1 : static_cast<long long>(wanted);
    }
    int GetFrameCount() const { return m_nFrameCount; }
    // The stride between stored steps of the last run.
    int GetStoreEvery() const { return m_nStoreEvery; }
    // How many smaller steps the last run took for each of its steps, so that
    // its stiffest contact was followed stably.
    int GetSubsteps() const { return m_nSubsteps; }

    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    CDemElement& GetElement(int i) { return *m_elements[static_cast<size_t>(i)]; }
    int GetLoadedWallCount() const { return static_cast<int>(m_loadedWalls.size()); }

    CDiscEnt* m_pResults = nullptr;

private:
    // One touching pair, each pair once (a moving element and a wall, or two
    // moving elements, the first of lower number), in the order the force
    // pass meets them.
    struct Touch {
        int i, j;
        DemSpring spring;   // seen from i
    };
    // A contact that began or ended within a sub-step: the energy its spring
    // gave the pair's motion beyond what it holds (negative: less), which
    // the pair gives back along the normal.
    struct Crossing {
        int i, j;
        double excess, nx, ny;
    };
    struct FrameContact {
        int list;
        double x, y;
    };

    void Record(int frame);
    // Every element's force where the elements are now, the touching pairs,
    // and, when `frameContacts`, the contact points of the frame to be
    // recorded next. False when the run was cancelled on the way.
    bool ComputeForces(bool frameContacts);
    // A contact's spring is followed at the ends of a sub-step only: where
    // the contact began or ended within it, the spring's push (taken at the
    // two ends, as the step takes it) did not match the energy it holds.
    // The pair's motion along the normal gives the difference back.
    void MatchCrossings();
    void NoteCrossing(size_t i, size_t j, const DemSpring& from, const DemSpring& to);
    // Ends a broken run: the frames stored stay, and the final time is the
    // last one's.
    void KeepSoundFrames();
    void PrepareContacts();
    // Counts work done (pair tests and moves) and, every so much of it, looks
    // at the clock; false once the run is cancelled.
    bool GoOn(long long work)
    {
        m_work += work;
        return m_work < kWorkPerLook || LookAtClock();
    }
    bool LookAtClock();
    // The elements' total energy: motion, spin, and height above `m_low`,
    // with the size of the terms it sums in `terms`; and one element's,
    // adding its terms' size to `terms` when given.
    double TotalEnergy(double& terms) const;
    double MoverEnergy(const CDemDisk& d, double* terms = nullptr) const;
    // Holds the run to its invariants after the sub-step that ended at
    // `time`; false (with the fault set) when one broke.
    bool Guard(double time);
    // For a moving element and a wall: the side of the wall's line its
    // centre was on when it began touching, kept while they touch.
    void WatchWall(size_t mover, size_t wall, double gap);
    bool CallProgress();
    int PercentDone() const;

    // Pair tests between two looks at the clock: far less than a millisecond.
    static constexpr long long kWorkPerLook = 4096;

    double m_dTime = 0.0;
    double m_dTimeStep = 0.01;
    double m_dEndTime = 0.0;
    int m_nStepCount = 0;
    bool m_bGravityOn = true;
    double m_dGravity = -9.81;
    double m_dLeastStiffness = CDemElement::kStiffness;
    std::vector<std::unique_ptr<CDemElement>> m_elements;
    std::vector<std::unique_ptr<CDemLoadedWall>> m_loadedWalls;
    std::vector<DemForce> m_forces;
    // The pairs touching at the last force pass and at this one, the
    // contacts that began or ended between them, and the contact points of
    // the next frame; made room for when the run starts and kept from step
    // to step, so the loop allocates only where more elements touch than
    // that room holds, and then seldom.
    std::vector<Touch> m_touches, m_lastTouches;
    std::vector<Crossing> m_crossings;
    std::vector<FrameContact> m_frameContacts;
    // The sub-step under way; 0 before the first (nothing has moved yet).
    double m_h = 0.0;
    std::function<bool(int)> m_progress;
    std::function<void()> m_substepWatch;
    int m_nFrameCount = 0;
    int m_nStoreEvery = 1;
    int m_nSubsteps = 1;
    // Progress of the run under way, in sub-steps.
    long long m_substepsDone = 0;
    long long m_substepsTotal = 0;
    long long m_nextPercentAt = 0;
    long long m_work = 0;
    Fault m_fault = kNone;
    int m_faultElement = -1;
    int m_faultWall = -1;
    double m_faultTime = 0.0;
    CDemPlan m_plan;
    // The invariants: the energy at the start, the height it is measured
    // from, the tolerance, and per moving element and wall the side touched
    // (0 while they don't touch).
    double m_low = 0.0;
    double m_startEnergy = 0.0;
    double m_energyLimit = 0.0;
    std::vector<int> m_moverOf, m_wallOf;   // per element: its number among the movers / the walls, or -1
    std::vector<signed char> m_touchSide;
    std::vector<size_t> m_moving;             // the elements that move: walls don't
    std::vector<const CDemDisk*> m_movers;   // the moving elements with a mass
    std::vector<int> m_moverElement;          // their numbers among the elements
    std::vector<double> m_moverStart;         // and their energies at the start
    size_t m_wallCount = 0;
    std::chrono::steady_clock::time_point m_lastCall;
};
