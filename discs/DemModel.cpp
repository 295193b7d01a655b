#include "discs/DemModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include "discs/DiscCaseWriter.h"
#include "discs/DiscEnt.h"

void CDemModel::AddDisk(double x, double y, double radius, double mass, double vx, double vy, double angularVelocity)
{
    auto disk = std::make_unique<CDemDisk>();
    disk->x.Set(x, vx);
    disk->y.Set(y, vy);
    disk->rotation.Set(0.0, angularVelocity);
    disk->SetMass(mass);
    disk->SetRadius(radius);
    m_elements.push_back(std::move(disk));
}

void CDemModel::AddSphere(double x, double y, double z, double radius, double mass, double vx, double vy, double vz,
                          double w1, double w2, double w3)
{
    auto sphere = std::make_unique<CDemSphere>();
    sphere->x.Set(x, vx);
    sphere->y.Set(y, vy);
    sphere->z.Set(z, vz);
    sphere->rotation.Set(0.0, w1);
    sphere->rotation2.Set(0.0, w2);
    sphere->rotation3.Set(0.0, w3);
    sphere->SetMass(mass);
    sphere->SetRadius(radius);
    m_elements.push_back(std::move(sphere));
}

namespace {

std::function<void(CDemModel&)>& EveryRunWatch()
{
    static std::function<void(CDemModel&)> watch;
    return watch;
}

}  // namespace

void CDemModel::SetEveryRunWatchForTest(std::function<void(CDemModel&)> watch)
{
    EveryRunWatch() = std::move(watch);
}

void CDemModel::SetUnits(bool metric)
{
    // A pound is 0.45359237 kg: a stiffness of k kg/s^2 is k / 0.45359237 lb/s^2.
    m_dGravity = -CDiscUnits::Of(metric).gravity;
    m_dLeastStiffness = metric ? CDemElement::kStiffness : CDemElement::kStiffness / 0.45359237;
}

void CDemModel::AddWall(double x1, double y1, double x2, double y2)
{
    auto wall = std::make_unique<CDemWall>();
    wall->x1 = x1;
    wall->y1 = y1;
    wall->x2 = x2;
    wall->y2 = y2;
    m_elements.push_back(std::move(wall));
}

bool CDemModel::ReadGeometry(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    int points = 0, faces = 0, unused = 0;
    if (!std::getline(in, line) || std::sscanf(line.c_str(), "%d %d %d", &points, &faces, &unused) != 3
        || points < 3 || faces < 1)
        return false;
    struct P3 { double x, y, z; };
    std::vector<P3> list;
    for (int i = 0; i < points; ++i) {
        P3 p{};
        if (!std::getline(in, line) || std::sscanf(line.c_str(), "%lg %lg %lg", &p.x, &p.y, &p.z) != 3)
            return false;
        list.push_back(p);
    }
    for (int f = 0; f < faces; ++f) {
        int count = 0, i = 0, j = 0, k = 0;
        if (!std::getline(in, line) || std::sscanf(line.c_str(), "%d %d %d %d", &count, &i, &j, &k) != 4)
            return false;
        if (count == 3)
            continue;
        // Point number n is the (n + 2)-th point line; numbers outside the
        // list name no point and end the reading.
        const int n = static_cast<int>(list.size());
        if (i + 1 < 0 || i + 1 >= n || j + 1 < 0 || j + 1 >= n || k + 1 < 0 || k + 1 >= n)
            return false;
        const P3& a = list[static_cast<size_t>(i + 1)];
        const P3& b = list[static_cast<size_t>(j + 1)];
        const P3& c = list[static_cast<size_t>(k + 1)];
        auto wall = std::make_unique<CDemLoadedWall>();
        wall->x1 = a.x;
        wall->y1 = a.y;
        wall->z1 = a.z;
        wall->x2 = b.x;
        wall->y2 = b.y;
        wall->z2 = b.z;
        wall->x3 = c.x;
        wall->y3 = c.y;
        wall->z3 = c.z;
        m_loadedWalls.push_back(std::move(wall));
    }
    return true;
}

