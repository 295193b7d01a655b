// New DEM Simulation: every point seeder becomes a moving element, every data
// collector a fixed wall (in 2D), and the model's stored steps become the
// document's disc results.
#include "discs/DiscServices.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include "discs/DemModel.h"
#include "discs/DiscCaseWriter.h"
#include "discs/DiscEnt.h"
#include "discs/RunCost.h"
#include "framework/FileDialog.h"
#include "framework/FileNames.h"
#include "model/DocumentDependencies.h"
#include "controls/WorkingDlg.h"

namespace {

const char kNoElements[] = "No elements added\n(add a point seeder, for example)";
const char kBadSeeder[] = "Every point seeder needs a mass and a radius above zero\nfor a DEM simulation.";

// Asks for the geometry file of a 3-D run; empty when the user cancels.
CString AskGeometryFile()
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                    "Geometry Files (*.txt;*.geo)|*.txt;*.geo|All Files (*.*)|*.*||");
    if (dlg.DoModal() != IDOK)
        return CString();
    return dlg.GetPathName();
}

// Why a seeder's element has no room to start within the reach of an
// element of radius r, naming the seeder and the one whose element left it
// none.
std::string NoRoom(const CTalusimRaker& seeder, const CTalusimRaker* other, double r, const char* unit)
{
    const std::string name = CDiscCaseWriter::SeederName(seeder);
    const std::string within = StartReachText(r, unit);
    if (!other) {
        return "The element of the seeder " + name + " has no room to start " + within
               + ":\nit can't be moved clear of the data collectors.";
    }
    return "The elements of the seeders " + CDiscCaseWriter::SeederName(*other) + " and " + name
           + " have no room to start " + within + ":\nthey can't be placed clear of each other and of the data "
             "collectors.";
}

// The time step of a DEM run; its sub-steps divide it.
constexpr double kDemTimeStep = 0.01;
// A time in seconds as the messages write it: "0.01 s".
std::string Seconds(double t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g s", t);
    return text;
}
// Gap tests of the run a second, measured on the DEM bench (with the rest
// of a sub-step's work counted in), to say roughly how long a run takes.
constexpr double kPairTestsPerSecond = 5e7;

struct Units {
    const char* mass;
    const char* length;
};

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// An element as a message names it: by its seeder, with its mass and radius.
std::string ElementName(CDemModel& model, const std::vector<const CTalusimRaker*>& seeders, int i, Units u,
                        bool withSize)
{
    if (i < 0 || static_cast<size_t>(i) >= seeders.size())
        return "a data collector";
    std::string name = "the element of the seeder " + CDiscCaseWriter::SeederName(*seeders[static_cast<size_t>(i)]);
    if (withSize) {
        const CDemElement& e = model.GetElement(i);
        name += " (" + Number(e.m_mass) + " " + u.mass + ", radius " + Number(e.GetRadius()) + " " + u.length + ")";
    }
    return name;
}

// The seeder to name in advice: the element's, or none for a collector.
const CTalusimRaker* SeederOf(const std::vector<const CTalusimRaker*>& seeders, int i)
{
    return i >= 0 && static_cast<size_t>(i) < seeders.size() ? seeders[static_cast<size_t>(i)] : nullptr;
}

// A count as a person reads it: with its thousands apart while it has few
// enough digits to read, and as a power of ten past that.
std::string Count(double n)
{
    if (n < 1e15)
        return GroupedCount(static_cast<long long>(n));
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", n);
    return text;
}

