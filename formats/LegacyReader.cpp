// Reading documents of the older archive format: the drawing database with
// every entity as an archived object, then the end points, the location
// maxima and four settings. The program never writes this format; a document
// read from it is saved as text like any other.
#include "model/DocumentDependencies.h"

#include <cfloat>
#include <cmath>
#include <set>
#include <string>
#include "formats/DocumentTextFile.h"
#include "model/SettingLimits.h"
#include "model/DiscResultsKind.h"
#include "formats/ExtraFileInfo.h"
#include "geometry/ArchiveNumbers.h"
#include "model/DiscRunServices.h"
#include "model/ModelClasses.h"
#include "tools/DrawingToolServices.h"

namespace {

// The location maxima as the older program kept them in memory: the empty
// flag in one byte and seven bytes of padding, then eight doubles.
constexpr ULONGLONG kMaximaRecordSize = 72;
// The oldest layout of the same array: read past.
constexpr ULONGLONG kOldMaximaRecordSize = 48;
// Maximum heights below this (and ones that are no number) read as unset.
constexpr double kLowestHeight = -1.7e300;

void ReadLocationMaxima(CArchive& ar, CArray<CLocationEnvelope, const CLocationEnvelope&>& maxima)
{
    const DWORD count = ar.ReadCount();
    ar.CheckCount(count, kMaximaRecordSize);
    maxima.SetSize(static_cast<int>(count));
    for (DWORD i = 0; i < count; ++i) {
        BYTE empty, padding[7];
        double v[8];
        ar >> empty;
        if (ar.Read(padding, sizeof padding) != sizeof padding)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        ar >> v[0];
        // A height below every real one stands for "no rock passed", as in
        // the text format.
        if (!(v[0] >= kLowestHeight))
            v[0] = -DBL_MAX;
        for (int k = 1; k < 8; ++k)
            ReadFinite(ar, v[k]);
        maxima[static_cast<int>(i)].Set(empty != 0 ? 1 : 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    }
}

void SkipOldLocationMaxima(CArchive& ar)
{
    const DWORD count = ar.ReadCount();
    ar.CheckCount(count, kOldMaximaRecordSize);
    BYTE record[kOldMaximaRecordSize];
    for (DWORD i = 0; i < count; ++i)
        if (ar.Read(record, sizeof record) != sizeof record)
            AfxThrowArchiveException(CArchiveException::endOfFile);
}

// The path of the archive's file, for a message.
CString ArchivePath(CArchive& ar)
{
    CFile* file = ar.GetFile();
    return file ? file->GetFilePath() : CString();
}

// A file this reader stops on for a reason of its own: the message says
// which, and the open fails as for any damaged archive (the framework adds
// no message of its own for a user exception).
[[noreturn]] void RefuseArchive(CArchive& ar, const CString& reason)
{
    CString message;
    message.Format("Unable to load file\n%s\n%s", static_cast<LPCSTR>(ArchivePath(ar)), static_cast<LPCSTR>(reason));
    AfxMessageBox(message);
    AfxThrowUserException();
}

std::string SettingText(int value)
{
    return std::to_string(value);
}

std::string SettingText(double value)
{
    return FormatReal(value);
}

// A run setting is held to what Project Settings takes, as the text reader
// holds it: a file cannot give the computation a size or a divisor that no
// dialog would.
template <class T>
void HoldSetting(CArchive& ar, LPCSTR what, T value, const CSettingRange<T>& range)
{
    if (range.Holds(value))
        return;
    CString reason;
    reason.Format("The file's %s, %s, is outside the range %s to %s.", what, SettingText(value).c_str(),
                  SettingText(range.low).c_str(), SettingText(range.high).c_str());
    RefuseArchive(ar, reason);
}

// A value of one model object, named with its object for the message:
// "Rn mean" of "the material \"Clay\"".
void HoldValue(CArchive& ar, LPCSTR value, const CString& object, double number, const CSettingRange<double>& range)
{
    if (range.Holds(number))
        return;
    CString what;
    what.Format("%s of %s", value, static_cast<LPCSTR>(object));
    HoldSetting(ar, what, number, range);
}

// A point's coordinates: "start x" of "the barrier ...", or "x" of "slope vertex 2".
void HoldPoint(CArchive& ar, LPCSTR which, const CString& object, CVector2D p)
{
    CString value;
    value.Format("%sx", which);
    HoldValue(ar, value, object, p.x, kCoordinateRange);
    value.Format("%sy", which);
    HoldValue(ar, value, object, p.y, kCoordinateRange);
}

// The model's values are held as the text reader holds them, to what the
// dialogs that set them take: a material's as the Material Editor, a seeder's
// as Define Initial Conditions, a barrier's as the Barrier Editor, and every
// coordinate to COORDINATE_LIMIT either way. Only what the document keeps and
// saves is looked at: placed seeders, barriers and collectors.
void HoldModelValues(CArchive& ar, CREGDatabase& db)
{
    for (auto* m : CollectAs<CTalusimSlopeType>(db, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP)) {
        const CString object = "the material \"" + m->GetName() + "\"";
        HoldValue(ar, "Rn mean", object, m->GetRnMean(), kRestitutionRange);
        HoldValue(ar, "Rn standard deviation", object, m->GetRnStdDev(), kStdDevRange);
        HoldValue(ar, "Rt mean", object, m->GetRtMean(), kRestitutionRange);
        HoldValue(ar, "Rt standard deviation", object, m->GetRtStdDev(), kStdDevRange);
        HoldValue(ar, "friction angle mean", object, m->GetFrictionAngleMean(), kFrictionAngleRange);
        HoldValue(ar, "friction angle standard deviation", object, m->GetFrictionAngleStdDev(), kStdDevRange);
        HoldValue(ar, "roughness standard deviation", object, m->GetRoughnessStdDev(), kStdDevRange);
    }
    for (auto* slope : CollectAs<CTalusimSlope>(db, ID_ANY_CATEGORY, KIND_SLOPE, ID_ANY_GROUP)) {
        for (int i = 0; i < slope->GetVertexCount(); ++i) {
            CString object;
            object.Format("slope vertex %d", i + 1);
            const CPolyVertex v = slope->GetVertex(i);
            HoldPoint(ar, "", object, v.Point());
            HoldValue(ar, "x standard deviation", object, v.auxA, kStdDevRange);
            HoldValue(ar, "y standard deviation", object, v.auxB, kStdDevRange);
        }
    }
    int number = 0;
    for (auto* s : CollectAs<CTalusimRaker>(db, CAT_PLACED, KIND_SEEDER, ID_ANY_GROUP)) {
        CString object;
        object.Format("seeder %d", ++number);
        double vx, vy, vxSd, vySd, mass, massSd, radius, radiusSd, angular, angularSd;
        s->GetVelocity(vx, vy, vxSd, vySd);
        s->GetMass(mass, massSd);
        s->GetRadius(radius, radiusSd);
        s->GetAngularVelocity(angular, angularSd);
        HoldValue(ar, "horizontal velocity standard deviation", object, vxSd, kStdDevRange);
        HoldValue(ar, "vertical velocity standard deviation", object, vySd, kStdDevRange);
        HoldValue(ar, "mass mean", object, mass, kSeederMassRange);
        HoldValue(ar, "mass standard deviation", object, massSd, kStdDevRange);
        HoldValue(ar, "radius mean", object, radius, kSeederRadiusRange);
        HoldValue(ar, "angular velocity standard deviation", object, angularSd, kStdDevRange);
        for (int i = 0; i < s->GetVertexCount(); ++i) {
            CString point;
            point.Format("point %d of %s", i + 1, static_cast<LPCSTR>(object));
            HoldPoint(ar, "", point, s->GetVertexPoint(i));
        }
    }
    for (auto* b : CollectAs<CTalusimBarrier>(db, CAT_PLACED, KIND_BARRIER, ID_ANY_GROUP)) {
        const bool barrier = b->IsBarrier();
        const CString object = (barrier ? "the barrier \"" : "the collector \"") + b->GetName() + "\"";
        HoldPoint(ar, "start ", object, b->GetStartPoint());
        HoldPoint(ar, "end ", object, b->GetEndPoint());
        if (!barrier)
            continue;
        // The capacity where it is not infinite, the standard deviations in
        // a custom response: the editor greys them otherwise.
        if (!b->HasInfiniteCapacity())
            HoldValue(ar, "capacity", object, b->GetCapacity(), kBarrierCapacityRange);
        const bool custom = b->GetElasticity() == ELASTICITY_CUSTOM;
        HoldValue(ar, "Rn mean", object, b->GetRnMean(), kRestitutionRange);
        if (custom)
            HoldValue(ar, "Rn standard deviation", object, b->GetRnStdDev(), kStdDevRange);
        HoldValue(ar, "Rt mean", object, b->GetRtMean(), kRestitutionRange);
        if (custom)
            HoldValue(ar, "Rt standard deviation", object, b->GetRtStdDev(), kStdDevRange);
    }
}

// Older versions kept the barrier, collector or line seeder waiting for its
// points in the archive when it was saved during an add mode. It was never
// placed: it goes at open, before anything is checked, so that no run, output
// or later save ever sees it.
void DropUnplacedObjects(CREGDatabase& db)
{
    for (int kind : {KIND_BARRIER, KIND_SEEDER})
        for (CEntity* e : CollectEntities(db, ID_ANY_CATEGORY, kind, ID_ANY_GROUP))
            if (e->GetCategoryId() != CAT_PLACED)
                db.DeleteEntity(e, true);
}

// The archive names the settings record by its class: naming the class here
// links its source file, whose static initialiser registers it.
const CRuntimeClass* volatile g_legacyClass = nullptr;

void RegisterLegacyClasses()
{
    g_legacyClass = RUNTIME_CLASS(CTalusimExtraFileInfo);
}

}  // namespace

void CTalusimDoc::ReadLegacyArchive(CArchive& ar)
{
    // Files are only ever written as text.
    if (ar.IsStoring())
        AfxThrowNotSupportedException();
    RegisterModelClasses();
    RegisterLegacyClasses();
    SyncLegacySettings(false);
    m_database.Serialize(ar);
    // A snap mode or grid style of another version opens as a new document's,
    // like the other settings below, so that the document saves only what it
    // reads back.
    if (!IsKnownSnapMode(m_database.GetSnapMode()))
        m_database.SetSnapMode(SNAP_NONE);
    if (!IsKnownGridStyle(m_database.GetGridStyle()))
        m_database.SetGridStyle(GRID_DOTS);
    m_endPoints.Serialize(ar);
    for (int i = 0; i < m_endPoints.GetSize(); ++i) {
        RequireFinite(m_endPoints[i].x);
        RequireFinite(m_endPoints[i].y);
    }
    bool oldSchema = false;
    auto materials = CollectAs<CTalusimSlopeType>(m_database, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP);
    if (!materials.empty())
        oldSchema = materials.front()->IsOldSchema();
    if (oldSchema)
        SkipOldLocationMaxima(ar);
    else
        ReadLocationMaxima(ar, m_locationMaxima);
    int probability, rocks, locations;
    double minimumVelocity;
    ar >> probability;
    ReadFinite(ar, minimumVelocity);
    ar >> rocks >> locations;
    // A code this program does not know (another version's) leaves the
    // document's own, as the text reader does.
    if (probability == SEEDER_EQUAL || probability == SEEDER_BY_LENGTH)
        m_nSeederProbability = probability;
    HoldSetting(ar, "minimum velocity", minimumVelocity, kMinimumVelocityRange);
    HoldSetting(ar, "number of rocks", rocks, kRocksRange);
    HoldSetting(ar, "number of analysis locations", locations, kLocationsRange);
    m_dMinimumVelocity = minimumVelocity;
    m_nRocks = rocks;
    m_nLocations = locations;
    ApplyExtraFileInfo();
    // K and C only where they are in use, as the dialog checks them only then.
    if (m_bScaleRnByVelocity)
        HoldSetting(ar, "Rn velocity constant K", m_dRnVelocityConstant, kRnVelocityConstantRange);
    if (m_bScaleRnByMass)
        HoldSetting(ar, "Rn mass constant C", m_dRnMassConstant, kRnMassConstantRange);
    DropUnplacedObjects(m_database);
    RequireListedMaterials(ar);
    // A seeder without a point would start its rocks at the origin, and the
    // text file it is saved to would be refused.
    for (auto* seeder : CollectAs<CTalusimRaker>(m_database, CAT_PLACED, KIND_SEEDER, ID_ANY_GROUP))
        if (seeder->GetVertexCount() < 1)
            RefuseArchive(ar, "The file holds a seeder without a point.");
    HoldModelValues(ar, m_database);
    SyncLegacySettings(false);
    // The disc run's time to finish stays with the document when its results
    // go, and is saved with it: it is held as the Disc Setup holds it.
    HoldSetting(ar, "disc run time to finish", m_discParameters.GetEndTime(), kDiscEndTimeRange);
    DeleteDrawingTools();
    m_database.RebuildAllFilters();
    if (oldSchema)
        ClearRockPaths();
}

void CTalusimDoc::RequireListedMaterials(CArchive& ar)
{
    // The slope refers to its materials by object; one the drawing does not
    // list would be saved as no material at all.
    auto listed = CollectAs<CTalusimSlopeType>(m_database, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP);
    const std::set<CTalusimSlopeType*> known(listed.begin(), listed.end());
    std::set<CTalusimSlopeType*> strays;
    const auto slopes = CollectAs<CTalusimSlope>(m_database, ID_ANY_CATEGORY, KIND_SLOPE, ID_ANY_GROUP);
    for (auto* slope : slopes) {
        for (int i = 0; i < slope->GetVertexCount(); ++i) {
            CTalusimSlopeType* m = slope->GetSegmentMaterial(i);
            if (m && !known.count(m))
                strays.insert(m);
        }
    }
    if (strays.empty())
        return;
    // Nothing else holds them once no slope entry names them.
    for (CTalusimSlopeType* m : strays) {
        for (auto* slope : slopes)
            slope->ReplaceMaterial(m, nullptr);
        delete m;
    }
    RefuseArchive(ar, "The slope names a material that the file does not list.");
}

void CTalusimDoc::SyncLegacySettings(bool storing)
{
    // The path colour and the sample-slope flag rode on the built-in materials.
    for (auto* m : CollectAs<CTalusimSlopeType>(m_database, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP)) {
        if (!m->HasDefaultValues())
            continue;
        if (storing) {
            m->SetPathColour(m_crPathColour);
            m->SetSampleSlopeFlag(m_bGenerateSlopeSamples);
            continue;
        }
        m_crPathColour = m->GetPathColour();
        m_bGenerateSlopeSamples = m->GetSampleSlopeFlag();
        break;
    }
    // The disc-run parameters rode on the first disc results entity.
    auto discs = CollectEntities(m_database, ID_ANY_CATEGORY, DISC_RESULTS_KIND, ID_ANY_GROUP);
    if (discs.empty())
        return;
    if (storing)
        DiscRunServices().SetViewSettings(discs.front(), m_discParameters);
    else
        DiscRunServices().GetViewSettings(discs.front(), m_discParameters);
}

void CTalusimDoc::ApplyExtraFileInfo()
{
    auto records = CollectEntities(m_database, ID_ANY_CATEGORY, CTalusimExtraFileInfo::kKindId, ID_ANY_GROUP);
    // Two records contradict each other: neither is applied.
    if (records.size() == 1) {
        if (auto* info = dynamic_cast<CTalusimExtraFileInfo*>(records.front())) {
            m_bMetric = info->m_bMetric;
            if (info->IsKnownFrictionAngleMode())
                m_nFrictionAngleMode = info->m_nFrictionAngleMode;
            m_bLegacyFlag = info->m_bLegacyFlag;
            m_bConsiderAngularVelocity = info->m_bConsiderAngularVelocity;
            if (info->IsKnownEngineVariant())
                m_nEngineVariant = info->m_nEngineVariant;
            m_dRnVelocityConstant = info->m_dRnVelocityConstant;
            m_bScaleRnByVelocity = info->m_bScaleRnByVelocity;
            m_bScaleRnByMass = info->m_bScaleRnByMass;
            m_dRnMassConstant = info->m_dRnMassConstant;
            m_distributions.SetSize(info->m_samples.GetSize());
            for (int i = 0; i < info->m_samples.GetSize(); ++i)
                m_distributions[i] = info->m_samples[i];
        }
    }
    for (CEntity* e : records)
        m_database.DeleteEntity(e, true);
}

void CTalusimDoc::DeleteDrawingTools()
{
    // Drawing tools live in their own file, never in the document.
    for (CEntity* e : CollectEntities(m_database, ID_ANY_CATEGORY, TOOL_ENTITY_KIND, ID_ANY_GROUP))
        m_database.DeleteEntity(e, true);
}

void CTalusimDoc::CheckResultArrays()
{
    if (m_locationMaxima.GetUpperBound() != GetLastDistributionIndex())
        ClearResults();
}