void CDemModel::SetTiming(double timeStep, double endTime)
{
    m_dTimeStep = timeStep;
    m_dEndTime = endTime;
}

void CDemModel::Record(int frame)
{
    if (!m_pResults)
        return;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const auto* e = m_elements[i].get();
        if (!e->IsMoving())
            continue;
        const auto* d = static_cast<const CDemDisk*>(e);
        m_pResults->AddStateWithMotion(static_cast<int>(i) + 1, frame, d->GetX(), d->GetY(), d->rotation.Position(),
                                       d->GetRadius(), d->x.velocity, d->y.velocity, d->x.acceleration,
                                       d->y.acceleration, d->m_mass);
    }
    for (const FrameContact& c : m_frameContacts)
        m_pResults->AddContact(c.list, frame, c.x, c.y);
    m_frameContacts.clear();
}

// Every element's force from the positions where the elements are, so that
// each pair pushes both ways alike whatever the order of the list. Many
// elements make one pass long, so Cancel is looked at within it too.
bool CDemModel::ComputeForces(bool frameContacts)
{
    const size_t n = m_elements.size();
    m_lastTouches.swap(m_touches);
    m_touches.clear();
    m_crossings.clear();
    // The touching pairs come in the order of the pass, so the last pass's
    // list is walked alongside.
    size_t last = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!GoOn(static_cast<long long>(n)))
            return false;
        DemForce& f = m_forces[i];
        f = DemForce{};
        const CDemElement& a = *m_elements[i];
        if (!a.IsMoving())
            continue;
        for (size_t j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const CDemElement& b = *m_elements[j];
            const double gap = a.GetGap(b);
            if (m_wallOf[j] >= 0)
                WatchWall(i, j, gap);
            // Each pair's spring is followed once, from its moving element of
            // lower number.
            const bool followed = m_wallOf[j] >= 0 || j > i;
            const bool touched = followed && last < m_lastTouches.size()
                                 && m_lastTouches[last].i == static_cast<int>(i)
                                 && m_lastTouches[last].j == static_cast<int>(j);
            if (!(gap < 0.0)) {
                if (touched)
                    NoteCrossing(i, j, m_lastTouches[last++].spring, DemSpring{});
                continue;
            }
            DemSpring spring;
            const DemPoint p = a.Contact(f, b, gap, &spring);
            if (followed) {
                if (touched)
                    ++last;
                else if (m_h > 0.0)
                    NoteCrossing(i, j, DemSpring{}, spring);
                m_touches.push_back(Touch{static_cast<int>(i), static_cast<int>(j), spring});
            }
            if (frameContacts && m_pResults && p.x != kDemUnset && p.y != kDemUnset)
                m_frameContacts.push_back(FrameContact{static_cast<int>(i), p.x, p.y});
        }
        if (m_bGravityOn)
            f.fy += a.m_mass * m_dGravity;
    }
    return true;
}

// Over a sub-step the pair's spring pushed with the mean of its push at the
// two ends (velocity Verlet), over the drift the pair made; what that gave
// beyond the spring's own change of energy is the excess. Where the spring
// is pressed at both ends this is exact for a wall and keeps the energy
// bounded for two elements; where the contact began or ended within the
// sub-step it is not, and the excess would add up bounce after bounce.
void CDemModel::NoteCrossing(size_t i, size_t j, const DemSpring& from, const DemSpring& to)
{
    const auto& a = static_cast<const CDemDisk&>(*m_elements[i]);
    double dx = a.x.velocity, dy = a.y.velocity;
    if (m_elements[j]->IsMoving()) {
        const auto& b = static_cast<const CDemDisk&>(*m_elements[j]);
        dx -= b.x.velocity;
        dy -= b.y.velocity;
    }
    // The velocities are those of the drift just made.
    const double work = 0.5 * ((from.fx + to.fx) * dx + (from.fy + to.fy) * dy) * m_h;
    const double excess = work + to.energy - from.energy;
    const DemSpring& normal = to.nx != 0.0 || to.ny != 0.0 ? to : from;
    m_crossings.push_back(Crossing{static_cast<int>(i), static_cast<int>(j), excess, normal.nx, normal.ny});
}