// Why a run whose numbers a double can't hold is refused, and what to
// change. A speed of 1e154 m/s has an energy past the largest double; a
// little less, a contact stiffness past it.
std::string NotFinite(CDemModel& model, const CDemPlan& plan, const std::vector<const CTalusimRaker*>& seeders,
                      Units u)
{
    const auto& e = static_cast<CDemDisk&>(model.GetElement(plan.notFinite));
    const double speed = std::hypot(e.x.velocity, e.y.velocity), spin = std::fabs(e.rotation.velocity);
    const std::string text = "The DEM simulation was not started: ";
    const CTalusimRaker* seeder = SeederOf(seeders, plan.notFinite);
    const std::string name = seeder ? CDiscCaseWriter::SeederName(*seeder) : std::string();
    if (!std::isfinite(0.5 * e.m_mass * speed * speed)) {
        return text + ElementName(model, seeders, plan.notFinite, u, true) + " moves at " + Number(speed) + " "
               + u.length + "/s, too fast for its energy to be held in the program's numbers."
               + (seeder ? "\n\nGive the seeder " + name + " less speed." : "");
    }
    if (!std::isfinite(0.5 * e.GetInertia() * spin * spin)) {
        return text + ElementName(model, seeders, plan.notFinite, u, true) + " turns at " + Number(spin)
               + " rad/s, too fast for its energy to be held in the program's numbers."
               + (seeder ? "\n\nGive the seeder " + name + " less spin." : "");
    }
    const CTalusimRaker* energetic = SeederOf(seeders, plan.energetic);
    const std::string pressed = plan.smallest == plan.energetic
                                    ? " to press it in"
                                    : " to press in the smallest element, "
                                          + ElementName(model, seeders, plan.smallest, u, true) + ",";
    return text + "its contact springs would have to be stiffer than the program's numbers hold, for the energy "
           "(motion and fall) of " + ElementName(model, seeders, plan.energetic, u, true) + pressed
           + " by no more than a tenth of its radius."
           + (energetic ? "\n\nGive the seeder " + CDiscCaseWriter::SeederName(*energetic) + " less speed or height."
                        : "");
}

// What makes a run's sub-steps fewer, for the seeders in front of the
// user: more mass for the small elements whose contacts set them (a seeder's
// radius follows its mass, and no dialog sets the radius, so mass is what
// the user can change), or less energy for the one that sizes the springs.
std::string FewerSubsteps(const CDemPlan& plan, const std::vector<const CTalusimRaker*>& seeders)
{
    std::vector<int> small;
    for (int i : {plan.quickest, plan.smallest})
        if (SeederOf(seeders, i) && std::find(small.begin(), small.end(), i) == small.end())
            small.push_back(i);
    std::string names;
    for (size_t k = 0; k < small.size(); ++k)
        names += (k == 0 ? "" : " and ") + CDiscCaseWriter::SeederName(*seeders[static_cast<size_t>(small[k])]);
    std::string text = (small.size() > 1 ? "the seeders " : "the seeder ") + names + " more mass";
    if (SeederOf(seeders, plan.energetic) && std::find(small.begin(), small.end(), plan.energetic) == small.end()) {
        return text + ", or the seeder " + CDiscCaseWriter::SeederName(*seeders[static_cast<size_t>(plan.energetic)])
               + " less mass, speed or height";
    }
    return text + ", or less speed or height";
}

// Why a run can't be made stable, naming the elements that make it so and
// what to change.
std::string Unstable(CDemModel& model, const CDemPlan& plan, const std::vector<const CTalusimRaker*>& seeders,
                     Units u)
{
    if (plan.refusal == CDemPlan::kNotFinite)
        return NotFinite(model, plan, seeders, u);
    if (plan.refusal == CDemPlan::kTooManySteps) {
        return "The DEM simulation was not started: it would take more than "
               + GroupedCount(CDemModel::kMaxSteps) + " time steps.\nShorten the time to finish.";
    }
    const std::string quick = ElementName(model, seeders, plan.quickest, u, true);
    const std::string against = ElementName(model, seeders, plan.against, u, false);
    std::string text = "The DEM simulation was not started: it can't be followed stably.\nThe contact of "
                       + quick + " with " + against + " would need " + Count(plan.wantedSubsteps)
                       + " sub-steps to every " + Seconds(kDemTimeStep) + " step, more than " + GroupedCount(CDemModel::kMaxSubsteps)
                       + ": every contact spring is made stiff enough for the energy (motion and fall) of "
                       + ElementName(model, seeders, plan.energetic, u, true);
    if (plan.smallest != plan.energetic && plan.smallest != plan.quickest)
        text += " to press in the smallest element, " + ElementName(model, seeders, plan.smallest, u, true) + ",";
    else if (plan.smallest == plan.quickest)
        text += " to press the first one in";
    return text + " by no more than a tenth of its radius.\n\nGive " + FewerSubsteps(plan, seeders) + ".";
}

// What a long run will take, for the question before it.
std::string Cost(CDemModel& model, const CDemPlan& plan, const std::vector<const CTalusimRaker*>& seeders, Units u,
                 double seconds)
{
    return "This DEM simulation will take " + AboutDuration(seconds) + ": " + GroupedCount(plan.steps)
           + " time steps of " + Seconds(kDemTimeStep) + ", each in " + GroupedCount(plan.substeps) + " sub-steps ("
           + GroupedCount(plan.TotalSubsteps()) + " in all).\nThe sub-steps follow the contact of "
           + ElementName(model, seeders, plan.quickest, u, true) + " with "
           + ElementName(model, seeders, plan.against, u, false) + ": give " + FewerSubsteps(plan, seeders)
           + ", to make the run shorter.";
}

