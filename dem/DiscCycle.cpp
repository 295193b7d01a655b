// The time loop: contact pass, motion of balls and walls with centred
// differences and global damping, upkeep of the contact lists, and the
// outputs and frames chosen for the run.
#include "dem/Disc.h"

#include <chrono>
#include <cmath>
#include <cstdio>

using namespace disc;

namespace {
constexpr double kTwoPi = 6.2831852;   // the angles are reduced by this, as they always were
using Clock = std::chrono::steady_clock;
// The least time between pumps on report steps, so a long run keeps its window alive without
// pumping on every step.
constexpr auto kPumpInterval = std::chrono::milliseconds(100);

// The share of the end time reached, 0 to 100: an end time of 0 or a time
// below zero gives no quotient an int can hold.
int PercentOf(double time, double endTime)
{
    // Example: time 3 and end 4 give 75. Time 1 and end 0 give infinity, held to 100. Time 0 and
    // end 0 give NaN, which fails p > 0 and gives 0.
    const double p = 100 * time / endTime;
    return p > 0 ? (p < 100 ? static_cast<int>(p) : 100) : 0;
}
}

// Returns the least n with from + n·dt >= to. It returns 0 when from is not below to, when dt is
// not positive, or when either is NaN. It returns -1 when n would not fit a long long. Example:
// from 0, to 1, dt 0.3 gives q 3.33, ceil 4; 0.9 < 1 <= 1.2, so n stays 4.
long long CDisc::StepCount(double from, double to, double dt)
{
    if (!(from < to) || !(dt > 0))
        return 0;
    // Divided one by one: the span itself may be past the largest double.
    const double q = to / dt - from / dt;
    // Also catches infinity and NaN. The bound stays below the largest long long, about 9.22e18.
    if (!(q < 9e18))
        return -1;
    // The first loop drops steps whose previous time already reaches `to`. The second adds steps
    // until the last time reaches it. Each loop is capped at four tries.
    long long n = static_cast<long long>(std::ceil(q));
    // The quotient is rounded; the loop's own times decide (a step or two).
    for (int k = 0; k < 4 && n > 0 && from + static_cast<double>(n - 1) * dt >= to; ++k)
        --n;
    for (int k = 0; k < 4 && from + static_cast<double>(n) * dt < to; ++k)
        ++n;
    return n;
}

// Checks the step and end time, lists every contact from scratch, runs the loop, and keeps the
// balls' sides whether or not the loop completed. Only a completed run prints the end message and
// writes the end-of-run plot and status.
bool CDisc::Analyse(double timeStep, double endTime)
{
    if (!(timeStep > 0) || !std::isfinite(timeStep))
        return Fail("the time step must be a positive number");
    if (!std::isfinite(endTime))
        return Fail("the time of simulation end must be a number");
    // A count of -1 means the step number would not fit a long long. An end time at or before the
    // present time gives 0 steps, and the run then ends at once.
    if (StepCount(m_time, endTime, timeStep) < 0) {
        // Only the console's user chooses the time step; an automatic run's
        // caller says what to change.
        char text[160];
        std::snprintf(text, sizeof text, "the run would take about %.2g time steps of %g s, more than can be counted",
                      endTime / timeStep - m_time / timeStep, timeStep);
        return Fail(m_context.interactive ? std::string(text) + ": take a larger time step" : std::string(text));
    }
    // Stored only once both checks have passed, so a refused call leaves the step and end time of
    // the analysis before.
    m_dt = timeStep;
    m_endTime = endTime;
    Con().Print("\nGENERATING LISTS");
    // Built anew for each analysis, on the present positions, so anything changed between analyses
    // is boxed again.
    if (!m_search.BuildAll(m_model))
        return Fail(m_search.Error());
    PairTwinWalls();
    Con().Print("\nSIMULATION STARTED");
    const bool completed = Cycle();
    // The next analysis starts its balls on the sides of the walls they came
    // to in this one.
    m_search.KeepSides(m_model);
    if (!completed)
        return false;
    Con().Print("\nSIMULATION COMPLETED");
    // A negative interval turns the output off. An interval of 0 skips the in-loop output (Cycle
    // needs more than 0) but still writes the state at the end.
    if (m_plotInterval >= 0 && m_plotMethod == 2)
        AppendOutball();
    if (m_statusInterval >= 0)
        StoreStatus();
    return true;
}