void CDemModel::MatchCrossings()
{
    for (const Crossing& c : m_crossings) {
        auto& a = static_cast<CDemDisk&>(*m_elements[static_cast<size_t>(c.i)]);
        CDemDisk* b = m_elements[static_cast<size_t>(c.j)]->IsMoving()
                          ? static_cast<CDemDisk*>(m_elements[static_cast<size_t>(c.j)].get())
                          : nullptr;
        const double inverse = 1.0 / a.m_mass + (b ? 1.0 / b->m_mass : 0.0);
        if (!(inverse > 0.0) || !std::isfinite(inverse) || !std::isfinite(c.excess))
            continue;
        // An impulse J along the normal (on b, and -J on a) changes the
        // motion's energy by J u + J^2 / (2 mu), u the pair's speed apart
        // along the normal: J takes the excess away, the smaller root.
        const double mu = 1.0 / inverse;
        const double u = ((b ? b->x.velocity : 0.0) - a.x.velocity) * c.nx
                         + ((b ? b->y.velocity : 0.0) - a.y.velocity) * c.ny;
        const double d = u * u - 2.0 * c.excess / mu;
        // Where the normal motion holds less than the excess, it is all taken.
        const double J = d >= 0.0 ? mu * (-u + (u >= 0.0 ? 1.0 : -1.0) * std::sqrt(d)) : -mu * u;
        a.x.velocity -= J * c.nx / a.m_mass;
        a.y.velocity -= J * c.ny / a.m_mass;
        if (b) {
            b->x.velocity += J * c.nx / b->m_mass;
            b->y.velocity += J * c.ny / b->m_mass;
        }
    }
}

int CDemModel::PercentDone() const
{
    if (m_substepsTotal <= 0)
        return 100;
    return static_cast<int>(m_substepsDone * 100 / m_substepsTotal);
}

bool CDemModel::CallProgress()
{
    m_lastCall = std::chrono::steady_clock::now();
    const int percent = PercentDone();
    // The next call for the percent done comes when it has grown by one.
    m_nextPercentAt = ((static_cast<long long>(percent) + 1) * m_substepsTotal + 99) / 100;
    if (!m_progress(percent))
        m_fault = kCancelled;
    return m_fault != kCancelled;
}

bool CDemModel::LookAtClock()
{
    m_work = 0;
    if (m_fault == kCancelled)
        return false;
    if (!m_progress || std::chrono::steady_clock::now() - m_lastCall < kProgressInterval)
        return true;
    return CallProgress();
}

namespace {

// No contact gives way by more than this part of the smallest element's radius.
constexpr double kGive = 0.1;
// Steps that a contact of the stiffest pair lasts at least.
constexpr double kStepsPerContact = 20.0;
constexpr double kPi = 3.14159265358979323846;

// The energy of an element's motion: its centre's and its turn's.
double MotionEnergy(const CDemElement& e)
{
    const auto& d = static_cast<const CDemDisk&>(e);
    double v2 = d.x.velocity * d.x.velocity + d.y.velocity * d.y.velocity;
    if (e.GetKind() == CDemElement::SPHERE) {
        const double vz = static_cast<const CDemSphere&>(e).z.velocity;
        v2 += vz * vz;
    }
    const double w = d.rotation.velocity, inertia = d.GetInertia();
    const double spin = inertia > 0.0 && inertia != kDemUnset && w != kDemUnset ? 0.5 * inertia * w * w : 0.0;
    return 0.5 * d.m_mass * v2 + spin;
}

}  // namespace