// What to change, for the elements in front of the user: the element at
// fault and the one whose energy sizes every spring. Advice about lighter
// and heavier seeders means nothing where there is one.
std::string Advice(const CDemPlan& plan, const std::vector<const CTalusimRaker*>& seeders, int atFault)
{
    const CTalusimRaker* fault = SeederOf(seeders, atFault);
    const CTalusimRaker* energetic = SeederOf(seeders, plan.energetic);
    if (!fault)
        fault = energetic;
    if (!fault)
        return "";
    if (seeders.size() == 1 || fault == energetic || !energetic)
        return "\n\nGive the seeder " + CDiscCaseWriter::SeederName(*fault) + " less speed or height.";
    return "\n\nGive the seeder " + CDiscCaseWriter::SeederName(*fault) + " more mass, or the seeder "
           + CDiscCaseWriter::SeederName(*energetic) + " less mass, speed or height.";
}

// Why a run was stopped, at what time, and what of it was kept.
std::string Stopped(CDemModel& model, const CDemPlan& plan, const std::vector<const CTalusimRaker*>& seeders,
                    double keptUntil)
{
    std::string text = "The DEM simulation was stopped at " + Number(model.GetFaultTime()) + " s: ";
    const std::string element = ElementName(model, seeders, model.GetFaultElement(), Units{"", ""}, false);
    switch (model.GetFault()) {
    case CDemModel::kThroughWall: text += element + " went through a data collector it touched."; break;
    case CDemModel::kNotFinite: text += "the numbers of " + element + " grew past what the program can hold."; break;
    default:
        text += "the elements' total energy rose above its start by more than "
                + Number(100 * CDemModel::kEnergyTolerance) + " %"
                + (seeders.size() > 1 ? ", most of it in " + element + "." : ".");
        break;
    }
    text += model.GetFrameCount() > 1 ? "\nIts results up to " + Number(keptUntil) + " s were kept."
                                       : "\nOnly its start was kept.";
    return text + Advice(plan, seeders, model.GetFaultElement());
}

}  // namespace