// Reports progress and keeps the window alive at every 15 % of simulated time
// and at least every tenth of a second; false once the user has cancelled.
bool CDisc::CheckCancel(long long step, long long totalSteps, int& lastPercent, bool atReport)
{
    // Reports when the share has risen by more than 15 points, e.g. last 0, now 16. Otherwise it
    // reports only on a report step once 100 ms have passed since the last pump.
    const int percent = PercentOf(m_time, m_endTime);
    const bool byPercent = percent > lastPercent + 15;
    const auto now = Clock::now();
    if (!byPercent && !(atReport && now - m_lastPump >= kPumpInterval))
        return true;
    m_lastPump = now;
    if (m_context.progress) {
        // Only a report by percent moves lastPercent, so the 15-point steps are counted from the
        // last such report.
        if (byPercent)
            lastPercent = percent;
        m_context.progress->SetSecondaryProgress(percent, step, totalSteps);
        m_context.progress->PumpMessages();
    }
    // Cancelled only when a document is attached and its run is no longer active. Without a
    // document the run always goes on.
    return !(m_context.document && !m_context.document->IsDiscRunActive());
}

// Sets up per-run buffers, then runs each step in this order: counters, contact pass, forces out,
// ball motion, polygons, servo and vibrating wall speeds, wall motion, re-boxing of moved balls
// then walls, and the outputs. The balls' velocities and positions before the run seed the
// per-frame moves.
bool CDisc::Cycle()
{
    const int nb = m_model.Nb(), nw = m_model.Nw(), np = m_model.Np();
    // Indexed by ball number from 1, so slot 0 is unused.
    m_previous.assign(nb + 1, PreviousState{});
    for (int i = 1; i <= nb; ++i) {
        const Ball& b = m_model.balls[i];
        m_previous[i] = PreviousState{b.X(), b.Y(), b.vx, b.vy};
    }
    m_movedBalls.clear();
    m_movedBalls.reserve(nb);
    m_movedWalls.clear();
    m_movedWalls.reserve(nw);
    // Starts at the present wall lines, the ones BuildAll has just boxed. MoveWalls measures each
    // wall's drift from these.
    m_wallAtBoxing.assign(nw + 1, WallLine());
    for (int w = 1; w <= nw; ++w)
        m_wallAtBoxing[w] = m_model.walls[w].Line();
    m_boundaryFx.assign(nb + 1, 0);
    m_boundaryFy.assign(nb + 1, 0);
    m_polygonForces.assign(np + 1, {});
    for (auto& records : m_polygonForces)
        records.reserve(1000);
    m_boundaryPoints.reserve(std::max(1000, nb + 4));
    m_boundaryBoxes.reserve(m_search.Grid().nx + m_search.Grid().ny + 1);
    m_wallWork.reserve(nw + 1);
    // Indexed by contact number, with headroom for the contacts numbered during a step. It is
    // checked again after each step's list upkeep.
    m_flag.assign(m_search.HighestNumber() + 1 + 16 * nb + 1024, 0);
    m_count = StepCounters{};
    m_framesStored = 0;
    m_vibrationIndex = 0;
    // The first check writes any value other than 1e300.
    m_locationLast.assign(m_locationWalls.size(), 1e300);
    if (m_context.frameCounter)
        ++*m_context.frameCounter;   // the start frame
    if (m_plotInterval > 0 && m_plotMethod == 1)
        SendFrame(false);            // so that the document shows where the balls began

    // The loop counts its steps and takes the time from the step number: time
    // added up step by step stands still once a step is below the clock's
    // resolution at that time, and the loop would never end.
    const double start = m_time;
    const long long totalSteps = StepCount(start, m_endTime, m_dt);
    int lastPercent = PercentOf(m_time, m_endTime);
    const bool watched = m_context.progress || m_context.document;
    m_stepsTaken = 0;
    for (long long step = 0; step < totalSteps;) {
        // A report step is every 256th step (the low eight bits zero), so the clock is read for
        // pumping only then.
        if (watched && !CheckCancel(step, totalSteps, lastPercent, (step & 255) == 0)) {
            CloseOutputs();
            return false;   // cancelled: the balls stay where they are
        }
        ++step;
        m_stepsTaken = step;
        // Example: start 2, dt 0.5, step 3 gives time 3.5, with no sum of rounded steps.
        m_time = start + static_cast<double>(step) * m_dt;
        // Every counter rises each step and is reset when its output fires. An interval of 10 thus
        // fires at steps 10, 20 and so on.
        for (long long* counter : {&m_count.notify, &m_count.status, &m_count.plot, &m_count.force, &m_count.info,
                             &m_count.location, &m_count.area, &m_count.stress, &m_count.polyInfo,
                             &m_count.polyForce})
            ++*counter;

        if (m_notify > 0 && m_count.notify >= m_notify) {
            Con().Print("Simulation time %12.4f", m_time);
            m_count.notify = 0;
        }
        m_areaDue = m_areaInterval > 0 && m_count.area >= m_areaInterval;
        if (m_areaDue)
            m_count.area = 0;
        ContactPass();
        if (!m_historyContacts.empty())
            WriteContactForces();
        if (m_forceInterval > 0 && m_count.force >= m_forceInterval) {
            for (int w : m_forceWalls) {
                Con().Print("\n%g %g", m_time, m_model.walls[w].fx);
                Con().Print("\n%g %g", m_time, m_model.walls[w].fy);
            }
            m_count.force = 0;
        }
        // Comes after the contact pass, so balls move with the accelerations of this step's
        // contacts.
        MoveBalls();
        if (np > 0) {
            PolygonStep();
            if (m_polyInfoInterval > 0 && m_count.polyInfo >= m_polyInfoInterval) {
                for (int p : m_infoPolygons) {
                    const Polygon& poly = m_model.polygons[p];
                    Con().Echo(m_polyInfoFile.get(), "\n%g", m_time);
                    for (int k : {3, 4, 5, 8, 9, 10})
                        Con().Echo(m_polyInfoFile.get(), "\n%g", const_cast<Polygon&>(poly).Value(k));
                }
                m_count.polyInfo = 0;
            }
            if (m_polyForceInterval > 0 && m_count.polyForce >= m_polyForceInterval) {
                for (int p : m_forcePolygons) {
                    Con().Echo(m_polyForceFile.get(), "\n %g %d", m_time, static_cast<int>(m_polygonForces[p].size()));
                    for (const PolygonForce& r : m_polygonForces[p])
                        Con().Echo(m_polyForceFile.get(), "\n%g\n%g\n%g\n%g\n%g\n%g\n%g", r.x, r.y, r.fx, r.fy, r.n, r.s,
                                    static_cast<double>(r.wall));
                }
                m_count.polyForce = 0;
            }
            // Cleared every step, so a written block holds only the records of the step that wrote
            // it.
            for (auto& records : m_polygonForces)
                records.clear();
        }
        StressWallServo();
        for (int w = 1; w <= nw; ++w) {
            Wall& wall = m_model.walls[w];
            if (wall.IsVibrating()) {
                // A velocity of k23·k25·cos(k25·t) in x and k24·k25·cos(k25·t) in y moves the wall
                // by k23·sin(k25·t) and k24·sin(k25·t) from where it started.
                const double c = wall.k25 * std::cos(wall.k25 * m_time);
                wall.vx = wall.k23 * c;
                wall.vy = wall.k24 * c;
            }
        }
        MoveWalls();
        // Re-boxes only the balls and walls that MoveBalls and MoveWalls found far enough from
        // where they were last boxed. Balls go first, then walls.
        for (int i : m_movedBalls)
            if (!m_search.UpdateBall(m_model, i))
                return Fail(m_search.Error());
        for (int w : m_movedWalls)
            if (!m_search.UpdateWall(m_model, w))
                return Fail(m_search.Error());
        // Re-boxing may have numbered contacts past the flags' end, so they are widened with the
        // same headroom.
        if (static_cast<int>(m_flag.size()) <= m_search.HighestNumber())
            m_flag.resize(m_search.HighestNumber() + 1 + 16 * nb + 1024);

        if (m_statusInterval > 0 && m_count.status >= m_statusInterval) {
            StoreStatus();
            m_count.status = 0;
        }
        if (m_plotInterval > 0 && m_count.plot >= m_plotInterval) {
            StoreFrame();
            m_count.plot = 0;
        }
        PeriodicOutputs();
    }
    EndOfRun();
    return true;
}