// The contact springs follow the elements: the most energetic element - its
// motion and its fall to the lowest point of the model, at least its weight
// over its own radius (an element at rest at the bottom still presses with
// its weight) - presses the smallest element in by no more than a tenth of
// its radius, whichever two a contact joins. One stiffness serves every
// contact, so a light element that a heavy one presses against a wall takes
// the heavy one's energy on its own two contacts and keeps its centre on its
// side of the wall. (Each pair sized for its own masses once let a heavy
// element press a light one through a wall.) The run then takes steps short
// enough for the lightest pair; where that needs more than kMaxSubsteps to a
// step the plan is not stable, and the run is refused: capped, the sub-step
// was too long for the spring and the integration blew up.
void CDemModel::PrepareContacts()
{
    CDemPlan plan;
    plan.steps = GetTotalSteps();
    double low = HUGE_VAL;
    for (const auto& e : m_elements) {
        if (e->GetKind() == CDemElement::WALL) {
            const auto& w = static_cast<const CDemWall&>(*e);
            low = std::min(low, std::min(w.y1, w.y2));
        } else if (e->IsMoving()) {
            low = std::min(low, e->GetY() - e->GetRadius());
        }
    }
    m_low = std::isfinite(low) ? low : 0.0;
    const double g = m_bGravityOn ? std::fabs(m_dGravity) : 0.0;
    double energy = 0.0, smallest = HUGE_VAL, start = 0.0;
    size_t movers = 0;
    // The first element whose numbers a double can't hold: a speed of
    // 1e154 m/s has an energy past the largest double, and one a little
    // slower a stiffness past it. Left out, they let a run be planned
    // for the others and step through a wall at the first sub-step.
    const auto notFinite = [&plan](size_t i) {
        if (plan.notFinite < 0)
            plan.notFinite = static_cast<int>(i);
    };
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const CDemElement& e = *m_elements[i];
        if (!e.IsMoving())
            continue;
        ++movers;
        const double r = e.GetRadius();
        if (r > 0.0 && r != kDemUnset && r < smallest) {
            smallest = r;
            plan.smallest = static_cast<int>(i);
        }
        const double m = e.m_mass;
        if (!(m > 0.0) || m == kDemUnset)
            continue;
        const double height = std::max(e.GetY() - low, r > 0.0 && r != kDemUnset ? r : 0.0);
        const double own = MotionEnergy(e) + m * g * height;
        start += MoverEnergy(static_cast<const CDemDisk&>(e));
        if (!std::isfinite(own) || !std::isfinite(e.GetX()) || !std::isfinite(e.GetY())) {
            notFinite(i);
        } else if (own > energy) {
            energy = own;
            plan.energetic = static_cast<int>(i);
        }
    }
    plan.energy = energy;
    plan.pairTests = static_cast<double>(movers) * static_cast<double>(m_elements.size());
    const double give = kGive * smallest;
    const double k = energy > 0.0 && give > 0.0 && std::isfinite(give) ? 2.0 * energy / (give * give) : 0.0;
    if (!std::isfinite(k))
        notFinite(static_cast<size_t>(plan.energetic));
    for (const auto& e : m_elements) {
        e->m_leastStiffness = m_dLeastStiffness;
        e->m_contactStiffness = std::isfinite(k) ? k : 0.0;
    }
    double rate = 0.0;
    // What the springs of elements set down overlapping hold at the start,
    // which they give back as motion.
    double sprung = 0.0;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const CDemElement& a = *m_elements[i];
        if (!a.IsMoving() || !(a.m_mass > 0.0) || a.m_mass == kDemUnset)
            continue;
        for (size_t j = 0; j < m_elements.size(); ++j) {
            const CDemElement& b = *m_elements[j];
            if (i == j || !CDemElement::CanTouch(a, b))
                continue;
            const double r2 = CDemElement::PairStiffness(a, b) / CDemElement::EffectiveMass(a, b);
            if (!std::isfinite(r2)) {
                notFinite(i);
                continue;
            }
            // Of a pair of moving elements, the lighter one is named.
            if (std::sqrt(r2) > rate && (!b.IsMoving() || b.m_mass >= a.m_mass)) {
                rate = std::sqrt(r2);
                plan.quickest = static_cast<int>(i);
                plan.against = static_cast<int>(j);
            }
            if (b.IsMoving() && j < i)
                continue;
            const double gap = a.GetGap(b);
            if (gap < 0.0)
                sprung += 0.5 * CDemElement::PairStiffness(a, b) * gap * gap;
        }
    }
    m_startEnergy = start + sprung;
    if (!std::isfinite(m_startEnergy))
        notFinite(static_cast<size_t>(std::max(0, plan.energetic)));
    if (rate > 0.0) {
        const double wanted = std::ceil(m_dTimeStep * rate * kStepsPerContact / kPi);
        plan.wantedSubsteps = wanted;
        if (!(wanted <= static_cast<double>(kMaxSubsteps))) {
            plan.refusal = CDemPlan::kTooManySubsteps;
            plan.substeps = wanted < 1e18 ? static_cast<long long>(wanted) : 1000000000000000000LL;
        } else {
            plan.substeps = std::max(1LL, static_cast<long long>(wanted));
        }
    }
    if (plan.steps > kMaxSteps)
        plan.refusal = CDemPlan::kTooManySteps;
    if (plan.notFinite >= 0)
        plan.refusal = CDemPlan::kNotFinite;
    plan.stable = plan.refusal == CDemPlan::kNone;
    m_plan = plan;
    m_nSubsteps = plan.stable ? static_cast<int>(plan.substeps) : 1;
}