void RunDemSimulation(CTalusimDoc* doc, const char* geometryPath)
{
    CREGDatabase& db = *doc->GetDatabase();
    CDiscParameters& block = doc->GetDiscParameters();
    const bool flat = block.Is2DSimulation();
    auto seeders = doc->GetPlacedSeeders(GROUP_POINT_SEEDER);
    if (seeders.empty()) {
        AfxMessageBox(kNoElements);
        return;
    }
    CDemModel model;
    model.SetUnits(doc->IsMetric());
    if (!flat) {
        CString path = geometryPath ? CString(geometryPath) : AskGeometryFile();
        if (path.IsEmpty())
            return;
        // Never a device, whose lines would never end, nor a name cut to fit;
        // a geometry that cannot be read otherwise leaves the spheres without
        // walls, as it always did.
        DWORD error = ERROR_SUCCESS;
        if (const HANDLE file = AfxOpenDiskFileForReading(path, &error); file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
        } else if (AfxIsNotDiskFile(error) || error == ERROR_FILENAME_EXCED_RANGE) {
            AfxMessageBox(AfxFileFailureMessage("Unable to open file", path, error));
            return;
        }
        model.ReadGeometry(static_cast<const char*>(path));
    }
    // Every element starts clear of the walls and of the elements before
    // it: two that start overlapping would push each other apart with the
    // energy of a spring as stiff as the run's fastest meeting needs.
    // Spheres meet only spheres, all at depth 0.
    CDiscWalls walls;
    if (flat) {
        for (auto* c : doc->GetPlacedLines(GROUP_COLLECTOR))
            walls.barriers.emplace_back(c->GetStartPoint(), c->GetEndPoint());
    }
    std::vector<CPlacedDisc> placed;
    std::vector<const CTalusimRaker*> placedSeeders;
    for (CTalusimRaker* s : seeders) {
        if (s->GetVertexCount() < 1)
            continue;
        double mass, massSd, vx, vy, vxSd, vySd, w, wSd;
        s->GetMass(mass, massSd);
        s->GetVelocity(vx, vy, vxSd, vySd);
        s->GetAngularVelocity(w, wSd);
        // A seeder that no Throw Discs has given a radius yet (a new one)
        // takes the radius Throw Discs would give it: a rock of its mass.
        double radius = s->GetRadiusMean();
        if (!s->HasRadius() && std::isfinite(mass))
            radius = CDiscCaseWriter::RadiusOfMass(mass, CDiscUnits::Of(doc->IsMetric()));
        if (!(mass > 0.0) || !(radius > 0.0) || !std::isfinite(mass) || !std::isfinite(radius)) {
            AfxMessageBox(kBadSeeder);
            return;
        }
        const CPolyVertex v = s->GetVertex(0);
        CVector2D p;
        int blocker = -1;
        if (!PlaceDiscClear(walls, placed, CVector2D(v.x, v.y), radius, p, &blocker)) {
            const CTalusimRaker* other = blocker < 0 ? nullptr : placedSeeders[static_cast<size_t>(blocker)];
            AfxMessageBox(NoRoom(*s, other, radius, doc->IsMetric() ? "m" : "ft").c_str());
            return;
        }
        placed.push_back(CPlacedDisc{p, radius});
        placedSeeders.push_back(s);
        if (flat)
            model.AddDisk(p.x, p.y, radius, mass, vx, vy, w);
        else
            model.AddSphere(p.x, p.y, 0.0, radius, mass, vx, vy, 0.0, w, 0.0, 0.0);
    }
    for (const auto& wall : walls.barriers)
        model.AddWall(wall.first.x, wall.first.y, wall.second.x, wall.second.y);

    // Before anything changes: a run that can't be followed stably is
    // refused, and a long one asks first.
    model.SetTiming(kDemTimeStep, block.GetEndTime());
    const Units units = doc->IsMetric() ? Units{"kg", "m"} : Units{"lb", "ft"};
    const CDemPlan plan = model.Plan();
    if (!plan.stable) {
        AfxMessageBox(Unstable(model, plan, placedSeeders, units).c_str());
        return;
    }
    const double seconds = static_cast<double>(plan.TotalSubsteps()) * plan.pairTests / kPairTestsPerSecond;
    if (seconds > kAskAboveSeconds && !AskToStartLongRun(Cost(model, plan, placedSeeders, units, seconds)))
        return;

    auto* results = new CDiscEnt;
    model.m_pResults = results;

    int* runFlag = doc->GetDiscRunFlag();
    *runFlag = 1;
    bool finished;
    {
        CWaitCursor wait;
        CWorkingDlg working(runFlag, "Calculating paths...", "");
        // One set of discs runs through time: the bar counts time steps, not rocks.
        working.GetFirstBar().SetRockLabel(FALSE);
        const long long steps = model.GetTotalSteps();
        model.SetProgress([&working, &model, runFlag, steps](int percent) {
            working.SetProgress(percent, model.GetStepCount(), steps);
            working.PumpMessages();
            return *runFlag == 1;
        });
        finished = model.Run();
        working.Close();
    }
    *runFlag = 0;
    // A cancelled run leaves the results of the run before it as they were.
    // One that broke keeps what it computed soundly, up to its last frame
    // before it broke, and says so.
    const bool broke = !finished && model.Broke();
    if (!finished && (!broke || model.GetFrameCount() == 0)) {
        delete results;
        if (broke)
            AfxMessageBox(Stopped(model, plan, placedSeeders, 0.0).c_str());
        if (doc->GetDiscEntity() == nullptr)
            block.SetFrameCount(-1);
        doc->UpdateAllViews(nullptr);
        return;
    }
    if (CEntity* old = doc->GetDiscEntity()) {
        doc->SetDiscEntity(nullptr);
        db.DeleteEntity(old, true);
    }
    block.SetFrameCount(model.GetFrameCount());
    block.SetCurrentStep(0);
    results->SetViewSettings(block);
    results->SetDisplayMode(block.GetDisplayMode());
    results->SetSkipCount(block.GetSkipCount());
    results->SetCurrentStep(0);
    doc->SetDiscEntity(results);
    db.AddEntity(results, true);
    doc->SetModifiedFlag();
    doc->UpdateAllViews(nullptr);
    if (broke)
        AfxMessageBox(Stopped(model, plan, placedSeeders, results->GetFinalTime()).c_str());
}