void CDisc::PeriodicOutputs()
{
    if (m_locationInterval > 0 && m_count.location >= m_locationInterval) {
        for (size_t k = 0; k < m_locationWalls.size(); ++k) {
            const double v = m_model.walls[m_locationWalls[k].first].Value(m_locationWalls[k].second);
            // Writes a wall's value only when it differs from the last one written, so unchanged
            // values leave no line.
            if (v != m_locationLast[k]) {
                m_locationLast[k] = v;
                Con().Echo(m_locationFile.get(), "\n%g %g", m_time, v);
            }
        }
        m_count.location = 0;
    }
    if (m_stressInterval > 0 && m_count.stress >= m_stressInterval) {
        for (const StressPoint& p : m_stressPoints) {
            double s[4];
            StressTensor(p.x, p.y, p.r, s);
            Con().Echo(m_stressFile.get(), "\n%g %g %g %g %g", m_time, s[0], s[1], s[2], s[3]);
        }
        m_count.stress = 0;
    }
    if (m_infoInterval > 0 && m_count.info >= m_infoInterval) {
        for (int prop : m_infoProps)
            Con().Print("\n%g %g", m_time, m_model.balls[m_infoBall].Prop(prop));   // a line of its own, as every console line
        m_count.info = 0;
    }
}