CDemPlan CDemModel::Plan()
{
    PrepareContacts();
    return m_plan;
}

double CDemModel::MoverEnergy(const CDemDisk& d, double* terms) const
{
    // A sphere's depth is never stepped, so its speed in depth adds the same
    // to every sum and is left out.
    const double g = m_bGravityOn ? std::fabs(m_dGravity) : 0.0;
    const double w = d.rotation.velocity, inertia = d.GetInertia();
    const double spin = inertia > 0.0 && inertia != kDemUnset && w != kDemUnset ? inertia * w * w : 0.0;
    const double motion = 0.5 * (d.m_mass * (d.x.velocity * d.x.velocity + d.y.velocity * d.y.velocity) + spin);
    const double y = d.y.Position();
    // What rounding works on: the velocities' squares, and the height as
    // the position holds it (from the origin, not from the lowest point).
    if (terms)
        *terms += 2.0 * motion + d.m_mass * g * (std::fabs(y) + std::fabs(m_low));
    return motion + d.m_mass * g * (y - m_low);
}

double CDemModel::TotalEnergy(double& terms) const
{
    // The movers were gathered when the run began: no virtual call per
    // element and sub-step. MoverEnergy's sum, written out for the loop.
    const double g = m_bGravityOn ? std::fabs(m_dGravity) : 0.0, low = std::fabs(m_low);
    double total = 0.0, sizes = 0.0;
    for (const CDemDisk* d : m_movers) {
        const double w = d->rotation.velocity, inertia = d->GetInertia();
        const double spin = inertia > 0.0 && inertia != kDemUnset && w != kDemUnset ? inertia * w * w : 0.0;
        const double motion = 0.5 * (d->m_mass * (d->x.velocity * d->x.velocity + d->y.velocity * d->y.velocity) + spin);
        const double y = d->y.Position(), weight = d->m_mass * g;
        total += motion + weight * (y - m_low);
        sizes += 2.0 * motion + weight * (std::fabs(y) + low);
    }
    terms = sizes;
    return total;
}

void CDemModel::WatchWall(size_t mover, size_t wall, double gap)
{
    const int m = m_moverOf[mover], w = m_wallOf[wall];
    if (m < 0 || w < 0)
        return;
    signed char& side = m_touchSide[static_cast<size_t>(m) * m_wallCount + static_cast<size_t>(w)];
    if (side == 0 && !(gap < 0.0))
        return;
    const auto& line = static_cast<const CDemWall&>(*m_elements[wall]);
    const CDemElement& e = *m_elements[mover];
    const double wx = line.x2 - line.x1, wy = line.y2 - line.y1;
    const double px = e.GetX() - line.x1, py = e.GetY() - line.y1;
    const double cross = wx * py - wy * px;
    const signed char now = cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
    if (side == 0) {
        // A centre on the line is pushed to the wall's left-hand side.
        side = now != 0 ? now : 1;
        return;
    }
    const double len2 = wx * wx + wy * wy;
    const double t = len2 > 0.0 ? (px * wx + py * wy) / len2 : -1.0;
    if (t < 0.0 || t > 1.0) {
        // Round a wall's end the centre may pass to its other side.
        if (now != 0)
            side = now;
    } else if (now == -side && m_fault == kNone) {
        m_fault = kThroughWall;
        m_faultElement = static_cast<int>(mover);
        m_faultWall = static_cast<int>(wall);
    }
    if (!(gap < 0.0))
        side = 0;
}

bool CDemModel::Guard(double time)
{
    if (m_fault == kNone) {
        // Each sub-step rounds the velocities and positions by a part in
        // 2^52 of what they hold, and that much of the energy's terms may
        // come and go by the end: far below the tolerance over any ordinary
        // run, it spares a long fall at a million metres a second, whose
        // rounding alone is joules against the joules it started with.
        double terms = 0.0;
        const double energy = TotalEnergy(terms);
        const double rounding = DBL_EPSILON * static_cast<double>(m_substepsDone + 4) * terms;
        if (!std::isfinite(energy))
            m_fault = kNotFinite;
        else if (!(energy <= m_energyLimit + rounding))
            m_fault = kEnergyRose;
    }
    if (m_fault == kNone)
        return true;
    m_faultTime = time;
    if (m_fault == kEnergyRose || m_fault == kNotFinite) {
        // The element whose energy rose most, or the first whose numbers
        // are no longer finite.
        double most = -HUGE_VAL;
        for (size_t k = 0; k < m_movers.size(); ++k) {
            const double rise = MoverEnergy(*m_movers[k]) - m_moverStart[k];
            if (!std::isfinite(rise)) {
                m_faultElement = m_moverElement[k];
                break;
            }
            if (rise > most) {
                most = rise;
                m_faultElement = m_moverElement[k];
            }
        }
    }
    return false;
}

void CDemModel::KeepSoundFrames()
{
    m_frameContacts.clear();
    if (m_pResults && m_nFrameCount > 0) {
        const double spacing = m_dTimeStep * m_nStoreEvery;
        m_pResults->SetFrameTiming(spacing, spacing * (m_nFrameCount - 1));
    }
}