void CDisc::MoveBalls()
{
    m_movedBalls.clear();
    const double dt = m_dt;
    // Re-boxing before a ball has gone 0.45 dntol keeps the header's rule that touching bodies are
    // always listed. Example: with dntol 1, a move of 0.5 re-boxes the ball.
    const double reach = 0.45 * m_model.dntol;
    for (int i = 1; i <= m_model.Nb(); ++i) {
        Ball& b = m_model.balls[i];
        // Damped centred difference: v' = ((1−a)·v + dt·acc)/(1+a), with a = gdampu·dt/(2m). With
        // no damping (a 0) this is v + dt·acc. With a 0.1, v is kept at 0.9/1.1 of itself before
        // adding dt·acc/1.1.
        const double a = m_model.gdampu * dt / (2 * b.mass);
        b.vx = ((1 - a) * b.vx + dt * b.ax) / (1 + a);
        b.vy = ((1 - a) * b.vy + dt * b.ay) / (1 + a);
        const double c = m_model.gdampt * dt / (2 * b.inertia);
        b.vtheta = ((1 - c) * b.vtheta + dt * b.atheta) / (1 + c);
        Accumulate(b.x, b.dx, dt * b.vx, m_model.tolU);
        Accumulate(b.y, b.dy, dt * b.vy, m_model.tolU);
        Accumulate(b.theta, b.dtheta, dt * b.vtheta, m_model.tolTheta);
        const double ex = b.X() - m_search.BoxedX(i), ey = b.Y() - m_search.BoxedY(i);
        if (!(ex * ex + ey * ey < reach * reach))   // a position gone to NaN is re-boxed and refused there
            m_movedBalls.push_back(i);
    }
}