bool CDemModel::Run()
{
    m_dTime = 0.0;
    m_nStepCount = 0;
    m_nFrameCount = 0;
    m_nStoreEvery = 1;
    m_substepsDone = 0;
    m_substepsTotal = 0;
    m_work = 0;
    m_fault = kNone;
    m_faultElement = m_faultWall = -1;
    m_faultTime = 0.0;
    m_lastCall = std::chrono::steady_clock::now();
    if (!(m_dTimeStep > 0.0) || !std::isfinite(m_dTimeStep) || !std::isfinite(m_dEndTime) || !(m_dEndTime > 0.0))
        return true;
    PrepareContacts();
    if (!m_plan.stable) {
        m_fault = kUnstable;
        return false;
    }
    const long long steps = m_plan.steps;
    size_t movers = 0;
    for (const auto& e : m_elements)
        if (e->IsMoving())
            ++movers;
    if (movers > 0) {
        const long long total = steps * static_cast<long long>(movers);
        m_nStoreEvery = static_cast<int>((total + static_cast<long long>(kMaxStoredStates) - 1)
                                         / static_cast<long long>(kMaxStoredStates));
        if (m_nStoreEvery < 1)
            m_nStoreEvery = 1;
    }
    m_forces.assign(m_elements.size(), DemForce{});
    // The invariants' bookkeeping, made once: the loop allocates nothing.
    m_moverOf.assign(m_elements.size(), -1);
    m_wallOf.assign(m_elements.size(), -1);
    int moverCount = 0, wallCount = 0;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i]->GetKind() == CDemElement::DISK)
            m_moverOf[i] = moverCount++;
        else if (m_elements[i]->GetKind() == CDemElement::WALL)
            m_wallOf[i] = wallCount++;
    }
    m_wallCount = static_cast<size_t>(wallCount);
    m_movers.clear();
    m_moverElement.clear();
    m_moverStart.clear();
    m_moving.clear();
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const CDemElement& e = *m_elements[i];
        if (e.IsMoving())
            m_moving.push_back(i);
        if (e.IsMoving() && e.m_mass > 0.0 && e.m_mass != kDemUnset) {
            m_movers.push_back(static_cast<const CDemDisk*>(&e));
            m_moverElement.push_back(static_cast<int>(i));
            m_moverStart.push_back(MoverEnergy(*m_movers.back()));
        }
    }
    m_touchSide.assign(static_cast<size_t>(moverCount) * m_wallCount, 0);
    m_energyLimit = m_startEnergy + kEnergyTolerance * std::fabs(m_startEnergy);
    // A pair touching at the start began touching before the run: nothing
    // crossed yet.
    m_touches.clear();
    m_lastTouches.clear();
    m_frameContacts.clear();
    // Room for a few contacts an element (six equal disks ring a seventh),
    // so that the loop seldom has to grow them.
    const size_t room = 8 * m_moving.size();
    for (auto* list : {&m_touches, &m_lastTouches})
        list->reserve(room);
    m_crossings.reserve(room);
    m_frameContacts.reserve(2 * room);
    m_h = 0.0;
    const long long moves = static_cast<long long>(m_elements.size());
    // The forces where the elements start; their contacts are frame 0's.
    if (!ComputeForces(true))
        return false;
    for (size_t i = 0; i < m_elements.size(); ++i)
        m_elements[i]->SetForce(m_forces[i]);
    const double h = m_dTimeStep / m_nSubsteps;
    m_h = h;
    // A step may take up to a million sub-steps: progress and Cancel follow
    // the sub-steps and the clock, not the steps.
    m_substepsTotal = steps * m_nSubsteps;
    m_nextPercentAt = (m_substepsTotal + 99) / 100;
    const std::function<void(CDemModel&)>& everyRun = EveryRunWatch();
    for (long long s = 0; s < steps; ++s) {
        if (s % m_nStoreEvery == 0) {
            Record(m_nFrameCount);
            ++m_nFrameCount;
        }
        for (int k = 0; k < m_nSubsteps; ++k) {
            for (const size_t i : m_moving)
                m_elements[i]->BeginStep(h);
            // The contacts of a stored step are those at its start: the end
            // of the step before, or of the run.
            const bool ends = k + 1 == m_nSubsteps;
            const bool stored = ends && (s + 1 == steps || (s + 1) % m_nStoreEvery == 0);
            if (!ComputeForces(stored))
                break;
            for (const size_t i : m_moving)
                m_elements[i]->EndStep(m_forces[i], h);
            MatchCrossings();
            if (m_substepWatch)
                m_substepWatch();
            if (everyRun)
                everyRun(*this);
            ++m_substepsDone;
            if (ends) {
                ++m_nStepCount;
                m_dTime = static_cast<double>(m_nStepCount) * m_dTimeStep;
            }
            if (!Guard(static_cast<double>(s) * m_dTimeStep + (k + 1) * h))
                break;
            if (m_progress && m_substepsDone >= m_nextPercentAt && !CallProgress())
                break;
            if (!GoOn(moves))
                break;
        }
        if (m_fault != kNone)
            break;
    }
    if (m_fault != kNone) {
        if (Broke())
            KeepSoundFrames();
        return false;
    }
    // The state at the end time is the last frame, whatever the stride, so
    // the player can show where the elements came to be.
    Record(m_nFrameCount);
    ++m_nFrameCount;
    if (m_pResults)
        m_pResults->SetFrameTiming(m_dTimeStep * m_nStoreEvery, m_dTime);
    return true;
}