void CDisc::MoveWalls()
{
    m_movedWalls.clear();
    const double dt = m_dt;
    double tableValue = 0;
    const size_t tableSize = m_model.vibration.size();
    if (tableSize > 0) {
        // The index moves on each step. A table of kMaxVibrationValues entries wraps round; a
        // shorter one holds its last entry. Example: size 3 below the maximum gives entries 0, 1,
        // 2, 2, 2 and so on.
        size_t k = m_vibrationIndex++;
        k = tableSize == static_cast<size_t>(kMaxVibrationValues) ? k % tableSize : std::min(k, tableSize - 1);
        tableValue = m_model.vibration[k];
    }
    for (int w = 1; w <= m_model.Nw(); ++w) {
        Wall& wall = m_model.walls[w];
        const int kind = wall.Kind();
        if (kind >= 20 && tableSize > 0 && kind <= 25)
            wall.Value(m_model.vibrationDirection) = tableValue;
        // Skips still walls, except kind 18 and kinds 20 and up, whose motion is set below or from
        // the table.
        if (wall.vx == 0 && wall.vy == 0 && wall.vtheta == 0 && kind != 18 && kind < 20)
            continue;
        if (kind == 18) {
            const double phi = wall.k23, w18 = wall.k24, rho = wall.k25;
            // Moves the wall along a circle of radius k25. The velocity is the chord from angle
            // phi to phi + k24·dt, divided by dt, and the angle moves on by the same amount.
            const double mx = rho * (std::cos(phi + w18 * dt) - std::cos(phi));
            const double my = rho * (std::sin(phi + w18 * dt) - std::sin(phi));
            wall.vx = mx / dt;
            wall.vy = my / dt;
            wall.vtheta = w18;
            wall.k23 = phi + w18 * dt;
            if (wall.k23 >= kTwoPi)
                wall.k23 -= kTwoPi;
        }
        Accumulate(wall.xc, wall.dx, dt * wall.vx, m_model.tolU);
        Accumulate(wall.yc, wall.dy, dt * wall.vy, m_model.tolU);
        Accumulate(wall.thetac, wall.dtheta, dt * wall.vtheta, m_model.tolTheta);
        // Wraps the angle once its sum with dtheta reaches kTwoPi.
        if (wall.thetac + wall.dtheta >= kTwoPi)
            wall.thetac -= kTwoPi;
        wall.UpdateGeometry();
        const WallLine& at = m_wallAtBoxing[w];
        // Rebuilds the end points the wall had when last boxed, from its centre, direction and end
        // distances.
        const double ax = at.cx + at.d1 * at.cw, ay = at.cy + at.d1 * at.sw;
        const double bx = at.cx + at.d2 * at.cw, by = at.cy + at.d2 * at.sw;
        const double half = m_model.dntol / 2;
        // Re-boxes when either end has moved half the tolerance or more, which keeps the header's
        // rule for walls. A NaN end also fails the test and is re-boxed.
        if (!(std::hypot(wall.x1 - ax, wall.y1 - ay) < half && std::hypot(wall.x2 - bx, wall.y2 - by) < half)) {
            m_wallAtBoxing[w] = wall.Line();
            m_movedWalls.push_back(w);
        }
    }
}

void CDisc::StoreFrame()
{
    // Methods 1 and 3 write a plot frame and method 2 appends to the ball output. Only method 1
    // also counts the frame and sends it to the document.
    if (m_plotMethod == 1 || m_plotMethod == 3) {
        if (m_context.frameCounter)
            ++*m_context.frameCounter;
        WritePlotFrame(m_context.wallsInPlot != 0);   // only a plot file the user named is written
    }
    if (m_plotMethod == 2)
        AppendOutball();
    if (m_plotMethod != 1)
        return;
    // Counted before sending, so the start frame sent by Cycle is frameStart + 0 and the first
    // stored frame is frameStart + 1.
    ++m_framesStored;
    SendFrame(true);
}

// The balls' states to the document; a stored step also hands over each
// ball's move since the frame before.
void CDisc::SendFrame(bool step)
{
    IDiscDocument* doc = m_context.document;
    for (int i = 1; i <= m_model.Nb(); ++i) {
        const Ball& b = m_model.balls[i];
        if (doc) {
            DiscFrame f;
            f.time = m_time;
            f.ball = i + m_context.throwIndex;
            f.frame = m_context.frameStart + m_framesStored;
            f.x = b.X();
            f.y = b.Y();
            f.theta = b.Theta();
            f.radius = b.r;
            f.vx = b.vx;
            f.vy = b.vy;
            f.vtheta = b.vtheta;
            f.ax = b.ax;
            f.ay = b.ay;
            f.mass = b.mass;
            doc->AddDiscFrame(f);
            if (!step)
                continue;
            const PreviousState& p = m_previous[i];
            doc->RecordDiscStep(i, p.x, p.y, p.vx, p.vy, f.x, f.y, b.vx, b.vy, b.mass, b.vtheta);
        }
        // Updated even without a document, so the next stored step's move starts from this frame.
        m_previous[i] = PreviousState{b.X(), b.Y(), b.vx, b.vy};
    }
}

void CDisc::EndOfRun()
{
    CloseOutputs();
    // Adds only the stored frames, not the start frame.
    m_context.frameTotal += m_framesStored;
    IDiscDocument* doc = m_context.document;
    if (!doc)
        return;
    doc->DiscFramesComplete();
    doc->ClearSettledDiscs();
    for (int i = 1; i <= m_model.Nb(); ++i) {
        const Ball& b = m_model.balls[i];
        double props[15];
        // Ball properties 1 to 15 fill slots 0 to 14.
        for (int k = 1; k <= 15; ++k)
            props[k - 1] = b.Prop(k);
        doc->AddSettledDisc(props);
        doc->RecordEndPoint(i, b.X(), b.Y());
    }
}
